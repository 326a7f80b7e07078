/*
 * Gives the windows for receiving offered groups and for undoing a reception what sets them apart
 * from their base class: their texts, their list and the core call behind their button. lines()
 * turns the groups read from the database into text, and run() gets one such text and parses the
 * group number out of it, so the text is the link between list and action. When a reception fails,
 * the findings read for the group can be previewed as a report.
 */
#include "reception_windows.h"

#include "core/data/database_error.h"
#include "core/exchange/group_lists.h"
#include "core/exchange/reception.h"
#include "core/reports/reception_findings.h"
#include "gui/app/report_preview.h"
#include "gui/app/workstation.h"
#include "print/reception_findings_report.h"

namespace tarvelo::gui {

// The run methods take the first eight characters as "Grupo 07", so the label must stay in front
// and keep two digits for the group.
QString groupLine(const exchange::OfferedGroup& group)
{
    return groupLabel(group.group) + QStringLiteral("   -   ") +
           group.reference.toString(QStringLiteral("MM/yyyy"));
}

QStringList groupLines(const std::vector<exchange::OfferedGroup>& groups)
{
    QStringList lines;
    for (const exchange::OfferedGroup& g : groups)
        lines << groupLine(g);
    return lines;
}

TfrmRecepcao::TfrmRecepcao(Workstation& workstation, QWidget* parent)
    : ListOperationWindow(
          workstation, QStringLiteral("frmRecepcao"),
          {QStringLiteral("Recepção"), QStringLiteral("Versão 8.0"), QStringLiteral("&Processar"),
           QStringLiteral("Não Existem Grupos Para Fazer Recepção."), QStringLiteral("Selecione um Grupo !"),
           QString(), QStringLiteral("Não Existe Mais Nenhum Grupo Para Fazer Recepção.")},
          parent)
{
}

QStringList TfrmRecepcao::lines()
{
    return groupLines(exchange::GruposParaRecepcao(workstation().db()));
}

ListOperationWindow::Outcome TfrmRecepcao::run(const QString& line, data::ProgressSink& progress,
                                               data::ProgressSink&)
{
    // For "Grupo 07   -   12/2026" left(8) gives "Grupo 07", so success reads "Grupo 07
    // Processado."; the middle text stays empty.
    return {exchange::Recepcao(workstation().db(), groupOfLine(line), &progress), QString(),
            line.left(8) + QStringLiteral(" Processado.")};
}

void TfrmRecepcao::afterFailure(const QString& line)
{
    const int group = groupOfLine(line);
    try {
        const auto findings = reports::OcorrenciasRecepcao(workstation().db(), group);
        // With no findings the condition is already met, so the operator is not asked about an
        // empty report.
        if (findings.empty() || !workstation().prompter().confirm(QStringLiteral(
                                    "Deseja emitir o relatório com as ocorrências da recepção?")))
            return;
        showReportPreview(print::receptionFindingsReport(group, findings), this);
    } catch (const data::DatabaseError& e) {
        // The reception has already failed by now, so a database error while reading its findings
        // is shown and goes no further.
        workstation().showDatabaseError(QStringLiteral(" ao ler as ocorrências da recepção."), e);
    }
}

// Undoing carries a confirmation question as its sixth text, which TfrmRecepcao leaves empty.
TfrmDesfazRecepcao::TfrmDesfazRecepcao(Workstation& workstation, QWidget* parent)
    : ListOperationWindow(workstation, QStringLiteral("frmDesfazRecepcao"),
                          {QStringLiteral("Desfaz Recepção"), QStringLiteral("Versão 8.0"),
                           QStringLiteral("&Desfazer"),
                           QStringLiteral("Não Existem Grupos Para Desfazer Recepção."),
                           QStringLiteral("Selecione um Grupo !"),
                           QStringLiteral("Tem Certeza que Gostaria de Desfazer esta Recepção?"),
                           QStringLiteral("Não Existe Mais Nenhum Grupo Para Desfazer Recepção.")},
                          parent)
{
}

QStringList TfrmDesfazRecepcao::lines()
{
    return groupLines(exchange::GruposParaDesfazerRecepcao(workstation().db()));
}

ListOperationWindow::Outcome TfrmDesfazRecepcao::run(const QString& line, data::ProgressSink& progress,
                                                     data::ProgressSink&)
{
    return {exchange::DesfazRecepcao(workstation().db(), groupOfLine(line), &progress), QString(),
            line.left(8) + QStringLiteral(" Desprocessado.")};
}

} // namespace tarvelo::gui
