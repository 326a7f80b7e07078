/*
 * Asks the connected backend which tables, views and columns it holds, through sqlite_master and
 * table_info on SQLite and through information_schema on PostgreSQL. The public functions rest on
 * two helpers, one listing object names and one listing columns, and both first turn the caller's
 * schema name into the backend's own. Names come back in lower case from either backend, and table
 * names passed in are lowered too, so comparisons do not depend on case.
 */
#include "catalog.h"

#include "../connection_settings.h"
#include "../database.h"
#include "../sql_query.h"

namespace tarvelo::data {

namespace {

// SQLite's catalog of the main file is `main`; the others go by their
// attached name. PostgreSQL's operations schema is `public`.
QString catalogSchema(const Database& db, const QString& schema)
{
    if (!schema.isEmpty())
        return schema.toLower();
    return db.backend() == Backend::Sqlite ? QStringLiteral("main") : QStringLiteral("public");
}

const QStringList& allSchemas()
{
    // The empty string stands for the operations schema, which catalogSchema turns into main or
    // public.
    static const QStringList schemas{QString(), QString::fromLatin1(kCommercialSchema),
                                     QString::fromLatin1(kMovementSchema)};
    return schemas;
}

QStringList objectNames(Database& db, const QString& schema)
{
    QStringList names;
    if (db.backend() == Backend::Sqlite) {
        // A schema name is an identifier and cannot be bound, so it goes into the text. The name
        // filter drops SQLite's own tables, such as sqlite_sequence.
        SqlQuery q(db, QStringLiteral("select name from %1.sqlite_master where type in ('table', 'view') "
                                      "and name not like 'sqlite_%' order by name")
                           .arg(catalogSchema(db, schema)));
        q.exec();
        while (q.next())
            names << q.toText(0).toLower();
    } else {
        SqlQuery q(db,
                   QStringLiteral("select table_name from information_schema.tables where table_schema = :s "
                                  "order by table_name"));
        q.bind(QStringLiteral(":s"), catalogSchema(db, schema)).exec();
        while (q.next())
            names << q.toText(0).toLower();
    }
    // The queries order the names as stored, by the database's collation; sorting again after
    // lower-casing gives the same order on both backends.
    names.sort();
    return names;
}

// Column name and declared type, in stored order.
QList<QPair<QString, QString>> columnsOf(Database& db, const QString& schema, const QString& table)
{
    QList<QPair<QString, QString>> columns;
    if (db.backend() == Backend::Sqlite) {
        // Pragma arguments cannot be bound; the name comes from the catalog or the program.
        SqlQuery q(
            db, QStringLiteral("pragma %1.table_info('%2')").arg(catalogSchema(db, schema), table.toLower()));
        q.exec();
        // table_info returns the column's position in 0, its name in 1 and its declared type in 2.
        while (q.next())
            columns.append({q.toText(1).toLower(), q.toText(2).toLower()});
    } else {
        SqlQuery q(
            db, QStringLiteral("select column_name, data_type, character_maximum_length "
                               "from information_schema.columns where table_schema = :s and table_name = :t "
                               "order by ordinal_position"));
        q.bind(QStringLiteral(":s"), catalogSchema(db, schema))
            .bind(QStringLiteral(":t"), table.toLower())
            .exec();
        while (q.next()) {
            QString type = q.toText(1).toLower();
            // The length is null for types that have none; a varchar of 40 becomes "character
            // varying(40)".
            if (!q.isNull(2))
                type += QStringLiteral("(%1)").arg(q.toInt(2));
            columns.append({q.toText(0).toLower(), type});
        }
    }
    return columns;
}

} // namespace

bool tableExists(Database& db, const QString& schema, const QString& table)
{
    return objectNames(db, schema).contains(table.toLower());
}

QStringList columnNamesOf(Database& db, const QString& schema, const QString& table)
{
    // A table that does not exist in an existing schema yields no rows on either backend, so the
    // result is an empty list and not an error.
    QStringList names;
    for (const auto& c : columnsOf(db, schema, table))
        names << c.first;
    return names;
}

QStringList describeSchema(Database& db)
{
    QStringList lines;
    for (const QString& schema : allSchemas()) {
        for (const QString& name : objectNames(db, schema)) {
            QStringList columns;
            for (const auto& c : columnsOf(db, schema, name))
                columns << c.first + QLatin1Char(' ') + c.second;
            lines << QStringLiteral("%1.%2: %3")
                         .arg(catalogSchema(db, schema), name, columns.join(QStringLiteral(", ")));
        }
    }
    return lines;
}

} // namespace tarvelo::data
