#pragma once

#include "loader_arguments.h"
#include "loader_sql.h"

#include "core/data/connection_settings.h"

#include <QProcessEnvironment>
#include <QSqlDatabase>

#include <memory>

namespace tarvelo::loader {

// The field-movement database: without a server, the one the office's data
// folder (named by TARVELO_DATA) reaches through its settings (the SQLite
// file movimento.db there, or the schema `movimento` of its PostgreSQL
// database); with a server, the schema `movimento` of that database. Either way SQL text names its tables
// `movimento.<table>`, as the office's own statements do.
class MovementLink {
public:
    // Throws LoaderError when the database cannot be reached; its text never
    // holds the password.
    MovementLink(const LoaderArguments& arguments, const QProcessEnvironment& environment);
    MovementLink(const MovementLink&) = delete;
    MovementLink& operator=(const MovementLink&) = delete;
    ~MovementLink();

    QSqlDatabase db() const { return m_connection->db(); }
    bool isSqlite() const { return m_sqlite; }
    data::Backend backend() const { return m_sqlite ? data::Backend::Sqlite : data::Backend::Postgres; }
    // The movement database's file when it is SQLite, else empty.
    const QString& sqliteFile() const { return m_file; }
    // Another SQLite file reached under `schema` by this link's statements
    // (SQLite only, and before `begin`: SQLite attaches outside transactions).
    void attach(const QString& path, const QString& schema);

    // One writing transaction: on SQLite it takes the writer lock at once, as
    // the office's writers do, so two of them take turns instead of
    // deadlocking. Rolled back when the link goes uncommitted.
    void begin();
    void commit();
    // ` for update` on PostgreSQL, where a read row must stay as read.
    QString forUpdate() const;

private:
    std::unique_ptr<SqlConnection> m_connection;
    QString m_file;
    bool m_sqlite = true;
    bool m_open = false;
};

} // namespace tarvelo::loader
