/*
 * Exercises the data layer against a live test database: date text, dialect SQL, transactions and
 * slices, planner settings, reads and binds, bulk writes. The tests share one method: write
 * through the layer, then read back and compare with a fixed value, with Qt's own driver on the
 * same connection, or with the slower one-row path. Bulk writers hold rows until they are told to
 * finish or write, so that call comes before the commit. Guards undo their work or setting when
 * they leave scope, which is why many tests use inner blocks and check only after the closing
 * brace. PostgreSQL-only behaviour is skipped or branched on the backend.
 */
#include "core/data/bulk_insert.h"
#include "core/data/bulk_update.h"
#include "core/data/database_error.h"
#include "core/data/generic_plans.h"
#include "core/data/planner_statistics.h"
#include "core/data/row_update.h"
#include "core/data/sliced_transaction.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvelo::data {
namespace {

class DataLayerTest : public test::DatabaseTest {};

// Labels the wall-clock time as UTC, so no local daylight-saving rule can move it: at(2018, 11, 4,
// 0, 15) stays 00:15 in whatever zone the tests run.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
}

TEST_F(DataLayerTest, DatesAreWrittenAndReadBackExactly)
{
    // Midnight, the last second of a year, a leap day and a time that falls
    // in a daylight-saving gap in some zones.
    const QDateTime values[] = {at(2026, 12, 1), at(1999, 12, 31, 23, 59, 59), at(2024, 2, 29, 12, 30, 5),
                                at(2018, 11, 4, 0, 15), at(1900, 1, 1)};
    // Routes are numbered from 1 in the order of the values, so the later read, sorted by route,
    // can be compared with the array position by position.
    SqlQuery insert(db(), "insert into roteiros (rt_grupo, rt_rota, rt_referencia) values (1, :rota, :data)");
    int route = 0;
    for (const QDateTime& v : values)
        insert.bind(":rota", ++route).bind(":data", v).exec();
    // Route 99 sorts after the five dated rows, so the null is the row left once the loop over the
    // values has ended.
    SqlQuery nullDate(db(), "insert into roteiros (rt_grupo, rt_rota, rt_referencia) values (1, 99, :data)");
    // An invalid QDateTime is how a caller writes a null date; reading it back must give both
    // isNull and an invalid date, not some default day.
    nullDate.bind(":data", QDateTime()).exec();

    SqlQuery read(db(), "select rt_referencia from roteiros where rt_grupo = 1 order by rt_rota");
    read.exec();
    for (const QDateTime& v : values) {
        ASSERT_TRUE(read.next());
        EXPECT_EQ(read.toDateTime(0), v) << v.toString(Qt::ISODate).toStdString();
    }
    ASSERT_TRUE(read.next());
    EXPECT_TRUE(read.isNull(0));
    EXPECT_FALSE(read.toDateTime(0).isValid());
}

TEST(DateText, IsWhatQtsFormatWrites)
{
    // The years 1, 999, 10000 and -5 are here because four-digit padding, a fifth digit and a sign
    // are where hand-written formatting easily departs from Qt's. The expected text is taken from
    // Qt at run time, not typed in.
    const QDateTime values[] = {at(2026, 12, 1),
                                at(1999, 12, 31, 23, 59, 59),
                                at(2024, 2, 29, 12, 30, 5),
                                at(1, 1, 1, 0, 0, 1),
                                at(9999, 12, 31, 23, 59, 59),
                                at(999, 7, 4, 9, 8, 7),
                                at(10000, 1, 1, 10, 20),
                                at(-5, 3, 2)};
    for (const QDateTime& v : values) {
        const QString qt = v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        EXPECT_EQ(dateTimeText(v), qt);
        EXPECT_EQ(dateTimeToSql(v).toString(), qt);
        // A bare date is written with a midnight time, so date and date-time values share one text
        // form and compare correctly as text.
        EXPECT_EQ(dateToSql(v.date()).toString(),
                  v.date().toString(QStringLiteral("yyyy-MM-dd")) + " 00:00:00");
    }
    EXPECT_TRUE(dateToSql(QDate()).isNull());
    EXPECT_TRUE(dateTimeToSql(QDateTime()).isNull());
}

TEST_F(DataLayerTest, DialectDateArithmeticAgreesOnBothBackends)
{
    // The two times are 26 hours apart but cross two midnights, and the span passes the end of a
    // 28-day February. Counting elapsed hours would give one day where the calendar gives two.
    exec("insert into roteiros (rt_grupo, rt_rota, rt_referencia, rt_data_carga) "
         "values (1, 1, '2026-02-27 23:00:00', '2026-03-01 01:00:00')");
    const Dialect& d = db().dialect();
    SqlQuery q(db(), QStringLiteral("select %1, %2, %3, %4 from roteiros")
                         .arg(d.addDays("rt_referencia", "2"), d.dayDiff("rt_referencia", "rt_data_carga"),
                              d.dateOnly("rt_referencia"), d.monthStart("rt_data_carga")));
    q.exec();
    ASSERT_TRUE(q.next());
    // Adding days keeps the hour: 27 February 23:00 plus 2 is 1 March 23:00.
    EXPECT_EQ(q.toDateTime(0), at(2026, 3, 1, 23));
    EXPECT_EQ(q.toInt(1), 2); // calendar days, not 26 hours
    EXPECT_EQ(q.toDateTime(2), at(2026, 2, 27));
    // The month start drops the time as well: the load date is already the 1st, at 01:00, and
    // comes back as midnight.
    EXPECT_EQ(q.toDateTime(3), at(2026, 3, 1));

    SqlQuery now(db(), QStringLiteral("select %1, %2").arg(d.now(), d.today()));
    now.exec();
    ASSERT_TRUE(now.next());
    // The database's clock is expected in local time but is read back labelled UTC, so the local
    // wall clock gets the same label here. Using the real UTC time would put the two apart by the
    // zone's offset; the 60 seconds only allow for the time between the two readings.
    const QDateTime local(QDate::currentDate(), QTime::currentTime(), Qt::UTC);
    EXPECT_LT(qAbs(now.toDateTime(0).secsTo(local)), 60);
    EXPECT_EQ(now.toDateTime(1).time(), QTime(0, 0));
}

// One statement serves lists of any length, the empty one included, and
// each value comes back as the integer it was.
TEST_F(DataLayerTest, AnIntegerListIsATableOfItsValues)
{
    const Dialect& d = db().dialect();
    SqlQuery q(db(), QStringLiteral("select n from %1 order by n").arg(d.integerList(":lista")));
    // The last list has a negative number, the largest 32-bit integer and a repeated 3. It must
    // come back as -1, 3, 3, 2147483647: a list that dropped duplicates would fail.
    for (const std::vector<int>& lista : {std::vector<int>{}, {7}, {3, -1, 2147483647, 3}}) {
        // The whole list travels as one bound value, so the statement is prepared once and its
        // text does not change with the length.
        q.bind(":lista", d.integerListValue(lista)).exec();
        std::vector<int> lidos;
        while (q.next())
            lidos.push_back(q.toInt(0));
        std::vector<int> esperados = lista;
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(lidos, esperados);
    }
}

TEST_F(DataLayerTest, ATransactionLeftWithoutCommitLeavesNothing)
{
    {
        // Nothing commits this guard, so its destructor at the closing brace must undo the insert
        // before the count below.
        Transaction t(db());
        exec("insert into categorias (ct_codigo) values (1)");
    }
    EXPECT_EQ(scalar("select count(*) from categorias").toInt(), 0);
    {
        Transaction t(db());
        exec("insert into categorias (ct_codigo) values (2)");
        t.commit();
    }
    // Only code 2 is left. A first insert that had merely been delayed would make the count 2.
    EXPECT_EQ(scalar("select count(*) from categorias").toInt(), 1);
}

TEST_F(DataLayerTest, AnInnerFailureMakesTheOuterCommitRollBack)
{
    Transaction outer(db());
    exec("insert into categorias (ct_codigo) values (1)");
    {
        // Leaving this guard without commit or rollback marks the whole transaction as failed,
        // unlike the explicit inner rollback of the next test, which the outer work survives.
        Transaction inner(db());
        exec("insert into categorias (ct_codigo) values (2)");
        // left without commit, as when an inner operation throws and the caller swallows it
    }
    // The outer commit throws instead of returning quietly, so a caller that swallowed the inner
    // error still learns that nothing was saved. Code 1, written before the inner guard, is gone
    // too.
    EXPECT_THROW(outer.commit(), DatabaseError);
    EXPECT_EQ(scalar("select count(*) from categorias").toInt(), 0);
}

// An inner guard is a savepoint: what it rolls back is gone at once, and the
// outer work, even after an error of the inner one, still commits.
TEST_F(DataLayerTest, AnInnerRollbackUndoesOnlyTheInnerWork)
{
    Transaction outer(db());
    exec("insert into categorias (ct_codigo) values (1)");
    {
        Transaction inner(db());
        exec("insert into categorias (ct_codigo) values (2)");
        // On PostgreSQL an error blocks every further statement of the transaction until a
        // rollback, so the inner rollback has to come before the count and the insert that follow.
        EXPECT_THROW(exec("insert into no_such_table values (1)"), DatabaseError);
        inner.rollback();
    }
    EXPECT_EQ(scalar("select count(*) from categorias").toInt(), 1);
    exec("insert into categorias (ct_codigo) values (3)");
    outer.commit();
    // 1 + 3 = 4; had the inner row survived, the sum would be 6.
    EXPECT_EQ(scalar("select sum(ct_codigo) from categorias").toInt(), 4);
}

// A batch committed in slices: a slice whose time is spent commits at its
// unit's end; the open one is rolled back when the guard goes without a
// commit, and the slices before it stay.
TEST_F(DataLayerTest, ASlicedTransactionCommitsSpentSlicesAndRollsBackTheOpenOne)
{
    using namespace std::chrono_literals;
    // One unit of batch work, returning what endUnit says: true when the slice was committed
    // there, false when it stays open for the next unit.
    const auto unit = [this](SlicedTransaction& t, int codigo) {
        t.beginUnit();
        exec(QStringLiteral("insert into categorias (ct_codigo) values (%1)").arg(codigo));
        return t.endUnit();
    };
    {
        // With a limit of zero the time is already spent at each unit's end, so both units commit
        // on their own and no final commit is needed to keep them.
        SlicedTransaction spent(db(), 0ms);
        EXPECT_TRUE(unit(spent, 1));
        EXPECT_TRUE(unit(spent, 2));
    }
    {
        // An hour cannot run out here, so units 3 and 4 share one open slice, which the guard
        // rolls back at the closing brace.
        SlicedTransaction open(db(), 1h);
        EXPECT_FALSE(unit(open, 3));
        EXPECT_FALSE(unit(open, 4));
    }
    // 1 + 2 = 3: the committed slices of the first guard stay and codes 3 and 4 are gone.
    EXPECT_EQ(scalar("select sum(ct_codigo) from categorias").toInt(), 3);
    {
        SlicedTransaction open(db(), 1h);
        unit(open, 5);
        unit(open, 6);
        // The final commit writes the open slice although its time is not spent, so the sum
        // becomes 3 + 5 + 6 = 14.
        open.commit();
    }
    EXPECT_EQ(scalar("select sum(ct_codigo) from categorias").toInt(), 14);
}

// A table grown route by route is measured from a small sample, and the
// statements after the measure, in the same transaction, keep the server's
// own sample; a table filled anew is measured in full.
TEST_F(DataLayerTest, AGrownTableIsMeasuredFromASmallSampleAndTheServerSampleComesBack)
{
    if (db().backend() != Backend::Postgres)
        GTEST_SKIP() << "SQLite keeps no planner statistics";
    exec("create table medida (k integer, v integer)");
    // The number of histogram bounds shows how large a sample was asked for, since PostgreSQL
    // keeps at most one bound more than the statistics target. It works for k because its values
    // are all distinct; v has only seven, which leaves nothing to spread over a histogram.
    const auto boundsOfK = [this] {
        return scalar("select coalesce(array_length(histogram_bounds, 1), 0) from pg_stats "
                      "where tablename = 'medida' and attname = 'k'")
            .toInt();
    };
    Transaction transaction(db());
    // Read inside the transaction, before the measure, so that a target changed for the small
    // sample and not put back would show in the later comparison.
    const QString before = scalar("select current_setting('default_statistics_target')").toString();
    exec("insert into medida select g, g % 7 from generate_series(1, 20000) as g");
    refreshStatistics(db(), {"medida"}, StatisticsRefresh::WhenGrown);
    EXPECT_DOUBLE_EQ(scalar("select reltuples from pg_class where relname = 'medida'").toDouble(), 20000);
    // Eleven bounds delimit ten buckets, so the measure used a target of ten or less.
    EXPECT_LE(boundsOfK(), 11);
    EXPECT_EQ(scalar("select current_setting('default_statistics_target')").toString(), before);
    // Nothing was inserted since the last measure, so this also shows that Always measures a table
    // that has not grown.
    refreshStatistics(db(), {"medida"}, StatisticsRefresh::Always);
    EXPECT_GT(boundsOfK(), 11);
    transaction.commit();
}

// Of the tables a route has added rows to, only those grown to twice their
// measured size are measured again.
TEST_F(DataLayerTest, OnlyTheTablesThatGrewAreMeasuredAgain)
{
    if (db().backend() != Backend::Postgres)
        GTEST_SKIP() << "SQLite keeps no planner statistics";
    // Reads the row count stored by the last measure, not the live one, so a table that was passed
    // over keeps its old figure.
    const auto measured = [this](const char* table) {
        return scalar(QStringLiteral("select reltuples from pg_class where relname = '%1'").arg(table))
            .toDouble();
    };
    exec("create table crescida (k integer)");
    exec("create table estavel (k integer)");
    Transaction transaction(db());
    exec("insert into crescida select g from generate_series(1, 1000) as g");
    exec("insert into estavel select g from generate_series(1, 1000) as g");
    // Sets the measured size of both tables to 1000, the base from which growth is judged below.
    refreshStatistics(db(), {"crescida", "estavel"}, StatisticsRefresh::Always);
    exec("insert into crescida select g from generate_series(1, 20000) as g");
    exec("insert into estavel select g from generate_series(1, 100) as g");
    // One table has grown from 1000 to 21000 rows, the other to 1100, well short of twice its
    // size. The one to be passed over is named first, so the choice must be made table by table.
    refreshStatistics(db(), {"estavel", "crescida"}, StatisticsRefresh::WhenGrown);
    EXPECT_DOUBLE_EQ(measured("crescida"), 21000);
    // The table really holds 1100 rows; the old 1000 proves that it was not measured again.
    EXPECT_DOUBLE_EQ(measured("estavel"), 1000);
    transaction.commit();
}

// A batch's generic plans last as long as its guard, however its
// transaction ends: the rest of the session plans as the server chooses.
TEST_F(DataLayerTest, GenericPlansLastAsLongAsTheirGuard)
{
    if (db().backend() != Backend::Postgres)
        GTEST_SKIP() << "SQLite statements keep their plan";
    const auto mode = [this] { return scalar("select current_setting('plan_cache_mode')").toString(); };
    const QString before = mode();
    // Both endings are tried because PostgreSQL undoes a setting made inside a transaction when it
    // rolls back but keeps it on commit; the guard must give the same result in either case.
    for (const bool commit : {true, false}) {
        {
            // Declared before the transaction, so it is destroyed after it: the mode is put back
            // once the transaction has ended, and a rollback cannot undo the restoring.
            const GenericPlans plans(db());
            Transaction transaction(db());
            EXPECT_EQ(mode(), "force_generic_plan");
            if (commit)
                transaction.commit();
        }
        EXPECT_EQ(mode(), before) << (commit ? "committed" : "rolled back");
    }
}

// A query reads values back as the Qt driver reads them (the same type and
// value, a null told from an empty text), and a query executed again before
// its last result was read to the end runs with its new values.
TEST_F(DataLayerTest, AQueryReadsValuesAsTheDriverDoesAndTakesNewValuesMidResult)
{
    exec("create table valores (k integer, i bigint, r double precision, t varchar(20))");
    // 9000000000 does not fit 32 bits, the second row pairs nulls with an empty text, the third
    // has a null text, and the last holds a character that takes two UTF-16 units.
    exec("insert into valores (k, i, r, t) values (1, 9000000000, 2.5, 'texto'), (2, null, null, ''), "
         "(3, -3, 0.1, null), (0, 1, 1, 'ção € \U0001D11E')");
    // The two computed columns have no declared type, so their type must be worked out from the
    // result, as the driver does.
    const QString sql = "select k, i, r, t, i * 2 as dobro, t || 'x' as junto from valores order by k";
    QSqlQuery driver(db().handle());
    ASSERT_TRUE(driver.exec(sql));
    SqlQuery ours(db(), sql);
    ours.exec();
    while (driver.next()) {
        ASSERT_TRUE(ours.next());
        for (int c = 0; c < driver.record().count(); ++c) {
            EXPECT_EQ(ours.value(c).typeId(), driver.value(c).typeId()) << "column " << c;
            EXPECT_EQ(ours.value(c), driver.value(c)) << "column " << c;
            EXPECT_EQ(ours.isNull(c), driver.isNull(c)) << "column " << c;
            // The narrowing of 9000000000 to an int is compared too: the layer must give whatever
            // Qt's conversion gives, without its own rule.
            EXPECT_EQ(ours.toInt(c), driver.value(c).toInt()) << "column " << c;
            EXPECT_EQ(ours.toInt64(c), driver.value(c).toLongLong()) << "column " << c;
            EXPECT_EQ(ours.toDouble(c), driver.value(c).toDouble()) << "column " << c;
        }
    }
    // Both results must end together; the loop follows only the driver and would miss an extra
    // row.
    EXPECT_FALSE(ours.next());
    EXPECT_EQ(ours.record().fieldName(4), driver.record().fieldName(4));

    SqlQuery from(db(), "select k from valores where k >= :k order by k");
    // The result holds 1, 2 and 3 but only the first is read, so the statement is still active
    // when it gets its new value.
    from.bind(":k", 1).exec();
    ASSERT_TRUE(from.next());
    from.bind(":k", 3);
    EXPECT_EQ(from.toInt(0), 1); // the current row stays readable until the next exec
    from.exec();
    ASSERT_TRUE(from.next());
    EXPECT_EQ(from.toInt(0), 3);
    // A row left over from the first run, such as the unread 2, would show up here or just above.
    EXPECT_FALSE(from.next());
    // One statement at a time, as SQLite's driver: a second one is refused, not dropped.
    if (test::backendUnderTest() == Backend::Sqlite) {
        // There is no exec: the constructor alone must refuse the text, before the first statement
        // could run.
        EXPECT_THROW(SqlQuery(db(), "select k from valores; delete from valores"), DatabaseError);
    }
    exec("drop table valores");
}

// PostgreSQL's other column types read as the driver reads them, and the
// columns described as the driver describes them.
TEST_F(DataLayerTest, EveryColumnTypeReadsAsTheDriverReadsIt)
{
    if (db().backend() != Backend::Postgres)
        GTEST_SKIP() << "SQLite's types are those of the query above";
    exec("create table tipos_lidos (k integer, n numeric(12, 2), f real, s smallint, b boolean, d date, "
         "ts timestamp, tz timestamp with time zone, h time, c char(3), t text, v varchar(8), y bytea)");
    // The first row has ordinary values. The second has the awkward ones: a NaN, a fraction of a
    // second, a negative zone offset, an empty text and empty bytes. The third is null in every
    // column but the key, so each type is also read as null.
    exec("insert into tipos_lidos values (1, 1234567.89, 0.25, -7, true, '2027-01-04', "
         "'2027-01-04 09:02:43', '2027-01-04 09:02:43+02', '23:59:58', 'ab', 'longo', 'curto', "
         "'\\x00ff41'), (2, -0.5, 'NaN', 0, false, '1900-02-28', '1999-12-31 23:59:59.25', "
         "'2024-02-29 12:00:00-03', '00:00:00', 'abc', '', 'v', ''), "
         "(3, null, null, null, null, null, null, null, null, null, null, null, null)");
    // The extra columns have no table column behind them: a product without the declared
    // precision, a bare literal, and an interval, a type the table does not have.
    const QString sql = "select *, n * 2 as dobro, 'x' as literal, now() - now() as intervalo "
                        "from tipos_lidos order by k";
    QSqlQuery driver(db().handle());
    ASSERT_TRUE(driver.exec(sql));
    SqlQuery ours(db(), sql);
    ours.exec();
    const QSqlRecord driverRecord = driver.record(), ourRecord = ours.record();
    // A fatal check, because the loops below use the driver's column count to index both records.
    ASSERT_EQ(ourRecord.count(), driverRecord.count());
    for (int c = 0; c < driverRecord.count(); ++c) {
        EXPECT_EQ(ourRecord.fieldName(c), driverRecord.fieldName(c)) << c;
        EXPECT_EQ(ourRecord.field(c).metaType(), driverRecord.field(c).metaType()) << c;
        EXPECT_EQ(ourRecord.field(c).length(), driverRecord.field(c).length()) << c;
        EXPECT_EQ(ourRecord.field(c).precision(), driverRecord.field(c).precision()) << c;
    }
    while (driver.next()) {
        ASSERT_TRUE(ours.next());
        for (int c = 0; c < driverRecord.count(); ++c) {
            const QVariant theirs = driver.value(c), mine = ours.value(c);
            SCOPED_TRACE(driverRecord.fieldName(c).toStdString() + " = " + theirs.toString().toStdString());
            EXPECT_EQ(mine.typeId(), theirs.typeId());
            EXPECT_EQ(mine.isNull(), theirs.isNull());
            // NaN is unequal even to itself, so the plain comparison would fail on two correct
            // reads.
            if (theirs.typeId() == QMetaType::Double && std::isnan(theirs.toDouble()))
                EXPECT_TRUE(std::isnan(mine.toDouble()));
            else
                EXPECT_EQ(mine, theirs);
            EXPECT_EQ(ours.isNull(c), driver.isNull(c));
            EXPECT_EQ(ours.toText(c), theirs.toString());
            EXPECT_EQ(ours.toInt(c), theirs.toInt());
        }
    }
    EXPECT_FALSE(ours.next());
    exec("drop table tipos_lidos");
}

// A value bound is stored as the driver would store it, whatever its type
// and the column's: through libpq where the server reads its text as it
// reads the driver's literal, through the driver where the two could differ.
TEST_F(DataLayerTest, EveryBoundValueIsStoredAsTheDriverStoresIt)
{
    // The origin column tells who wrote the row, 0 for the driver and 1 for the layer, and the
    // case number pairs the two versions of each value.
    exec("create table tipos_gravados (origem integer, caso integer, i integer, n numeric(12, 2), "
         "r double precision, t varchar(40), ts timestamp, y bytea)");
    struct Caso {
        const char* coluna;
        QVariant valor;
    };
    // Many values do not match the type of their column on purpose, since there the conversion can
    // differ: 2.5 into an integer, 1234.565 into two decimals, 1e20 into text. A null QString and
    // an empty one are separate cases. The byte array is given its length of 4 because it starts
    // with a zero byte that would otherwise end it.
    const Caso casos[] = {
        {"i", 42},
        {"i", qint64(-7)},
        {"i", QStringLiteral("12")},
        {"i", 2.5}, // a fraction rounded into an integer column
        {"i", QVariant(QMetaType(QMetaType::Int))},
        {"n", 1234.565},
        {"n", 3},
        {"n", QStringLiteral("0.1")},
        {"r", 0.1},
        {"r", 1e300},
        {"r", -0.0},
        {"t", QStringLiteral("ção 'aspas' \\ barra")},
        {"t", 42},
        {"t", 1e20}, // a number made text
        {"t", true},
        {"t", QString()},
        {"t", QStringLiteral("")},
        {"t", QDate(2027, 1, 4)},
        {"ts", QStringLiteral("2027-01-04 09:02:43")},
        {"ts", QDate(2027, 1, 4)},
        {"ts", QDateTime(QDate(2027, 1, 4), QTime(9, 2, 43), Qt::UTC)},
        {"y", QByteArray("\0\xff'A", 4)},
        {"y", QByteArray()},
    };
    for (int origem = 0; origem < 2; ++origem) {
        int caso = 0;
        for (const Caso& c : casos) {
            // A column name cannot be bound, so it is put into the text; the values all go through
            // placeholders.
            const QString sql =
                QStringLiteral("insert into tipos_gravados (origem, caso, %1) values (?, ?, ?)")
                    .arg(QLatin1String(c.coluna));
            if (origem == 0) {
                QSqlQuery driver(db().handle());
                ASSERT_TRUE(driver.prepare(sql));
                driver.bindValue(0, origem);
                driver.bindValue(1, caso++);
                driver.bindValue(2, c.valor);
                ASSERT_TRUE(driver.exec()) << driver.lastError().text().toStdString();
            } else {
                SqlQuery ours(db(), sql);
                ours.bind(0, QVariant(origem)).bind(1, QVariant(caso++)).bind(2, c.valor).exec();
            }
        }
    }
    // Renders each row as one line so that a mismatch shows every column at once. Nulls get a
    // marker of their own, because the text of a null and that of an empty string are both empty.
    const auto linhas = [this](int origem) {
        QStringList found;
        SqlQuery q(db(),
                   "select caso, i, n, r, t, ts, y from tipos_gravados where origem = :o order by caso");
        q.bind(":o", origem).exec();
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < 7; ++c)
                row << (q.isNull(c) ? QStringLiteral("<null>") : q.value(c).toString());
            found << row.join(QLatin1Char('|'));
        }
        return found;
    };
    EXPECT_EQ(linhas(1), linhas(0));
    exec("drop table tipos_gravados");
}

TEST_F(DataLayerTest, AFailedStatementReportsTheDatabasesText)
{
    try {
        // The error may come when the statement is prepared or when it runs, so both calls sit
        // inside the try.
        SqlQuery q(db(), "select no_such_column from categorias");
        q.exec();
        FAIL() << "expected an error";
    } catch (const DatabaseError& e) {
        // The database's message names the column, so this fails if the layer replaces that
        // message with a general one.
        EXPECT_TRUE(e.text().contains("no_such_column", Qt::CaseInsensitive)) << e.text().toStdString();
    }
}

TEST_F(DataLayerTest, ASecondWorkstationWaitsForTheFirstWriterAndSeesItsCommit)
{
    // A separate connection to the same database stands for another workstation; on the first
    // connection the uncommitted row would be visible.
    auto second = environment().openDatabase();
    {
        Transaction first(db());
        exec("insert into categorias (ct_codigo) values (1)");
        // The other session does not see uncommitted rows.
        SqlQuery peek(*second, "select count(*) from categorias");
        EXPECT_EQ(peek.scalar().toInt(), 0);
        first.commit();
    }
    // Opened only after the first session's commit, so that its view of the data includes the new
    // row.
    Transaction t(*second);
    SqlQuery after(*second, "select count(*) from categorias");
    EXPECT_EQ(after.scalar().toInt(), 1);
    t.commit();
}

TEST_F(DataLayerTest, BulkInsertWritesFullAndPartialBatches)
{
    const QStringList columns{"tb_tabela", "tb_campo", "tb_valor", "tb_descricao", "tb_campo_amigavel"};
    // No rows, one row, and a count on either side of 6000. With zero rows, finish must succeed
    // and write nothing.
    for (int rows : {0, 1, 5999, 6001}) {
        exec("delete from tabelas");
        Transaction t(db());
        BulkInsert bulk(db(), "tabelas", columns);
        for (int i = 0; i < rows; ++i)
            bulk.add({"t", "c", i, QString("descrição %1").arg(i), QVariant(QMetaType(QMetaType::QString))});
        // Rows still held in a partial batch are written here; a commit before it would leave them
        // out.
        bulk.finish();
        t.commit();
        EXPECT_EQ(bulk.rowsWritten(), rows);
        EXPECT_EQ(scalar("select count(*) from tabelas").toInt(), rows);
        if (rows > 0) {
            // The values run from 0 to rows - 1, so 6001 rows sum to 6001 * 6000 / 2 = 18003000. A
            // row lost and another doubled would keep the count but change this sum.
            EXPECT_EQ(scalar("select sum(tb_valor) from tabelas").toLongLong(),
                      qint64(rows) * (rows - 1) / 2);
            // The last row added is the one most likely to be lost with an unfinished batch.
            EXPECT_EQ(scalar(QString("select tb_descricao from tabelas where tb_valor = %1").arg(rows - 1))
                          .toString(),
                      QString("descrição %1").arg(rows - 1));
            EXPECT_EQ(scalar("select count(*) from tabelas where tb_campo_amigavel is null").toInt(), rows);
        }
    }
}

// Texts with what a bulk format could mistake for its own separators come
// back as they went in; a row the table refuses fails the whole batch.
TEST_F(DataLayerTest, BulkInsertKeepsEveryCharacterAndRefusesBadRows)
{
    // Tab, line feed, carriage return and backslash all have a meaning in PostgreSQL's COPY text,
    // and a backslash with N is its null marker. The empty text must also stay empty, not become
    // null.
    const QStringList texts{"tab\there", "line\nbreak", "cr\rx",     "back\\slash", "\\N", "ção € ü",
                            "",          "'; drop",     "\U0001D11E"};
    exec("delete from tabelas");
    {
        Transaction t(db());
        BulkInsert bulk(db(), "tabelas", {"tb_tabela", "tb_valor", "tb_descricao"});
        for (int i = 0; i < texts.size(); ++i)
            bulk.add({"t", i, texts[i]});
        bulk.finish();
        t.commit();
    }
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(scalar(QString("select tb_descricao from tabelas where tb_valor = %1").arg(i)).toString(),
                  texts[i]);

    exec("delete from chave_acesso");
    // The null status of B makes the table refuse that row. A is valid but must go with it: the
    // exception skips the commit and the guard rolls back.
    EXPECT_THROW(
        {
            Transaction t(db());
            BulkInsert bulk(db(), "chave_acesso", {"ca_chave", "ca_id", "ca_status"});
            bulk.add({"A", 1, true});
            bulk.add({"B", 2, QVariant(QMetaType(QMetaType::Bool))});
            bulk.finish();
            t.commit();
        },
        DatabaseError);
    EXPECT_EQ(scalar("select count(*) from chave_acesso").toInt(), 0);
}

// A bulk insert stores every kind of value as a one-row insert through the
// driver does: the same value and, on SQLite, the same storage type.
TEST_F(DataLayerTest, BulkInsertStoresValuesAsAnInsertDoes)
{
    exec("create table tipos (id integer, i bigint, r double precision, t varchar(20), d timestamp)");
    // Strings go into number columns, numbers into the text column, and a null QString into the
    // timestamp, so the column's own conversion is tested as well as matching types.
    const std::vector<std::vector<QVariant>> rows = {
        {7, 2.5, "texto", dateTimeToSql(at(2026, 12, 13, 8, 30))},
        {qint64(9000000000), 0.1, "", dateToSql(QDate(2024, 2, 29))},
        {-3, 3, "42", dateTimeToSql(QDateTime())},
        {QVariant(QMetaType(QMetaType::Int)), QVariant(QMetaType(QMetaType::Double)),
         QVariant(QMetaType(QMetaType::QString)), QVariant()},
        {"15", "1.25", 8, QString()},
    };
    SqlQuery insert(db(), "insert into tipos (id, i, r, t, d) values (:id, :i, :r, :t, :d)");
    {
        Transaction t(db());
        BulkInsert bulk(db(), "tipos", {"id", "i", "r", "t", "d"});
        for (std::size_t n = 0; n < rows.size(); ++n) {
            const std::vector<QVariant>& v = rows[n];
            // The same values are written three ways under ids that cannot meet: n by a plain
            // insert, n + 100 in the shared batch, n + 200 in a batch of one. Row 3 is thus 3, 103
            // and 203.
            insert.bind(":id", int(n))
                .bind(":i", v[0])
                .bind(":r", v[1])
                .bind(":t", v[2])
                .bind(":d", v[3])
                .exec();
            bulk.add({int(n) + 100, v[0], v[1], v[2], v[3]});
            // A batch of one row takes a path of its own on PostgreSQL.
            BulkInsert alone(db(), "tipos", {"id", "i", "r", "t", "d"});
            alone.add({int(n) + 200, v[0], v[1], v[2], v[3]});
            alone.finish();
        }
        bulk.finish();
        t.commit();
    }
    const bool sqlite = test::backendUnderTest() == Backend::Sqlite;
    for (const char* column : {"i", "r", "t", "d"}) {
        // SQLite stores a type with each value, so an integer 3 and a real 3.0 could pass as
        // equal; typeof and quote tell them apart. Elsewhere the column fixes the type and the
        // text is enough.
        const QString shown = sqlite ? QString("typeof(%1) || ':' || quote(%1)").arg(column)
                                     : QString("coalesce(cast(%1 as varchar), 'null')").arg(column);
        for (std::size_t n = 0; n < rows.size(); ++n)
            for (int bulkId : {int(n) + 100, int(n) + 200})
                EXPECT_EQ(
                    scalar(QString("select %1 from tipos where id = %2").arg(shown).arg(bulkId)).toString(),
                    scalar(QString("select %1 from tipos where id = %2").arg(shown).arg(n)).toString())
                    << column << " of row " << bulkId;
    }
    exec("drop table tipos");
}

// Updates kept and written together leave the rows as one-row updates
// would, whichever columns each row sets and whatever their text holds, and
// refuse a value the column cannot hold as one-row updates do.
TEST_F(DataLayerTest, BulkUpdateLeavesTheRowsAsOneRowUpdatesWould)
{
    exec(
        "create table tipos (g integer, k integer, i bigint, r double precision, t varchar(5), d timestamp)");
    const QVariant stamp = dateTimeToSql(at(2026, 12, 13, 8, 30));
    // The rows set three different column groups: i with t, r with d, r with t. The texts hold
    // quotes, braces, commas, a backslash and the word NULL, all special in a PostgreSQL array
    // literal; the word must stay a text, distinct from the real null in the second row.
    const std::vector<std::vector<NamedValue>> changes = {
        {{"i", qint64(9000000000)}, {"t", "a\"b"}},
        {{"i", -3}, {"t", QVariant(QMetaType(QMetaType::QString))}},
        {{"i", 7}, {"t", ""}},
        {{"i", 8}, {"t", "NULL"}},
        {{"i", 9}, {"t", "{,}\\'"}},
        {{"r", 0.1}, {"d", stamp}},
        {{"r", 1.0 / 3}, {"d", QVariant(QMetaType(QMetaType::QDateTime))}},
        {{"r", -2.5e-7}, {"t", "ção"}},
    };
    const int n = int(changes.size());
    // Sixteen equal rows: 1 to 8 are for the bulk update and 9 to 16 for the one-row updates, so
    // change k lands on rows k and k + 8.
    for (int k = 1; k <= 2 * n; ++k)
        exec(QString("insert into tipos (g, k, i, r, t, d) values (1, %1, 0, 0, 'x', null)").arg(k));
    {
        Transaction t(db());
        BulkUpdate together(db(), "tipos", {"g", "k"});
        RowUpdate alone(db(), "tipos", "g = ? and k = ?");
        for (int k = 1; k <= n; ++k) {
            // The key values follow the order of the key columns given to the constructor, g and
            // then k.
            together.add(changes[k - 1], {1, k});
            alone.run(changes[k - 1], {1, k + n});
        }
        // The kept changes are sent here, so it has to come before the commit.
        together.write();
        t.commit();
    }
    // Columns that may be null are wrapped in coalesce, because joining a null makes the whole
    // text null and would hide differences in the other columns. r needs none: it starts at 0 and
    // no change sets it to null.
    for (int k = 1; k <= n; ++k)
        EXPECT_EQ(
            scalar(
                QString(
                    "select coalesce(cast(i as varchar(30)), 'null') || ' ' || cast(r as varchar(30)) || ' ' "
                    "|| coalesce(t, 'null') || ' ' || coalesce(cast(d as varchar(30)), 'null') "
                    "from tipos where k = %1")
                    .arg(k))
                .toString(),
            scalar(
                QString(
                    "select coalesce(cast(i as varchar(30)), 'null') || ' ' || cast(r as varchar(30)) || ' ' "
                    "|| coalesce(t, 'null') || ' ' || coalesce(cast(d as varchar(30)), 'null') "
                    "from tipos where k = %1")
                    .arg(k + n))
                .toString())
            << "row " << k;

    // SQLite does not enforce the length of a varchar, so only PostgreSQL refuses nine characters
    // in varchar(5).
    if (test::backendUnderTest() == Backend::Postgres) {
        // The guard must be gone before the table is dropped: after the failed write PostgreSQL
        // accepts no other statement until the transaction is rolled back.
        Transaction t(db());
        BulkUpdate together(db(), "tipos", {"g", "k"});
        together.add({{"t", "long text"}}, {1, 1});
        together.add({{"t", "ok"}}, {1, 2});
        EXPECT_THROW(together.write(), DatabaseError);
    }
    exec("drop table tipos");
}

// A bulk insert takes its columns from the first row and refuses a later row
// that names others.
TEST_F(DataLayerTest, NamedRowsKeepTheirColumns)
{
    exec("delete from tabelas");
    Transaction t(db());
    BulkInsert bulk(db(), "tabelas");
    bulk.add(std::vector<NamedValue>{{"tb_tabela", "t"}, {"tb_campo", "c"}, {"tb_valor", 1}});
    // The names are the same but in another order, and that is enough to be refused: values are
    // matched by position. The error is a logic_error, a mistake of the caller and not of the
    // database.
    EXPECT_THROW(bulk.add(std::vector<NamedValue>{{"tb_tabela", "t"}, {"tb_valor", 2}, {"tb_campo", "c"}}),
                 std::logic_error);
    // The refused row leaves the batch usable, and the first row is still written.
    bulk.finish();

    // One-row updates may name other columns from one call to the next.
    RowUpdate update(db(), "tabelas", "tb_tabela = ? and tb_valor = ?");
    update.run({{"tb_descricao", "primeira"}, {"tb_campo", "d"}}, {"t", 1});
    // Sets one column only; the description from the call before stays as it was.
    update.run({{"tb_campo", "e"}}, {"t", 1});
    // Names the columns of the first update in reverse. Reusing that statement by position would
    // swap the values and give "fsegunda" in the check below.
    update.run({{"tb_campo", "f"}, {"tb_descricao", "segunda"}}, {"t", 1});
    t.commit();
    EXPECT_EQ(scalar("select tb_descricao || tb_campo from tabelas where tb_valor = 1").toString(),
              "segundaf");
    // A count of one confirms that the refused row was not kept and written by finish.
    EXPECT_EQ(scalar("select count(*) from tabelas").toInt(), 1);
}

} // namespace
} // namespace tarvelo::data
