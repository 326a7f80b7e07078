/*
 * Holds the Portuguese texts of the load and its undo, together with the route limit that the
 * group check applies. Texts that carry a value are functions, fixed ones are inline constants
 * shared by the sources that include them.
 */
#pragma once

#include <QString>

namespace tarvelo::load {

// Answers both ends of GerarRota: a route that cannot be locked or started, and one whose final
// move to Carregado is refused.
inline QString msgNaoLiberadosCarga(int grupo, int rota)
{
    return QStringLiteral("Grupo %1 e Rota %2 Não Estão Liberados Para Gerar Carga.").arg(grupo).arg(rota);
}
inline QString msgNaoLiberadosDesfazer(int grupo, int rota)
{
    return QStringLiteral("Grupo %1 e Rota %2 Não Estão Liberados Para Desfazer Carga.").arg(grupo).arg(rota);
}
// A request that would do nothing is not a success.
inline QString msgNenhumaRotaParaCarga(int grupo)
{
    return QStringLiteral("Nenhuma rota do grupo %1 está liberada para gerar carga.").arg(grupo);
}
inline QString msgNenhumaRotaParaDesfazer(int grupo)
{
    return QStringLiteral("Nenhuma rota do grupo %1 está liberada para desfazer a carga.").arg(grupo);
}
// The number is written out in the text, so a change to kLigacoesPorRota has to be made here as
// well.
inline const QString kMsgRotaAcimaDe350 =
    QStringLiteral("Este grupo possui rota(s) com mais de 350 ligações. Redimensionar.");
inline const QString kMsgConjuntoDividido =
    QStringLiteral("Este grupo possui conjunto(s) com CDCs filhos em rotas distintas. Redimensionar.");
// A load file's header carries the collection password in force.
inline const QString kMsgSemSenhaColeta = QStringLiteral(
    "Não existe senha de coleta vigente para hoje. Cadastre-a em Senha para liberar a COLETA.");
inline QString msgErroCriarDiretorio(const QString& pasta)
{
    return QStringLiteral("Erro ao Criar Diretório %1\rA Carga não pode ser gerada.").arg(pasta);
}
inline const QString kMsgTentarGerar =
    QStringLiteral("Não Foi Possível Gerar a Carga para este Grupo.\rTentar Novamente.");
inline const QString kMsgTentarDesfazer =
    QStringLiteral("Não Foi Possível Desfazer a Carga para este Grupo.\rTentar Novamente.");
// Fragments, not whole messages: they name the task that failed and go to app::unexpectedError
// with the database error. The leading space belongs to them.
inline const QString kOndeDesfazCarga = QStringLiteral(" ao Desfazer a Carga.");
inline const QString kOndeGerarCarga = QStringLiteral(" ao Gerar a Carga.");
// Asks for confirmation of a load with apenasColeta; the data it lists are those of records "D"
// and "5".
inline const QString kMsgApenasColeta =
    QStringLiteral("Foi selecionada opção para gerar apenas dados para coleta !\rNão serão incluídos no "
                   "arquivos os dados:\r- Segundas "
                   "Vias\r- Aviso de débitos\r- Notificações de débitos\rConfirma o processamento ?");

// The largest route a collector takes.
inline constexpr int kLigacoesPorRota = 350;

} // namespace tarvelo::load
