/*
 * Turns compact column lists into table definitions and renders these as "create table" and
 * "create index" text for one backend. defineTable cuts a list at its commas and has each part
 * parsed by a single regular expression; createTableSql and createIndexSql read the resulting
 * structs and ask the Dialect for what differs between backends. Nothing here runs a statement:
 * callers receive strings to execute. A column text that does not parse throws std::logic_error,
 * since the lists are part of the program.
 */
#include "table_definition.h"

#include "../dialect.h"

#include <QRegularExpression>

#include <stdexcept>

namespace tarvelo::data {

QStringList TableDefinition::columnNames() const
{
    QStringList names;
    for (const ColumnDefinition& c : columns)
        names << c.name;
    return names;
}

namespace {

ColumnDefinition parseColumn(const QString& text)
{
    // Anchored at both ends, so a misspelt kind or a stray word fails instead of being dropped.
    // "not null" has to come before "default". For "dg_flag_faturado flag default 'S'" the
    // captures are the name, "flag", no width, no "not null", and 'S' with its quotes.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\w+)\s+(integer|date|money|text|flag|boolean|binary)(?:\((\d+)\))?)"
                       R"((\s+not null)?(?:\s+default\s+('[^']*'|-?\d+(?:\.\d+)?|true|false))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        throw std::logic_error("bad column definition: " + text.toStdString());

    ColumnDefinition c;
    c.name = m.captured(1);
    // The pattern ignores case, hence the lowering. It admits seven kinds, so the last else can
    // only be boolean.
    const QString kind = m.captured(2).toLower();
    if (kind == QLatin1String("integer"))
        c.kind = ColumnKind::Integer;
    else if (kind == QLatin1String("date"))
        c.kind = ColumnKind::Date;
    else if (kind == QLatin1String("money"))
        c.kind = ColumnKind::Money;
    else if (kind == QLatin1String("text"))
        c.kind = ColumnKind::Text;
    else if (kind == QLatin1String("flag"))
        c.kind = ColumnKind::Flag;
    else if (kind == QLatin1String("binary"))
        c.kind = ColumnKind::Binary;
    else
        c.kind = ColumnKind::Boolean;
    c.width = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    c.required = !m.captured(4).isEmpty();
    c.defaultSql = m.captured(5);
    // The default is pasted into the DDL as it stands, so the quotes belong to the value. A flag
    // declared with 'S' keeps it.
    if (c.kind == ColumnKind::Flag && c.defaultSql.isEmpty())
        c.defaultSql = QStringLiteral("'N'");
    return c;
}

QString columnType(const ColumnDefinition& c, const Dialect& dialect)
{
    switch (c.kind) {
    case ColumnKind::Integer:
        return dialect.integerType();
    case ColumnKind::Date:
        return dialect.dateType();
    case ColumnKind::Money:
        return dialect.moneyType();
    case ColumnKind::Text:
        return dialect.textType(c.width);
    case ColumnKind::Flag:
        return dialect.textType(1);
    case ColumnKind::Boolean:
        return dialect.booleanType();
    case ColumnKind::Binary:
        return dialect.binaryType();
    }
    return {};
}

} // namespace

TableDefinition defineTable(const QString& schema, const QString& name, const QString& columns)
{
    TableDefinition t;
    t.schema = schema;
    t.name = name;
    // The split does not look inside quotes, so a default literal must not contain a comma.
    for (const QString& part : columns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Lets a list end in a comma or hold blank stretches between commas.
        if (!part.trimmed().isEmpty())
            t.columns.push_back(parseColumn(part));
    }
    return t;
}

// Copies field by field so that the source's indexes and primary key stay behind.
TableDefinition mirrorTable(const TableDefinition& source, const QString& name)
{
    TableDefinition t;
    t.schema = source.schema;
    t.name = name;
    t.columns = source.columns;
    return t;
}

QString createTableSql(const TableDefinition& table, const Dialect& dialect)
{
    QStringList parts;
    for (const ColumnDefinition& c : table.columns) {
        QString line = c.name + QLatin1Char(' ') + columnType(c, dialect);
        if (c.required)
            line += QStringLiteral(" not null");
        if (!c.defaultSql.isEmpty())
            line += QStringLiteral(" default ") + c.defaultSql;
        parts << line;
    }
    // Written as a table constraint after the columns, which allows a key of several columns.
    if (!table.primaryKey.isEmpty())
        parts << QStringLiteral("primary key (%1)").arg(table.primaryKey.join(QStringLiteral(", ")));
    return QStringLiteral("create table %1 (\n  %2\n)")
        .arg(table.qualifiedName(), parts.join(QStringLiteral(",\n  ")));
}

QStringList createIndexSql(const TableDefinition& table, const Dialect& dialect)
{
    QStringList statements;
    // Indexes are named by position: the second one of table Abc is ix_abc_2. New ones belong at
    // the end of the list; one put in front would take a name that already exists, and "if not
    // exists" would skip it silently.
    int n = 0;
    for (const QStringList& columns : table.indexes) {
        const QString indexName = QStringLiteral("ix_%1_%2").arg(table.name.toLower()).arg(++n);
        const QString columnList = columns.join(QStringLiteral(", "));
        // SQLite names the index's database on the index, PostgreSQL puts the
        // index in its table's schema. "if not exists": a later step may add
        // an index to a table whose others are there already.
        if (dialect.isSqlite() && !table.schema.isEmpty())
            statements << QStringLiteral("create index if not exists %1.%2 on %3 (%4)")
                              .arg(table.schema, indexName, table.name, columnList);
        else
            statements << QStringLiteral("create index if not exists %1 on %2 (%3)")
                              .arg(indexName, table.qualifiedName(), columnList);
    }
    return statements;
}

} // namespace tarvelo::data
