#pragma once

#include "core/data/operation.h"

#include <vector>

namespace tarvelo::planning {

// One connection of a group as the cut sees it.
struct LigacaoParaCorte {
    int matricula = 0;
    int matriculaPai = 0; // the set's parent; 0 when the connection is in no set
    int sequencia = 0;
    int logradouro = 0; // street code
};

// A route of the plan: a range of sequences, in the group's order.
struct RotaPlanejada {
    int primeiraSequencia = 0;
    int ultimaSequencia = 0;
    int ligacoes = 0;
};

struct PlanoDeRotas {
    data::OperationResult resultado;
    std::vector<RotaPlanejada> rotas; // in route order: route 1 first
};

inline constexpr int kMaximoLigacoesPorRota = 350;

// Cuts a group's connections, in sequence order, into routes of at most
// `maximo` connections: never inside a set (a parent and the connections
// naming it) nor between two connections of one sequence; the fewest routes
// those cuts allow, the largest of them as small as it can be, and, among
// cuts equally good, one at a change of street. Refuses a piece that cannot
// be cut and is larger than `maximo`, naming its sequences.
PlanoDeRotas EquilibrarRotas(std::vector<LigacaoParaCorte> ligacoes, int maximo = kMaximoLigacoesPorRota);

} // namespace tarvelo::planning
