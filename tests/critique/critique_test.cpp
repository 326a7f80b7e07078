/*
 * Checks the critique of returned readings at three levels: functions fed a hand-filled
 * LigacaoCritica, single critiques through SessaoCritica, and whole routes through CriticarLote
 * and the functions it can share. The database tests follow one pattern: inCritique picks a
 * connection, direct SQL bends its rows into the case, the connection is read, a decision is run,
 * and the tables are read back. Order matters because a LigacaoCritica holds the values as they
 * stood when read, so later SQL does not reach it, which some tests use on purpose. In the
 * statuses checked here, a connection goes from 4, in critique, to 5, concluded; a route goes from
 * 3 to 4 once ready for transmission.
 */
#include "core/billing/billing_engine.h"
#include "core/critique/critique.h"
#include "core/critique/critique_log.h"
#include "core/critique/critique_session.h"
#include "core/critique/critique_store.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "critique_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace tarvelo::critique {
namespace {

// An empty measured value and a measured zero are different cases: zero has a text of its own,
// while an empty one makes the function count from the readings.
struct VariationCase {
    int average;
    std::optional<qint64> measured;
    const char* text;
};

class ConsumptionVariationTest : public ::testing::TestWithParam<VariationCase> {};

TEST_P(ConsumptionVariationTest, ComparesTheConsumptionWithTheAverage)
{
    LigacaoCritica l;
    l.consumoMedio = GetParam().average;
    l.consumoMedido = GetParam().measured;
    EXPECT_EQ(TextoVariacaoConsumo(l, QLocale(QLocale::Portuguese, QLocale::Brazil)),
              QString::fromUtf8(GetParam().text));
}

// The percentage is (measured - average) / average: 130 against 100 gives 30%, and 12345 against
// 10 gives 1233.5 times, shown as 123.350% with the Brazilian thousands dot. Equal values fall on
// the decrease side as 0%, and a decrease keeps its minus sign. A zero average cannot be divided
// by and a zero consumption is not reported as -100%, so both have their own wording.
INSTANTIATE_TEST_SUITE_P(Texts, ConsumptionVariationTest,
                         ::testing::Values(VariationCase{100, 130, "Acréscimo de consumo de 30%"},
                                           VariationCase{100, 70, "Decréscimo de consumo de -30%"},
                                           VariationCase{100, 100, "Decréscimo de consumo de 0%"},
                                           VariationCase{0, 1500,
                                                         "Média igual a ZERO e Consumo igual a 1.500"},
                                           VariationCase{100, 0, "Consumo igual a ZERO"},
                                           VariationCase{10, 12345, "Acréscimo de consumo de 123.350%"}));

TEST(ConsumptionVariation, WithoutAMeasuredConsumptionCountsFromTheReadingsThroughTheTurnOver)
{
    // consumoMedido stays unset here, which is what sends the calculation to the two readings.
    LigacaoCritica l;
    l.consumoMedio = 50;
    l.leituraReal = 20;
    l.leituraAnterior = 9970;
    // Four digits wrap at 10000, so the consumption is 10000 - 9970 + 20 = 50. Without the wrap
    // the difference would be negative, 20 - 9970 = -9950.
    l.capacidade = 4;
    // 9970 -> 20 on a 4-digit register is 50: the average itself.
    EXPECT_EQ(TextoVariacaoConsumo(l, QLocale::c()), "Decréscimo de consumo de 0%");
}

TEST(CritiqueProposal, FollowsWhatTheFieldSaid)
{
    // One object is changed step by step, so each expectation also depends on the fields set above
    // it.
    LigacaoCritica l;
    l.leituraReal = 500;
    l.lido = true;
    EXPECT_EQ(PropostaInicial(l).decisao.opcao, Opcao::ConfirmarLeitura);
    // The reading of 500 is still there, but without the read flag it cannot be confirmed: the
    // proposal turns to a new reading and the confirm choice is disabled.
    l.lido = false;
    EXPECT_EQ(PropostaInicial(l).decisao.opcao, Opcao::NovaLeitura);
    EXPECT_FALSE(PropostaInicial(l).confirmarHabilitado);
    // The connection is still unread, so this shows that an occurrence takes precedence over
    // asking for a new reading.
    l.ocorrencia = 24;
    l.ocorrenciaDescricao = "HIDROMETRO PARADO";
    l.ocorrenciaCalculo = "2";
    const Proposta p = PropostaInicial(l);
    EXPECT_EQ(p.decisao.opcao, Opcao::Anormalidade);
    // The proposed text joins code, description and calculation with a middle dot, in that order.
    EXPECT_EQ(p.decisao.anormalidade, "24 · HIDROMETRO PARADO · 2");
    l.diasConsumo = 31;
    EXPECT_TRUE(PropostaInicial(l).ajustarVisivel);
}

class CritiqueTest : public test::ReturnedRouteTest {
protected:
    // Reads the connection from the database at each call, so a test must run its SQL before
    // calling this. The query returns the related connections too, hence the search for m itself.
    // A missing one is recorded with ADD_FAILURE, since the ASSERT macros cannot be used in a
    // function that returns a value, and an empty connection is returned.
    LigacaoCritica connection(int m)
    {
        for (const LigacaoCritica& l : LigacoesRelacionadas(db(), test::kGrupo, 1, m))
            if (l.matricula == m)
                return l;
        ADD_FAILURE() << "connection " << m << " not shown";
        return {};
    }

    // Runs one decision in a session of its own, on rows read just before, with no questions
    // supplied. It keeps just the operation result; tests that check the typed refusal call
    // SessaoCritica themselves.
    data::OperationResult critique(int m, const Decisao& decisao)
    {
        SessaoCritica sessao(db(), {"MARIA"});
        return sessao.criticar(connection(m), decisao).resultado;
    }
};

TEST_F(CritiqueTest, TheListShowsConnectionsInCritiqueAndTheirDecisionsAreChecked)
{
    const int m = inCritique();
    EXPECT_EQ(GruposParaCritica(db()), std::vector<int>{test::kGrupo});
    const std::vector<ItemCritica> list = ListaCritica(db(), test::kGrupo, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].matricula, m);

    // Each refusal is typed for the caller, worded for the operator, and stores nothing.
    Decisao newReading;
    newReading.opcao = Opcao::NovaLeitura;
    newReading.novaLeitura = "-3";
    Decisao noReading = newReading;
    noReading.novaLeitura = "";
    Decisao occurrence;
    occurrence.opcao = Opcao::Anormalidade;
    // Pairs each bad decision with both forms of its refusal, so a change to the wording or to the
    // type alone is caught.
    const struct {
        Decisao decisao;
        Recusa recusa;
        const char* message;
    } refusals[] = {
        {newReading, Recusa::LeituraIncorreta, "Leitura informada incorreta."},
        // A blank reading is no reading: the preview, which comes first, says so.
        {noReading, Recusa::LeituraIncorreta, "Leitura informada incorreta."},
        {occurrence, Recusa::SelecionarAnormalidade, "Selecionar uma anormalidade para realizar a crítica."},
    };
    SessaoCritica sessao(db(), {"MARIA"});
    for (const auto& c : refusals) {
        const ResultadoCritica r = sessao.criticar(connection(m), c.decisao);
        EXPECT_EQ(r.recusa, c.recusa) << c.message;
        EXPECT_EQ(r.resultado.message, QString::fromUtf8(c.message));
    }
    // Called directly, without the preview that the session runs first, the same blank reading
    // gets the more specific refusal.
    EXPECT_EQ(std::get<Recusa>(MontarCritica(connection(m), noReading, {})), Recusa::InformarNovaLeitura);
    // Answering No stores nothing either.
    PerguntasCritica no;
    // Declining must be told apart from an invalid decision: the default Decisao is acceptable in
    // itself, so this answer is what stops it.
    no.confirmar = [](const Critica&) { return false; };
    EXPECT_EQ(sessao.criticar(connection(m), Decisao{}, no).recusa, Recusa::NaoConfirmada);
    // Checked once after all four attempts, the three refusals and the No: the connection is still
    // in critique and the log is empty.
    EXPECT_EQ(scalar(QString("select dg_status from descarga where dg_matricula = %1").arg(m)).toInt(), 4);
    EXPECT_EQ(scalar("select count(*) from critica_log").toInt(), 0);
}

TEST_F(CritiqueTest, NotBilledStoresThePreviewAndLeavesTheReadFlag)
{
    const int m = inCritique();
    // The flag is set to N first, so that finding N afterwards shows that storing a new reading
    // did not turn the connection into one read in the field.
    exec(QString("update descarga set dg_flag_lido = 'N' where dg_matricula = %1").arg(m));
    Decisao d;
    d.opcao = Opcao::NovaLeitura;
    d.novaLeitura = "1010";
    d.naoFaturar = true;
    // Built apart from the session, with an empty consumption, just to look at the heading the
    // operator would be shown.
    const auto critica = MontarCritica(connection(m), d, {});
    EXPECT_EQ(std::get<Critica>(critica).primeiraLinha, QString::fromUtf8("N Ã O  F A T U R A R"));
    ASSERT_TRUE(critique(m, d).ok);
    // The two flags are joined in one value: the first N is the billed flag, the second the read
    // flag.
    EXPECT_EQ(
        scalar(
            QString("select dg_flag_faturado || dg_flag_lido from descarga where dg_matricula = %1").arg(m))
            .toString(),
        "NN");
    // Leaving the connection unbilled does not discard the decision: the typed reading is stored
    // and the connection still leaves critique.
    EXPECT_EQ(scalar(QString("select dg_leitura_real from descarga where dg_matricula = %1").arg(m)).toInt(),
              1010);
    EXPECT_EQ(scalar(QString("select dg_status from descarga where dg_matricula = %1").arg(m)).toInt(), 5);
}

TEST_F(CritiqueTest, ASewerOnlyConnectionStoresItsConsumptionAsSewer)
{
    const int m = inCritique();
    // The nature must be changed before critique() reads the connection, as the choice of columns
    // depends on it.
    exec(QString("update carga set cg_natureza_ligacao = 3 where cg_matricula = %1").arg(m));
    Decisao d;
    d.opcao = Opcao::NovaLeitura;
    d.novaLeitura = "1100";
    ASSERT_TRUE(critique(m, d).ok);
    data::SqlQuery q(db(), QString("select dg_consumo_medido, dg_consumo_ajustado, dg_consumo_medido_esg, "
                                   "dg_consumo_ajustado_esg from descarga where dg_matricula = %1")
                               .arg(m));
    q.exec();
    ASSERT_TRUE(q.next());
    // The first two columns are the ordinary consumption and must be zero; the same consumption
    // has to appear in the last two, the sewer ones. Checking both sides catches a value stored
    // twice as well as one stored in the wrong place.
    EXPECT_EQ(q.toInt(0), 0);
    EXPECT_EQ(q.toInt(1), 0);
    EXPECT_GT(q.toInt(2), 0);
    EXPECT_GT(q.toInt(3), 0);
}

// The window asks a reading date when the field brought none; a connection
// critiqued meanwhile on another workstation is refused with nothing written,
// the date included.
TEST_F(CritiqueTest, TheAskedReadingDateIsStoredOnlyWhileTheConnectionIsInCritique)
{
    PerguntasCritica withDate;
    // Stands in for the window's date question, answering at once with a fixed date that can be
    // recognised in the table.
    withDate.dataLeitura = [] { return QDate(2026, 11, 20); };
    const QString dateOf = "select dg_data_leitura from descarga where dg_matricula = %1";
    const QString log = "select count(*) from critica_log";

    const int taken = inCritique();
    exec(QString("update descarga set dg_data_leitura = null where dg_matricula = %1").arg(taken));
    // Read while the status is still 4, and kept: this is the outdated copy the operator would
    // have on screen when the other workstation's critique, the next update, goes in.
    const LigacaoCritica shown = connection(taken);
    exec(QString("update descarga set dg_status = 5 where dg_matricula = %1").arg(taken));
    SessaoCritica sessao(db(), {"MARIA"});
    const ResultadoCritica refused = sessao.criticar(shown, Decisao{}, withDate);
    EXPECT_EQ(refused.recusa, Recusa::NaoMaisEmCritica);
    EXPECT_EQ(refused.resultado.message, QString("A ligação %1 não está mais em crítica.").arg(taken));
    // A date was on offer, so a null here shows that it was not written ahead of the check on the
    // status.
    EXPECT_TRUE(scalar(dateOf.arg(taken)).isNull());
    EXPECT_EQ(scalar(log).toInt(), 0);

    // The same session goes on after a refusal, now with another connection that is still in
    // critique.
    const int m = inCritique(1);
    exec(QString("update descarga set dg_data_leitura = null where dg_matricula = %1").arg(m));
    ASSERT_TRUE(sessao.criticar(connection(m), Decisao{}, withDate).resultado.ok);
    EXPECT_EQ(data::dateFromSql(scalar(dateOf.arg(m))), QDate(2026, 11, 20));
    // One row in all: the accepted critique added it, and the refused one left none.
    EXPECT_EQ(scalar(log).toInt(), 1);
}

TEST_F(CritiqueTest, AVirtualMemberCannotBeCritiqued)
{
    const int m = inCritique();
    // Changes the row before connection() reads it, since criticavel() is asked of the values
    // read.
    exec(QString("update carga set cg_virtual = 'S' where cg_matricula = %1").arg(m));
    EXPECT_FALSE(connection(m).criticavel());
}

TEST_F(CritiqueTest, TheLastCritiqueMovesTheRouteOnlyWhileTheCommercialCycleIsOpen)
{
    const int m = inCritique();
    // A default Decisao confirms the reading as it stands.
    Decisao confirm;
    const data::OperationResult result = critique(m, confirm);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.message, "Roteiro Finalizado e Preparado para Transmissão.");
    EXPECT_EQ(routeStatus(), 4);

    // Puts the route back to 3, because the first half moved it to 4 and the second half has to
    // show that it stays.
    exec("update roteiros set rt_ind_leitura = 3 where rt_rota = 1");
    // Equal return and processing dates stand for a commercial cycle already closed. The critique
    // below must still succeed, but without the message and without moving the route.
    exec("update pentora.IDA_GRUPOS set Data_Retorno = Data_Processamento");
    const int other = inCritique(1);
    const data::OperationResult second = critique(other, confirm);
    ASSERT_TRUE(second.ok);
    EXPECT_TRUE(second.message.isEmpty());
    EXPECT_EQ(routeStatus(), 3);
}

// Every stored critique leaves one audit row, which no undo removes.
TEST_F(CritiqueTest, EachCritiqueIsLoggedWithItsOperatorAndOutlivesTheUndoOfTheReturn)
{
    const int m = inCritique();
    // Taken before the critique, which overwrites the reading; it is what the "before" side of the
    // audit row is compared with.
    const LigacaoCritica before = connection(m);
    Decisao d;
    d.opcao = Opcao::NovaLeitura;
    d.novaLeitura = "1050";
    ASSERT_TRUE(critique(m, d).ok);

    const std::vector<RegistroCritica> log = LerRegistrosCritica(db(), test::kGrupo, 1);
    ASSERT_EQ(log.size(), 1u);
    const RegistroCritica& r = log[0];
    EXPECT_EQ(r.operador, "MARIA");
    EXPECT_EQ(r.matricula, m);
    EXPECT_EQ(r.referencia, before.referencia);
    EXPECT_EQ(r.leituraAntes, before.leituraReal);
    EXPECT_EQ(r.leituraDepois, 1050);
    EXPECT_EQ(r.ocorrenciaDepois, 71);
    EXPECT_EQ(r.decisao, "nova leitura");
    EXPECT_FALSE(r.naoFaturar);
    EXPECT_TRUE(r.data.isValid());
    EXPECT_TRUE(LinhaRegistro(r).contains(QString("CDC %1").arg(m)));

    exec("delete from descarga where dg_rota = 1"); // what undoing the return removes
    // The row is found by connection number even though its descarga row has gone, so reading the
    // log must not depend on that table.
    EXPECT_EQ(LerRegistrosCritica(db(), test::kGrupo, 1, m).size(), 1u);
}

// The batch critiques what needs no operator, leaves the rest, and concludes
// the route when nothing is left.
TEST_F(CritiqueTest, TheBatchCritiquesWhatNeedsNoOperatorAndLeavesTheRest)
{
    const int confirmable = inCritique();
    const int unread = inCritique(1);
    // Unread and without an occurrence, this one has nothing to confirm: its proposal would be a
    // new reading, which an operator must type.
    exec(QString("update descarga set dg_flag_lido = 'N', dg_ocorrencia = 0 where dg_matricula = %1")
             .arg(unread));
    const ResultadoLote lote = CriticarLote(db(), {"LOTE"}, test::kGrupo, 1);
    ASSERT_TRUE(lote.resultado.ok) << lote.resultado.message.toStdString();
    EXPECT_EQ(lote.gravadas, 1);
    EXPECT_EQ(lote.deixadas, 1);
    EXPECT_EQ(
        scalar(QString("select dg_status from descarga where dg_matricula = %1").arg(confirmable)).toInt(),
        5);
    EXPECT_EQ(scalar(QString("select dg_status from descarga where dg_matricula = %1").arg(unread)).toInt(),
              4);
    // One connection is still waiting, so the route must not be concluded yet.
    EXPECT_EQ(routeStatus(), 3);
    EXPECT_EQ(LerRegistrosCritica(db(), test::kGrupo).size(), 1u);

    // With the read flag set, the same connection becomes one the batch can confirm.
    exec(QString("update descarga set dg_flag_lido = 'S' where dg_matricula = %1").arg(unread));
    // No route is given this time, so the batch covers the group. It stores one critique, not two,
    // since the first connection is already concluded.
    const ResultadoLote rest = CriticarLote(db(), {"LOTE"}, test::kGrupo);
    EXPECT_EQ(rest.gravadas, 1);
    EXPECT_EQ(rest.roteirosConcluidos, 1);
    EXPECT_EQ(routeStatus(), 4);
}

// The batch writes a route's bills and audit rows together at its end, yet
// each audit row records the bill as its own critique left it: the member
// critiqued first, while another member still waits, logs the bill it had;
// the other, whose critique completes the set, logs the bill calculated.
TEST_F(CritiqueTest, EachBatchCritiqueLogsTheBillAsItsOwnCritiqueLeftIt)
{
    // Picks the lowest-numbered real member of a set on route 1 that has a higher-numbered real
    // sibling. A parent number of zero or equal to the connection's own does not count as
    // membership. With no match, min() gives null and toInt() gives 0, which the assertion below
    // catches.
    const int first =
        scalar(
            "select min(M.cg_matricula) from carga M where M.cg_rota = 1 and M.cg_virtual = 'N' "
            "and M.cg_matricula_pai > 0 and M.cg_matricula_pai <> M.cg_matricula and exists (select 1 "
            "from carga O where O.cg_matricula_pai = M.cg_matricula_pai and O.cg_matricula > M.cg_matricula "
            "and O.cg_virtual = 'N')")
            .toInt();
    ASSERT_GT(first, 0) << "the demo route has no set of two real members";
    // The next higher real member of the same set. The expectations below rely on the batch taking
    // the lower number first.
    const int last =
        scalar(QString("select min(O.cg_matricula) from carga M, carga O where M.cg_matricula = %1 "
                       "and O.cg_matricula_pai = M.cg_matricula_pai and O.cg_matricula > %1 "
                       "and O.cg_virtual = 'N'")
                   .arg(first))
            .toInt();
    // A set whose children are billed, these two not yet.
    exec(QString("update carga set cg_ident_consumidor = 2, cg_flag_calcula_conta = 'S', "
                 "cg_flag_emite_conta = 'S' where cg_matricula_pai = (select cg_matricula_pai from carga "
                 "where cg_matricula = %1)")
             .arg(first));
    // Both go back into critique, read in the field so that the batch needs no operator, and with
    // their bills marked as not calculated.
    exec(QString("update descarga set dg_status = 4, dg_flag_lido = 'S', dg_flag_calculada = 'N' "
                 "where dg_matricula in (%1, %2)")
             .arg(first)
             .arg(last));
    // Earlier bills are removed, so any total found later was written by this batch and a logged
    // total cannot come from an old row.
    exec(QString("delete from report_conta where rc_matricula in (%1, %2)").arg(first).arg(last));

    const ResultadoLote lote = CriticarLote(db(), {"LOTE"}, test::kGrupo, 1);
    ASSERT_TRUE(lote.resultado.ok) << lote.resultado.message.toStdString();
    ASSERT_EQ(lote.gravadas, 2);
    // Keyed by connection, so a second row for one connection would overwrite the first; two
    // entries mean that both were logged.
    std::map<int, RegistroCritica> log;
    for (const RegistroCritica& r : LerRegistrosCritica(db(), test::kGrupo, 1))
        log[r.matricula] = r;
    ASSERT_EQ(log.size(), 2u);

    // Gives the bill as it stands after the batch: the calculated flag and the total. max()
    // returns a row even when there is no bill, with a null total.
    const auto bill = [&](int m) {
        return std::pair{
            scalar(QString("select dg_flag_calculada from descarga where dg_matricula = %1").arg(m))
                    .toString() == "S",
            scalar(QString("select max(rc_valor_total) from report_conta where rc_matricula = %1").arg(m))};
    };
    // The set was calculated after the first critique...
    ASSERT_TRUE(bill(first).first);
    // The first member does have a bill by now, yet its audit row must show none. If the log took
    // its values when the rows are written at the end, both members would show a bill.
    ASSERT_FALSE(bill(first).second.isNull());
    EXPECT_FALSE(log[first].contaCalculada);
    EXPECT_FALSE(log[first].valorConta.has_value());
    // ...and by the last.
    EXPECT_EQ(log[last].contaCalculada, bill(last).first);
    ASSERT_TRUE(log[last].valorConta.has_value());
    EXPECT_DOUBLE_EQ(*log[last].valorConta, bill(last).second.toDouble());
}

// A route's critiques are stored together: one made meanwhile on another
// workstation stays as that one stored it, and those around it still go in.
TEST_F(CritiqueTest, TheRouteStoreSkipsACritiqueMadeMeanwhileElsewhere)
{
    const std::vector<int> numbers{inCritique(), inCritique(1), inCritique(2)};
    billing::BillingEngine engine(db());
    // The engine takes in the route before any critique is prepared; GravarRota below writes its
    // results before the commit.
    engine.GuardarRota(test::kGrupo, 1);
    // Filled completely before the next loop, because each CriticaDecidida keeps a pointer into
    // this vector and a later push_back could move the elements.
    std::vector<LigacaoCritica> ligacoes;
    for (int m : numbers)
        ligacoes.push_back(connection(m));
    std::vector<CriticaDecidida> decididas;
    for (const LigacaoCritica& l : ligacoes) {
        const Decisao decisao = PropostaInicial(l).decisao;
        // std::get throws if the preview or the critique came back as a refusal, so a connection
        // unfit for this test ends it here instead of being stored.
        const auto critica =
            MontarCritica(l, decisao, std::get<billing::ConsumoMedido>(Previa(engine, l, decisao)));
        decididas.push_back({&l, decisao, std::get<Critica>(critica)});
    }
    const auto status = [&](int m) {
        return scalar(QString("select dg_status from descarga where dg_matricula = %1").arg(m)).toInt();
    };
    // Stored elsewhere: waiting for its bill.
    exec(QString("update descarga set dg_status = 1 where dg_matricula = %1").arg(numbers[1]));

    // The callback runs for each critique actually stored, so this list shows which ones were
    // skipped.
    std::vector<int> stored;
    // GravarCriticas works inside the caller's transaction, so the critiques and the route's
    // results are committed together.
    data::Transaction transaction(db());
    inTransaction::GravarCriticas(engine, db(), decididas,
                                  [&](const CriticaDecidida& d) { stored.push_back(d.ligacao->matricula); });
    engine.GravarRota();
    transaction.commit();
    // The middle one is missing and the others keep their order: a skipped critique does not stop
    // those after it.
    EXPECT_EQ(stored, (std::vector<int>{numbers[0], numbers[2]}));
    EXPECT_EQ(status(numbers[1]), 1);
    for (int m : {numbers[0], numbers[2]})
        EXPECT_EQ(status(m), 5) << m; // stored, then calculated
}

// The batch reads a route's critique list with its connections once; each
// item, in the list's order, gets what it would get alone, and nested sets,
// where one critique could change another item's rows, are left to the
// reads item by item.
TEST_F(CritiqueTest, TheRouteReadGivesEachItemItsOwnConnectionsUnlessSetsNest)
{
    const int single = inCritique();
    const int other = inCritique(1);
    // Picks a connection that belongs to another one's set, so the list also holds an item with
    // more than itself to show.
    const int member =
        scalar("select min(cg_matricula) from carga where cg_rota = 1 and cg_matricula_pai > 0 "
               "and cg_matricula_pai <> cg_matricula")
            .toInt();
    ASSERT_GT(member, 0) << "the demo route has no set";
    exec(QString("update descarga set dg_status = 4 where dg_matricula = %1").arg(member));
    const int parent =
        scalar(QString("select cg_matricula_pai from carga where cg_matricula = %1").arg(member)).toInt();

    // Reduces each connection to its number and status. Comparing the resulting vectors also
    // checks the order.
    const auto numbers = [](const std::vector<LigacaoCritica>& list) {
        std::vector<std::pair<int, int>> found;
        for (const LigacaoCritica& l : list)
            found.emplace_back(l.matricula, l.status);
        return found;
    };
    const std::vector<ItemCritica> items = ListaCritica(db(), test::kGrupo, 1);
    // Three items confirm that the set member is separate from the two connections put in critique
    // above.
    ASSERT_EQ(items.size(), 3u);
    const CriticaDaRota byRoute = LigacoesParaCriticaDaRota(db(), test::kGrupo, 1);
    EXPECT_FALSE(byRoute.aninhados);
    // Must be an assertion, as the loop indexes both lists with the same i.
    ASSERT_EQ(byRoute.itens.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& [item, connections] = byRoute.itens[i];
        EXPECT_EQ(item, items[i].matricula);
        EXPECT_EQ(numbers(connections), numbers(LigacoesRelacionadas(db(), test::kGrupo, 1, item))) << item;
        if (item == parent) {
            EXPECT_GT(connections.size(), 1u);
        }
    }

    // `other` becomes a member of `single`, and `single` a member of the set.
    exec(QString("update carga set cg_matricula_pai = %1 where cg_matricula = %2").arg(single).arg(other));
    // This makes a chain of three levels: other under single, single under parent. A critique in
    // the inner set could then touch rows of the outer one, so the route read must report nesting.
    exec(QString("update carga set cg_matricula_pai = %1 where cg_matricula = %2").arg(parent).arg(single));
    EXPECT_TRUE(LigacoesParaCriticaDaRota(db(), test::kGrupo, 1).aninhados);
}

} // namespace
} // namespace tarvelo::critique
