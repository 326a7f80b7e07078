/*
 * Decides what a collector file contains: its tables, and which rows of the movement database go
 * into it for one route. Each load-side table is assigned a Scope, and routeRowsCondition turns
 * that scope into SQL text for a where clause. The conditions carry named placeholders that the
 * caller binds, and their subqueries name tables under "movimento.", so the connection that runs
 * them must know the movement database by that name. Table definitions come from the movement
 * schema, so the file's columns follow it.
 */
#include "collector_file.h"

#include "loader_sql.h"

#include "core/data/dialect.h"
#include "core/data/schema/schema_tables.h"

#include <QHash>

namespace tarvelo::loader {

namespace {

// What a table's rows are selected by. A new value needs a case in routeRowsCondition as well as
// tables assigned to it in scopes().
enum class Scope {
    Codes,       // the whole table
    Zone,        // the group's supply zone
    Group,       // the billing group
    Route,       // the route key
    RouteMonth,  // the route key and month
    Connections, // the route's connections
    Messages,    // the route's connections and the general messages (no connection)
    Bills,       // bills of the route's connections
    Notices,     // debt notices of the route's connections
    Persons,     // owners and delivery persons of the route's connections
    Meters,      // meters of the route's connections
    Streets,     // streets of the route's connections
};

// Built once, on the first call, and only read afterwards. Keys are bare table names and match by
// exact case. The result tables have no entry, because routeRowsCondition answers for them before
// it looks here.
const QHash<QString, Scope>& scopes()
{
    static const QHash<QString, Scope> s = [] {
        QHash<QString, Scope> m;
        for (const char* t : {"ACQ_AGENTE", "ACQ_OCORRENCIA", "ACQ_TAXA_TARIFA", "ACQ_TAXA_TARIFA_FAIXA",
                              "ACQ_SERVICO_FATURA", "ACQ_TIPO_ENTREGA", "ACQ_TAXA", "ACQ_CATEGORIA",
                              "ACQ_CONTROLE_CONTADOR", "TRV_PARAMETRO"})
            m.insert(QLatin1String(t), Scope::Codes);
        // Zone tables are selected with the group number too: their zone column is compared with
        // :grupo.
        m.insert(QStringLiteral("ACQ_ZONA_ABASTECIMENTO"), Scope::Zone);
        m.insert(QStringLiteral("ACQ_QUALIDADE_AGUA"), Scope::Zone);
        m.insert(QStringLiteral("ACQ_GRUPO_FATURA"), Scope::Group);
        m.insert(QStringLiteral("ACQ_ROTEIRO"), Scope::Route);
        for (const char* t : {"ACQ_GRUPO_REFERENCIA", "ACQ_GRUPO_FATURA_CRONOGRAMA", "ACQ_MOVIMENTO"})
            m.insert(QLatin1String(t), Scope::RouteMonth);
        for (const char* t : {"ACQ_MATRICULA",
                              "ACQ_MATRICULA_LEITURAS",
                              "ACQ_MATRICULA_ENTREGA",
                              "ACQ_MATRICULA_DEB_AUTOMATICO",
                              "ACQ_MATRICULA_LIGACAO",
                              "ACQ_MATRICULA_HIDROMETRO",
                              "ACQ_MATRICULA_PENTORA",
                              "ACQ_MATRICULA_CATEGORIA",
                              "ACQ_MATRICULA_ESPECIAL",
                              "ACQ_MATRICULA_SERVICO_PARCELA",
                              "ACQ_ALTERACAO_CADASTRAL",
                              "ACQ_HIDROMETRO_PENTORA",
                              "ACQ_TAXA_MATRICULA",
                              "ACQ_MOVIMENTO_OCORRENCIA",
                              "ACQ_MOVIMENTO_CATEGORIA",
                              "ACQ_MOVIMENTO_TAXA",
                              "ACQ_MOVIMENTO_FOTO",
                              "ACQ_MOVIMENTO_SERVICO",
                              "ACQ_PROCESSO_CORTE",
                              "ACQ_FATURA",
                              "ACQ_AVISO",
                              "ACQ_FATURA_IMPOSTO_PENTORA"})
            m.insert(QLatin1String(t), Scope::Connections);
        m.insert(QStringLiteral("ACQ_MENSAGEM_MOVIMENTO"), Scope::Messages);
        for (const char* t : {"ACQ_FATURA_SERVICO", "ACQ_FATURA_CATEGORIA", "ACQ_FATURA_TAXA"})
            m.insert(QLatin1String(t), Scope::Bills);
        m.insert(QStringLiteral("ACQ_AVISO_FATURA"), Scope::Notices);
        m.insert(QStringLiteral("ACQ_PESSOA"), Scope::Persons);
        m.insert(QStringLiteral("ACQ_HIDROMETRO"), Scope::Meters);
        m.insert(QStringLiteral("ACQ_LOGRADOURO"), Scope::Streets);
        return m;
    }();
    return s;
}

// The shared core of most conditions below. Whoever runs it must bind both :roteiro and
// :referencia; the month matters because the same route can have movement rows for other months.
const QString kConnections =
    QStringLiteral("seq_matricula in (select seq_matricula from movimento.ACQ_MOVIMENTO "
                   "where seq_roteiro = :roteiro and cod_referencia = :referencia)");

// Reaches tables that are keyed by a document or street instead of a connection. For "seq_aviso"
// and "ACQ_AVISO" it gives: seq_aviso in (select seq_aviso from movimento.ACQ_AVISO where
// seq_matricula in (...)).
QString ofConnections(const char* column, const char* table)
{
    return QStringLiteral("%1 in (select %1 from movimento.%2 where %3)")
        .arg(QLatin1String(column), QLatin1String(table), kConnections);
}

// Rows whose `column` is in either list. SQLite looks both lists up by
// index; PostgreSQL cannot turn an "or" of lists into joins and would scan
// the whole table for each route, so there the lists are joined into one.
QString inEither(const QString& column, const QString& first, const QString& second, data::Backend backend)
{
    // Both forms select the same rows, and a value found in both lists still gives its row once.
    // The "or" form has no outer parentheses, so it must stand alone after where; a further "and"
    // would bind to its second half only.
    return backend == data::Backend::Postgres
               ? QStringLiteral("%1 in (%2 union %3)").arg(column, first, second)
               : QStringLiteral("%1 in (%2) or %1 in (%3)").arg(column, first, second);
}

} // namespace

// Works on its own copy of the definitions. The schema is cleared because the tables sit in the
// collector's main database, where a "movimento." prefix would point at the attached source
// instead.
std::vector<data::TableDefinition> collectorTables()
{
    std::vector<data::TableDefinition> tables = data::movementTables();
    for (data::TableDefinition& t : tables)
        t.schema.clear();
    return tables;
}

// Splits the tables for the two directions: building a collector file skips these when copying,
// and importing one reads these alone.
bool isResultTable(const data::TableDefinition& table)
{
    return table.name.startsWith(QLatin1String("TRV_")) && table.name != QLatin1String("TRV_PARAMETRO");
}

// The dialect is SQLite whatever backend the movement database has, since the file is SQLite.
// Opens no transaction itself; buildCollectorFile calls it between its begin and commit, so tables
// and rows are committed together.
void createCollectorTables(const QSqlDatabase& collector)
{
    const data::Dialect sqlite(data::Backend::Sqlite);
    for (const data::TableDefinition& table : collectorTables()) {
        runSql(collector, data::createTableSql(table, sqlite));
        for (const QString& index : data::createIndexSql(table, sqlite))
            runSql(collector, index);
    }
}

// The table name comes without schema, as collectorTables gives it. The backend changes only the
// text for persons and meters; the rest is the same SQL for both.
QString routeRowsCondition(const QString& table, data::Backend backend)
{
    // Result tables start empty in a new file, so their condition is false for every row. The test
    // has to agree with isResultTable.
    if (table.startsWith(QLatin1String("TRV_")) && table != QLatin1String("TRV_PARAMETRO"))
        return QStringLiteral("1 = 0");
    const auto scope = scopes().constFind(table);
    // A table added to the movement schema without a scope stops the build here. Returning an
    // empty condition instead would copy the whole table into the file.
    if (scope == scopes().cend())
        throw LoaderError(QStringLiteral("no rule says which rows of %1 a route takes").arg(table));
    switch (*scope) {
    // The caller leaves out the where keyword when the condition is empty.
    case Scope::Codes:
        return {};
    case Scope::Zone:
        return QStringLiteral("seq_zona_abastecimento = :grupo");
    case Scope::Group:
        return QStringLiteral("seq_grupo_fatura = :grupo");
    case Scope::Route:
        return QStringLiteral("seq_roteiro = :roteiro");
    case Scope::RouteMonth:
        return QStringLiteral("seq_roteiro = :roteiro and cod_referencia = :referencia");
    case Scope::Connections:
        return kConnections;
    // An "in" list never matches null, so the general messages need their own test. The
    // parentheses keep the "or" together if the condition is combined with another.
    case Scope::Messages:
        return QStringLiteral("(seq_matricula is null or %1)").arg(kConnections);
    case Scope::Bills:
        return ofConnections("seq_fatura", "ACQ_FATURA");
    case Scope::Notices:
        return ofConnections("seq_aviso", "ACQ_AVISO");
    // Owner and delivery person are held in different tables, and someone who is both travels
    // once.
    case Scope::Persons:
        return inEither(
            QStringLiteral("seq_pessoa"),
            QStringLiteral("select seq_pessoa_proprietario from movimento.ACQ_MATRICULA where %1")
                .arg(kConnections),
            QStringLiteral("select seq_pessoa_entrega from movimento.ACQ_MATRICULA_ENTREGA where %1")
                .arg(kConnections),
            backend);
    // The meter on the movement row and the one recorded for the connection can differ, so both
    // are taken. The first list filters the movement rows by route and month directly, with no
    // need to go through the connections.
    case Scope::Meters:
        return inEither(
            QStringLiteral("cod_hidrometro"),
            QStringLiteral("select cod_hidrometro from movimento.ACQ_MOVIMENTO "
                           "where seq_roteiro = :roteiro and cod_referencia = :referencia"),
            QStringLiteral("select cod_hidrometro from movimento.ACQ_MATRICULA_HIDROMETRO where %1")
                .arg(kConnections),
            backend);
    case Scope::Streets:
        return ofConnections("seq_logradouro", "ACQ_MATRICULA");
    }
    // Not reached for the scopes listed, as each case returns.
    return {};
}

} // namespace tarvelo::loader
