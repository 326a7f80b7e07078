#pragma once

#include "base_client.h"
#include "core/data/operation.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tarvelo::gui {

// The frame of the windows that act on one line chosen from a list (a group
// or a route): the list, a progress bar (and a second one for the part of a
// long action), and one action button. Descendants give the lines and the action.
class ListOperationWindow : public TfrmBaseClient {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        QString version;
        QString action;         // the button
        QString emptyAtOpen;    // nothing to list at opening: said, and the window closes
        QString noSelection;    // the action without a chosen line
        QString confirmation;   // asked before acting; empty for none
        QString emptyAfter;     // nothing left after an action: said, and the window closes
        bool everyLine = false; // the action takes every line in turn, the first each time, until one fails
    };

    // What an action did: its result, the line shown after a failure, and
    // the message of a success.
    struct Outcome {
        data::OperationResult result;
        QString followUp;
        QString done;
    };

    ListOperationWindow(Workstation& workstation, const QString& name, Texts texts,
                        QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QPushButton* actionButton() const { return m_action; }

protected:
    bool Prepara() override;
    virtual QStringList lines() = 0;
    virtual Outcome run(const QString& line, data::ProgressSink& progress,
                        data::ProgressSink& partProgress) = 0;
    // Asked before acting; the default asks the confirmation text, if any.
    virtual bool confirmAction();
    // After a failed action, once its messages were shown.
    virtual void afterFailure(const QString& line) { (void)line; }

    // Shows the second bar, for actions made of parts.
    void showPartProgress();
    QVBoxLayout* controlsLayout() { return clientLayout(); }

private:
    bool reloadList();
    void act();
    // Runs the action on one line and tells its outcome; false when it failed.
    bool actOn(const QString& line);

    Texts m_texts;
    QListWidget* m_list;
    QProgressBar* m_partProgress;
    QProgressBar* m_progress;
    QPushButton* m_action;
};

// "Grupo 07": how the lists name a group (two digits, read back from characters 7 and 8).
QString groupLabel(int group);
int groupOfLine(const QString& line);
// The route of a "Grupo 07   -   Rota 012   -   ..." line (characters 21 to 23).
int routeOfLine(const QString& line);

} // namespace tarvelo::gui
