#pragma once

#include "route_range.h"
#include "support_list.h"

#include <optional>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::reports {

// A bill the collector calculated and printed in the field whose value the
// office's billing engine, on the same readings, puts more than a cent away.
struct ContaDivergente {
    int rota = 0, matricula = 0;
    double valorCampo = 0, valorEscritorio = 0;
    QString primeiraLinha; // the first bill line that differs: "Água", "Esgoto", ...
};

struct RotaConciliada {
    int rota = 0;
    int conferidas = 0;
    double totalCampo = 0, totalEscritorio = 0;
    std::vector<ContaDivergente> divergentes;
};

// Recalculates, for the group's returned routes in range, every bill
// calculated and printed in the field, and compares. The recalculation runs in
// a transaction per route that is always rolled back: nothing is changed.
std::vector<RotaConciliada> ConciliarContasDeCampo(data::Database& db, int grupo,
                                                   const FaixaRotas& rotas = {});

// The differences as a list (per route, then the route's totals).
FonteLista ListaConciliacao(const std::vector<RotaConciliada>& rotas, int grupo);

} // namespace tarvelo::reports
