#pragma once

#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QVBoxLayout;

namespace tarvelo::gui {

class Workstation;

// TfrmBaseClient, the operation window: the navy title panel with its version
// label, a client area, the bottom panel with "Sai&r", one window per menu
// entry (its entries are greyed while it is open), the close-on-failed-
// preparation rule and the button lock used while an operation runs.
// The widget's object name is its menu entry's name.
class TfrmBaseClient : public QWidget {
    Q_OBJECT
public:
    TfrmBaseClient(Workstation& workstation, const QString& name, QWidget* parent = nullptr);

    void setCaptionPanelTop(const QString& caption) { m_captionPanelTop = caption; }
    void setCaptionLabelVersion(const QString& caption) { m_captionLabelVersion = caption; }
    QString captionPanelTop() const;
    QString captionLabelVersion() const;
    bool Fechar() const { return m_fechar; }

    // Shows the window as a child of the main window's MDI area.
    QMdiSubWindow* openIn(QMdiArea* area);
    // Closes the window with its frame, as "Sai&r" does; a window whose
    // operation runs refuses.
    void closeWindow();
    // Shrinks the frame, from where it stands, to the MDI area's visible
    // part (never below the window's minimum).
    void fitInArea();

    // false: every button remembers whether it was enabled and is disabled,
    // and the window loses its system menu, minimize and close boxes; true:
    // the buttons that were enabled before are enabled again and the boxes return.
    void HabilitaBotoes(bool enabled);

protected:
    // Runs when the window is first shown; descendants set their captions and
    // data, then call this last. false closes the window.
    virtual bool Prepara();

    Workstation& workstation() { return m_workstation; }
    QVBoxLayout* clientLayout() { return m_clientLayout; }
    QHBoxLayout* bottomLayout() { return m_bottomLayout; }
    QPushButton* exitButton() { return m_exit; }
    // Enter (either key) anywhere in the window presses `button`, when it is enabled.
    void pressOnEnter(QPushButton* button);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The MDI frame around this window, or the window itself when it stands alone.
    QWidget* frame();

    Workstation& m_workstation;
    QString m_captionPanelTop;
    QString m_captionLabelVersion;
    QLabel* m_title;
    QLabel* m_version;
    QVBoxLayout* m_clientLayout;
    QHBoxLayout* m_bottomLayout;
    QPushButton* m_exit;
    bool m_prepared = false;
    bool m_fechar = false;
    bool m_locked = false;
    std::vector<std::pair<QPointer<QAbstractButton>, bool>> m_enabledBeforeLock;
    Qt::WindowFlags m_flagsBeforeLock;
};

} // namespace tarvelo::gui
