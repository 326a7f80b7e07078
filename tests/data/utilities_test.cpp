/*
 * Checks helpers that read codes out of list texts, pad or format fixed-width fields, compute
 * consumption and copy query results into memory. The text and number cases call the helpers
 * directly and need no database. The cases on the database fixture first insert their own rows
 * through exec and then pass db() to the routine under test.
 */
#include "core/billing/meter_rollover.h"
#include "core/billing/rounding.h"
#include "core/data/list_items.h"
#include "core/data/routines.h"
#include "core/data/row_snapshot.h"
#include "core/data/sql_query.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tarvelo::data {
namespace {

// A list text with the number expected before the separator and the one expected after it; 0 is
// also the result when that side has no digits.
struct CodeCase {
    const char* item;
    int codigoDoItem;
    int codigoAposSeparador;
};

class ListItemCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ListItemCodeTest, ReadsTheDigitsOnEachSideOfTheSeparator)
{
    const CodeCase c = GetParam();
    const QString item = QString::fromUtf8(c.item);
    EXPECT_EQ(CodigoDoItem(item), c.codigoDoItem) << c.item;
    EXPECT_EQ(CodigoAposSeparador(item), c.codigoAposSeparador) << c.item;
}

// Digits are joined across blanks, so "1 2 · X" gives 12, and letters are passed over, so "Ligação
// 2" gives 2.
INSTANTIATE_TEST_SUITE_P(
    Items, ListItemCodeTest,
    ::testing::Values(CodeCase{"TODOS", 0, 0}, CodeCase{"1 · TODOS", 1, 0}, CodeCase{"3 · Esgoto", 3, 0},
                      CodeCase{"007 · Ligação 2", 7, 2}, CodeCase{"Não Faturado · 0", 0, 0},
                      CodeCase{"Leitura Normal · 71", 0, 71},
                      CodeCase{"Exceto Leitura Normal (71)", 71, 71}, // no dot: the whole text
                      CodeCase{"1 2 · X", 12, 0}, CodeCase{"  5 · A · 9  ", 5, 9}, CodeCase{"", 0, 0}));

TEST(ListItemCode, TooManyDigitsIsAConversionError)
{
    // Eleven digits do not fit an int, while its largest value, 2147483647, still converts.
    EXPECT_THROW(CodigoDoItem("99999999999 · X"), std::out_of_range);
    EXPECT_THROW(CodigoAposSeparador("X · 99999999999"), std::out_of_range);
    EXPECT_EQ(CodigoDoItem("2147483647 · X"), 2147483647);
}

TEST(Padding, PadsOnTheLeftAndCutsOnTheRight)
{
    EXPECT_EQ(PreencherZeros("42", 6), "000042");
    EXPECT_EQ(PreencherZeros("", 4), "0000");
    EXPECT_EQ(PreencherZeros("1234567", 6), "123456");
    EXPECT_EQ(PreencherBrancos("ab", 4), "  ab");
    EXPECT_EQ(PreencherBrancos("abcdef", 3), "abc");
}

TEST(DatabaseRoutines, PadAndFormatFixedWidthFields)
{
    EXPECT_EQ(FC_COMPLETA_ZEROS(42, 6), "000042");
    // The width is only a minimum here: seven digits stay whole at width 3, where PreencherZeros
    // would cut them.
    EXPECT_EQ(FC_COMPLETA_ZEROS(1234567, 3), "1234567");
    EXPECT_EQ(FC_COMPLETA_BRANCOS("RUA A").size(), 60);
    EXPECT_EQ(FC_COMPLETA_BRANCOS("RUA A", 8), "RUA A   ");
    // The field has 7 + 2 = 9 digits and no decimal point: 1234.50 becomes 123450, then three
    // zeros go in front.
    EXPECT_EQ(billing::FC_FLOAT_TO_STR(1234.5, 7, 2), QString("000123450"));
    EXPECT_EQ(billing::FC_FLOAT_TO_STR(0.125, 4, 2),
              QString("000013")); // rounded to cents, half away from zero
    EXPECT_EQ(billing::FC_FLOAT_TO_STR(0.1 + 0.2, 4, 2), QString("000030"));
    // The minus sign takes one of the 4 + 2 positions, which leaves five for 01230.
    EXPECT_EQ(billing::FC_FLOAT_TO_STR(-12.3, 4, 2), QString("-01230"));
    EXPECT_EQ(billing::FC_FLOAT_TO_STR(std::nullopt, 7, 2), std::nullopt);
    EXPECT_EQ(FC_PRIMEIRO_NOME("  MARIA DA SILVA "), "MARIA");
    EXPECT_EQ(FC_PRIMEIRO_NOME(""), "");
    // The four-digit meter passed 9999 and restarted: 10000 - 9990 + 120 = 130.
    EXPECT_EQ(billing::calcular_consumo(120, 9990, 4), 130);
}

class DatabaseRoutinesTest : public test::DatabaseTest {};

TEST_F(DatabaseRoutinesTest, CollectionPasswordIsTheOneInForceOnTheDate)
{
    exec("insert into senha_coleta (sc_data_vigencia, sc_senha, sc_data_atualiz) values "
         "('2026-01-01 00:00:00', 'JANEIRO', '2025-12-20 00:00:00'), "
         "('2026-03-01 00:00:00', 'MARCO', '2026-02-01 00:00:00'), "
         "('2026-03-01 00:00:00', 'MARCO2', '2026-02-15 00:00:00')");
    // Asks at 10:00 while the rows start at midnight, so a password already counts on its first
    // day.
    const auto on = [this](int y, int m, int d) {
        return fc_busca_senha_coleta(db(), QDateTime(QDate(y, m, d), QTime(10, 0), Qt::UTC));
    };
    EXPECT_EQ(on(2025, 12, 31), std::nullopt);
    EXPECT_EQ(on(2026, 2, 28), QString("JANEIRO   "));
    EXPECT_EQ(on(2026, 3, 1), QString("MARCO2    ")); // the later change among equal dates
}

TEST_F(DatabaseRoutinesTest, SnapshotKeepsFieldDefinitionsAndRows)
{
    exec("insert into categorias (ct_codigo, ct_descricao) values (1, 'Residencial'), (2, null)");
    SqlQuery rows(db(), "select ct_codigo, ct_descricao from categorias order by ct_codigo");
    rows.exec();
    // The copy reads the query to its end, which is why rows.next() below finds nothing more.
    const RowSnapshot snapshot = CopiarParaMemoria(rows);
    ASSERT_EQ(snapshot.fields.size(), 2u);
    EXPECT_EQ(snapshot.fields[1].name.toLower(), "ct_descricao");
    ASSERT_EQ(snapshot.rows.size(), 2u);
    EXPECT_EQ(snapshot.value(0, "CT_DESCRICAO").toString(), "Residencial");
    EXPECT_TRUE(snapshot.value(1, "ct_descricao").isNull());
    EXPECT_FALSE(rows.next());

    SqlQuery empty(db(), "select ct_codigo, ct_descricao from categorias where ct_codigo < 0");
    empty.exec();
    const RowSnapshot none = CopiarParaMemoria(empty);
    // Field definitions come from the query itself, so they are present even when no row matches.
    EXPECT_EQ(none.fields.size(), 2u);
    EXPECT_TRUE(none.rows.empty());
}

} // namespace
} // namespace tarvelo::data
