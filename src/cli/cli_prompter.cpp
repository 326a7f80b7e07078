/*
 * Answers prompts without waiting for anyone.
 */
#include "cli_prompter.h"

#include "cli_context.h"

#include <QStringList>

namespace tarvelo::cli {

void CliPrompter::show(Box, const QString& message)
{
    m_err << withLineBreaks(message) << Qt::endl;
}

bool CliPrompter::confirm(const QString&)
{
    return true;
}

int CliPrompter::choose(const QString&, const QStringList& options)
{
    // -1 means cancelled.
    if (!m_agent)
        return -1;
    // The code is read from the first three characters: agent 7 matches an item starting with
    // "007".
    for (qsizetype i = 0; i < options.size(); ++i)
        if (options[i].left(3).toInt() == *m_agent)
            return static_cast<int>(i);
    return -1;
}

} // namespace tarvelo::cli
