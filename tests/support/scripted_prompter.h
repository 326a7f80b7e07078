#pragma once

#include "core/data/operation.h"

#include <QStringList>

#include <deque>
#include <utility>
#include <vector>

namespace tarvelo::test {

// Answers an operation's or a window's questions from a script and keeps
// every message it was shown, so tests can assert on the exact texts.
class ScriptedPrompter : public data::Prompter {
public:
    void show(Box box, const QString& message) override { shown.emplace_back(box, message); }
    bool confirm(const QString& question) override
    {
        questions << question;
        if (confirmations.empty())
            return true;
        const bool answer = confirmations.front();
        confirmations.pop_front();
        return answer;
    }
    int choose(const QString& question, const QStringList&) override
    {
        questions << question;
        if (choices.empty())
            return -1;
        const int answer = choices.front();
        choices.pop_front();
        return answer;
    }

    QStringList messages() const
    {
        QStringList texts;
        for (const auto& [box, text] : shown)
            texts << text;
        return texts;
    }
    void clear()
    {
        shown.clear();
        questions.clear();
    }

    std::vector<std::pair<Box, QString>> shown;
    QStringList questions;
    std::deque<bool> confirmations; // answers to confirm(), Yes when empty
    std::deque<int> choices;        // answers to choose(), cancel when empty
};

} // namespace tarvelo::test
