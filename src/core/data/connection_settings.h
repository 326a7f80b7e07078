#pragma once

#include <QString>

namespace tarvelo::data {

enum class Backend { Sqlite, Postgres };

// Where the three logical databases live. On SQLite they are three files in
// `dataFolder`; on PostgreSQL three schemas of one database.
struct ConnectionSettings {
    Backend backend = Backend::Sqlite;
    QString dataFolder;
    QString host = QStringLiteral("localhost");
    int port = 5432;
    QString databaseName = QStringLiteral("tarvelo");
    QString user;
    QString password;
    // How long a writer waits for another workstation's lock before it gives
    // up ("Outra estação está gravando"), on either backend.
    int lockTimeoutMs = 30000;
};

// File names of the SQLite databases in the data folder.
inline constexpr const char* kOperationsFile = "tarvelo.db";
inline constexpr const char* kCommercialFile = "pentora.db";
inline constexpr const char* kMovementFile = "movimento.db";

// Names by which SQL text reaches the commercial and movement tables: an
// attached database on SQLite, a schema on PostgreSQL.
inline constexpr const char* kCommercialSchema = "pentora";
inline constexpr const char* kMovementSchema = "movimento";

} // namespace tarvelo::data
