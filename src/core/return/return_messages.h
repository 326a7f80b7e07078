#pragma once

#include "core/app/messages.h"

#include <QString>

namespace tarvelo::retorno {

inline const QString kMsgHeaderNaoEncontrado =
    QStringLiteral("Primeira linha do arquivo não é um registro Header.");
inline const QString kMsgGrupoDiferente =
    QStringLiteral("Grupo indicado no header do arquivo é diferente do grupo esperado.");
inline const QString kMsgRotaDiferente =
    QStringLiteral("Rota indicada no header do arquivo é diferente da rota esperada.");
inline const QString kMsgReferenciaDiferente =
    QStringLiteral("Referência indicada no header do arquivo é diferente da referência esperada.");
inline const QString kMsgTotalizacao = QStringLiteral("Erro em Registro 9\rTotalização dos registros.");
inline const QString kMsgAlteracaoCadastral =
    QStringLiteral("Erro no processamento do registro de Alteração Cadastral");

// The return's generic failure: "Ocorreu um erro inesperado do sistema ao
// fazer Retorno." + the contact line + `detail`.
inline QString erroRetorno(const QString& detail)
{
    return app::unexpectedError(QStringLiteral(" ao fazer Retorno."), detail);
}
inline QString erroRetorno(const data::DatabaseError& error)
{
    return app::unexpectedError(QStringLiteral(" ao fazer Retorno."), error);
}

// A file the collector or its transfer damaged: a data problem, said as
// such (the return window adds the file and the route), not as an
// unexpected error of the system.
inline QString erroNoArquivo(const QString& detail)
{
    return QStringLiteral("Arquivo de retorno com erro.\r") + detail;
}

// A line whose check digit does not match.
inline QString erroDigitoVerificador(qint64 linha)
{
    return erroNoArquivo(QStringLiteral("Erro na validação do Registro: o dígito verificador da linha %1 não "
                                        "confere.")
                             .arg(linha));
}

// What the special user is shown before that failure.
inline QString diagnosticoDigito(qint64 linha, char correto)
{
    return QStringLiteral("Dígito verificador da linha %1, inválido. Correto:%2")
        .arg(linha)
        .arg(QLatin1Char(correto));
}

// A connection with a second "A" record: the file is refused whole.
inline QString msgMatriculaRepetida(const QString& matriculaComoEscrita, qint64 primeiraLinha, qint64 linha)
{
    return QStringLiteral("Erro em Registro A\rMatricula %1 aparece duas vezes no arquivo (linhas %2 e %3).")
        .arg(matriculaComoEscrita)
        .arg(primeiraLinha)
        .arg(linha);
}

// A reading that does not fit the connection's meter register.
inline QString msgLeituraAcimaDoHidrometro(qint64 linha, const QString& campo, int posicao, qint64 leitura,
                                           const QString& matriculaComoEscrita, int digitos)
{
    return QStringLiteral("Erro em Registro A\rLinha %1, %2 (posições %3 a %4): %5 tem mais dígitos que o "
                          "hidrômetro da matrícula %6 (%7 dígitos).")
        .arg(linha)
        .arg(campo)
        .arg(posicao)
        .arg(posicao + 6)
        .arg(leitura)
        .arg(matriculaComoEscrita)
        .arg(digitos);
}

// An "A" record of a connection that is not in the route.
inline QString erroMatriculaForaDoRoteiro(const QString& matriculaComoEscrita)
{
    return QStringLiteral("Erro em Registro A\r") + QStringLiteral("Matricula ") + matriculaComoEscrita +
           QStringLiteral(" não pertence a este roteiro.");
}

} // namespace tarvelo::retorno
