#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tarvelo::data {

class Dialect;

// Column kinds of the schema; the dialect maps each to a backend type.
enum class ColumnKind { Integer, Date, Money, Text, Flag, Boolean, Binary };

struct ColumnDefinition {
    QString name;
    ColumnKind kind = ColumnKind::Integer;
    int width = 0;         // text width; 0 = unbounded
    bool required = false; // not null
    QString defaultSql;    // literal, empty for none
};

// A table as the program declares it: columns in their stated order, the
// indexes that the statements' joins need, and an optional primary key.
struct TableDefinition {
    QString schema; // empty for the operations database
    QString name;
    std::vector<ColumnDefinition> columns;
    std::vector<QStringList> indexes;
    QStringList primaryKey;

    QString qualifiedName() const { return schema.isEmpty() ? name : schema + QLatin1Char('.') + name; }
    QStringList columnNames() const;
};

// Builds a table from a compact column list, one column per comma:
//   "cg_matricula integer, cg_endereco text(48), dg_flag_faturado flag default 'S', ch_chave text(15) not
//   null"
// Kinds: integer, date, money, text, text(n), flag, boolean, binary. A flag is one
// character and defaults to 'N' unless a default is given.
TableDefinition defineTable(const QString& schema, const QString& name, const QString& columns);

// A copy of `source` under another name with the same columns in the same
// order (history tables), without keys or indexes.
TableDefinition mirrorTable(const TableDefinition& source, const QString& name);

// DDL for one backend.
QString createTableSql(const TableDefinition& table, const Dialect& dialect);
QStringList createIndexSql(const TableDefinition& table, const Dialect& dialect);

} // namespace tarvelo::data
