/*
 * Runs the program's main window from first show to close: it restores the geometry, holds the
 * login, builds the menu and passes menu clicks by name to the dispatcher. Closing is mostly
 * indirect: start-up failure, a cancelled login or an outdated program only set m_closeRequested,
 * and tick closes the window once no operation is running. Hints take a similar path, being stored
 * in m_hint and shown by tick in panel 0. The timer starts only after the start-up message or
 * login has been dealt with, so no timer tick falls in the middle of them.
 */
#include "main_window.h"

#include "child_window_keys.h"
#include "core/app/menu_tree.h"
#include "core/app/startup_folders.h"
#include "keyboard_locks.h"
#include "login_window.h"
#include "main_menu.h"
#include "style.h"
#include "window_dispatcher.h"
#include "workstation.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTime>
#include <QTimer>

namespace tarvelo::gui {

namespace {
constexpr int kPanels = 9;
// Placeholders until the first tick, which rewrites all nine panels.
const char* const kInitialTexts[kPanels] = {"Selecione Opção", "CAPS",       "NUM", "SCROLL", "DATE", "TIME",
                                            "Versão",          "13/09/2000", ""};
} // namespace

TfrmMain::TfrmMain(Workstation& workstation, const QString& startupMessage, QWidget* parent)
    : QMainWindow(parent)
    , m_workstation(workstation)
    , m_startupMessage(startupMessage)
    , m_area(new QMdiArea(this))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setFont(windowFont());
    setCentralWidget(m_area);
    m_area->setBackground(QColor(0x80, 0x80, 0x80));
    // A child placed partly outside can always be reached.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_dispatcher = std::make_unique<WindowDispatcher>(workstation, m_area);
    QApplication::instance()->installEventFilter(new ChildWindowKeys(this));

    for (int i = 0; i < kPanels; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kInitialTexts[i]), this);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(label);
        m_panels.push_back(label);
    }
    statusBar()->setSizeGripEnabled(false);

    // The first tick comes almost at once, to fill the panels and honour an early close request;
    // tick itself then slows the timer to one second.
    m_timer->setInterval(1);
    connect(m_timer, &QTimer::timeout, this, &TfrmMain::tick);

    // With a start-up message there will be no login and no menu, so the window only asks to be
    // closed at the first tick.
    if (m_startupMessage.isEmpty())
        m_workstation.setMenuEnabler(
            [this](const QString& name, bool enabled) { HabilitarMenu(name, enabled); });
    else
        m_closeRequested = true;
}

TfrmMain::~TfrmMain()
{
    // The callback holds a pointer to this window, and the workstation is only referenced here, so
    // the callback must not stay behind.
    m_workstation.setMenuEnabler({});
}

bool TfrmMain::event(QEvent* event)
{
    // Status tips feed panel 0 at the next tick instead of covering the panels.
    if (event->type() == QEvent::StatusTip) {
        // Returning true ends the handling here, so QMainWindow does not show the tip as a
        // temporary message.
        m_hint = static_cast<QStatusTipEvent*>(event)->tip();
        return true;
    }
    return QMainWindow::event(event);
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window can be shown more than once, for instance after being hidden; geometry, login and
    // folders belong to the first time only.
    if (m_shown)
        return;
    m_shown = true;
    // As the operator left it last time; the first time, as much of the
    // screen as a 1366x768 display gives.
    if (!restoreGeometry(m_workstation.rememberedGeometry(objectName()).toByteArray())) {
        const QRect screen = this->screen()->availableGeometry();
        resize(QSize(1280, 720).boundedTo(screen.size()));
        move(screen.center() - rect().center());
    }
    setWindowTitle(kTituloJanelaPrincipal);
    if (!m_startupMessage.isEmpty())
        m_workstation.prompter().information(m_startupMessage);
    else if (m_workstation.userKey().isEmpty())
        runLogin();
    m_timer->start();
    // The folders are created even when the login was cancelled.
    app::CriarPastasIniciais(m_workstation.paths());
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // The program never ends under a running operation: it ends when the
    // operation does, if the operator wants.
    if (m_workstation.operationRunning()) {
        event->ignore();
        // Once the operator has agreed, further attempts to close are ignored without asking
        // again. Answering No leaves the flag unset, so the next attempt asks anew.
        if (!m_closeRequested &&
            m_workstation.prompter().confirm(
                QStringLiteral("%1 em andamento.\rFechar o sistema quando a operação terminar?")
                    .arg(m_workstation.runningOperation())))
            m_closeRequested = true;
        return;
    }
    m_workstation.rememberGeometry(objectName(), saveGeometry());
    QMainWindow::closeEvent(event);
}

void TfrmMain::runLogin()
{
    TfrmLogin login(
        m_workstation, [this] { montarMenu(); }, this);
    // Rejected covers a cancel and also a login that succeeded but failed a later start-up check.
    if (login.exec() != QDialog::Accepted)
        m_closeRequested = true;
}

void TfrmMain::montarMenu()
{
    // Runs from inside the login dialog, after the operator is stored. Errors are not caught here
    // but pass to the dialog, which reports them and rejects the login.
    TSMainMenu::Montar(menuBar(), app::LerMenuDoUsuario(m_workstation.db(), m_workstation.userKey()),
                       [this](QAction* action) { despachar(action->objectName()); });
}

void TfrmMain::despachar(const QString& name)
{
    switch (m_dispatcher->dispatch(name)) {
    case WindowDispatcher::Outcome::Sair:
        close();
        break;
    case WindowDispatcher::Outcome::Desatualizado:
        m_closeRequested = true;
        break;
    case WindowDispatcher::Outcome::Ocupado:
        // Said in the status bar: a box would pause the running operation.
        m_hint = QStringLiteral("Aguarde: %1 em andamento.").arg(m_workstation.runningOperation());
        QApplication::beep();
        // Shows the hint now instead of up to a second later. It stays until another status tip
        // replaces it.
        tick();
        break;
    default:
        break;
    }
}

void TfrmMain::HabilitarMenu(const QString& name, bool enabled)
{
    TSMainMenu::HabilitarPorNome(menuBar(), name, enabled);
}

void TfrmMain::tick()
{
    m_timer->setInterval(1000);
    // While an operation runs the request simply stays set, and a later tick acts on it.
    if (m_closeRequested && !m_workstation.operationRunning())
        close();

    const QString hint = m_hint.trimmed().isEmpty() ? QStringLiteral("Selecione a opção") : m_hint;
    // Panel 0 takes what the others leave, since their widths add up to 520: a window 1280 wide
    // gives it 760. Below 520 the value turns negative and is raised to 0 when applied.
    const int widths[kPanels] = {width() - 520, 50, 50, 50, 80, 80, 200, 5, 5};
    const std::optional<KeyboardLocks> locks = readKeyboardLocks();
    const QLocale locale;
    // The order must match the widths above. A lock that is off, or whose state could not be read,
    // gives an empty panel.
    const QString texts[kPanels] = {
        hint,
        locks && locks->caps ? QStringLiteral("CAPS") : QString(),
        locks && locks->num ? QStringLiteral("NUM") : QString(),
        locks && locks->scroll ? QStringLiteral("SCROLL") : QString(),
        locale.toString(QDate::currentDate(), QStringLiteral("dd/MM/yyyy")),
        locale.toString(QTime::currentTime(), QStringLiteral("HH:mm:ss")), // the workstation's own time
        kVersaoSistema,
        QString(),
        QString(),
    };
    for (int i = 0; i < kPanels; ++i) {
        m_panels[static_cast<std::size_t>(i)]->setFixedWidth(qMax(0, widths[i]));
        m_panels[static_cast<std::size_t>(i)]->setText(texts[i]);
    }
}

QString TfrmMain::panelText(int panel) const
{
    // An index outside 0 to 8 throws std::out_of_range.
    return m_panels.at(static_cast<std::size_t>(panel))->text();
}

int TfrmMain::panelWidth(int panel) const
{
    // setFixedWidth sets the maximum as well, so this gives the width assigned by tick even before
    // the layout has applied it.
    return m_panels.at(static_cast<std::size_t>(panel))->maximumWidth();
}

} // namespace tarvelo::gui
