/*
 * Holds what the windows share, keeps their geometry in an ini file and passes menu changes, save
 * dialogs and database errors on to replaceable functions or the prompter.
 */
#include "workstation.h"

#include "core/app/messages.h"

#include <QDir>
#include <QFileDialog>
#include <QSettings>

namespace tarvelo::gui {

// Paths and the geometry file come from the settings, not the session, so they work when the
// session is null.
Workstation::Workstation(const app::Settings& settings, std::unique_ptr<app::Session> session,
                         data::Prompter& prompter)
    : m_session(std::move(session))
    , m_paths(settings.drives)
    , m_prompter(prompter)
    , m_windowsFile(QDir(settings.dataFolder).filePath(QStringLiteral("janelas.ini")))
{
}

QVariant Workstation::rememberedGeometry(const QString& window) const
{
    // A window with nothing stored yields an invalid QVariant.
    return QSettings(m_windowsFile, QSettings::IniFormat).value(window + QStringLiteral("/geometry"));
}

void Workstation::rememberGeometry(const QString& window, const QVariant& geometry) const
{
    // The temporary QSettings writes its change out when destroyed, at the end of this statement.
    QSettings(m_windowsFile, QSettings::IniFormat).setValue(window + QStringLiteral("/geometry"), geometry);
}

void Workstation::enableMenuEntries(const QString& name, bool enabled) const
{
    // Does nothing until setMenuEnabler has supplied a target.
    if (m_menuEnabler)
        m_menuEnabler(name, enabled);
}

QString Workstation::chooseSaveFile(QWidget* parent, const QString& title, const QString& filter) const
{
    if (m_saveFileChooser)
        return m_saveFileChooser(parent, title, filter);
    return QFileDialog::getSaveFileName(parent, title, QString(), filter);
}

void Workstation::showDatabaseError(const QString& where, const data::DatabaseError& error)
{
    m_prompter.error(app::unexpectedError(where, error));
}

} // namespace tarvelo::gui
