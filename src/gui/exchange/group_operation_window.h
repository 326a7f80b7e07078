#pragma once

#include "core/data/operation.h"
#include "core/exchange/group_lists.h"
#include "gui/app/base_client.h"

class QListWidget;
class QProgressBar;
class QPushButton;

namespace tarvelo::gui {

// The frame shared by the windows that act on one group chosen from a list
// (reception and its undo): the list, a progress bar and one action button.
class GroupOperationWindow : public TfrmBaseClient {
    Q_OBJECT
public:
    // The texts of one such window.
    struct Texts {
        QString title;
        QString action;       // the button
        QString emptyAtOpen;  // no group at opening: said, and the window closes
        QString confirmation; // asked before acting; empty for none
        QString doneSuffix;   // "Grupo NN" + this after success
        QString emptyAfter;   // no group left after an action: said, and the window closes
    };

    GroupOperationWindow(Workstation& workstation, const QString& name, Texts texts,
                         QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QPushButton* actionButton() const { return m_action; }

    // "Grupo 07   -   12/2026"; the group is read back from characters 7 and 8.
    static QString itemText(const exchange::OfferedGroup& group);
    static int groupOfItem(const QString& item);

protected:
    bool Prepara() override;
    virtual std::vector<exchange::OfferedGroup> groups() = 0;
    virtual data::OperationResult run(int group, data::ProgressSink& progress) = 0;
    // After a failed action (the message has been shown).
    virtual void afterFailure(int group) { (void)group; }

private:
    bool reloadList();
    void act();

    Texts m_texts;
    QListWidget* m_list;
    QProgressBar* m_progress;
    QPushButton* m_action;
};

} // namespace tarvelo::gui
