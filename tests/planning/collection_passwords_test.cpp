/*
 * Checks how collection passwords are saved, listed and looked up for a day, against a table each
 * test empties first.
 */
#include "core/app/installation_data.h"
#include "core/data/routines.h"
#include "core/planning/collection_passwords.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace tarvelo::planning {
namespace {

class CollectionPasswordsTest : public test::DatabaseTest {};

// A new row records who saved it and when; saving the same date again
// changes that row; the load takes the latest password in force.
TEST_F(CollectionPasswordsTest, ASavedPasswordRecordsWhoAndWhenAndIsTheOneInForce)
{
    exec("delete from senha_coleta");
    const QDate hoje = QDate::currentDate();
    ASSERT_TRUE(GravarSenhaColeta(db(), "ANA", hoje.addDays(-10), "antiga").ok);
    ASSERT_TRUE(GravarSenhaColeta(db(), "ANA", hoje, "nova").ok);
    ASSERT_TRUE(GravarSenhaColeta(db(), "BETO", hoje, "certa").ok);
    ASSERT_TRUE(GravarSenhaColeta(db(), "ANA", hoje.addDays(5), "futura").ok);

    const std::vector<SenhaColeta> senhas = ListarSenhasColeta(db());
    // Four saves give three rows because the two for today share one. With dates at -10, 0 and +5
    // days, today's is the middle row of the list.
    ASSERT_EQ(senhas.size(), 3u);
    EXPECT_EQ(senhas[1].vigencia, hoje);
    EXPECT_EQ(senhas[1].senha, "CERTA");
    EXPECT_EQ(senhas[1].chave, "BETO");
    EXPECT_EQ(senhas[1].atualizacao.date(), QDate::currentDate());
    // The lookup passes over the row dated five days ahead and returns the password padded with
    // blanks to ten characters.
    EXPECT_EQ(data::fc_busca_senha_coleta(db(), QDateTime(hoje, QTime(12, 0))), QString("CERTA     "));
}

TEST_F(CollectionPasswordsTest, AnEmptyOrLongPasswordOrABadDateIsRefused)
{
    exec("delete from senha_coleta");
    EXPECT_FALSE(GravarSenhaColeta(db(), "ANA", QDate::currentDate(), "  ").ok);
    // Eleven characters, one more than the ten the lookup pads to.
    EXPECT_FALSE(GravarSenhaColeta(db(), "ANA", QDate::currentDate(), "ONZECARACTE").ok);
    EXPECT_FALSE(GravarSenhaColeta(db(), "ANA", QDate(), "BOA").ok);
    EXPECT_TRUE(ListarSenhasColeta(db()).empty());
}

} // namespace
} // namespace tarvelo::planning
