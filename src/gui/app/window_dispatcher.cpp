/*
 * Turns a menu entry's name into an action and tells the caller the outcome. One table, built on
 * first use, maps names to functions that create windows, while "sair" and "loader" are handled
 * apart as commands. A dispatch passes the busy check, then the schema-version check, and only
 * then looks at the name. Messages to the operator are shown here, but closing the program is left
 * to the caller, which has to act on the returned outcome.
 */
#include "window_dispatcher.h"

#include "about_window.h"
#include "access_window.h"
#include "core/app/messages.h"
#include "core/app/schema_version.h"
#include "core/data/database_error.h"
#include "gui/billing/simulacao_window.h"
#include "gui/critique/analise_window.h"
#include "gui/critique/finaliza_rota_window.h"
#include "gui/exchange/reception_windows.h"
#include "gui/exchange/transmission_windows.h"
#include "gui/load/load_windows.h"
#include "gui/online/altera_movimento_window.h"
#include "gui/online/carga_online_window.h"
#include "gui/online/consulta_movimento_window.h"
#include "gui/online/retorno_online_window.h"
#include "gui/planning/coletores_window.h"
#include "gui/planning/redimensionamento_window.h"
#include "gui/planning/senha_coleta_window.h"
#include "gui/planning/vencimento_grupo_window.h"
#include "gui/reports/conciliacao_window.h"
#include "gui/reports/dados_cliente_window.h"
#include "gui/reports/emite_conta_window.h"
#include "gui/reports/list_report_window.h"
#include "gui/reports/performance_window.h"
#include "gui/reports/resumo_faturamento_window.h"
#include "gui/return/return_windows.h"
#include "gui/tables/reference_table_window.h"
#include "gui/tables/test_console_window.h"
#include "users_window.h"
#include "workstation.h"

#include <QFileInfo>
#include <QProcess>

#include <functional>
#include <map>

namespace tarvelo::gui {

namespace {

using Factory = std::function<TfrmBaseClient*(Workstation&)>;

// Returns the one table of window factories. It is a function-local static, filled by the lambda
// on the first call and constant afterwards, so isBuilt and dispatch search the same entries. A
// new window becomes reachable by adding its name here.
const std::map<QString, Factory>& factories()
{
    static const std::map<QString, Factory> table = [] {
        std::map<QString, Factory> t = {
            {QStringLiteral("frmSobre"), [](Workstation& w) { return new TfrmSobre(w); }},
            {QStringLiteral("frmTabUsuarios"), [](Workstation& w) { return new TfrmTabUsuarios(w); }},
            {QStringLiteral("frmTabChaveAcesso"), [](Workstation& w) { return new TfrmTabChaveAcesso(w); }},
            {QStringLiteral("frmRecepcao"), [](Workstation& w) { return new TfrmRecepcao(w); }},
            {QStringLiteral("frmDesfazRecepcao"), [](Workstation& w) { return new TfrmDesfazRecepcao(w); }},
            {QStringLiteral("frmCarga"), [](Workstation& w) { return new TfrmCarga(w); }},
            {QStringLiteral("frmSimulacao"), [](Workstation& w) { return new TfrmSimulacao(w); }},
            {QStringLiteral("frmAnalise"), [](Workstation& w) { return new TfrmAnalise(w); }},
            {QStringLiteral("frmFinalizaRota"), [](Workstation& w) { return new TfrmFinalizaRota(w); }},
            {QStringLiteral("frmTransmissao"), [](Workstation& w) { return new TfrmTransmissao(w); }},
            {QStringLiteral("frmDesfazTransmissao"),
             [](Workstation& w) { return new TFrmDesfazTransmissao(w); }},
            {QStringLiteral("frmTeste"), [](Workstation& w) { return new TfrmTeste(w); }},
            {QStringLiteral("frmDesfazCarga"), [](Workstation& w) { return new TfrmDesfazCarga(w); }},
            {QStringLiteral("frmRetorno"), [](Workstation& w) { return new TfrmRetorno(w); }},
            {QStringLiteral("frmDesfazRetorno"), [](Workstation& w) { return new TfrmDesfazRetorno(w); }},
            {QStringLiteral("frmVencimentoGrupo"), [](Workstation& w) { return new TfrmVencimentoGrupo(w); }},
            {QStringLiteral("frmTabSenhaColeta"), [](Workstation& w) { return new TfrmTabSenhaColeta(w); }},
            {QStringLiteral("frmColetores"), [](Workstation& w) { return new TfrmColetores(w); }},
            {QStringLiteral("frmRedimensionamento"),
             [](Workstation& w) { return new TfrmRedimensionamento(w); }},
            {QStringLiteral("frmCargaOnLine"), [](Workstation& w) { return new TfrmCargaOnLine(w); }},
            {QStringLiteral("frmRetornoOnLine"), [](Workstation& w) { return new TfrmRetornoOnLine(w); }},
            {QStringLiteral("frmConsultaMovimento"),
             [](Workstation& w) { return new TfrmConsultaMovimento(w); }},
            {QStringLiteral("frmAlteraMovimento"), [](Workstation& w) { return new TfrmAlteraMovimento(w); }},
        };
        // One class serves three entries: modo 2 registers "frmEmiteConta2" and passes 2 to the
        // constructor. The number is captured by value because the factory runs long after the
        // loop has ended.
        for (int modo = 1; modo <= 3; ++modo)
            t.emplace(QStringLiteral("frmEmiteConta%1").arg(modo),
                      [modo](Workstation& w) { return new TfrmEmiteConta(w, modo); });
        // Same scheme for seven support reports, "frmRelatorioApoio1" to "frmRelatorioApoio7".
        for (int modo = 1; modo <= 7; ++modo)
            t.emplace(QStringLiteral("frmRelatorioApoio%1").arg(modo),
                      [modo](Workstation& w) { return new TfrmRelatorioApoio(w, modo); });
        t.emplace(QStringLiteral("frmRelatorioOcorrencia"),
                  [](Workstation& w) { return new TfrmRelatorioOcorrencia(w); });
        t.emplace(QStringLiteral("frmRelatorioMedicao"),
                  [](Workstation& w) { return new TfrmRelatorioMedicao(w); });
        t.emplace(QStringLiteral("frmRelatorioResFat"),
                  [](Workstation& w) { return new TfrmRelatorioResFat(w); });
        t.emplace(QStringLiteral("frmConciliacao"), [](Workstation& w) { return new TfrmConciliacao(w); });
        t.emplace(QStringLiteral("frmDadosCliente"), [](Workstation& w) { return new TfrmDadosCliente(w); });
        t.emplace(QStringLiteral("frmRelatorioPerformance"),
                  [](Workstation& w) { return new TfrmRelatorioPerformance(w); });
        // Reference tables go in last, and emplace leaves an existing key alone, so a table named
        // like a window above would not replace that window.
        for (const ReferenceTable& table : referenceTables()) {
            // Copied so that the lambda owns its name and does not refer back to the loop's
            // element.
            const QString name = table.entryName;
            t.emplace(name, [name](Workstation& w) { return ReferenceTableWindow::create(w, name); });
        }
        return t;
    }();
    return table;
}

// The site's collector loader; the program only starts it.
const QString kLoader = QStringLiteral("c:\\Tarvelo\\VOREL\\LoaderPsion.exe");

} // namespace

// Keeps a reference and a pointer without owning either: the workstation and the area must outlive
// the dispatcher.
WindowDispatcher::WindowDispatcher(Workstation& workstation, QMdiArea* area)
    : m_workstation(workstation)
    , m_area(area)
{
}

// The two commands have no factory, so they are named here. A command added to dispatch must be
// added here too, or it is reported as not built.
bool WindowDispatcher::isBuilt(const QString& name)
{
    return factories().count(name) > 0 || name == QLatin1String("sair") || name == QLatin1String("loader");
}

// Runs one menu entry. The order of the tests matters: a running operation stops everything before
// a message box can appear, and the version check covers the commands as well as the windows, so
// even "sair" yields Desatualizado on an unusable version.
WindowDispatcher::Outcome WindowDispatcher::dispatch(const QString& name)
{
    if (m_workstation.operationRunning())
        return Outcome::Ocupado;
    bool usable = false;
    // The version is asked for again at each dispatch instead of being remembered here, so a
    // change made while the program runs can be noticed at the next click.
    try {
        usable = app::versionUsable(app::VerificarVersao(m_workstation.db()));
    } catch (const data::DatabaseError& e) {
        // A failed query does not prove the version wrong, so the outcome is Command and not
        // Desatualizado, which would end the program.
        m_workstation.showDatabaseError(QStringLiteral(" ao verificar a versão do sistema."), e);
        return Outcome::Command;
    }
    if (!usable) {
        m_workstation.prompter().information(app::kMsgVersaoDesatualizadaMenu);
        return Outcome::Desatualizado;
    }

    // Only reports the wish to leave; no window is touched here.
    if (name == QLatin1String("sair"))
        return Outcome::Sair;
    if (name == QLatin1String("loader")) {
        startLoader();
        return Outcome::Command;
    }
    const auto it = factories().find(name);
    // A name in neither the commands nor the table ends here with a message, so a menu may list
    // entries that have no window yet.
    if (it == factories().end()) {
        m_workstation.prompter().show(data::Prompter::Box::Plain,
                                      QStringLiteral("Formulário em Desenvolvimento."));
        return Outcome::EmDesenvolvimento;
    }
    // The factory makes a new window at each call, with no parent given; openIn then receives the
    // area to show it in.
    it->second(m_workstation)->openIn(m_area);
    return Outcome::Opened;
}

void WindowDispatcher::startLoader()
{
    // The constant is the path as the site knows it; the workstation's resolver turns it into the
    // path to use on this machine.
    const QString program = m_workstation.paths().toLocal(kLoader);
    // isFile() is also false for a folder, so only an existing file gets past this test.
    if (!QFileInfo(program).isFile()) {
        m_workstation.prompter().error(QStringLiteral("Arquivo do Loader não encontrado."));
        return;
    }
    // Detached, so the loader goes on running if this program closes. Its own folder becomes the
    // working directory, and the empty list means it gets no arguments.
    QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
}

} // namespace tarvelo::gui
