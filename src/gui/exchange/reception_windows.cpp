#include "reception_windows.h"

#include "core/data/database_error.h"
#include "core/exchange/reception.h"
#include "core/reports/reception_findings.h"
#include "gui/app/report_preview.h"
#include "gui/app/workstation.h"
#include "print/reception_findings_report.h"

namespace tarvelo::gui {

TfrmRecepcao::TfrmRecepcao(Workstation& workstation, QWidget* parent)
    : GroupOperationWindow(workstation, QStringLiteral("frmRecepcao"),
                           {QStringLiteral("Recepção"), QStringLiteral("&Processar"),
                            QStringLiteral("Não Existem Grupos Para Fazer Recepção."), QString(),
                            QStringLiteral(" Processado."),
                            QStringLiteral("Não Existe Mais Nenhum Grupo Para Fazer Recepção.")},
                           parent) {}

std::vector<exchange::OfferedGroup> TfrmRecepcao::groups() {
    return exchange::GruposParaRecepcao(workstation().db());
}

data::OperationResult TfrmRecepcao::run(int group, data::ProgressSink& progress) {
    return exchange::Recepcao(workstation().db(), group, &progress);
}

void TfrmRecepcao::afterFailure(int group) {
    try {
        const auto findings = reports::OcorrenciasRecepcao(workstation().db(), group);
        if (findings.empty() || !workstation().prompter().confirm(QStringLiteral(
                                    "Deseja emitir o relatório com as ocorrências da recepção?")))
            return;
        showReportPreview(print::receptionFindingsReport(group, findings), this);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(QStringLiteral(" ao ler as ocorrências da recepção."), e.text());
    }
}

TfrmDesfazRecepcao::TfrmDesfazRecepcao(Workstation& workstation, QWidget* parent)
    : GroupOperationWindow(workstation, QStringLiteral("frmDesfazRecepcao"),
                           {QStringLiteral("Desfaz Recepção"), QStringLiteral("&Desfazer"),
                            QStringLiteral("Não Existem Grupos Para Desfazer Recepção."),
                            QStringLiteral("Tem Certeza que Gostaria de Desfazer esta Recepção?"),
                            QStringLiteral(" Desprocessado."),
                            QStringLiteral("Não Existe Mais Nenhum Grupo Para Desfazer Recepção.")},
                           parent) {}

std::vector<exchange::OfferedGroup> TfrmDesfazRecepcao::groups() {
    return exchange::GruposParaDesfazerRecepcao(workstation().db());
}

data::OperationResult TfrmDesfazRecepcao::run(int group, data::ProgressSink& progress) {
    return exchange::DesfazRecepcao(workstation().db(), group, &progress);
}

} // namespace tarvelo::gui
