// Every operation that moves a route, run from every route status: the life
// cycle table decides, and each operation must agree with it. From a status
// the table refuses, the operation refuses with its own message and leaves
// the route where it was; along the cycle, each accepted move lands where
// the table says.
#include "core/critique/critique.h"
#include "core/critique/finalization.h"
#include "core/exchange/reception.h"
#include "core/exchange/reception_messages.h"
#include "core/exchange/transmission.h"
#include "core/lifecycle/route_lifecycle.h"
#include "core/lifecycle/status_codes.h"
#include "core/load/load_generation.h"
#include "core/load/load_messages.h"
#include "core/return/return_folder.h"
#include "core/return/return_import.h"
#include "simulator/field_simulator.h"
#include "support/demo_group.h"
#include "support/test_database.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>

namespace tarvelo::data {
namespace {

constexpr int kGrupo = 7;
// kSemRoteiro is left out: putAt updates a row that exists, so these tests cover only routes
// present in roteiros.
const int kStatuses[] = {RouteStatus::Recebido,  RouteStatus::CargaEmAndamento, RouteStatus::Carregado,
                         RouteStatus::Retornado, RouteStatus::Finalizado,       RouteStatus::Transmitido};

class RouteOperationsTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so it has to be tested here
        // before the database is used.
        if (IsSkipped())
            return;
        // The tests below count on routes 1 and 2 of this group being there.
        test::receiveDemoGroup(db(), environment().settings(), kGrupo, 2, 30);
    }

    int status(int rota = 1)
    {
        return scalar(QString("select rt_ind_leitura from roteiros where rt_grupo = %1 and rt_rota = %2")
                          .arg(kGrupo)
                          .arg(rota))
            .toInt();
    }

    // The route put at a status with the dates that status carries.
    void putAt(int s)
    {
        // The unloading date is set from Retornado onwards and the transmission date only at
        // Transmitido. Finalizado, for instance, gets the first and has the second cleared.
        const bool returned =
            s == RouteStatus::Retornado || s == RouteStatus::Finalizado || s == RouteStatus::Transmitido;
        // The date arguments go in as SQL text, not as quoted values: the column name copies the
        // row's own reception date, and null clears the field. Only the roteiros row is changed,
        // so the load and return data are not brought into line with the status.
        exec(QString(
                 "update roteiros set rt_ind_leitura = %1, rt_data_descarga = %2, rt_data_transmissao = %3 "
                 "where rt_grupo = %4 and rt_rota = 1")
                 .arg(s)
                 .arg(returned ? "rt_data_recepcao" : "null")
                 .arg(s == RouteStatus::Transmitido ? "rt_data_recepcao" : "null")
                 .arg(kGrupo));
    }

    QString file(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    // GoogleTest builds a new fixture for each test, so each one starts with an empty folder,
    // which is removed with the fixture.
    QTemporaryDir m_folder;
};

// Ties a life cycle operation to the call that carries it out, so that one loop can run them all.
struct Operation {
    RouteOperation operation;
    const char* name;
    // The folder is passed in because the lambdas are built outside the fixture and cannot reach
    // m_folder.
    std::function<OperationResult(Database&, const QString& folder)> run;
    // The whole message expected when the status is refused. A failure for another reason carries
    // another text and so does not pass as a refusal.
    QString refusal;
};

std::vector<Operation> operations()
{
    // FinalizarRotas appears twice: its last argument is true for FinalizacaoSemRetorno and false
    // for FinalizacaoEmCritica, and both share one refusal message. ConclusaoCritica has no row
    // because its function is checked separately, after the main loop.
    return {
        {RouteOperation::DesfazRecepcao, "undo reception",
         [](Database& db, const QString&) { return exchange::DesfazRecepcao(db, kGrupo); },
         exchange::kMsgRoteirosNaoLiberados},
        {RouteOperation::InicioCarga, "load",
         [](Database& db, const QString& folder) {
             return load::GerarRota(db, kGrupo, 1, QDir(folder).filePath("CAR07001.mcp"), false);
         },
         load::msgNaoLiberadosCarga(kGrupo, 1)},
        {RouteOperation::DesfazCarga, "undo load",
         [](Database& db, const QString&) { return load::DesfazerRota(db, kGrupo, 1); },
         load::msgNaoLiberadosDesfazer(kGrupo, 1)},
        {RouteOperation::Retorno, "return",
         [](Database& db, const QString& folder) {
             // The refusal test never creates this return file, so getting the status message also
             // requires the status to be judged before the missing file is reported.
             return retorno::ImportarRetorno(db, {kGrupo, 1, QDir(folder).filePath("DES07001.mcp"), false})
                 .resultado;
         },
         retorno::kMsgRoteiroNaoLiberado},
        {RouteOperation::DesfazRetorno, "undo return",
         [](Database& db, const QString&) { return retorno::DesfazerRetorno(db, kGrupo, 1); },
         retorno::kMsgRetornoNaoLiberadoDesfazer},
        {RouteOperation::FinalizacaoSemRetorno, "finalization without return",
         [](Database& db, const QString&) { return critique::FinalizarRotas(db, kGrupo, 1, true); },
         critique::msgNenhumaRotaParaFinalizar(kGrupo, 1)},
        {RouteOperation::FinalizacaoEmCritica, "finalization in critique",
         [](Database& db, const QString&) { return critique::FinalizarRotas(db, kGrupo, 1, false); },
         critique::msgNenhumaRotaParaFinalizar(kGrupo, 1)},
        {RouteOperation::FinalizacaoExplicita, "explicit finalization",
         [](Database& db, const QString&) { return critique::FinalizarRoteiro(db, kGrupo, 1); },
         critique::kMsgRoteiroNaoLiberadoFinalizar},
        {RouteOperation::Transmissao, "transmission",
         [](Database& db, const QString&) { return exchange::Transmitir(db, kGrupo, 1); },
         exchange::kMsgTransmissaoNaoLiberada},
        {RouteOperation::DesfazTransmissao, "undo transmission",
         [](Database& db, const QString&) { return exchange::DesfazerTransmissao(db, kGrupo, 1); },
         exchange::kMsgDesfazTransmissaoNaoLiberada},
    };
}

TEST_F(RouteOperationsTest, FromAStatusTheTableRefusesEachOperationRefusesAndLeavesTheRoute)
{
    int refusals = 0;
    for (const Operation& op : operations()) {
        for (int s : kStatuses) {
            // Accepted pairs are skipped, because putAt sets only the status and dates and not the
            // data an accepted operation would work on. The cycle test covers those moves with
            // real files.
            if (routeTransitionAllowed(op.operation, s))
                continue;
            // The status is set again before each run, so one operation's outcome cannot affect
            // the next check.
            putAt(s);
            const OperationResult result = op.run(db(), m_folder.path());
            const std::string where = std::string(op.name) + " from " + std::to_string(s);
            EXPECT_FALSE(result.ok) << where;
            EXPECT_EQ(result.message, op.refusal) << where;
            EXPECT_EQ(status(), s) << where;
            ++refusals;
        }
    }
    // Guards against a table so permissive that the loop checks almost nothing. Ten operations
    // over six statuses make 60 pairs; the life cycle accepts 13 of them, which leaves 47
    // refusals.
    EXPECT_GT(refusals, 40);
    // A route of the critique is concluded only from where the table allows.
    for (int s : kStatuses) {
        putAt(s);
        if (!routeTransitionAllowed(RouteOperation::ConclusaoCritica, s)) {
            EXPECT_FALSE(critique::inTransaction::ConcluirRoteiro(db(), kGrupo, 1)) << s;
        }
        // For a refused status the second operand is false, so the route must still be at s. For
        // an accepted one the check holds wherever the route lands.
        EXPECT_TRUE(status() == s || routeTransitionAllowed(RouteOperation::ConclusaoCritica, s)) << s;
    }
}

// Along the cycle each accepted operation lands the route where the table says.
TEST_F(RouteOperationsTest, AlongTheCycleEachMoveLandsWhereTheTableSays)
{
    // `operation` is the last move of the operation run: a load starts (1 -> 6) and ends (6 -> 2) in one.
    const auto lands = [this](RouteOperation operation, const OperationResult& result, int rota = 1) {
        // The operation has already run when the lambda is entered, since it is evaluated as an
        // argument. ASSERT_TRUE leaves only the lambda, so after a failed move the test still goes
        // on to the following ones.
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        // The table may give an operation several landing statuses, and reaching any one of them
        // is enough.
        const std::vector<int>& to = routeTransition(operation).to;
        EXPECT_NE(std::find(to.begin(), to.end(), status(rota)), to.end())
            << "status " << status(rota) << " after operation " << int(operation);
    };
    lands(RouteOperation::FimCarga, load::GerarRota(db(), kGrupo, 1, file("CAR07001.mcp"), false));
    lands(RouteOperation::DesfazCarga, load::DesfazerRota(db(), kGrupo, 1));
    // The undo took the route back out of Carregado, so it is loaded again under the same file
    // name. The return below needs both the status and the file.
    lands(RouteOperation::FimCarga, load::GerarRota(db(), kGrupo, 1, file("CAR07001.mcp"), false));
    // The trailing 2 makes lands read route 2; without it the status of route 1 would be checked.
    lands(RouteOperation::FimCarga, load::GerarRota(db(), kGrupo, 2, file("CAR07002.mcp"), false), 2);
    // Route 2 takes the shortcut from Carregado to Finalizado, which leaves route 1 free for the
    // path through the return.
    lands(RouteOperation::FinalizacaoSemRetorno, critique::FinalizarRotas(db(), kGrupo, 2, true), 2);

    // Turns the load file into the return file that both imports below read, so it has to run
    // after the second load.
    simulator::simulateFieldWork(file("CAR07001.mcp"), file("DES07001.mcp"));
    lands(RouteOperation::Retorno,
          retorno::ImportarRetorno(db(), {kGrupo, 1, file("DES07001.mcp"), false}).resultado);
    lands(RouteOperation::DesfazRetorno, retorno::DesfazerRetorno(db(), kGrupo, 1));
    // The same return file is imported a second time, which works only if the undo really put the
    // route back to Carregado.
    lands(RouteOperation::Retorno,
          retorno::ImportarRetorno(db(), {kGrupo, 1, file("DES07001.mcp"), false}).resultado);
    // FinalizacaoEmCritica accepts only Retornado, so it is skipped if the import left the route
    // elsewhere. Either way the route must be at Finalizado for the transmission that follows.
    if (status() == RouteStatus::Retornado)
        lands(RouteOperation::FinalizacaoEmCritica, critique::FinalizarRotas(db(), kGrupo, 1, false));
    lands(RouteOperation::Transmissao, exchange::Transmitir(db(), kGrupo, 1));
    lands(RouteOperation::DesfazTransmissao, exchange::DesfazerTransmissao(db(), kGrupo, 1));
    // Sending again shows that the undo left the route in a state that can be transmitted, beyond
    // the status number alone.
    lands(RouteOperation::Transmissao, exchange::Transmitir(db(), kGrupo, 1));
}

} // namespace
} // namespace tarvelo::data
