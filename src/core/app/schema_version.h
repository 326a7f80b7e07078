#pragma once

namespace tarvelo::data {
class Database;
}

namespace tarvelo::app {

enum class SchemaVersionCheck {
    Accepted, // the database is at the program's version
    Stamped,  // it was older and has been stamped with the program's version
    TooNew,   // a newer program changed it: this one must not work on it
};

// The schema-version check run at login and before every menu command:
// `sysversao.sv_versao` above the program's is refused, below it is stamped
// (every row) with the program's version, date, collector version and build.
// A database carrying upgrade steps this program does not know is refused too.
SchemaVersionCheck VerificarVersao(data::Database& db);

inline bool versionUsable(SchemaVersionCheck check)
{
    return check != SchemaVersionCheck::TooNew;
}

} // namespace tarvelo::app
