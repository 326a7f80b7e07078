#pragma once

#include "core/reports/route_summary.h"
#include "list_report.h"

namespace tarvelo::print {

// "Rol Controle de Ciclo de Leitura" of one group: its routes, with blank
// columns the readers' supervisor fills in by hand.
ListReport routeSummaryReport(int grupo, const std::vector<reports::LinhaResumoRota>& rotas);

} // namespace tarvelo::print
