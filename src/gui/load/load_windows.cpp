/*
 * Runs the generation of load files for a chosen group, and the reverse step. Each window lists
 * its groups through groupLines, shared with the reception windows, and reads the group number
 * back from the chosen line. Generation gathers the load folder, the copy script and the
 * collection-only choice into one request and hands the core two progress sinks; undoing passes
 * just the group and one sink.
 */
#include "load_windows.h"

#include "core/app/startup_folders.h"
#include "core/load/load_generation.h"
#include "core/load/load_lists.h"
#include "core/load/load_messages.h"
#include "gui/app/workstation.h"
#include "gui/exchange/reception_windows.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace tarvelo::gui {

TfrmCarga::TfrmCarga(Workstation& workstation, QWidget* parent)
    : ListOperationWindow(
          workstation, QStringLiteral("frmCarga"),
          {QStringLiteral("Carga"), QStringLiteral("Versão 8.0.3"), QStringLiteral("&Processar"),
           QStringLiteral("Não Existem Grupos Para Gerar Carga."), QStringLiteral("Selecione um Grupo !"),
           QString(), QStringLiteral("Não Existe Mais Nenhum Grupo Para Gerar Carga.")},
          parent)
    , m_apenasColeta(new QCheckBox(QStringLiteral("Apenas Coleta"), this))
{
    m_apenasColeta->setObjectName(QStringLiteral("chkApenasColeta"));
    // Index 1 puts the box in second place among the controls, behind the item the base class has
    // at index 0.
    controlsLayout()->insertWidget(1, m_apenasColeta);
    showPartProgress();
}

QStringList TfrmCarga::lines()
{
    return groupLines(load::GruposParaCarga(workstation().db()));
}

bool TfrmCarga::confirmAction()
{
    // With the box unticked the action goes ahead unasked; with it ticked, the operator's answer
    // decides, and a no returns false.
    return !m_apenasColeta->isChecked() || workstation().prompter().confirm(load::kMsgApenasColeta);
}

ListOperationWindow::Outcome TfrmCarga::run(const QString& line, data::ProgressSink& progress,
                                            data::ProgressSink& partProgress)
{
    // The box is locked while the load runs, so that what the operator sees stays equal to the
    // value copied into the request below.
    m_apenasColeta->setEnabled(false);
    app::Session& session = workstation().session();
    load::GroupLoadRequest request;
    request.grupo = groupOfLine(line);
    request.pastaCarga = workstation().paths().toLocal(session.parameters().loadFolder());
    request.scriptCopia = workstation().paths().toLocal(app::kScriptCopia);
    request.apenasColeta = m_apenasColeta->isChecked();
    const load::GroupLoadResult result =
        load::GerarCargaGrupo(workstation().db(), request, &progress, &partProgress);
    m_apenasColeta->setEnabled(true);
    // The number is not padded here: group 7 gives "Grupo 7 Processado."
    return {result.resultado, result.segundaMensagem,
            QStringLiteral("Grupo %1 Processado.").arg(request.grupo)};
}

TfrmDesfazCarga::TfrmDesfazCarga(Workstation& workstation, QWidget* parent)
    : ListOperationWindow(
          workstation, QStringLiteral("frmDesfazCarga"),
          {QStringLiteral("Desfaz Carga"), QStringLiteral("Versão 8.0"), QStringLiteral("&Processar"),
           QStringLiteral("Não Existem Grupos Para Desfazer Carga."), QStringLiteral("Selecione um Grupo !"),
           QString(), QStringLiteral("Não Existe Mais Nenhum Grupo Para Desfazer Carga.")},
          parent)
{
    showPartProgress();
}

QStringList TfrmDesfazCarga::lines()
{
    return groupLines(load::GruposParaDesfazerCarga(workstation().db()));
}

ListOperationWindow::Outcome TfrmDesfazCarga::run(const QString& line, data::ProgressSink& progress,
                                                  data::ProgressSink&)
{
    const int group = groupOfLine(line);
    const load::GroupLoadResult result = load::DesfazerCargaGrupo(workstation().db(), group, &progress);
    // Warnings are shown one by one before the outcome goes back, whether the undo succeeded or
    // not, so they come ahead of the closing message.
    for (const QString& warning : result.avisos)
        workstation().prompter().error(warning);
    return {result.resultado, result.segundaMensagem, QStringLiteral("Grupo %1 Processado.").arg(group)};
}

} // namespace tarvelo::gui
