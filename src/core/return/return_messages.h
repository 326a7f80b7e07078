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

// A line whose check digit does not match.
inline QString erroDigitoVerificador()
{
    return erroRetorno(QStringLiteral("Erro na validação do Registro."));
}

// What the special user is shown before that failure.
inline QString diagnosticoDigito(qint64 linha, char correto)
{
    return QStringLiteral("Dígito verificador da linha %1, inválido. Correto:%2")
        .arg(linha)
        .arg(QLatin1Char(correto));
}

// An "A" record of a connection that is not in the route.
inline QString erroMatriculaForaDoRoteiro(const QString& matriculaComoEscrita)
{
    return QStringLiteral("Erro em Registro A\r") + QStringLiteral("Matricula ") + matriculaComoEscrita +
           QStringLiteral(" não pertence a este roteiro.");
}

} // namespace tarvelo::retorno
