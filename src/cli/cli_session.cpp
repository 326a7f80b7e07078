/*
 * Wraps a session so that commands run the same way for real or as a dry run, with the report made
 * on destruction.
 */
#include "cli_session.h"

#include "core/data/database_error.h"

#include <QDir>

namespace tarvelo::cli {

// The database is taken from m_session, as the parameter has already been moved from.
CliSession::CliSession(std::unique_ptr<app::Session> session, bool dryRun, QTextStream& out)
    : m_session(std::move(session))
    , m_dryRun(dryRun ? std::make_unique<data::DryRun>(m_session->db()) : nullptr)
    , m_out(out)
{
}

CliSession::~CliSession()
{
    if (!m_dryRun)
        return;
    // What the scratch folders hold is what the real run would have written.
    for (const auto& [real, scratch] : m_scratch)
        for (const QString& name : QDir(scratch->path()).entryList(QDir::Files))
            m_files << QStringLiteral("arquivo que seria gravado: %1").arg(QDir(real).filePath(name));
    // An exception must not leave a destructor, so a database failure is printed in place of the
    // report.
    try {
        for (const QString& line : m_dryRun->describe() + m_files)
            m_out << line << '\n';
    } catch (const data::DatabaseError& e) {
        m_out << "Simulação: " << e.text() << '\n';
    }
    m_out.flush();
}

QString CliSession::outputFolder(const QString& folder)
{
    if (!m_dryRun)
        return folder;
    // Asking again for a folder returns the same scratch folder, so its files stay together.
    for (const auto& [real, scratch] : m_scratch)
        if (real == folder)
            return scratch->path();
    m_scratch.emplace_back(folder, std::make_unique<QTemporaryDir>());
    return m_scratch.back().second->path();
}

} // namespace tarvelo::cli
