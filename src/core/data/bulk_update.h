#pragma once

#include "named_value.h"
#include "row_update.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <string>
#include <vector>

namespace tarvelo::data {

class Database;

// Row updates kept and written together. On PostgreSQL the rows that set the
// same columns go in one statement (update ... from unnest(arrays)), saving a
// round trip per row; on SQLite, where a statement costs no round trip, and
// for rows holding binary data, each row is updated by itself. Values are
// constants, so rows may be written in any order; the caller merges what it
// keeps for one row, so a key comes once between two writes.
class BulkUpdate {
public:
    // `keyColumns` name the row, in the order of each row's key values.
    BulkUpdate(Database& db, const QString& table, const QStringList& keyColumns);
    ~BulkUpdate();
    BulkUpdate(const BulkUpdate&) = delete;
    BulkUpdate& operator=(const BulkUpdate&) = delete;

    void add(std::vector<NamedValue> values, std::vector<QVariant> key);
    // Writes the rows kept; throws DatabaseError.
    void write();

private:
    struct Row {
        std::vector<NamedValue> values;
        std::vector<QVariant> key;
    };
    // Rows setting the same columns, in one statement; false, having written
    // nothing, when a value has no text form to go in an array.
    bool writeTogether(const std::string& names, const std::vector<Row>& rows);
    // Its text, made once per list of columns (the statement is pooled).
    const QString& statementTogether(const std::string& names, const Row& first);
    QString typeOf(const QString& column);

    Database& m_db;
    QString m_table;
    QStringList m_keyColumns;
    RowUpdate m_oneByOne;
    std::map<std::string, std::vector<Row>> m_pending; // by "name,name,..."
    std::map<std::string, QString> m_together;         // statements, by the same
    QHash<QString, QString> m_types;                   // PostgreSQL column types, learnt once
};

} // namespace tarvelo::data
