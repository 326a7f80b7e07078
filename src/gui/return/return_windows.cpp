/*
 * Two windows for the return step of a route: one imports the files waiting in the return folder,
 * the other undoes a return already made. The import window lists the pending files, or the routes
 * still awaited when there are none, runs the whole folder in one call and then lists again. The
 * undo window supplies lines and an operation to its base list window, and gets the route's
 * numbers back from the text of a line.
 */
#include "return_windows.h"

#include "core/data/database_error.h"
#include "core/return/return_folder.h"
#include "gui/app/progress_bar_sink.h"
#include "gui/app/workstation.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvelo::gui {

TfrmRetorno::TfrmRetorno(Workstation& workstation, QWidget* parent)
    : TfrmBaseClient(workstation, QStringLiteral("frmRetorno"), parent)
    , m_caption(new QLabel(this))
    , m_list(new QListWidget(this))
    , m_progress(new QProgressBar(this))
    , m_action(new QPushButton(QStringLiteral("&Processar"), this))
{
    m_list->setObjectName(QStringLiteral("lista"));
    m_action->setObjectName(QStringLiteral("btnAcao"));
    clientLayout()->addWidget(m_caption);
    clientLayout()->addWidget(m_list, 1);
    clientLayout()->addWidget(m_progress);
    bottomLayout()->insertWidget(0, m_action);
    connect(m_action, &QPushButton::clicked, this, &TfrmRetorno::processar);
    pressOnEnter(m_action);
    resize(460, 360);
}

// Read from the session's parameters on each call and turned into a local path, so listing and
// processing look at the same folder.
QString TfrmRetorno::returnFolder()
{
    return workstation().paths().toLocal(workstation().session().parameters().returnFolder());
}

bool TfrmRetorno::Prepara()
{
    setCaptionPanelTop(QStringLiteral("Retorno"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.3"));
    // Listing comes first: when it returns false, the base preparation is skipped and the window's
    // preparation fails.
    return listar() && TfrmBaseClient::Prepara();
}

bool TfrmRetorno::listar()
{
    m_list->clear();
    m_caption->setText(QStringLiteral("Relação dos arquivos para retorno."));
    const QString folder = returnFolder();
    // mkpath also succeeds when the folder is already there, so an error here means it could not
    // be made.
    if (!QDir().mkpath(folder)) {
        workstation().prompter().error(
            QStringLiteral("Diretório %1 Não Existe e Não Pode Ser Criado.\rNão é Possível "
                           "Prosseguir com Retorno.")
                .arg(folder));
        m_action->setEnabled(false);
        // Still true: the window opens with its caption and a disabled button, after the operator
        // has read the error.
        return true;
    }
    try {
        listarPendentes();
        // Counted from the list itself, which listarPendentes has just refilled with one line per
        // file.
        const bool files = m_list->count() > 0;
        m_action->setEnabled(files);
        // With no file to process there is no progress to show.
        m_progress->setVisible(files);
        if (files)
            return true;

        m_caption->setText(QStringLiteral("Relação das rotas faltantes."));
        // Reached with an empty folder listing: the list now names the routes whose files have yet
        // to arrive, and the button stays disabled.
        const auto waiting = retorno::RotasAguardandoRetorno(workstation().db(), folder);
        if (waiting.empty()) {
            workstation().prompter().information(
                QStringLiteral("Não Existem Arquivos Pendentes para Retorno."));
            return false;
        }
        m_list->addItem(QStringLiteral("Arquivos Pendentes para Retorno:"));
        for (const retorno::RouteReturn& route : waiting)
            m_list->addItem(retorno::linhaDoRoteiro(route));
        // Starts at 0, so the heading line turns red along with the routes.
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setForeground(Qt::red);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(QStringLiteral(" ao listar os arquivos de retorno."), e);
        return false;
    }
    return true;
}

void TfrmRetorno::processar()
{
    // Paired with the call using true after the processing; the code between them runs
    // synchronously in this click.
    HabilitaBotoes(false);
    retorno::ReturnFolderOptions options;
    options.pastaRetorno = returnFolder();
    options.usuarioEspecial = workstation().session().settings().isSpecialUser(workstation().userKey());
    // The list shows what is still waiting as the files go.
    options.aposCadaArquivo = [this] {
        try {
            // Called back between files while this method is still running, hence the explicit
            // repaint: the event loop does not get to redraw the list until the import ends.
            listarPendentes();
            m_list->repaint();
        } catch (const data::DatabaseError&) {
            // The processing reports its own failures; the list is only a view.
        }
    };
    ProgressBarSink progress(m_progress);
    const retorno::ReturnFolderResult result =
        retorno::ProcessarRetornos(workstation().db(), options, workstation().prompter(), &progress);
    HabilitaBotoes(true);
    m_progress->reset();
    // No summary is shown when nothing was imported.
    if (result.importados > 0)
        workstation().prompter().information(retorno::resumoRetorno(result));
    // The result is ignored because the window is already open. The listing may switch to the
    // missing routes, or tell the operator that nothing is pending.
    listar();
}

void TfrmRetorno::listarPendentes()
{
    // Cleared before the query, so a DatabaseError leaves the list empty.
    m_list->clear();
    for (const retorno::RouteReturn& route : retorno::ArquivosPendentes(workstation().db(), returnFolder()))
        m_list->addItem(retorno::linhaDoRoteiro(route));
}

// The texts are matched to the base window's fields by position, so their order must follow its
// declaration.
TfrmDesfazRetorno::TfrmDesfazRetorno(Workstation& workstation, QWidget* parent)
    : ListOperationWindow(workstation, QStringLiteral("frmDesfazRetorno"),
                          {QStringLiteral("Desfaz Retorno"), QStringLiteral("Versão 8.0"),
                           QStringLiteral("&Processar"),
                           QStringLiteral("Não Existem Roteiros Para Desfazer Retorno."),
                           QStringLiteral("Selecione um Roteiro !"), QString(),
                           QStringLiteral("Não Existe Mais Nenhum Roteiro Para Desfazer Retorno.")},
                          parent)
{
}

QStringList TfrmDesfazRetorno::lines()
{
    QStringList lines;
    for (const retorno::RouteReturn& route : retorno::RotasRetornadas(workstation().db()))
        lines << retorno::linhaDoRoteiro(route);
    return lines;
}

ListOperationWindow::Outcome TfrmDesfazRetorno::run(const QString& line, data::ProgressSink&,
                                                    data::ProgressSink&)
{
    // The line's text is the sole source of the group and route here, so the format made by
    // linhaDoRoteiro must stay readable by these two parsers.
    const int group = groupOfLine(line);
    const int route = routeOfLine(line);
    // Returns the operation's result with the failure and success texts. Numbers are padded with
    // zeros: route 7 of group 3 reads "Rota 007 do Grupo 03".
    return {retorno::DesfazerRetorno(workstation().db(), group, route),
            QStringLiteral("Não Foi Possível Desfazer Retorno para este Roteiro.\rTentar Novamente."),
            QStringLiteral("Retorno Desfeito para Rota %1 do Grupo %2.")
                .arg(route, 3, 10, QLatin1Char('0'))
                .arg(group, 2, 10, QLatin1Char('0'))};
}

} // namespace tarvelo::gui
