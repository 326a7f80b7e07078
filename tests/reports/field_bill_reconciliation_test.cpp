/*
 * Checks the comparison of bills priced in the field with the office engine's own recalculation,
 * on a demo group of three routes. The fixture first makes the two sides agree by storing the
 * engine's values as the field bills, inside one committed transaction. The test then reconciles
 * once expecting no differences, raises a tariff, reconciles again, and passes that second result
 * on to the list builder, so the order of these steps matters.
 */
#include "core/billing/billing_engine.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "core/reports/field_bill_reconciliation.h"
#include "support/demo_group.h"
#include "support/test_database.h"

#include <set>

namespace tarvelo::reports {
namespace {

// A demo group back from the field whose collectors billed exactly as the
// office does: the field bills are set to the engine's own values first.
class FieldBillReconciliationTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        // A skip raised in the base set-up returns from that function alone, so this one has to
        // stop by itself before it touches the database.
        if (IsSkipped())
            return;
        m_group = test::cycleDemoGroup(db(), environment().settings(), 3, 300);
        ASSERT_GT(m_group, 0);
        data::SqlQuery q(db(), "select dg_rota, dg_matricula from descarga where dg_grupo = :g "
                               "and dg_flag_calculada = 'S' and dg_flag_emitida = 'S'");
        q.bind(":g", m_group).exec();
        while (q.next())
            m_fieldBills.emplace_back(q.toInt(0), q.toInt(1));
        ASSERT_FALSE(m_fieldBills.empty());
        data::Transaction agree(db());
        billing::BillingEngine engine(db());
        for (const auto& [route, number] : m_fieldBills)
            engine.CalcularConta(number, m_group, route);
        for (const auto& [route, number] : m_fieldBills) {
            // The flags are written back after the engine has run, so the bills picked above count
            // as calculated and issued again whatever the calculation left in them.
            data::SqlQuery printed(db(), "update descarga set dg_flag_calculada = 'S', dg_flag_emitida = 'S' "
                                         "where dg_grupo = :g "
                                         "and dg_matricula = :m");
            printed.bind(":g", m_group).bind(":m", number).exec();
        }
        agree.commit();
    }

    QString descargaImage()
    {
        // The fixed order makes two images comparable as plain text. The query has no group
        // filter, so a change left in another group's rows would show too.
        data::SqlQuery q(db(),
                         "select dg_matricula, dg_valor_agua, dg_valor_esgoto, dg_status, dg_flag_emitida "
                         "from descarga order by dg_matricula");
        q.exec();
        QStringList rows;
        while (q.next())
            rows << QStringList{q.toText(0), q.toText(1), q.toText(2), q.toText(3), q.toText(4)}.join(',');
        return rows.join(';');
    }

    int m_group = 0;
    std::vector<std::pair<int, int>> m_fieldBills;
};

TEST_F(FieldBillReconciliationTest, ATariffChangedAfterTheLoadShowsInTheBillsItPrices)
{
    std::vector<RotaConciliada> routes = ConciliarContasDeCampo(db(), m_group);
    ASSERT_EQ(routes.size(), 3u);
    int checked = 0;
    for (const RotaConciliada& r : routes) {
        EXPECT_TRUE(r.divergentes.empty()) << "route " << r.rota;
        checked += r.conferidas;
    }
    // An empty list of differences proves nothing unless the bills were compared, so the routes'
    // counts must add up to the bills priced in SetUp.
    EXPECT_EQ(checked, static_cast<int>(m_fieldBills.size()));

    // The commercial water tariff goes up by a real after the collectors left.
    exec(QString("update tarifas set tr_agua = tr_agua + 1 where tr_grupo = %1 and tr_categoria = 2")
             .arg(m_group));
    // Taken after the tariff update, so a difference from the next image can come from the
    // reconciliation alone.
    const QString before = descargaImage();
    routes = ConciliarContasDeCampo(db(), m_group);
    EXPECT_EQ(descargaImage(), before); // the recalculation was rolled back

    std::set<int> commercial;
    {
        data::SqlQuery q(db(), "select cg_matricula from carga where cg_grupo = :g and cg_economia_com > 0");
        q.bind(":g", m_group).exec();
        while (q.next())
            commercial.insert(q.toInt(0));
    }
    int listed = 0;
    for (const RotaConciliada& r : routes)
        for (const ContaDivergente& d : r.divergentes) {
            ++listed;
            EXPECT_TRUE(commercial.count(d.matricula)) << d.matricula << " has no commercial economy";
            EXPECT_GT(d.valorEscritorio, d.valorCampo);
            EXPECT_EQ(d.primeiraLinha, "Água");
        }
    EXPECT_GT(listed, 0);

    // The list: the differences, then each route's totals.
    const FonteLista list = ListaConciliacao(routes, m_group);
    QStringList totals;
    // Route totals are told from bill rows by their second cell; three routes give three of them.
    list.linhas([&totals](const QStringList& row) {
        if (row[1] == "Total da rota")
            totals << row[5];
    });
    EXPECT_EQ(totals.size(), 3);
}

} // namespace
} // namespace tarvelo::reports
