#pragma once

#include "core/data/operation.h"

class QWidget;

namespace tarvelo::gui {

// The system's message boxes: plain, information, error and Yes/No confirmation.
class MessageBoxPrompter : public data::Prompter {
public:
    void show(Box box, const QString& message) override;
    bool confirm(const QString& question) override;
    int choose(const QString& question, const QStringList& options) override;
};

} // namespace tarvelo::gui
