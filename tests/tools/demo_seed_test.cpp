/*
 * Checks the demo seeder by filling an empty database and questioning the rows with SQL. Nearly
 * all rules are counting queries held in Check lists: one helper demands that a count is zero, for
 * rules no row may break, the other that it is above zero, for cases the data must contain. The
 * fixture's seed() supplies fixed options, so the same group, reference month and random seed are
 * behind a test unless it passes others. Further tests compare whole offers as text, follow the
 * progress reports and try options that must be refused.
 */
#include "core/data/database.h"
#include "core/data/operation.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "demo/demo_seed.h"
#include "support/test_database.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>

namespace tarvelo::demo {
namespace {

// The seventeen tables that make up an offer. The list decides what offer() compares, which tables
// must be filled and the least number of progress steps, so a table left out here escapes all
// three. Each needs a grupo column, because the queries filter by it.
const char* const kOfferTables[] = {
    "IDA_GRUPOS",
    "IDA_LIGACOES",
    "IDA_LOGRADOUROS",
    "IDA_HISTORICOS_CONSUMO",
    "IDA_DEBITOS",
    "IDA_DEBITOS_ITENS",
    "IDA_CLASSIFICACAO_IMOVEIS",
    "IDA_IMPOSTOS",
    "IDA_AGENTES",
    "IDA_MENSAGENS",
    "IDA_OCORRENCIAS",
    "IDA_SEGUNDAS_VIAS",
    "IDA_CREDITOS",
    "IDA_SERVICOS",
    "IDA_TARIFAS",
    "IDA_QUALIDADE_AGUA",
    "IDA_IDENT_CONSUMIDOR",
};

// A condition over the offer, as a query that counts rows.
struct Check {
    // Printed when the check fails, since the bare count would not tell which rule was broken.
    std::string name;
    // Has to yield a single number, as only the first value of the result is read.
    QString sql;
};

class DemoSeedTest : public test::DatabaseTest {
protected:
    static constexpr int kGroup = 3;
    static constexpr int kRoutes = 3;
    static constexpr int kConnections = 120;
    // A fixed month keeps the expected values independent of the day the tests run. It must be the
    // first of a month, or the seeder refuses it.
    const QDate kReference{2024, 5, 1};

    // Each call replaces what an earlier call wrote for the same group, so a test may seed
    // repeatedly. The arguments follow the order group, random seed, routes, connections.
    DemoSummary seed(int group = kGroup, quint32 seed = 11, int routes = kRoutes,
                     int connections = kConnections)
    {
        DemoOptions options;
        options.group = group;
        options.reference = kReference;
        options.routes = routes;
        options.connections = connections;
        options.seed = seed;
        return seedDemoGroup(db(), options);
    }

    // Runs a counting query; :grupo, :referencia and :limite (reference + 90 days) are bound when used.
    int count(const QString& sql, int group = kGroup)
    {
        // The placeholders are found by searching the text, so one helper serves queries that use
        // any mix of the three, and a name the query lacks is not bound.
        data::SqlQuery query(db(), sql);
        if (sql.contains(QLatin1String(":grupo")))
            query.bind(QStringLiteral(":grupo"), group);
        if (sql.contains(QLatin1String(":referencia")))
            query.bind(QStringLiteral(":referencia"), kReference);
        // From 1 May 2024, ninety days lead to 30 July 2024.
        if (sql.contains(QLatin1String(":limite")))
            query.bind(QStringLiteral(":limite"), kReference.addDays(90));
        // A null result converts to 0, so it passes expectAllZero and fails expectAllPresent.
        return query.scalar().toInt();
    }

    int rowsOf(const char* table, int group = kGroup)
    {
        // A table name cannot be a bound parameter, so it becomes part of the text, while the
        // group is bound.
        return count(
            QStringLiteral("select count(*) from pentora.%1 where grupo = :grupo").arg(QLatin1String(table)),
            group);
    }

    // Every offer row of the group, one text line per row, in a stable order.
    QStringList offer(int group)
    {
        QStringList lines;
        for (const char* table : kOfferTables) {
            data::SqlQuery query(
                db(),
                QStringLiteral("select * from pentora.%1 where grupo = :grupo").arg(QLatin1String(table)));
            query.bind(QStringLiteral(":grupo"), group).exec();
            // The columns are taken from the result itself, so a column added to a table joins the
            // comparison without a change here.
            const int columns = query.record().count();
            while (query.next()) {
                // The table name opens the line, so that equal values in two tables still give
                // different lines.
                QStringList values{QString::fromLatin1(table)};
                // A null and an empty string would both come out as empty text; the marker keeps
                // them apart.
                for (int i = 0; i < columns; ++i)
                    values << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
                lines << values.join(QLatin1Char('|'));
            }
        }
        // SQL promises no order without an order by, so two equal offers could arrive in different
        // orders. Sorting removes that, and as duplicates stay in the list, a row written twice
        // still shows up as a difference.
        lines.sort();
        return lines;
    }

    // Each query counts the rows that break a rule. An empty table would also give 0, so these
    // checks mean something only together with the test that every table is filled.
    void expectAllZero(const std::vector<Check>& checks)
    {
        // EXPECT lets the loop go on after a failure, so one run names all the broken rules.
        for (const Check& check : checks)
            EXPECT_EQ(count(check.sql), 0) << check.name;
    }

    // The counterpart for cases that must occur: one matching row is enough, and how many there
    // are does not matter.
    void expectAllPresent(const std::vector<Check>& checks)
    {
        for (const Check& check : checks)
            EXPECT_GT(count(check.sql), 0) << check.name;
    }
};

TEST_F(DemoSeedTest, OffersOneOpenGroupRowWithReadingDatesTheReceptionAccepts)
{
    const DemoSummary summary = seed();
    EXPECT_EQ(summary.group, kGroup);
    EXPECT_EQ(summary.reference, kReference);
    EXPECT_EQ(summary.routes, kRoutes);
    EXPECT_EQ(summary.connections, kConnections);

    // The date limits are computed by the database in its own dialect, which lets the same test
    // run on both backends. They count from now and not from the reference: although the month is
    // May 2024, the reading may lie at most five days back and the next one must be at least
    // fifteen days ahead. On the 20th of a month with 30 days, that means from the 15th on and
    // from the 5th of the next month on.
    const data::Dialect& d = db().dialect();
    EXPECT_EQ(count(QStringLiteral("select count(*) from pentora.IDA_GRUPOS where grupo = :grupo")), 1);
    EXPECT_EQ(
        count(QStringLiteral(
                  "select count(*) from pentora.IDA_GRUPOS where grupo = :grupo and referencia = :referencia "
                  "and data_processamento is null and data_retorno is null and data_envio is not null "
                  "and data_leitura >= %1 and data_proxima_leitura >= %2")
                  .arg(d.addDays(d.now(), QStringLiteral("-5")), d.addDays(d.now(), QStringLiteral("15")))),
        1);
}

TEST_F(DemoSeedTest, FillsEveryOfferTableOfTheGroup)
{
    seed();
    for (const char* table : kOfferTables)
        EXPECT_GT(rowsOf(table), 0) << table;
    // The number is exact and includes the parents and children of sets, as they are rows of this
    // table too.
    EXPECT_EQ(rowsOf("IDA_LIGACOES"), kConnections);
    EXPECT_EQ(
        count(QStringLiteral("select count(distinct rota) from pentora.IDA_LIGACOES where grupo = :grupo")),
        kRoutes);
    // Only a lower limit, so there may be more agents than routes. The history count after it is
    // exact: with 5 new connections among the 120, it would be 6 * 115 = 690 rows.
    EXPECT_GE(rowsOf("IDA_AGENTES"), kRoutes);
    // Six months of history for every connection that is not new.
    EXPECT_EQ(rowsOf("IDA_HISTORICOS_CONSUMO"),
              6 * count(QStringLiteral("select count(*) from pentora.IDA_LIGACOES where grupo = :grupo "
                                       "and Ident_Ligacao_Nova = 'N'")));
}

TEST_F(DemoSeedTest, TheSameSeedGivesTheSameRowsAndAnotherSeedOthers)
{
    // The second seeding goes over the first, so the comparison also fails if old rows stay beside
    // the new ones. For the other seed, one differing line anywhere in the offer is enough.
    seed(kGroup, 11);
    const QStringList first = offer(kGroup);
    seed(kGroup, 11);
    EXPECT_EQ(offer(kGroup), first);
    seed(kGroup, 12);
    EXPECT_NE(offer(kGroup), first);
}

TEST_F(DemoSeedTest, ReseedingReplacesTheGroupAndLeavesOtherGroupsAndReturnRowsAlone)
{
    seed(kGroup);
    // The neighbour differs in seed, routes and size, and its rows are kept as text before the
    // group under test is seeded again.
    seed(kGroup + 1, 5, 2, 50);
    const QStringList otherGroup = offer(kGroup + 1);
    // A row of the return side for the group under test itself, to show that reseeding clears the
    // offer but not what came back.
    exec(QStringLiteral("insert into pentora.VOLTA_LEITURA (Grupo, Rota, CDC) values (%1, 1, 42)")
             .arg(kGroup));

    // Smaller than the first time, going from 3 routes and 120 connections to 2 and 40, so
    // leftovers would show: with the old rows kept, the connections would number more than 40.
    const DemoSummary summary = seed(kGroup, 11, 2, 40);

    EXPECT_EQ(summary.connections, 40);
    EXPECT_EQ(rowsOf("IDA_GRUPOS"), 1);
    EXPECT_EQ(rowsOf("IDA_LIGACOES"), 40);
    EXPECT_EQ(
        count(QStringLiteral("select count(distinct rota) from pentora.IDA_LIGACOES where grupo = :grupo")),
        2);
    // Compares content and not just counts, so a changed value in the other group is noticed too.
    EXPECT_EQ(offer(kGroup + 1), otherGroup);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pentora.VOLTA_LEITURA where grupo = :grupo")), 1);
}

TEST_F(DemoSeedTest, PassesEveryCheckOfTheReceptionsValidation)
{
    seed();
    // Goes into the queries as text in place of %1, which arg() replaces wherever it occurs,
    // including in subqueries that read the table a second time.
    const QString L = QStringLiteral("pentora.IDA_LIGACOES");
    // Where a missing value has to count as an error, coalesce turns it into a refused one: in
    // SQL, null not in ('S', 'N') is neither true nor false, and the row would slip through
    // uncounted. The economies work alike, since a single null would make the whole sum null. The
    // due date may fall on either limit, so 1 May and 30 July 2024 both pass.
    std::vector<Check> checks = {
        {"flags S or N",
         QStringLiteral(
             "select count(*) from %1 where grupo = :grupo and (coalesce(emite_conta, '') not in ('S', 'N') "
             "or coalesce(calcula_conta, '') not in ('S', 'N') "
             "or coalesce(calcula_imposto, '') not in ('S', 'N'))")
             .arg(L)},
        {"economies",
         QStringLiteral(
             "select count(*) from %1 where grupo = :grupo and coalesce(eco_res, 0) + coalesce(eco_com, 0) "
             "+ coalesce(eco_ind, 0) + coalesce(eco_pub, 0) + coalesce(eco_soc, 0) = 0")
             .arg(L)},
        {"average",
         QStringLiteral("select count(*) from %1 where grupo = :grupo and (media is null or media < 0)")
             .arg(L)},
        {"category", QStringLiteral("select count(*) from %1 where grupo = :grupo and "
                                    "coalesce(categoria_imovel, 0) not between 1 and 8")
                         .arg(L)},
        {"category 8 with one kind of economy",
         QStringLiteral(
             "select count(*) from %1 where grupo = :grupo and categoria_imovel = 8 and "
             "(case when eco_res > 0 then 1 else 0 end) + (case when eco_com > 0 then 1 else 0 end) + "
             "(case when eco_ind > 0 then 1 else 0 end) + (case when eco_pub > 0 then 1 else 0 end) + "
             "(case when eco_soc > 0 then 1 else 0 end) > 1")
             .arg(L)},
        {"category 7 with one economy",
         QStringLiteral("select count(*) from %1 where grupo = :grupo and categoria_imovel = 7 and "
                        "eco_res + eco_com + eco_ind + eco_pub + eco_soc <> 1")
             .arg(L)},
        {"nature", QStringLiteral("select count(*) from %1 where grupo = :grupo and "
                                  "coalesce(natureza_ligacao, 0) not in (1, 2, 3)")
                       .arg(L)},
        {"due date within 90 days of the reference",
         QStringLiteral("select count(*) from %1 where grupo = :grupo and (data_vencimento is null "
                        "or data_vencimento < :referencia or data_vencimento > :limite)")
             .arg(L)},
        {"parent in the same route",
         QStringLiteral(
             "select count(*) from %1 l where l.grupo = :grupo and l.cdc_pai > 0 and not exists "
             "(select 1 from %1 p where p.grupo = l.grupo and p.rota = l.rota and p.cdc = l.cdc_pai)")
             .arg(L)},
        {"sequence used once",
         QStringLiteral(
             "select count(*) from (select sequencia from %1 where grupo = :grupo group by sequencia "
             "having count(*) > 1) s")
             .arg(L)},
        {"set within one route",
         QStringLiteral("select count(*) from (select cdc_pai from %1 where grupo = :grupo and cdc_pai <> 0 "
                        "group by cdc_pai having count(distinct rota) > 1) s")
             .arg(L)},
        {"parent not cut off", QStringLiteral("select count(*) from %1 where grupo = :grupo and cdc_pai = "
                                              "cdc and cdc <> 0 and ident_calculo = 'B'")
                                   .arg(L)},
        {"child of type 2 not cut off",
         QStringLiteral("select count(*) from %1 where grupo = :grupo and cdc_pai <> 0 and cdc_pai <> cdc "
                        "and ident_calculo = 'B' and ident_consumidor = 2")
             .arg(L)},
        {"street sent",
         QStringLiteral(
             "select count(*) from %1 l where l.grupo = :grupo and not exists (select 1 from "
             "pentora.IDA_LOGRADOUROS e where e.grupo = l.grupo and e.codigo = l.codigo_logradouro)")
             .arg(L)},
        {"connection numbers used once", QStringLiteral("select count(*) from (select cdc from %1 where "
                                                        "grupo = :grupo group by cdc having count(*) > 1) s")
                                             .arg(L)},
        {"street codes used once, so no connection is copied twice",
         QStringLiteral(
             "select count(*) from (select codigo from pentora.IDA_LOGRADOUROS where grupo = :grupo "
             "group by codigo having count(*) > 1) s")},
        {"debt item with its debt",
         QStringLiteral(
             "select count(*) from pentora.IDA_DEBITOS_ITENS i where i.grupo = :grupo and not exists "
             "(select 1 from pentora.IDA_DEBITOS d where d.grupo = i.grupo and d.cdc = i.cdc)")},
    };
    // Each row of these six tables must find its connection in the same group; a match in another
    // group does not count. The table name goes into the check's name, so a failure tells which of
    // them holds the stray row.
    for (const char* table : {"IDA_HISTORICOS_CONSUMO", "IDA_SERVICOS", "IDA_CREDITOS", "IDA_SEGUNDAS_VIAS",
                              "IDA_DEBITOS", "IDA_DEBITOS_ITENS"})
        checks.push_back(
            {std::string("connection sent for ") + table,
             QStringLiteral("select count(*) from pentora.%1 x where x.grupo = :grupo and not exists "
                            "(select 1 from %2 l where l.grupo = x.grupo and l.cdc = x.cdc)")
                 .arg(QLatin1String(table), L)});
    // Null totals are not counted here, as null < 0 is not true; only negative amounts are.
    for (const char* table : {"IDA_SEGUNDAS_VIAS", "IDA_DEBITOS"})
        checks.push_back(
            {std::string("no negative total in ") + table,
             QStringLiteral("select count(*) from pentora.%1 where grupo = :grupo and valor_total < 0")
                 .arg(QLatin1String(table))});
    // Connections whose set bills another member carry nothing of their own.
    for (const char* table : {"IDA_SERVICOS", "IDA_SEGUNDAS_VIAS", "IDA_CREDITOS", "IDA_DEBITOS"})
        checks.push_back(
            {std::string("no bill, nothing in ") + table,
             QStringLiteral(
                 "select count(*) from %1 l join pentora.%2 x on x.grupo = l.grupo and x.cdc = l.cdc "
                 "where l.grupo = :grupo and ((l.cdc = l.cdc_pai and l.ident_consumidor in (2, 9)) "
                 "or (l.cdc <> l.cdc_pai and l.cdc_pai <> 0 and l.ident_consumidor in (3, 8)))")
                 .arg(L, QLatin1String(table))});
    // In the last loop the type decides which side of a set must stay empty. Take parent 100,
    // whose cdc_pai is 100, and its child 101: with type 2 or 9 a service for 100 is counted as an
    // error and one for 101 is not; with type 3 or 8 it is the other way round.
    expectAllZero(checks);
}

TEST_F(DemoSeedTest, KeepsSetsHistoryAndDebtsConsistent)
{
    seed();
    // A set is the rows that share a nonzero cdc_pai, the parent among them. Its sequences must
    // leave no gap: 10, 11 and 12 give 12 - 10 + 1 = 3, equal to the three rows, while 10, 11 and
    // 13 give 4 and are reported.
    const QString L = QStringLiteral("pentora.IDA_LIGACOES");
    // History rows are compared in pairs of the same connection, and an earlier month with a
    // higher reading is an error. Equal readings pass, as a month without consumption leaves the
    // meter where it was. A reading must also fit its meter: with 4 digits it stays below 10000,
    // so 9999 is the highest. Every connection that has a history needs six different months, all
    // before the reference.
    const QString H = QStringLiteral("pentora.IDA_HISTORICOS_CONSUMO");
    // The debt total may differ from the sum of its items by up to half a cent, which absorbs
    // rounding in the addition. The number of debts has to agree in three places: the debt, its
    // items and the connection. Service sequences are checked by their ends: 1, 2, 3 has a highest
    // value equal to its count, while 1, 3 has a highest value of 3 for two rows and is reported.
    expectAllZero({
        {"stand-alone connections are type 1, set members 2, 3, 8 or 9",
         QStringLiteral("select count(*) from %1 where grupo = :grupo and ((coalesce(cdc_pai, 0) = 0 and "
                        "ident_consumidor <> 1) "
                        "or (coalesce(cdc_pai, 0) <> 0 and ident_consumidor not in (2, 3, 8, 9)))")
             .arg(L)},
        {"a set's parent is its own parent",
         QStringLiteral("select count(*) from %1 l where l.grupo = :grupo and l.cdc_pai > 0 and not exists "
                        "(select 1 from %1 p "
                        "where p.grupo = l.grupo and p.cdc = l.cdc_pai and p.cdc_pai = p.cdc)")
             .arg(L)},
        {"a set is of one type and in consecutive sequences",
         QStringLiteral("select count(*) from (select cdc_pai from %1 where grupo = :grupo and cdc_pai <> 0 "
                        "group by cdc_pai "
                        "having max(sequencia) - min(sequencia) + 1 <> count(*) or count(distinct "
                        "ident_consumidor) > 1) s")
             .arg(L)},
        {"readings never go down",
         QStringLiteral("select count(*) from %1 h where h.grupo = :grupo and exists (select 1 from %1 e "
                        "where e.grupo = h.grupo "
                        "and e.cdc = h.cdc and e.referencia < h.referencia and e.leitura > h.leitura)")
             .arg(H)},
        {"readings fit the meter", QStringLiteral("select count(*) from %1 h join %2 l on l.grupo = h.grupo "
                                                  "and l.cdc = h.cdc where h.grupo = :grupo "
                                                  "and h.leitura >= case l.qtde_ponteiros when 4 then 10000 "
                                                  "when 5 then 100000 when 6 then 1000000 "
                                                  "else 10000000 end")
                                       .arg(H, L)},
        {"history only for the six months before the reference",
         QStringLiteral("select count(*) from (select cdc from %1 where grupo = :grupo group by cdc "
                        "having count(distinct referencia) <> 6 or max(referencia) >= :referencia) s")
             .arg(H)},
        {"history occurrences defined for the group",
         QStringLiteral("select count(*) from %1 h where h.grupo = :grupo and not exists (select 1 from "
                        "pentora.IDA_OCORRENCIAS o where o.grupo = h.grupo and o.codigo = h.ocorrencia)")
             .arg(H)},
        {"new connections without history",
         QStringLiteral(
             "select count(*) from %1 l where l.grupo = :grupo and l.Ident_Ligacao_Nova = 'S' and exists "
             "(select 1 from %2 h where h.grupo = l.grupo and h.cdc = l.cdc)")
             .arg(L, H)},
        {"debt total and count from its items",
         QStringLiteral(
             "select count(*) from pentora.IDA_DEBITOS d where d.grupo = :grupo and (abs(d.valor_total - "
             "(select sum(i.valor) from pentora.IDA_DEBITOS_ITENS i where i.grupo = d.grupo and i.cdc = "
             "d.cdc)) > 0.005 "
             "or d.qtde_debitos <> (select count(*) from pentora.IDA_DEBITOS_ITENS i where i.grupo = d.grupo "
             "and i.cdc = d.cdc) or d.qtde_debitos <> (select l.qtde_debitos from %1 l where l.grupo = "
             "d.grupo "
             "and l.cdc = d.cdc))")
             .arg(L)},
        {"debt kinds",
         QStringLiteral(
             "select count(*) from pentora.IDA_DEBITOS where grupo = :grupo and tipo not in ('N', 'A')")},
        {"discount codes defined for the group",
         QStringLiteral("select count(*) from %1 l where l.grupo = :grupo and l.clas_imovel <> 0 "
                        "and not exists (select 1 from pentora.IDA_CLASSIFICACAO_IMOVEIS c where c.grupo = "
                        "l.grupo and c.codigo = l.clas_imovel)")
             .arg(L)},
        {"service sequences from 1",
         QStringLiteral(
             "select count(*) from (select cdc from pentora.IDA_SERVICOS where grupo = :grupo group by cdc "
             "having min(sequencia) <> 1 or max(sequencia) <> count(*)) s")},
    });
}

TEST_F(DemoSeedTest, ShowsTheVarietyOfARealGroup)
{
    // All the cases below have to find room among the default 120 connections with seed 11. A
    // change to the seeder or to these defaults can therefore make a rare case vanish, even though
    // every row is still valid.
    seed();
    const QString L = QStringLiteral("pentora.IDA_LIGACOES");
    // The condition is appended after an and, so one with an or at its top level needs parentheses
    // of its own, or it would also match other groups. The query gives the table no alias, so a
    // subquery has to refer to the outer row by the full table name.
    auto connections = [&](const QString& condition) {
        return QStringLiteral("select count(*) from %1 where grupo = :grupo and %2").arg(L, condition);
    };
    std::vector<Check> checks;
    for (int category = 1; category <= 8; ++category)
        checks.push_back({"category " + std::to_string(category),
                          connections(QStringLiteral("categoria_imovel = %1").arg(category))});
    for (int nature = 1; nature <= 3; ++nature)
        checks.push_back({"nature " + std::to_string(nature),
                          connections(QStringLiteral("natureza_ligacao = %1").arg(nature))});
    for (int digits = 4; digits <= 7; ++digits)
        checks.push_back({"meter of " + std::to_string(digits) + " digits",
                          connections(QStringLiteral("qtde_ponteiros = %1").arg(digits))});
    // Eight checks in all, as each of the four types needs a parent and a child. The child's
    // condition excludes 0, which marks a connection outside any set.
    for (int role : {2, 3, 8, 9}) {
        checks.push_back({"parent of type " + std::to_string(role),
                          connections(QStringLiteral("cdc_pai = cdc and ident_consumidor = %1").arg(role))});
        checks.push_back(
            {"child of type " + std::to_string(role),
             connections(
                 QStringLiteral("cdc_pai <> cdc and cdc_pai <> 0 and ident_consumidor = %1").arg(role))});
    }
    // The calculation is compared as quoted text and the access below it as a number.
    for (const char* code : {"2", "6", "7", "8"})
        checks.push_back(
            {std::string("occurrence calculation ") + code,
             QStringLiteral(
                 "select count(*) from pentora.IDA_OCORRENCIAS where grupo = :grupo and calculo = '%1'")
                 .arg(QLatin1String(code))});
    for (int access = 1; access <= 3; ++access)
        checks.push_back(
            {"occurrence access " + std::to_string(access),
             QStringLiteral(
                 "select count(*) from pentora.IDA_OCORRENCIAS where grupo = :grupo and acesso = %1")
                 .arg(access)});
    // Several of these queries end in having without a group by of their own, which turns a count
    // into all or nothing: the single row appears only when the condition holds. If just one of
    // the occurrences 71 and 72 exists, there is no row at all, where a plain count of 1 would
    // have passed. The tariffs work alike: six categories with two dates each are not enough. A
    // reading is near the turn-over in the last hundredth of the meter's range, from 99000 on with
    // 5 digits.
    const std::vector<Check> more = {
        {"normal readings 71 and 72",
         QStringLiteral(
             "select count(*) from pentora.IDA_OCORRENCIAS where grupo = :grupo and codigo in (71, 72) "
             "and calculo = '6' having count(*) = 2")},
        {"stand-alone with a null parent",
         connections(QStringLiteral("cdc_pai is null and ident_consumidor = 1"))},
        {"mixed economies",
         connections(QStringLiteral("(case when eco_res > 0 then 1 else 0 end) + (case when eco_com > 0 "
                                    "then 1 else 0 end) + (case when eco_ind > 0 then 1 else 0 end) > 1"))},
        {"cut off stand-alone", connections(QStringLiteral("ident_calculo = 'B' and ident_consumidor = 1"))},
        {"discount codes 4 and 64 in sets",
         connections(QStringLiteral("clas_imovel in (4, 64) and cdc_pai <> 0"))},
        {"exchanged meter",
         connections(
             QStringLiteral("Ident_Ligacao_Nova = 'N' and Data_Inst_HD > (select max(h.data_leitura) from "
                            "pentora.IDA_HISTORICOS_CONSUMO h where h.grupo = %1.grupo and h.cdc = %1.cdc)")
                 .arg(L))},
        {"new connection", connections(QStringLiteral("Ident_Ligacao_Nova = 'S'"))},
        {"reading near the turn-over",
         QStringLiteral(
             "select count(*) from pentora.IDA_HISTORICOS_CONSUMO h join %1 l on l.grupo = h.grupo and l.cdc "
             "= h.cdc "
             "where h.grupo = :grupo and h.referencia = (select max(m.referencia) from "
             "pentora.IDA_HISTORICOS_CONSUMO m "
             "where m.grupo = h.grupo and m.cdc = h.cdc) "
             "and h.leitura >= case l.qtde_ponteiros when 4 then 9900 when 5 then 99000 when 6 then 990000 "
             "else 9900000 end")
             .arg(L)},
        {"debt of more than six bills",
         QStringLiteral("select count(*) from (select cdc from pentora.IDA_DEBITOS_ITENS where grupo = "
                        ":grupo group by cdc "
                        "having count(*) > 6) s")},
        {"service credited in the field",
         QStringLiteral("select count(*) from pentora.IDA_SERVICOS where grupo = :grupo and valor < 0")},
        {"negative credit",
         QStringLiteral("select count(*) from pentora.IDA_CREDITOS where grupo = :grupo and valor < 0")},
        {"positive credit",
         QStringLiteral("select count(*) from pentora.IDA_CREDITOS where grupo = :grupo and valor > 0")},
        {"complete second copy",
         QStringLiteral("select count(*) from pentora.IDA_SEGUNDAS_VIAS where grupo = :grupo and "
                        "codigo_barras is not null and servico_09 is not null and cons_6 is not null")},
        {"second copy with gaps",
         QStringLiteral("select count(*) from pentora.IDA_SEGUNDAS_VIAS where grupo = :grupo and "
                        "codigo_barras is null and servico_09 is null and cons_6 is null")},
        {"two tariff versions for each of the seven tariff categories",
         QStringLiteral(
             "select count(*) from (select categoria from pentora.IDA_TARIFAS where grupo = :grupo "
             "and categoria in (1, 2, 3, 4, 6, 7, 8) group by categoria having count(distinct data_vigencia) "
             "= 2) s "
             "having count(*) = 7")},
        {"discounts of both kinds",
         QStringLiteral("select count(*) from pentora.IDA_CLASSIFICACAO_IMOVEIS where grupo = :grupo "
                        "having count(distinct indicativo_desconto) = 2")},
        {"water quality with missing sample counts",
         QStringLiteral("select count(*) from pentora.IDA_QUALIDADE_AGUA q where q.grupo = :grupo and "
                        "q.cloro_amostras is not null "
                        "and exists (select 1 from pentora.IDA_QUALIDADE_AGUA n where n.grupo = q.grupo and "
                        "n.data > q.data "
                        "and n.cloro_amostras is null)")},
        {"two message start dates",
         QStringLiteral("select count(*) from pentora.IDA_MENSAGENS where grupo = :grupo "
                        "having count(distinct data_inicial) = 2")},
    };
    // Joined into one list, so the checks built in loops and the written ones are reported in the
    // same run.
    checks.insert(checks.end(), more.begin(), more.end());
    expectAllPresent(checks);
}

TEST_F(DemoSeedTest, DefaultsToTheCurrentMonthAndAboutThreeHundredConnectionsPerRoute)
{
    // The reference, the number of connections and the random seed are left unset, because their
    // defaults are what is tested. The fixture's seed() would fill them in.
    DemoOptions options;
    options.group = kGroup;
    options.routes = 1;
    const DemoSummary summary = seedDemoGroup(db(), options);

    // Today comes from the database, whose clock may differ from that of the test process. A run
    // on the 17th expects the 1st of the same month.
    const QDate today = data::dateFromSql(scalar(QStringLiteral("select %1").arg(db().dialect().today())));
    EXPECT_EQ(summary.reference, QDate(today.year(), today.month(), 1));
    EXPECT_EQ(summary.connections, 300);
    EXPECT_EQ(rowsOf("IDA_LIGACOES"), 300);
    // The reference is read back from the table as well, so the summary cannot report a month
    // other than the one written.
    EXPECT_EQ(data::dateFromSql(scalar(
                  QStringLiteral("select referencia from pentora.IDA_GRUPOS where grupo = %1").arg(kGroup))),
              summary.reference);
}

TEST_F(DemoSeedTest, ReportsOneProgressStepPerTableWritten)
{
    struct Recorder : data::ProgressSink {
        int steps = 0;
        int advanced = 0;
        // The total is assigned and not added up, while the steps below accumulate. The two agree
        // at the end only if the whole seeding is announced by a single begin().
        void begin(int n, const QString&) override { steps = n; }
        void advance(int n) override { advanced += n; }
    } recorder;
    DemoOptions options;
    options.group = kGroup;
    options.routes = 1;
    options.connections = 10;
    seedDemoGroup(db(), options, &recorder);
    // A lower limit of seventeen, one step for each offer table, which leaves room for steps that
    // belong to other work.
    EXPECT_GE(recorder.steps, static_cast<int>(std::size(kOfferTables)));
    // Falling short would leave a progress display unfinished, and going over would push it past
    // its end.
    EXPECT_EQ(recorder.advanced, recorder.steps);
}

TEST_F(DemoSeedTest, RefusesBadOptionsWithoutWritingAnything)
{
    struct Case {
        const char* what;
        int group, routes, connections;
        // An invalid date, written {} in the cases, stands for a reference that was not given.
        QDate reference;
    };
    // Each case breaks one rule and keeps the rest in order, so that the refusal can be put down
    // to that rule. This is why 1000 routes come with 2000 connections: with only 10 it would also
    // be a case of fewer connections than routes.
    const Case cases[] = {
        {"group 0", 0, 2, 10, {}},
        {"group 100", 100, 2, 10, {}},
        {"no routes", 1, 0, 10, {}},
        {"1000 routes", 1, 1000, 2000, {}},
        {"fewer connections than routes", 1, 5, 4, {}},
        {"a million connections", 1, 5, 1000000, {}},
        {"reference not on the first", 1, 2, 10, QDate(2024, 5, 15)},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that no bad value carries over into the next one.
        DemoOptions options;
        options.group = c.group;
        options.routes = c.routes;
        options.connections = c.connections;
        options.reference = c.reference;
        // The type matters: an error raised by the database would fail the test, because the
        // options have to be turned down as bad arguments.
        EXPECT_THROW(seedDemoGroup(db(), options), std::invalid_argument) << c.what;
    }
    // Counted over all groups, as the cases use several. The database starts empty for each test,
    // so one look after the loop covers all the cases.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from pentora.IDA_LIGACOES")).toInt(), 0);
}

} // namespace
} // namespace tarvelo::demo
