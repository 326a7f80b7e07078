#pragma once

#include "core/app/login.h"
#include "core/app/session.h"
#include "core/data/operation.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

namespace tarvelo::gui {

// What the windows of one running program share: the session, the logged-in
// user, the prompter every message goes through, and the main window's
// enable-by-name operation. Windows receive it; nothing is global.
class Workstation {
public:
    // `session` is null when the databases could not be opened; the main
    // window then only says why and ends.
    Workstation(const app::Settings& settings, std::unique_ptr<app::Session> session,
                data::Prompter& prompter);

    bool hasSession() const { return m_session != nullptr; }
    app::Session& session() { return *m_session; }
    data::Database& db() { return m_session->db(); }
    const app::PathResolver& paths() const { return m_paths; }
    data::Prompter& prompter() { return m_prompter; }

    // Who logged in (core decided what the key unlocks; no password is kept).
    const app::Operador& operador() const { return m_operador; }
    const QString& userKey() const { return m_operador.chave; }
    void setOperador(const app::Operador& operador) { m_operador = operador; }

    // Enables or disables every menu entry with this name (the main window sets the target).
    void enableMenuEntries(const QString& name, bool enabled) const;
    void setMenuEnabler(std::function<void(const QString&, bool)> enabler)
    {
        m_menuEnabler = std::move(enabler);
    }

    // A database failure shown in the system's words: "Ocorreu um erro
    // inesperado do sistema<where>", the contact line and the database's text.
    void showDatabaseError(const QString& where, const data::DatabaseError& error);

    // The long operation running now (its window's title), if any. While one
    // runs no other window opens and the program does not close under it.
    void beginOperation(const QString& what) { m_operacao = what; }
    void endOperation() { m_operacao.clear(); }
    bool operationRunning() const { return !m_operacao.isEmpty(); }
    const QString& runningOperation() const { return m_operacao; }

    // Where each window was and how large, kept between runs in the data
    // folder ("janelas.ini"): this workstation's own arrangement.
    QVariant rememberedGeometry(const QString& window) const;
    void rememberGeometry(const QString& window, const QVariant& geometry) const;

    // The file the operator names to save into (a save dialog), empty when
    // cancelled; tests put their own chooser in its place.
    using SaveFileChooser =
        std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;
    QString chooseSaveFile(QWidget* parent, const QString& title, const QString& filter) const;
    void setSaveFileChooser(SaveFileChooser chooser) { m_saveFileChooser = std::move(chooser); }

private:
    std::unique_ptr<app::Session> m_session;
    app::PathResolver m_paths;
    data::Prompter& m_prompter;
    app::Operador m_operador;
    std::function<void(const QString&, bool)> m_menuEnabler;
    SaveFileChooser m_saveFileChooser;
    QString m_operacao;
    QString m_windowsFile;
};

} // namespace tarvelo::gui
