#pragma once

#include "core/app/session.h"
#include "core/data/dry_run.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace tarvelo::cli {

// A command's session. In a dry run (--dry-run) everything the command
// writes to the databases is rolled back when the session ends, files go to
// a scratch folder instead of their place, and what a real run would have
// changed is printed: rows per table, route moves, and files.
class CliSession {
public:
    CliSession(std::unique_ptr<app::Session> session, bool dryRun, QTextStream& out);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    data::Database& db() { return m_session->db(); }
    const app::Settings& settings() const { return m_session->settings(); }
    const app::InstallationParameters& parameters() const { return m_session->parameters(); }
    const app::PathResolver& paths() const { return m_session->paths(); }

    bool dryRun() const { return m_dryRun != nullptr; }
    // Where a command writes the files meant for `folder`: the folder itself,
    // or in a dry run a scratch folder of the same contents' names.
    QString outputFolder(const QString& folder);
    // Files a dry run wrote to its scratch folders, reported under their real names.
    void noteFile(const QString& description) { m_files << description; }

private:
    std::unique_ptr<app::Session> m_session;
    std::unique_ptr<data::DryRun> m_dryRun;
    QTextStream& m_out;
    std::vector<std::pair<QString, std::unique_ptr<QTemporaryDir>>> m_scratch; // real folder -> scratch
    QStringList m_files;
};

} // namespace tarvelo::cli
