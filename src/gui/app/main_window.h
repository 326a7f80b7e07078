#pragma once

#include <QMainWindow>

#include <memory>

class QLabel;
class QMdiArea;
class QTimer;

namespace tarvelo::gui {

class WindowDispatcher;
class Workstation;

// TfrmMain: the MDI main window with the menu built at login, the status bar
// refreshed by a one-second timer, and the close-requested flag that the
// timer honours.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // `startupMessage`: why the session could not start (not connected, a
    // newer database); shown when the window opens, then the program ends.
    TfrmMain(Workstation& workstation, const QString& startupMessage, QWidget* parent = nullptr);
    ~TfrmMain() override;

    bool closeRequested() const { return m_closeRequested; }
    void requestClose() { m_closeRequested = true; }
    QMdiArea* mdiArea() const { return m_area; }

    // Enables or disables every menu entry with this name.
    void HabilitarMenu(const QString& name, bool enabled);
    // Builds the menu of the logged-in user.
    void montarMenu();
    // Runs the dispatcher for a menu entry name, as a click does.
    void despachar(const QString& name);

    // The texts and widths of the nine status-bar panels.
    QString panelText(int panel) const;
    int panelWidth(int panel) const;

    // One timer tick (also called by tests).
    void tick();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void runLogin();

    Workstation& m_workstation;
    QString m_startupMessage;
    QMdiArea* m_area;
    std::unique_ptr<WindowDispatcher> m_dispatcher;
    QTimer* m_timer;
    std::vector<QLabel*> m_panels;
    bool m_closeRequested = false;
    bool m_shown = false;
    QString m_hint;
};

} // namespace tarvelo::gui
