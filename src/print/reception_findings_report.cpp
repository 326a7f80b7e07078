/*
 * Turns the findings of one group's reception into a ListReport, one row per finding in the order
 * received, ready for paint or writePdf to lay out.
 */
#include "reception_findings_report.h"

namespace tarvelo::print {

ListReport receptionFindingsReport(int grupo, const std::vector<reports::ReceptionFinding>& findings)
{
    ListReport report;
    report.title = QStringLiteral("Rol Ocorrências da Recepção");
    const QString referencia =
        findings.empty() ? QString() : findings.front().referencia.toString(QStringLiteral("MM/yyyy"));
    report.header = {{QStringLiteral("Grupo:"), QString::number(grupo)},
                     {QStringLiteral("Referência:"), referencia}};
    report.columns = {{QStringLiteral("Tabela:"), 3, false},
                      {QStringLiteral("CDC"), 1, true},
                      {QStringLiteral("Ocorrência"), 6, false}};
    // A finding without a matricula gets an empty CDC cell, so the row still has three cells for
    // the three columns.
    for (const reports::ReceptionFinding& f : findings)
        report.rows.push_back(
            {f.tabela, f.matricula ? QString::number(*f.matricula) : QString(), f.descricao});
    return report;
}

} // namespace tarvelo::print
