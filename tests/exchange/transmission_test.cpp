/*
 * Runs the transmission of routes, and its undo, against a test database and checks what lands in
 * the local tables and in the pentora return tables. Each test starts from the fixture's two
 * routes at status 4, usually bends a column or two, calls Transmitir or DesfazerTransmissao, and
 * reads both sides back with plain SQL. A transmitted route goes to 5 and an undo takes it back to
 * 4. The state the two routes share is the group's Data_Retorno, which stays null until both have
 * been sent.
 */
#include "core/app/installation_data.h"
#include "core/app/settings.h"
#include "core/critique/finalization.h"
#include "core/data/sql_query.h"
#include "core/exchange/reception.h"
#include "core/exchange/transmission.h"
#include "demo/demo_seed.h"
#include "support/demo_group.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace tarvelo::exchange {
namespace {

constexpr int kGrupo = 2;

// A received demo group of two routes, finalized without return: both at 4.
class TransmissionTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the code
        // below would go on without a usable database.
        if (IsSkipped())
            return;
        test::receiveDemoGroup(db(), environment().settings(), kGrupo, 2, 30);
        // Puts the routes at 2, the status that generating a load gives them, without writing load
        // files. The finalization below takes them on to 4.
        exec("update roteiros set rt_ind_leitura = 2");
        ASSERT_TRUE(critique::FinalizarRotas(db(), kGrupo, std::nullopt, true).ok);
        // Counts both routes together, so it is the number of rows expected once the whole group
        // has been sent, not after one route.
        carga = scalar("select count(*) from carga").toInt();
    }

    int count(const QString& table) { return scalar("select count(*) from pentora." + table).toInt(); }
    // There is no filter by group here, so the answer relies on kGrupo being the only group
    // received.
    bool groupClosed() { return !scalar("select Data_Retorno from pentora.IDA_GRUPOS").isNull(); }

    int carga = 0;
};

// Summed as binary fractions, a route of 0.10 bills would total 12.100000000000001.
TEST_F(TransmissionTest, MoneyTotalsAreWholeCents)
{
    exec("update descarga set dg_valor_agua = 0.1, dg_valor_esgoto = 0.7 where dg_rota = 1");
    ASSERT_TRUE(Transmitir(db(), kGrupo, 1).ok);
    data::SqlQuery q(db(), "select md_valor_agua, md_valor_esgoto from medicao where md_rota = 1");
    q.exec();
    int rows = 0;
    while (q.next()) {
        ++rows;
        for (int column : {0, 1}) {
            const double total = q.value(column).toDouble();
            // The comparison is exact on purpose. A total of 12.1 rounds to 1210 and gives 12.1
            // back, while 12.100000000000001 also gives 12.1 and so differs from itself.
            // EXPECT_DOUBLE_EQ would let that last-digit error through.
            EXPECT_EQ(total, std::round(total * 100) / 100);
        }
    }
    // Without a row the loop above would check nothing and the test would still pass.
    EXPECT_GT(rows, 0);
}

TEST_F(TransmissionTest, TheLastRouteClosesTheGroupAndAnUndoReopensIt)
{
    ASSERT_TRUE(Transmitir(db(), kGrupo, 1).ok);
    EXPECT_FALSE(groupClosed());
    EXPECT_EQ(scalar("select rt_ind_leitura from roteiros where rt_rota = 1").toInt(), 5);
    ASSERT_TRUE(Transmitir(db(), kGrupo, 2).ok);
    EXPECT_TRUE(groupClosed());
    EXPECT_EQ(count("VOLTA_LEITURA"), carga);
    EXPECT_EQ(count("VOLTA_ROTEIRO"), 2);
    EXPECT_EQ(scalar("select count(*) from descarga_historico").toInt(), carga);
    EXPECT_EQ(scalar("select count(*) from carga_historico").toInt(), carga);
    EXPECT_GT(scalar("select count(*) from medicao").toInt(), 0);

    // Only route 1 is undone. Route 2 stays at 5, yet the group must open again because one of its
    // routes is no longer sent.
    ASSERT_TRUE(DesfazerTransmissao(db(), kGrupo, 1).ok);
    EXPECT_FALSE(groupClosed());
    EXPECT_EQ(scalar("select rt_ind_leitura from roteiros where rt_rota = 1").toInt(), 4);
    EXPECT_EQ(scalar("select rt_ind_leitura from roteiros where rt_rota = 2").toInt(), 5);

    // Transmitted again: one set of rows, not two.
    ASSERT_TRUE(Transmitir(db(), kGrupo, 1).ok);
    // If the rows of the first sending had survived the undo and the repeat, this count would be
    // the whole load plus route 1's connections.
    EXPECT_EQ(count("VOLTA_LEITURA"), carga);
    EXPECT_EQ(count("VOLTA_ROTEIRO"), 2);
    EXPECT_EQ(scalar("select count(*) from descarga_historico").toInt(), carga);
    EXPECT_TRUE(groupClosed());
}

TEST_F(TransmissionTest, MissingReadingDatesTakeTheDayOfTheRoutesLatestReading)
{
    exec("update descarga set dg_data_leitura = null, dg_dias_consumo = null where dg_rota = 1");
    const int first = scalar("select min(dg_matricula) from descarga where dg_rota = 1").toInt();
    // One connection keeps a date, and it has a time of day. The filled rows are expected to carry
    // the bare date, which tells them apart from this one.
    exec(QString("update descarga set dg_data_leitura = '2026-03-10 15:42:00' where dg_matricula = %1")
             .arg(first));
    ASSERT_TRUE(Transmitir(db(), kGrupo, 1).ok);
    EXPECT_EQ(scalar("select count(*) from descarga where dg_rota = 1 and dg_data_leitura is null").toInt(),
              0);
    data::SqlQuery filled(db(), "select count(*) from descarga where dg_rota = 1 and dg_data_leitura = :d");
    // The source row at 15:42 does not equal the bare date, hence the minus 1: of n connections in
    // the route, n - 1 were filled.
    EXPECT_EQ(filled.bind(":d", QDate(2026, 3, 10)).scalar().toInt(),
              scalar("select count(*) from descarga where dg_rota = 1").toInt() - 1);
    EXPECT_EQ(scalar("select count(*) from descarga where dg_rota = 1 and dg_dias_consumo is null").toInt(),
              0);
}

TEST_F(TransmissionTest, ASewerOnlyConnectionIsSentWithOccurrenceFive)
{
    const int sewer = scalar("select min(cg_matricula) from carga where cg_rota = 1").toInt();
    exec(QString("update carga set cg_natureza_ligacao = 3 where cg_matricula = %1").arg(sewer));
    ASSERT_TRUE(Transmitir(db(), kGrupo, 1).ok);
    EXPECT_EQ(
        scalar(QString("select Ocorrencia from pentora.VOLTA_LEITURA where CDC = %1").arg(sewer)).toInt(), 5);
    // The demo data may hold other connections of nature 3, so the rows with occurrence 5 are
    // compared with their number, less the one changed above. Only route 1 was sent, so the return
    // table holds nothing of route 2.
    EXPECT_EQ(scalar(QString("select count(*) from pentora.VOLTA_LEITURA where CDC <> %1 and Ocorrencia = 5")
                         .arg(sewer))
                  .toInt(),
              scalar("select count(*) from carga where cg_rota = 1 and cg_natureza_ligacao = 3").toInt() - 1);
}

TEST_F(TransmissionTest, OnlyRoutesAtFourOfTheOpenCycleAreTransmitted)
{
    exec("update roteiros set rt_ind_leitura = 3 where rt_rota = 1");
    EXPECT_EQ(Transmitir(db(), kGrupo, 1).message,
              "Este roteiro não está liberado para ser feita a transmissão");
    exec("update roteiros set rt_ind_leitura = 4");
    // Both routes are at 4 by now, so the refusal that follows can come only from the group's
    // return date being filled.
    exec("update pentora.IDA_GRUPOS set Data_Retorno = Data_Processamento");
    EXPECT_EQ(Transmitir(db(), kGrupo, 2).message,
              "Este roteiro não está liberado para ser feita a transmissão");
    EXPECT_EQ(count("VOLTA_LEITURA"), 0);
}

TEST_F(TransmissionTest, AnUndoIsRefusedOnceTheCommercialSystemProcessedTheRoute)
{
    ASSERT_TRUE(Transmitir(db(), kGrupo, 1).ok);
    ASSERT_EQ(RotasParaDesfazerTransmissao(db()).size(), 1u);
    // Data_Envio is just a handy value that is not null; what blocks the undo is that
    // data_processamento is filled.
    exec("update pentora.VOLTA_ROTEIRO set data_processamento = Data_Envio");
    EXPECT_TRUE(RotasParaDesfazerTransmissao(db()).empty());
    EXPECT_EQ(DesfazerTransmissao(db(), kGrupo, 1).message,
              "Este roteiro não está liberado para ser desfeita a transmissão");
    EXPECT_EQ(scalar("select rt_ind_leitura from roteiros where rt_rota = 1").toInt(), 5);
}

TEST_F(TransmissionTest, AFailureLeavesNothingOfTheRouteInTheReturnTables)
{
    failInsertsInto("pentora.VOLTA_LEITURA");
    const data::OperationResult result = Transmitir(db(), kGrupo, 1);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(
        result.message.startsWith("Ocorreu um erro inesperado do sistema ao fazer Transmissão dos Dados.\r"));
    // Only inserts into VOLTA_LEITURA were made to fail. The other tables being empty as well
    // shows that the route is written as a whole or not at all, and its status of 4 lets it be
    // sent again.
    for (const char* table : {"VOLTA_LEITURA", "VOLTA_ROTEIRO", "VOLTA_LOG_ATENDIMENTO"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(scalar("select count(*) from descarga_historico").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from medicao").toInt(), 0);
    EXPECT_EQ(scalar("select rt_ind_leitura from roteiros where rt_rota = 1").toInt(), 4);
}

TEST_F(TransmissionTest, AHouseNumberThatIsNotANumberIsNamedInsteadOfFailingInTheCast)
{
    const int m = scalar("select min(cg_matricula) from carga where cg_rota = 1").toInt();
    // A change of type 2 carries the house number, which ends up in the numeric Numero_Imovel. The
    // message has to name both the connection and the text, so that the operator can find the
    // entry.
    exec(QString("insert into descarga_alteracoes (al_grupo, al_rota, al_matricula, al_tipo, al_descricao) "
                 "values (2, 1, %1, 2, '12A')")
             .arg(m));
    const data::OperationResult result = Transmitir(db(), kGrupo, 1);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QString::number(m))) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains("12A"));
    EXPECT_EQ(count("VOLTA_LEITURA"), 0);
}

TEST_F(TransmissionTest, CadastralChangesOfEachRouteSurviveTheOthersTransmission)
{
    const int m1 = scalar("select min(cg_matricula) from carga where cg_rota = 1").toInt();
    const int m2 = scalar("select min(cg_matricula) from carga where cg_rota = 2").toInt();
    // The first arg() replaces both occurrences of %1, the route, and the second one fills %2, the
    // connection.
    const QString change =
        "insert into descarga_alteracoes (al_grupo, al_rota, al_matricula, al_referencia, al_tipo, "
        "al_descricao) select 2, %1, %2, rt_referencia, 2, '45' from roteiros where rt_rota = %1";
    exec(change.arg(1).arg(m1));
    exec(change.arg(2).arg(m2));
    // This change belongs to no connection of the load, as its matricula is -1. It goes to
    // VOLTA_NOVO_REGISTRO, which is why VOLTA_ALTERACAO holds 2 rows below and not 3.
    exec("insert into descarga_alteracoes (al_grupo, al_rota, al_matricula, al_referencia, al_tipo, "
         "al_descricao) "
         "select 2, 1, -1, rt_referencia, 3, 'RUA NOVA' from roteiros where rt_rota = 1");
    ASSERT_TRUE(Transmitir(db(), kGrupo, 1).ok);
    ASSERT_TRUE(Transmitir(db(), kGrupo, 2).ok);
    EXPECT_EQ(count("VOLTA_ALTERACAO"), 2);
    EXPECT_EQ(
        scalar(QString("select Numero_Imovel from pentora.VOLTA_ALTERACAO where CDC = %1").arg(m1)).toInt(),
        45);
    EXPECT_EQ(scalar("select Logradouro from pentora.VOLTA_NOVO_REGISTRO").toString(), "RUA NOVA");
}

TEST_F(TransmissionTest, TwoWorkstationsTransmittingTheSameRouteExactlyOneSucceeds)
{
    const app::Settings settings = environment().settings();
    std::atomic<int> succeeded = 0;
    // Each thread opens its own connection, as two machines would, so nothing but the database can
    // keep them apart. The counter is atomic because both threads may add to it.
    auto workstation = [&] {
        data::Database own(settings.connection);
        if (Transmitir(own, kGrupo, 1).ok)
            ++succeeded;
    };
    std::thread a(workstation), b(workstation);
    a.join();
    b.join();
    // Either thread may win, so the test checks only that one did and that the return tables hold
    // a single set of rows.
    EXPECT_EQ(succeeded.load(), 1);
    EXPECT_EQ(count("VOLTA_ROTEIRO"), 1);
    EXPECT_EQ(count("VOLTA_LEITURA"), scalar("select count(*) from carga where cg_rota = 1").toInt());
}

} // namespace
} // namespace tarvelo::exchange
