#pragma once

#include "cli_session.h"
#include "core/app/session.h"
#include "core/data/operation.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

#include <memory>
#include <optional>

namespace tarvelo::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1; // the operation refused or failed
inline constexpr int kExitUsage = 2;

// What every command receives: the global options and its own arguments.
struct CliContext {
    QString dataFolder;
    QString user;
    QStringList arguments; // the command's own, without its name
    QTextStream& out;
    QTextStream& err;
    bool dryRun = false; // --dry-run: count what would change, then roll back

    app::Settings settings() const { return app::Settings::load(dataFolder); }

    // The operator's message on stderr, "\r" as line breaks; returns kExitFailed.
    int fail(const QString& message) const;
    // A database failure: plain words where there are any, else the database's text.
    int fail(const data::DatabaseError& error) const;
    // A usage error on stderr; returns kExitUsage.
    int usage(const QString& message) const;

    // Opens the initialised databases; on failure prints why and returns nothing.
    std::unique_ptr<CliSession> openSession() const;
    // Makes the data folder ready, as `init` does (databases, settings,
    // installation data, folders, logo), and opens it; on failure prints why.
    std::unique_ptr<CliSession> initialise() const;

    // Parses the command's arguments; on a usage error prints it and returns false.
    bool parse(QCommandLineParser& parser, const QString& commandName) const;
};

// Progress on stderr, only when stderr is a terminal.
class TerminalProgress : public data::ProgressSink {
public:
    explicit TerminalProgress(QTextStream& err);
    void begin(int steps, const QString& what) override;
    void advance(int steps) override;

private:
    QTextStream& m_err;
    bool m_enabled;
    int m_total = 0;
    int m_done = 0;
    QString m_what;
};

// Reads an integer option into `value`, left alone when the option is absent;
// a value that is not a number prints a usage error and gives false.
bool readIntOption(const CliContext& context, const QCommandLineParser& parser, const QString& name,
                   int& value);

// A positional argument that must be a number (a group, a route).
std::optional<int> toNumber(const QString& text);

// "G": the command's one group number; a usage error prints and gives nothing.
std::optional<int> groupArgument(const CliContext& context, const QCommandLineParser& parser,
                                 const QString& name);

// "G" or "G R": a group and a route, optional unless required; a usage error prints and gives false.
bool groupAndRoute(const CliContext& context, const QCommandLineParser& parser, const QString& name,
                   int& group, std::optional<int>& route, bool routeRequired);

// The system's messages break lines with "\r"; a terminal wants "\n".
QString withLineBreaks(QString message);

} // namespace tarvelo::cli
