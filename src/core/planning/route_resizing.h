#pragma once

#include "core/data/operation.h"
#include "route_balancing.h"

#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::planning {

// One route of a group as it stands: its number, sequence range and size.
struct RotaDoGrupo {
    int rota = 0;
    int primeiraSequencia = 0;
    int ultimaSequencia = 0;
    int ligacoes = 0;
};

struct ResultadoEquilibrio {
    data::OperationResult resultado;
    std::vector<RotaDoGrupo> antes;
    std::vector<RotaDoGrupo> depois;
};

inline const QString kMsgRedimensionamentoNaoPermitido = QStringLiteral("Redimensionamento não permitido.");
inline const QString kMsgSemDadosParaRedimensionar =
    QStringLiteral("Não existem dados a serem redimensionados.");
QString msgGrupoAlemDaRecepcao(int grupo);

// The group's routes, in route order, from its connections.
std::vector<RotaDoGrupo> RotasDoGrupo(data::Database& db, int grupo);

// Re-cuts the group's routes by EquilibrarRotas, in one transaction: the
// connections and their debts, second copies and services take the new
// route numbers, and the routes are made again at status 1 with the dates of
// the group's first route (agents, collectors and rain flags start empty, as
// after any resizing). Needs the key's resizing right and every route of the
// group at 1 (received, none further along).
ResultadoEquilibrio EquilibrarGrupo(data::Database& db, const QString& chave, int grupo,
                                    int maximo = kMaximoLigacoesPorRota);

} // namespace tarvelo::planning
