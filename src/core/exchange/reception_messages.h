/*
 * Holds the Portuguese texts for refusing, failing or undoing a reception: functions where the
 * group number goes into the text, constants elsewhere.
 */
#pragma once

#include <QString>

namespace tarvelo::exchange {

// The reception's and its undo's own texts, joined as the operators know them.
inline QString msgGrupoInexistente(int grupo)
{
    return QStringLiteral("Não existe um grupo %1para ser processado.").arg(grupo);
}
inline const QString kMsgGrupoNaoLiberado =
    QStringLiteral("Este grupo não está liberado para ser feita a recepção");
inline QString msgDadosInvalidos(int grupo)
{
    return QStringLiteral("Dados de Recepção Inválidos para Grupo %1.").arg(grupo);
}
// The \r inside the text separates the statement from the advice to the operator, so whatever
// shows or stores it must cope with a bare carriage return.
inline QString msgDadosDivergentes(int grupo)
{
    return QStringLiteral(
               "Dados de Recepção divergentes com os atualizado para Grupo %1.\rVerifique se os dados já "
               "foram exportados corretamente antes de processar a recepção.")
        .arg(grupo);
}
inline const QString kMsgErroLimparBanco = QStringLiteral("Erro ao Limpar Banco.");
// Begins with a space because it is a tail: it can be appended directly to another text.
// kOndeDesfazRecepcao has the same form.
inline const QString kOndeRecepcao = QStringLiteral(" na Recepção dos Dados.");

inline QString msgGrupoSemProcessamento(int grupo)
{
    return QStringLiteral("Não existe um grupo %1para desfazer processamento.").arg(grupo);
}
inline const QString kMsgRoteirosNaoLiberados =
    QStringLiteral("Existem Roteiros não Liberados Para Desfazer Recepção.");
inline const QString kOndeDesfazRecepcao = QStringLiteral(" ao Desfazer a Recepção dos Dados.");

} // namespace tarvelo::exchange
