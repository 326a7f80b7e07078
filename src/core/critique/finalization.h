#pragma once

#include "core/data/operation.h"

#include <optional>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::critique {

namespace inTransaction {
// A loaded route that will never come back from the field: every connection
// is written off as not billed (read by nobody, today). The route's move to 4
// is the caller's.
void FinalizarSemRetorno(data::Database& db, int grupo, int rota);

// A returned route that cannot wait for its critique: connections still in
// critique are concluded as not billed, children of type 2 take their parent's
// reading. The route's move to 4 is the caller's.
void FinalizarEmCritica(data::Database& db, int grupo, int rota);
} // namespace inTransaction

// The finalization window: every route of the group at 2 (`semRetorno`) or 3,
// or only `rota`; each route in a transaction of its own, moved by
// compare-and-set so two workstations cannot both finalize it.
data::OperationResult FinalizarRotas(data::Database& db, int grupo, std::optional<int> rota, bool semRetorno);

// Groups and routes the window offers: at 2 (`semRetorno`) or at 3.
std::vector<int> GruposParaFinalizar(data::Database& db, bool semRetorno);
std::vector<int> RotasParaFinalizar(data::Database& db, int grupo, bool semRetorno);

// The explicit finalization of the test console: a returned route (3 or 4)
// of the group's open reading cycle goes to 4.
data::OperationResult FinalizarRoteiro(data::Database& db, int grupo, int rota);

inline const QString kMsgFinalizado = QStringLiteral("Finalizado Rota(s) selecionadas.");
inline QString msgNenhumaRotaParaFinalizar(int grupo, std::optional<int> rota)
{
    return rota ? QStringLiteral("A rota %2 do grupo %1 não está liberada para finalização.")
                      .arg(grupo)
                      .arg(*rota)
                : QStringLiteral("Nenhuma rota do grupo %1 está liberada para finalização.").arg(grupo);
}
inline const QString kMsgRoteiroNaoLiberadoFinalizar =
    QStringLiteral("Este roteiro não está liberado para ser finalizado");
inline QString confirmacaoSemRetorno(int grupo)
{
    return QStringLiteral(
               "Atenção !\rA finalização da(s) rota(s) selecionada(s) do grupo %1 irá lançar todas as contas "
               "desta(s) rota(s) como: NÃO FATURAR. \rNão permitindo realização do procedimento de retorno "
               "futuramente.\rConfirma a finalização ?")
        .arg(grupo);
}
inline const QString kConfirmacaoEmCritica =
    QStringLiteral("Atenção !\rA finalização da(s) rota(s) selecionada(s) irá lançar as contas em "
                   "Crítica/Análise com a situação: NÃO "
                   "FATURAR. \rConfirma a finalização ?");
inline const QString kOndeFinalizar = QStringLiteral(" ao Finalizar o Roteiro.");

} // namespace tarvelo::critique
