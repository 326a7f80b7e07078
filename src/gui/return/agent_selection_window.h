#pragma once

#include "core/data/operation.h"

#include <QDialog>

class QListWidget;

namespace tarvelo::gui {

// TfrmSelAgente: which agent should have read a route that came back without
// any reading. Lists "NNN   -   Name"; an empty choice is refused through the
// prompter.
class TfrmSelAgente : public QDialog {
    Q_OBJECT
public:
    TfrmSelAgente(data::Prompter& prompter, const QStringList& agents, QWidget* parent = nullptr);
    QListWidget* list() const { return m_list; }
    // The chosen line's index, -1 when none was chosen.
    int chosen() const { return m_chosen; }
    void selecionar();

private:
    data::Prompter& m_prompter;
    QListWidget* m_list;
    int m_chosen = -1;
};

} // namespace tarvelo::gui
