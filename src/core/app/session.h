#pragma once

#include "core/data/database.h"
#include "installation_parameters.h"
#include "path_resolver.h"
#include "settings.h"

#include <QString>

#include <memory>
#include <stdexcept>

namespace tarvelo::app {

// A failure to start a session, worded for the operator, with the
// database's own text (if any) for whoever investigates.
class SessionError : public std::runtime_error {
public:
    SessionError(const QString& message, const QString& detail = {})
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_detail(detail)
    {
    }
    const QString& message() const { return m_message; }
    const QString& detail() const { return m_detail; }

private:
    QString m_message;
    QString m_detail;
};

// A workstation's session: the open databases with their schema brought up
// to date, the installation parameters and the path resolver. This is the
// start-up sequence without its windows; the application and the command
// line both begin here.
class Session {
public:
    enum class Mode {
        CreateOrUpgrade, // create missing databases and schema (init, first start)
        OpenExisting,    // refuse a data folder that was never initialised
    };

    // Throws SessionError: not connected, not initialised, or a database newer
    // than the program.
    Session(const Settings& settings, Mode mode);

    data::Database& db() { return *m_db; }
    const Settings& settings() const { return m_settings; }
    const InstallationParameters& parameters() const { return m_parameters; }
    const PathResolver& paths() const { return m_paths; }

private:
    Settings m_settings;
    std::unique_ptr<data::Database> m_db;
    InstallationParameters m_parameters;
    PathResolver m_paths;
};

// Start-up as the application and `tarvelo-cli init` both run it: the
// session opened, its schema created or brought up to date, and the
// installation data completed (version stamp, menu rows, code descriptions,
// the administrator key while there is none). Throws SessionError.
std::unique_ptr<Session> IniciarSessao(const Settings& settings);

} // namespace tarvelo::app
