#pragma once

#include "core/data/operation.h"

#include <QTextStream>

#include <optional>

namespace tarvelo::cli {

// The command line never asks: messages go to stderr, confirmations are Yes,
// and a choice is made from the option the operator gave (the agent code
// against items starting with it); without one the choice is cancelled.
class CliPrompter : public data::Prompter {
public:
    CliPrompter(QTextStream& err, std::optional<int> agent = std::nullopt)
        : m_err(err)
        , m_agent(agent)
    {
    }
    void show(Box box, const QString& message) override;
    bool confirm(const QString& question) override;
    int choose(const QString& question, const QStringList& options) override;

private:
    QTextStream& m_err;
    std::optional<int> m_agent;
};

} // namespace tarvelo::cli
