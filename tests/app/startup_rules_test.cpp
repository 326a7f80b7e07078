/*
 * Tests two start-up steps: LerParametros, which supplies defaults for missing installation
 * parameters, and VerificarVersao, which compares the stored schema version with the program's.
 * The version tests insert their own rows first, then check the returned value and, in most cases,
 * what the table holds afterwards. With the program at version 37, 36 is stamped, 37 accepted and
 * 38 refused.
 */
#include "core/app/installation_parameters.h"
#include "core/app/schema_version.h"
#include "core/data/schema/schema_installer.h"
#include "core/data/sql_query.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace tarvelo::app {
namespace {

class StartupRulesTest : public test::DatabaseTest {
protected:
    // Adds a row and replaces none, so two calls leave two rows. The text 'old' marks a row that
    // has not been stamped.
    void setVersion(int version)
    {
        exec(QStringLiteral("insert into sysversao (sv_versao, sv_date, sv_versao_psion, sv_versao_tarvelo) "
                            "values (%1, '2001-01-01 00:00:00', 1, 'old')")
                 .arg(version));
    }
};

TEST_F(StartupRulesTest, AnEmptyParametersTableGetsOneDefaultRowReadBackNextTime)
{
    const InstallationParameters first = LerParametros(db());
    EXPECT_EQ(first.natureza, "826");
    EXPECT_EQ(first.empresa, "0122");
    EXPECT_EQ(first.diretorio, "C:\\TARVELO\\VOREL");
    EXPECT_EQ(scalar("select count(*) from parametros").toInt(), 1);

    // The edited value tells the stored row from a fresh set of defaults, which would give 0122
    // again.
    exec("update parametros set EMPRESA = '0999'");
    const InstallationParameters second = LerParametros(db());
    EXPECT_EQ(second.empresa, "0999");
    EXPECT_EQ(scalar("select count(*) from parametros").toInt(), 1);
}

TEST_F(StartupRulesTest, BlankValuesTakeDefaultsWithoutChangingTheRowAndOthersKeepTheirBlanks)
{
    // Spaces only and null both count as missing. The defaults go into p alone, and the queries
    // below find the row as inserted.
    exec("insert into parametros (NATUREZA, EMPRESA, DIRETORIO) values ('   ', null, '  ')");
    InstallationParameters p = LerParametros(db());
    EXPECT_EQ(p.diretorio, "C:\\TARVELO\\VOREL");
    EXPECT_EQ(p.logoPath(), "C:\\TARVELO\\VOREL\\LOGO.BMP");
    EXPECT_EQ(p.loadFolder(), "C:\\TARVELO\\VOREL\\Carga\\");
    EXPECT_EQ(p.returnFolder(), "C:\\TARVELO\\VOREL\\Retorno\\");
    EXPECT_EQ(p.natureza, "826");
    EXPECT_EQ(p.empresa, "0122");
    EXPECT_EQ(scalar("select DIRETORIO from parametros").toString(), "  ");
    EXPECT_TRUE(scalar("select EMPRESA from parametros").isNull());

    // A value with any text in it is kept with its blanks, so the space stays in front of the
    // backslash in logoPath().
    exec("update parametros set DIRETORIO = 'D:\\Leitura ', NATUREZA = ' 82'");
    p = LerParametros(db());
    EXPECT_EQ(p.diretorio, "D:\\Leitura ");
    EXPECT_EQ(p.logoPath(), "D:\\Leitura \\LOGO.BMP");
    EXPECT_EQ(p.natureza, " 82");
}

TEST_F(StartupRulesTest, TheProgramsVersionIsAccepted)
{
    setVersion(37);
    EXPECT_EQ(VerificarVersao(db()), SchemaVersionCheck::Accepted);
    EXPECT_EQ(scalar("select sv_versao_tarvelo from sysversao").toString(), "old");
}

TEST_F(StartupRulesTest, AnOlderVersionIsStampedOnEveryRow)
{
    // Two old rows, so that the count of 2 below proves the stamp reaches each of them.
    setVersion(36);
    setVersion(12);
    EXPECT_EQ(VerificarVersao(db()), SchemaVersionCheck::Stamped);
    EXPECT_EQ(scalar("select count(*) from sysversao where sv_versao = 37 and sv_versao_psion = 4 "
                     "and sv_versao_tarvelo = '1.2.3336.7'")
                  .toInt(),
              2);
    data::SqlQuery stamped(db(), "select sv_date from sysversao");
    stamped.exec();
    ASSERT_TRUE(stamped.next());
    // The stamp is local clock time read back under a UTC label. The current local time gets the
    // same label, so the zone offset cancels out; a true UTC time would differ by that offset.
    EXPECT_LT(
        qAbs(stamped.toDateTime(0).secsTo(QDateTime(QDate::currentDate(), QTime::currentTime(), Qt::UTC))),
        60);
    EXPECT_EQ(VerificarVersao(db()), SchemaVersionCheck::Accepted);
}

TEST_F(StartupRulesTest, ANewerVersionIsRefusedAndLeftAlone)
{
    setVersion(38);
    EXPECT_EQ(VerificarVersao(db()), SchemaVersionCheck::TooNew);
    EXPECT_EQ(scalar("select sv_versao from sysversao").toInt(), 38);
}

TEST_F(StartupRulesTest, UpgradeStepsFromANewerProgramAreRefused)
{
    setVersion(37);
    // sysversao holds the accepted 37, so the refusal can only come from this step, one past the
    // last the program knows.
    exec(QStringLiteral("insert into versao_esquema (ve_passo) values (%1)")
             .arg(data::latestSchemaStep() + 1));
    EXPECT_EQ(VerificarVersao(db()), SchemaVersionCheck::TooNew);
}

} // namespace
} // namespace tarvelo::app
