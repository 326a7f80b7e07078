#pragma once

#include "core/data/operation.h"

#include <QMessageBox>

#include <memory>

class QWidget;

namespace tarvelo::gui {

// The system's message boxes: plain, information, error and Yes/No confirmation.
class MessageBoxPrompter : public data::Prompter {
public:
    void show(Box box, const QString& message) override;
    bool confirm(const QString& question) override;
    int choose(const QString& question, const QStringList& options) override;
};

// Every box the prompter shows: the program's name as its title, never cut,
// "\r" as line breaks.
std::unique_ptr<QMessageBox> messageBox(QMessageBox::Icon icon, const QString& message,
                                        QMessageBox::StandardButtons buttons, QWidget* parent = nullptr);

} // namespace tarvelo::gui
