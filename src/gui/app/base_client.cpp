/*
 * Provides the common frame of the application's inner windows: a title panel, a client area for
 * the derived class and a bottom bar with the exit button. openIn() puts the widget into an MDI
 * subwindow, and its first show event runs Prepara() once. Prepara() disables the window's menu
 * entries, and closeEvent() enables them again and remembers the geometry. Between
 * HabilitaBotoes(false) and HabilitaBotoes(true) the window is locked and refuses to close.
 */
#include "base_client.h"

#include "style.h"
#include "workstation.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvelo::gui {

namespace {
constexpr int kPanelHeight = 40;
// A single border with system menu, minimize and maximize boxes: a window
// larger than the screen at hand can be given all of it.
const Qt::WindowFlags kFrameFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                    Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
} // namespace

TfrmBaseClient::TfrmBaseClient(Workstation& workstation, const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_workstation(workstation)
{
    setObjectName(name);
    // Closing destroys the widget, so a plain pointer kept elsewhere must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(windowFont());

    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("titlePanel"));
    top->setFixedHeight(kPanelHeight);
    top->setStyleSheet(titlePanelStyle());
    m_title = new QLabel(top);
    m_title->setFont(titleFont());
    m_version = new QLabel(top);
    m_version->setFont(versionFont());
    m_version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(10, 0, 10, 0);
    topLayout->addWidget(m_title, 1);
    topLayout->addWidget(m_version);

    auto* client = new QWidget(this);
    m_clientLayout = new QVBoxLayout(client);
    m_clientLayout->setContentsMargins(8, 8, 8, 8);

    auto* bottom = new QFrame(this);
    bottom->setFrameShape(QFrame::StyledPanel);
    bottom->setFixedHeight(kPanelHeight);
    m_bottomLayout = new QHBoxLayout(bottom);
    m_bottomLayout->setContentsMargins(6, 4, 6, 4);
    // The stretch pushes the exit button to the right edge.
    m_bottomLayout->addStretch(1);
    m_exit = new QPushButton(QStringLiteral("Sai&r"), bottom);
    m_exit->setObjectName(QStringLiteral("btnSair"));
    m_exit->setFlat(true);
    // Flat, yet the keyboard must see where it is.
    m_exit->setStyleSheet(QStringLiteral("QPushButton:focus { border: 1px solid palette(highlight); }"));
    m_bottomLayout->addWidget(m_exit);
    connect(m_exit, &QPushButton::clicked, this, &TfrmBaseClient::closeWindow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(client, 1);
    layout->addWidget(bottom);
}

// Return and the keypad's Enter are different keys in Qt, so each gets a shortcut. The context
// limits them to focus inside this window, so other open windows do not react.
void TfrmBaseClient::pressOnEnter(QPushButton* button)
{
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled())
                button->click();
        });
    }
}

QString TfrmBaseClient::captionPanelTop() const
{
    return m_title->text();
}

QString TfrmBaseClient::captionLabelVersion() const
{
    return m_version->text();
}

// Closes the frame rather than the widget, so that no empty subwindow stays behind in the area.
void TfrmBaseClient::closeWindow()
{
    frame()->close();
}

// The subwindow exists only after openIn(); a widget shown on its own is its own frame.
QWidget* TfrmBaseClient::frame()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    return sub ? static_cast<QWidget*>(sub) : this;
}

// Empty captions leave the labels untouched. An override sets its captions first and then calls
// this one, and returning false closes the window.
bool TfrmBaseClient::Prepara()
{
    if (!m_captionPanelTop.isEmpty())
        m_title->setText(m_captionPanelTop);
    if (!m_captionLabelVersion.isEmpty())
        m_version->setText(m_captionLabelVersion);
    frame()->setWindowTitle(QString());
    m_workstation.enableMenuEntries(objectName(), false);
    return true;
}

void TfrmBaseClient::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_prepared)
        return;
    // Set before the call, so that another show event arriving while Prepara() runs, or after it
    // failed, does not start it again.
    m_prepared = true;
    if (!Prepara()) {
        m_fechar = true;
        // Closed once the window is active, after its own message.
        QTimer::singleShot(0, this, [this] { frame()->close(); });
    }
}

void TfrmBaseClient::closeEvent(QCloseEvent* event)
{
    // A running operation still needs the window, so close requests are refused whichever way they
    // come.
    if (m_locked) {
        event->ignore();
        return;
    }
    // A maximized or minimized frame is not the size to reopen with, so the geometry remembered
    // earlier is kept in that case.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        sub && !sub->isMaximized() && !sub->isMinimized())
        m_workstation.rememberGeometry(objectName(), sub->geometry());
    m_workstation.enableMenuEntries(objectName(), true);
    QWidget::closeEvent(event);
}

QMdiSubWindow* TfrmBaseClient::openIn(QMdiArea* area)
{
    // The size a window asked for in its constructor; the frame adds its own.
    const QSize wanted = size().expandedTo(minimumSizeHint());
    QMdiSubWindow* sub = area->addSubWindow(this, kFrameFlags);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    // Adds to the wanted client size what the frame takes up around its contents, plus the title
    // bar height.
    const QSize framed = wanted + (sub->size() - sub->contentsRect().size()) +
                         QSize(0, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    // Never larger than the area at hand: the layouts grow and shrink, and
    // the area scrolls to whatever a window's minimum still leaves outside.
    const QRect remembered = m_workstation.rememberedGeometry(objectName()).toRect();
    const QSize room = area->viewport()->size();
    // The order matters: the minimum is applied last and wins over the area. With room for
    // 800x600, a remembered 900x500 and a minimum of 400x300, the result is 800x500.
    const QSize size = (remembered.isValid() ? remembered.size() : framed)
                           .boundedTo(room)
                           .expandedTo(sub->minimumSizeHint());
    const QPoint at = remembered.isValid() ? remembered.topLeft() : sub->pos();
    // Shifts the window back inside the area: 620 wide in a room of 800, a remembered x of 300
    // becomes 180. The outer qMax keeps the top left corner visible even when the window is larger
    // than the room.
    sub->setGeometry(QRect(QPoint(qMax(0, qMin(at.x(), room.width() - size.width())),
                                  qMax(0, qMin(at.y(), room.height() - size.height()))),
                           size));
    return sub;
}

void TfrmBaseClient::fitInArea()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || !sub->mdiArea() || sub->isMaximized())
        return;
    // Measured from the window's present position to the far edges, so it may shrink but neither
    // moves nor grows beyond its minimum.
    const QSize room = sub->mdiArea()->viewport()->size() - QSize(sub->x(), sub->y());
    sub->resize(sub->size().boundedTo(room).expandedTo(sub->minimumSizeHint()));
}

void TfrmBaseClient::HabilitaBotoes(bool enabled)
{
    QWidget* window = frame();
    if (!enabled) {
        // A second lock is ignored; it would otherwise save the buttons as disabled, and unlocking
        // could no longer bring them back.
        if (m_locked)
            return;
        m_locked = true;
        m_workstation.beginOperation(m_title->text());
        m_enabledBeforeLock.clear();
        for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
            m_enabledBeforeLock.emplace_back(button, button->isEnabled());
            button->setEnabled(false);
        }
        m_flagsBeforeLock = window->windowFlags();
        window->setWindowFlags(
            (m_flagsBeforeLock | Qt::CustomizeWindowHint) &
            ~(Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint));
        // Changing window flags hides the widget in Qt, so it has to be shown again, here and
        // after unlocking.
        window->show();
        return;
    }
    if (!m_locked)
        return;
    m_locked = false;
    m_workstation.endOperation();
    // Restores each button's earlier state instead of enabling all, so one that was disabled
    // before the operation stays disabled.
    for (const auto& [button, wasEnabled] : m_enabledBeforeLock)
        if (button)
            button->setEnabled(wasEnabled);
    m_enabledBeforeLock.clear();
    window->setWindowFlags(m_flagsBeforeLock);
    window->show();
}

} // namespace tarvelo::gui
