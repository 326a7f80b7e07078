/*
 * Pins down two rounding rules and the arithmetic of a meter register that turns over. Decimal
 * rounding sends halves away from zero and is checked twice: against a table of hand-picked
 * values, and against the slower ArredondarPelaExpansao on generated ones. Integer rounding sends
 * halves up, so the two rules part on negative halves: -2.5 becomes -3 in one and -2 in the other.
 * The meter checks go both ways, from two readings to a consumption and from a consumption to the
 * next reading.
 */
#include "core/billing/meter_rollover.h"
#include "core/billing/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace tarvelo::billing {
namespace {

struct DecimalCase {
    int decimals;
    double value;
    double expected;
};

class ArredondarDecimaisTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(ArredondarDecimaisTest, RoundsHalvesAwayFromZeroOnTheDecimalExpansion)
{
    const DecimalCase c = GetParam();
    // EXPECT_DOUBLE_EQ tolerates four units in the last place, so this table settles which decimal
    // is chosen, not the exact bits or the sign of zero; the generated comparison covers those.
    EXPECT_DOUBLE_EQ(ArredondarDecimais(c.decimals, c.value), c.expected) << c.value << " to " << c.decimals;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArredondarDecimaisTest,
    ::testing::Values(DecimalCase{2, 0.125, 0.13},    // exact half in binary: away from zero
                      DecimalCase{2, -0.125, -0.13},  // and symmetric
                      DecimalCase{2, 2.675, 2.67},    // stored as 2.67499999999999982
                      DecimalCase{2, 1.005, 1.0},     // stored as 1.00499999999999989
                      DecimalCase{2, 0.1 + 0.2, 0.3}, // 0.30000000000000004
                      DecimalCase{2, 1.0 / 3.0, 0.33}, DecimalCase{2, 2.0 / 3.0, 0.67},
                      DecimalCase{0, 2.5, 3.0}, DecimalCase{0, -2.5, -3.0}, DecimalCase{0, 0.4999999, 0.0},
                      DecimalCase{2, 9.995, 9.99},   // 9.99499999999999957
                      DecimalCase{2, 99.999, 100.0}, // carry through every digit
                      DecimalCase{2, 0.005, 0.01}, DecimalCase{2, 0.004, 0.0}, DecimalCase{2, 0.0001, 0.0},
                      DecimalCase{2, 0.0, 0.0}, DecimalCase{2, 123456789.125, 123456789.13},
                      DecimalCase{2, 1e20, 1e20}));

// The quick way through whole units must give the very double (sign of zero
// included) the digit-by-digit expansion gives: money-like values, values one
// step of precision either side of each half, and every magnitude.
TEST(ArredondarDecimais, GivesTheExpansionsResultBitForBit)
{
    // A fixed seed gives the same engine sequence on each run, so a failing value can be met
    // again.
    std::mt19937_64 random(20261214);
    std::uniform_int_distribution<int> cents(-2'000'000, 2'000'000);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 16);
    std::vector<double> values;
    for (int i = 0; i < 20'000; ++i) {
        // The added 0.5 puts a tie behind the second decimal and keeps half from being zero: cents
        // = 12 gives 0.125.
        const double half = (cents(random) + 0.5) / 100.0;
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(std::nextafter(half, 2 * half));
        // Scaling moves the tie to other decimals: 0.125 becomes 0.0125, a tie at three decimals,
        // and then 12.5, a tie at none.
        values.push_back(half / 10.0);
        values.push_back(half * 100.0);
        values.push_back(cents(random) / 100.0 * 0.0365);
        values.push_back(cents(random) * 7.0 / 30.0);
        values.push_back(unit(random) * std::pow(10.0, exponent(random)));
    }
    for (int decimals = 0; decimals <= 4; ++decimals)
        for (const double value : values) {
            const double quick = ArredondarDecimais(decimals, value);
            const double slow = ArredondarPelaExpansao(decimals, value);
            // Bytes are compared because == takes 0.0 and -0.0 as equal; hexfloat prints the
            // failing double without loss.
            ASSERT_EQ(std::memcmp(&quick, &slow, sizeof quick), 0)
                << std::hexfloat << value << " to " << decimals << ": " << quick << " against " << slow;
        }
}

struct IntegerCase {
    double value;
    qint64 expected;
};

class ArredondarTest : public ::testing::TestWithParam<IntegerCase> {};

// Halves go toward positive infinity, hence -0.5 gives 0. The largest case lies past the 32-bit
// range, so the result must stay a qint64.
TEST_P(ArredondarTest, RoundsHalvesUp)
{
    EXPECT_EQ(Arredondar(GetParam().value), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Cases, ArredondarTest,
                         ::testing::Values(IntegerCase{2.5, 3}, IntegerCase{-2.5, -2}, IntegerCase{-2.6, -3},
                                           IntegerCase{-2.4, -2}, IntegerCase{2.4999, 2}, IntegerCase{0.5, 1},
                                           IntegerCase{-0.5, 0}, IntegerCase{7.0 / 2.0, 4},
                                           IntegerCase{10.0 / 3.0, 3}, IntegerCase{0.0, 0},
                                           IntegerCase{12345678901.5, 12345678902}));

TEST(MeterRollover, CountsATurnedOverRegisterThroughItsCapacity)
{
    EXPECT_EQ(ConsumoEntreLeituras(1500, 1200, 4), 300);
    // A current reading below the previous one means one turn: 10000 - 9950 + 50 = 100.
    EXPECT_EQ(ConsumoEntreLeituras(50, 9950, 4), 100); // 10^4 register
    EXPECT_EQ(ConsumoEntreLeituras(50, 950, 2), 100);  // capacity below 3 counts as 10^3
    // Equal readings are no consumption, not a full turn.
    EXPECT_EQ(ConsumoEntreLeituras(1200, 1200, 5), 0);
    EXPECT_EQ(LeituraPorConsumo(100, 9950, 4), 50);
    EXPECT_EQ(LeituraPorConsumo(30, 1200, 4), 1230);
    EXPECT_EQ(LeituraPorConsumo(50, 9950, 4), 0); // exactly 10^4 turns to zero
}

} // namespace
} // namespace tarvelo::billing
