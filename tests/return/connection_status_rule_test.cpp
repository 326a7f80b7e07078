/*
 * Runs the rule that turns a returned connection's copies code and four S/N flags into its status
 * over a table of cases, one test per row.
 */
#include "core/return/connection_status_rule.h"

#include <gtest/gtest.h>

namespace tarvelo::retorno {
namespace {

struct ReturnStatusCase {
    int vias;
    const char* calculada;
    const char* emitida;
    const char* calculaConta;
    const char* emiteConta;
    int expected;
};

class ReturnStatusTest : public ::testing::TestWithParam<ReturnStatusCase> {};

TEST_P(ReturnStatusTest, FirstMatchingRuleWins)
{
    const ReturnStatusCase c = GetParam();
    EXPECT_EQ(connectionStatusFromReturn(c.vias, c.calculada, c.emitida, c.calculaConta, c.emiteConta),
              c.expected);
}

// Copies code 3 gives 4 and code 8 gives 1 even with the four flags at S. For code 1, an emitida
// of N turns 5 into 2, unless emiteConta is N too.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReturnStatusTest,
    ::testing::Values(ReturnStatusCase{3, "S", "S", "S", "S", 4}, // analysis beats everything
                      ReturnStatusCase{8, "S", "S", "S", "S", 1}, ReturnStatusCase{1, "S", "S", "S", "S", 5},
                      ReturnStatusCase{1, "N", "N", "N", "S", 5}, ReturnStatusCase{1, "S", "N", "S", "N", 5},
                      ReturnStatusCase{1, "S", "N", "S", "S", 2}, ReturnStatusCase{4, "N", "N", "S", "S", 2},
                      ReturnStatusCase{1, "N", "N", "S", "S", 1},
                      ReturnStatusCase{4, "S", "S", "S", "S", 5}));

} // namespace
} // namespace tarvelo::retorno
