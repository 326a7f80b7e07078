#pragma once

#include <QString>
#include <QStringList>

namespace tarvelo::data {

// What an operation reports: success, or failure with the operator's message
// exactly as the system words it ("\r" is a line break).
struct OperationResult {
    bool ok = true;
    QString message;

    static OperationResult success(const QString& message = {}) { return {true, message}; }
    static OperationResult failure(const QString& message) { return {false, message}; }
};

// Where a long operation reports its progress: a window's progress bar, the
// command line's terminal, or nothing. Every method may be ignored.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // A new range of `steps` steps begins; `what` names the work for the operator.
    virtual void begin(int steps, const QString& what) { (void)steps, (void)what; }
    virtual void advance(int steps = 1) { (void)steps; }
};

// Everything an operation or a window must tell or ask the operator goes
// through here: windows answer with message boxes, the command line from its
// options, tests from a script.
class Prompter {
public:
    // The kinds of message box the system shows.
    enum class Box { Plain, Information, Error };

    virtual ~Prompter() = default;
    virtual void show(Box box, const QString& message) = 0;
    // A Yes/No question; true for Yes.
    virtual bool confirm(const QString& question) = 0;
    // One choice among `options`; the index chosen, or -1 when cancelled.
    virtual int choose(const QString& question, const QStringList& options) = 0;

    void information(const QString& message) { show(Box::Information, message); }
    void error(const QString& message) { show(Box::Error, message); }
};

} // namespace tarvelo::data
