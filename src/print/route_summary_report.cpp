/*
 * Builds the ListReport of one group's reading routes: a row per route in the order given, and a
 * closing line with the sum of ligacoes. Nothing is drawn here; the value goes back to the caller
 * for paint or writePdf.
 */
#include "route_summary_report.h"

namespace tarvelo::print {

ListReport routeSummaryReport(int grupo, const std::vector<reports::LinhaResumoRota>& rotas)
{
    ListReport report;
    report.title = QStringLiteral("Rol Controle de Ciclo de Leitura");
    // The month comes from the first route alone. With no routes it is blank, as front() must not
    // be called on an empty vector.
    const QString referencia =
        rotas.empty() ? QString() : rotas.front().referencia.toString(QStringLiteral("MM/yyyy"));
    report.header = {{QStringLiteral("Grupo:"), QString::number(grupo)},
                     {QStringLiteral("Referência:"), referencia}};
    report.columns = {{QStringLiteral("Rota"), 1, true},
                      {QStringLiteral("Seq. Inicial"), 2, true},
                      {QStringLiteral("Seq. Final"), 2, true},
                      {QStringLiteral("Leiturista"), 5, false},
                      {QStringLiteral("Qtde de Ligações"), 2, true},
                      {QStringLiteral("Data Leitura"), 2, false},
                      {QStringLiteral("Qtde Lidas"), 2, false},
                      {QStringLiteral("Qtde Pendente"), 2, false},
                      {QStringLiteral("Data Transmissão"), 2, false},
                      {QStringLiteral("Observação"), 4, false}};
    int total = 0;
    for (const reports::LinhaResumoRota& r : rotas) {
        // A zero agente leaves the cell empty. With a number but no name, trimmed() drops the
        // space left behind: 12 and "" give "12".
        const QString leiturista =
            r.agente ? QStringLiteral("%1 %2").arg(r.agente).arg(r.nomeAgente).trimmed() : QString();
        // Cells match columns by position, so the five empty ones must stay in step with
        // report.columns.
        report.rows.push_back({QString::number(r.rota),
                               QString::number(r.sequenciaInicial),
                               QString::number(r.sequenciaFinal),
                               leiturista,
                               QString::number(r.ligacoes),
                               {},
                               {},
                               {},
                               {},
                               {}});
        total += r.ligacoes;
    }
    report.closing = QStringLiteral("Total de Ligações: %1").arg(total);
    return report;
}

} // namespace tarvelo::print
