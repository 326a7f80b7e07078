#pragma once

#include "core/reports/reception_findings.h"
#include "list_report.h"

namespace tarvelo::print {

// "Rol Ocorrências da Recepção" of one group.
ListReport receptionFindingsReport(int grupo, const std::vector<reports::ReceptionFinding>& findings);

} // namespace tarvelo::print
