/*
 * Runs Recepcao and DesfazRecepcao against a real database and checks the rows, messages and
 * markers they leave behind. SetUp puts a valid offer in the exchange tables; a test then alters
 * it if needed, receives it and reads the local tables back through row() or scalar(). Besides the
 * copying rules, the tests pin down that a reception is all or nothing: a refused or failed one
 * leaves carga as it was and the group unprocessed. The last test runs two receptions at once on
 * separate connections.
 */
#include "core/app/settings.h"
#include "core/data/schema/schema_tables.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/exchange/group_lists.h"
#include "core/exchange/reception.h"
#include "offer_fixture.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QSqlRecord>

#include <atomic>
#include <thread>

namespace tarvelo::exchange {
namespace {

using test::OfferFixture;

class ReceptionTest : public tarvelo::test::DatabaseTest {
protected:
    // The base SetUp must run first because the offer is inserted through db().
    void SetUp() override
    {
        tarvelo::test::DatabaseTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be checked here
        // before the database is touched; offer then stays null.
        if (IsSkipped())
            return;
        offer = std::make_unique<OfferFixture>(db());
        offer->build();
    }

    data::OperationResult receive() { return Recepcao(db(), OfferFixture::kGrupo); }

    // One row of a local table as text, columns joined by '|'.
    QString row(const QString& sql)
    {
        data::SqlQuery q(db(), sql);
        q.exec();
        if (!q.next())
            return QStringLiteral("<none>");
        QStringList values;
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull())
                values << QStringLiteral("null");
            else if (data::kindOfColumn(record.fieldName(i)) == data::ColumnKind::Date)
                values << data::dateFromSql(v).toString(Qt::ISODate);
            else
                values << v.toString();
        }
        return values.join('|');
    }

    // Uses the same format as row(), so expected dates can be pasted into its results.
    QString date(const QDate& d) const { return d.toString(Qt::ISODate); }

    // Created in SetUp because it needs db(); it is destroyed before the base fixture.
    std::unique_ptr<OfferFixture> offer;
};

TEST_F(ReceptionTest, ACleanOfferBecomesRoutesAtOneAndIsMarkedProcessed)
{
    const data::OperationResult result = receive();
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // The first of the two routes: its reading indicator is 1, and its order runs from 10,
    // connection 101, to 51, connection 106.
    EXPECT_EQ(row("select rt_rota, rt_ind_leitura, rt_ordem_inicial, rt_ordem_final from roteiros order by "
                  "rt_rota"),
              "1|1|10|51");
    EXPECT_EQ(scalar("select count(*) from roteiros").toInt(), 2);
    EXPECT_EQ(scalar("select count(*) from carga").toInt(), 8);
    // The processing date moves the group from the list of groups to receive to the list of groups
    // that can be undone, as the last two checks show.
    EXPECT_FALSE(scalar("select Data_Processamento from pentora.IDA_GRUPOS").isNull());
    EXPECT_EQ(scalar("select count(*) from report_ocorrencia").toInt(), 0);
    EXPECT_TRUE(GruposParaRecepcao(db()).empty());
    ASSERT_EQ(GruposParaDesfazerRecepcao(db()).size(), 1u);
}

TEST_F(ReceptionTest, ConnectionsAreCopiedByTheirRules)
{
    ASSERT_TRUE(receive().ok);
    // Ends in an open condition; each check below appends its connection number.
    const QString columns =
        "cg_leitura_ant, cg_ocorrencia_ant, cg_data_leit_ant, cg_flag_troca, cg_data_instalacao_hd, "
        "cg_consumo_anterior from carga where cg_matricula = ";
    // Latest history row.
    EXPECT_EQ(row("select " + columns + "101"),
              QString("950|71|%1|N|null|10").arg(date(QDate::currentDate().addDays(-31))));
    // No history: the meter's initial reading, occurrence 71, 30 days before the planned reading.
    EXPECT_EQ(row("select " + columns + "102"),
              QString("100|71|%1|N|null|0").arg(date(offer->leitura().addDays(-30))));
    // Meter installed after the latest reading.
    EXPECT_EQ(row("select " + columns + "103"),
              QString("950|71|%1|S|%2|10")
                  .arg(date(QDate::currentDate().addDays(-31)), date(QDate::currentDate().addDays(-5))));
    // Category 8: every unit counted as "ea".
    EXPECT_EQ(
        row("select cg_economia_res, cg_economia_com, cg_economia_ea from carga where cg_matricula = 104"),
        "0|0|3");
    // Sets: who bills by itself, who is virtual.
    const QString flags =
        "select cg_matricula_pai, cg_flag_emite_conta, cg_flag_calcula_conta, cg_virtual from carga "
        "where cg_matricula = ";
    // connection() offers every connection with both billing flags at S, so each N here comes from
    // the rules for sets. In type 2 the child bills and is virtual while the parent does neither;
    // in type 3 it is the other way round.
    EXPECT_EQ(row(flags + "105"), "105|N|N|N");
    EXPECT_EQ(row(flags + "106"), "105|S|S|S");
    EXPECT_EQ(row(flags + "201"), "201|S|S|S");
    EXPECT_EQ(row(flags + "202"), "201|N|N|N");
    // Without a parent, the offered flags are kept and the connection is not virtual.
    EXPECT_EQ(row(flags + "101"), "0|S|S|N");
    // The address is the street name found through the connection's street code, 1.
    EXPECT_EQ(row("select cg_endereco, cg_referencia from carga where cg_matricula = 101"),
              "RUA DAS FLORES|" + date(offer->referencia()));
}

TEST_F(ReceptionTest, ReferenceDataIsNumberedAndCompleted)
{
    ASSERT_TRUE(receive().ok);
    // Tiers 10, 20, 99999: 0-10, 11-20, 21-99999.
    data::SqlQuery tiers(
        db(), "select tr_faixa_inicial, tr_faixa_final, tr_sequencia from tarifas order by tr_sequencia");
    tiers.exec();
    QStringList got;
    while (tiers.next())
        got << QString("%1-%2:%3").arg(tiers.toInt(0)).arg(tiers.toInt(1)).arg(tiers.toInt(2));
    // Each tier starts one above the limit before it: 10 + 1 = 11 and 20 + 1 = 21. The offer lists
    // the limits as 20, 99999, 10, so this also proves the sorting.
    EXPECT_EQ(got, QStringList({"0-10:1", "11-20:2", "21-99999:3"}));
    // A negative credit: its absolute value, as a credit, ahead of the connection's service.
    EXPECT_EQ(row("select sr_sequencia, sr_descricao, sr_valor, sr_ind_credito from servicos where "
                  "sr_ind_credito = 'S'"),
              "1|CRÉDITO|12.5|S");
    // The service was offered with sequence 1 but becomes 2, because the credit of the same
    // connection is numbered first.
    EXPECT_EQ(row("select sr_sequencia, sr_descricao, sr_valor, sr_ind_credito from servicos where "
                  "sr_ind_credito = 'N'"),
              "2|RELIGACAO|25|N");
    // Descending order makes row() return the highest number. The older item, 30, takes sequence
    // 1, so the newer one, 50, must be 2.
    EXPECT_EQ(row("select di_sequencia, di_valor from debitos_itens order by di_sequencia desc"), "2|50");
    // The offered debt carries no route; 1 is the route of its connection, 101.
    EXPECT_EQ(row("select db_rota, db_tipo, db_valor_total from debitos"), "1|N|80");
    // History is numbered from the oldest month on: 900 gets 1 and 950 gets 2.
    EXPECT_EQ(row("select hc_sequencia, hc_leitura, hc_ocorrencia_leitura from historico_consumo where "
                  "hc_matricula = 101 "
                  "order by hc_sequencia desc"),
              "2|950|71");
    // Only the latest water analysis; a missing sample count becomes 150.
    EXPECT_EQ(row("select qa_turbidez, qa_turbidez_Amostras, qa_cloro_Nao_Conformes from qualidades_agua"),
              "0,7|150|0");
    // The offer gives only five columns of this row. The rest must be completed, not left null:
    // texts empty, amounts and occurrence 0, the bar code 44 zeros. A null would show up as "null"
    // in row().
    EXPECT_EQ(row("select sv_servico_01, sv_valor_09, sv_codigo_barras, sv_ocorrencia from segundas_vias"),
              "|0|" + QString(44, '0') + "|0");
    // This column is checked for null alone; what it is filled with is left open.
    EXPECT_EQ(scalar("select count(*) from segundas_vias where sv_ref_cons_3 is null").toInt(), 0);
}

// One fault at a time: the update that makes the offer invalid, and the finding it must give.
struct InvalidOffer {
    // The SQL statement that is run on the valid offer before it is received.
    const char* fault;
    // The exchange table the finding must name, which is not always the only one the fault
    // affects.
    const char* table;
    const char* description;
};

// ReceptionTest is a plain fixture without parameters, so WithParamInterface adds them while SetUp
// still builds the valid offer for each case.
class InvalidOfferTest : public ReceptionTest, public ::testing::WithParamInterface<InvalidOffer> {};

TEST_P(InvalidOfferTest, IsRefusedWithItsFindingAndNothingCopied)
{
    const InvalidOffer c = GetParam();
    // The offer was built in SetUp, so this changes finished rows, and the reception that follows
    // meets the fault.
    exec(QString::fromUtf8(c.fault));
    const data::OperationResult result = receive();
    EXPECT_FALSE(result.ok);
    // The message is the same for each fault; what is wrong can only be learned from
    // report_ocorrencia.
    EXPECT_EQ(result.message, "Dados de Recepção Inválidos para Grupo 7.");
    data::SqlQuery findings(db(), "select ro_tabela, ro_descricao from report_ocorrencia");
    findings.exec();
    QStringList got;
    while (findings.next())
        got << findings.toText(0) + ": " + findings.toText(1);
    // Looks for the expected finding among all of them, because one fault may lead to several.
    // When it is missing, the findings that were reported are printed.
    EXPECT_TRUE(got.contains(QString::fromUtf8(c.table) + ": " + QString::fromUtf8(c.description)))
        << got.join(" / ").toStdString();
    // A refused offer must leave no copied rows and no processing date, so it can be corrected and
    // received again.
    EXPECT_EQ(scalar("select count(*) from carga").toInt(), 0);
    EXPECT_TRUE(scalar("select Data_Processamento from pentora.IDA_GRUPOS").isNull());
}

// Several cases sit on an edge. Flags are case sensitive, so 's' is refused; a null category is
// reported as 0; null units count as zero. Numbers 555 and 777 exist nowhere in the offer, whereas
// 102 is a valid connection that has no debt for the item to belong to. Sequence 10 is already
// taken by 101. The cases with 105 and 202 move a service, second copy, credit or debt to a set
// member that does not bill by itself.
INSTANTIATE_TEST_SUITE_P(
    Findings, InvalidOfferTest,
    ::testing::Values(
        InvalidOffer{"update pentora.IDA_GRUPOS set Data_Leitura = '2001-01-01 00:00:00'", "IDA_GRUPOS",
                     "DATA PREVISÃO LEITURA INFERIOR A DATA LIMITE"},
        InvalidOffer{"update pentora.IDA_GRUPOS set Data_Proxima_Leitura = Data_Leitura", "IDA_GRUPOS",
                     "DATA PREVISÃO PRÓXIMA LEITURA INFERIOR A DATA LIMITE"},
        InvalidOffer{"delete from pentora.IDA_AGENTES", "IDA_AGENTES", "INEXISTE REGISTROS"},
        InvalidOffer{"delete from pentora.IDA_IDENT_CONSUMIDOR", "IDA_IDENT_CONSUMIDOR",
                     "INEXISTE REGISTROS"},
        InvalidOffer{"update pentora.IDA_LIGACOES set emite_conta = 'X' where cdc = 101", "IDA_LIGACOES",
                     "FLAG EMITE CONTA DIFERENTE DE S OU N"},
        InvalidOffer{"update pentora.IDA_LIGACOES set calcula_conta = null where cdc = 101", "IDA_LIGACOES",
                     "FLAG CALCULA CONTA DIFERENTE DE S OU N"},
        InvalidOffer{"update pentora.IDA_LIGACOES set calcula_imposto = 's' where cdc = 101", "IDA_LIGACOES",
                     "FLAG CALCULA IMPOSTO DIFERENTE DE S OU N"},
        InvalidOffer{"update pentora.IDA_LIGACOES set eco_res = null where cdc = 101", "IDA_LIGACOES",
                     "CDC COM ECONOMIAS IGUAL A ZERO"},
        InvalidOffer{"update pentora.IDA_LIGACOES set media = -1 where cdc = 101", "IDA_LIGACOES",
                     "CDC COM MÉDIA DE CONSUMO INVÁLIDA"},
        InvalidOffer{"update pentora.IDA_LIGACOES set categoria_imovel = 9 where cdc = 101", "IDA_LIGACOES",
                     "CDC COM CATEGORIA INEXISTENTE: 9"},
        InvalidOffer{"update pentora.IDA_LIGACOES set categoria_imovel = null where cdc = 101",
                     "IDA_LIGACOES", "CDC COM CATEGORIA INEXISTENTE: 0"},
        InvalidOffer{"update pentora.IDA_LIGACOES set eco_res = 1 where cdc = 104", "IDA_LIGACOES",
                     "CDC COM CATEGORIA 8 E ECONOMIAS MISTAS"},
        InvalidOffer{"update pentora.IDA_LIGACOES set categoria_imovel = 7, eco_res = 2 where cdc = 101",
                     "IDA_LIGACOES", "CDC COM CATEGORIA 8 E ECONOMIAS MISTAS"},
        InvalidOffer{"update pentora.IDA_LIGACOES set natureza_ligacao = 4 where cdc = 101", "IDA_LIGACOES",
                     "CDC COM NATUREZA INEXISTENTE: 4"},
        InvalidOffer{"update pentora.IDA_LIGACOES set data_vencimento = null where cdc = 101", "IDA_LIGACOES",
                     "CDC COM DATA DE VENCIMENTO NULA OU INFERIOR A REFERENCIA"},
        InvalidOffer{
            "update pentora.IDA_LIGACOES set data_vencimento = '2099-01-01 00:00:00' where cdc = 101",
            "IDA_LIGACOES", "CDC COM DATA DE VENCIMENTO SUPERIORES A 90 DIAS"},
        InvalidOffer{"update pentora.IDA_LIGACOES set cdc_pai = 555 where cdc = 101", "IDA_LIGACOES",
                     "CDC PAI 555 INEXISTENTE NO ROTEIRO"},
        InvalidOffer{"update pentora.IDA_HISTORICOS_CONSUMO set cdc = 777 where cdc = 101",
                     "IDA_HISTORICOS_CONSUMO", "CDC NÃO ENVIADO NO TABELA DE LIGAÇÕES"},
        InvalidOffer{"update pentora.IDA_SERVICOS set cdc = 777", "IDA_SERVICOS",
                     "CDC NÃO ENVIADO NO TABELA DE LIGAÇÕES"},
        InvalidOffer{"update pentora.IDA_SEGUNDAS_VIAS set valor_total = -1", "IDA_SEGUNDAS_VIAS",
                     "CDC COM VALOR MENOR QUE ZERO"},
        InvalidOffer{"update pentora.IDA_DEBITOS_ITENS set cdc = 102", "IDA_DEBITOS_ITENS",
                     "CDC NÃO ENVIADO NO TABELA DE DÉBITOS"},
        InvalidOffer{"update pentora.IDA_LIGACOES set sequencia = 10 where cdc = 102", "IDA_LIGACOES",
                     "Sequência repetida: 10"},
        InvalidOffer{"update pentora.IDA_LIGACOES set rota = 2 where cdc = 106", "IDA_LIGACOES",
                     "Conjunto com CDC Filho em Rotas distintas"},
        InvalidOffer{"update pentora.IDA_LIGACOES set ident_calculo = 'B' where cdc = 201", "IDA_LIGACOES",
                     "CDC Pai não pode estar cortado"},
        InvalidOffer{"update pentora.IDA_LIGACOES set ident_calculo = 'B' where cdc = 106", "IDA_LIGACOES",
                     "CDC Filho de Subnormal não pode estar cortado"},
        InvalidOffer{"update pentora.IDA_SERVICOS set cdc = 105", "IDA_SERVICOS", "CDC com serviço indevido"},
        InvalidOffer{"update pentora.IDA_SEGUNDAS_VIAS set cdc = 202", "IDA_SEGUNDAS_VIAS",
                     "CDC com segunda via indevida"},
        InvalidOffer{"update pentora.IDA_CREDITOS set cdc = 202", "IDA_CREDITOS", "CDC com crédito indevido"},
        InvalidOffer{"update pentora.IDA_DEBITOS set cdc = 105", "IDA_DEBITOS",
                     "CDC com notificação/aviso de débito indevida"}));

TEST_F(ReceptionTest, ACountMismatchIsRefusedWithItsFindingAndNothingCopied)
{
    // A street nobody sent: the connection cannot be copied.
    exec("update pentora.IDA_LIGACOES set codigo_logradouro = 2 where cdc = 102");
    // No validation finding stops this offer. The difference appears only when the copied rows are
    // counted, seven connections against eight offered.
    const data::OperationResult result = receive();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message,
              "Dados de Recepção divergentes com os atualizado para Grupo 7.\rVerifique se os dados já "
              "foram exportados corretamente antes de processar a recepção.");
    // The finding must survive although the copied rows are gone, since it is the only record of
    // which table differed.
    EXPECT_EQ(row("select ro_tabela, ro_descricao from report_ocorrencia"),
              "IDA_LIGACOES|Diferença na quantidade de registro importados");
    // The seven connections that could be copied must be discarded too, together with their
    // routes.
    EXPECT_EQ(scalar("select count(*) from carga").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from roteiros").toInt(), 0);
    EXPECT_TRUE(scalar("select Data_Processamento from pentora.IDA_GRUPOS").isNull());
}

TEST_F(ReceptionTest, AGroupIsOnlyReceivedOncePerReference)
{
    // Group 8 was never offered; it gets the same answer as a group that has already been
    // processed.
    EXPECT_EQ(Recepcao(db(), 8).message, "Não existe um grupo 8para ser processado.");
    ASSERT_TRUE(receive().ok);
    // The first reception set the processing date, so group 7 is no longer found among those
    // waiting.
    EXPECT_EQ(receive().message, "Não existe um grupo 7para ser processado.");
    // Offered again for the same reference while its routes hold it.
    exec("update pentora.IDA_GRUPOS set Data_Processamento = null");
    // With the processing date cleared the group is found again, and a second check stops it: the
    // local routes already hold this reference.
    EXPECT_EQ(receive().message, "Este grupo não está liberado para ser feita a recepção");
    // The refused attempts must neither remove nor double the rows of the first reception.
    EXPECT_EQ(scalar("select count(*) from carga").toInt(), 8);
}

TEST_F(ReceptionTest, ASecondReceptionKeepsOnlyItsOwnRows)
{
    ASSERT_TRUE(receive().ok);
    // Gives the received cycle a return date, the state in which the next offer of the same group
    // is accepted.
    exec("update pentora.IDA_GRUPOS set Data_Retorno = Data_Processamento");
    const QDate next = offer->referencia().addMonths(1);
    // Only the group row is new. The other exchange rows from SetUp carry just the group number or
    // older months and serve the second offer as well.
    offer->insert("IDA_GRUPOS", "Grupo, Referencia, Data_Leitura, Data_Envio, Data_Proxima_Leitura",
                  {OfferFixture::kGrupo, next, offer->leitura(), QDate::currentDate(),
                   QDate::currentDate().addDays(40)});
    // Connection 102 can go without breaking the offer, since it has no history, debts or
    // children. It also makes the cycles differ in size, so 7 cannot be mistaken for the old 8.
    exec("delete from pentora.IDA_LIGACOES where cdc = 102");
    // The old due dates, 20 days after the first reference, fall before the new one, and the offer
    // would be refused for that. They move to 20 days after the new reference.
    data::SqlQuery due(db(), "update pentora.IDA_LIGACOES set data_vencimento = :d");
    due.bind(":d", next.addDays(20)).exec();

    ASSERT_TRUE(receive().ok);
    EXPECT_EQ(scalar("select count(*) from carga").toInt(), 7);
    // Pairs each local table with the prefix of its columns. Only the first element spells out
    // std::pair; the others take their type from it.
    for (const auto& [table, prefix] : {std::pair{"carga", "cg"},
                                        {"roteiros", "rt"},
                                        {"tarifas", "tr"},
                                        {"servicos", "sr"},
                                        {"historico_consumo", "hc"},
                                        {"debitos_itens", "di"}}) {
        // Table and column names cannot be bound and are formatted into the statement; only the
        // reference is a bound value.
        data::SqlQuery old(db(),
                           QString("select count(*) from %1 where %2_referencia <> :r").arg(table, prefix));
        // This holds even for historico_consumo and debitos_itens, whose offered rows name earlier
        // months: their reference column is expected to hold the cycle received. The table name is
        // printed on failure.
        EXPECT_EQ(old.bind(":r", next).scalar().toInt(), 0) << table;
    }
}

TEST_F(ReceptionTest, UndoOffersTheGroupAgainOnlyWhileEveryRouteIsAtOne)
{
    // Nothing has been received yet, so there is nothing to undo.
    EXPECT_EQ(DesfazRecepcao(db(), 7).message, "Não existe um grupo 7para desfazer processamento.");
    ASSERT_TRUE(receive().ok);
    // One route of the two is moved past 1, which is enough to block the undo for the whole group.
    exec("update roteiros set rt_ind_leitura = 2 where rt_rota = 2");
    EXPECT_TRUE(GruposParaDesfazerRecepcao(db()).empty());
    EXPECT_EQ(DesfazRecepcao(db(), 7).message, "Existem Roteiros não Liberados Para Desfazer Recepção.");
    // The refused undo must not delete the rows of route 1 either, although that route is still at
    // 1.
    EXPECT_EQ(scalar("select count(*) from carga").toInt(), 8);

    // With both routes back at 1 the same call succeeds.
    exec("update roteiros set rt_ind_leitura = 1");
    const data::OperationResult undone = DesfazRecepcao(db(), 7);
    ASSERT_TRUE(undone.ok) << undone.message.toStdString();
    EXPECT_EQ(scalar("select count(*) from carga").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from roteiros").toInt(), 0);
    // Clearing the processing date is what puts the group back on the list of groups to receive,
    // checked next.
    EXPECT_TRUE(scalar("select Data_Processamento from pentora.IDA_GRUPOS").isNull());
    EXPECT_EQ(GruposParaRecepcao(db()).size(), 1u);
}

TEST_F(ReceptionTest, AFailureInTheMiddleOfTheCopyLeavesTheEarlierCycleUntouched)
{
    ASSERT_TRUE(receive().ok);
    // Prepares a valid second cycle: the first gets a return date, the new group row follows, and
    // the due dates move past the new reference. The only thing left to fail is the copy itself.
    exec("update pentora.IDA_GRUPOS set Data_Retorno = Data_Processamento");
    const QDate next = offer->referencia().addMonths(1);
    offer->insert("IDA_GRUPOS", "Grupo, Referencia, Data_Leitura, Data_Envio, Data_Proxima_Leitura",
                  {OfferFixture::kGrupo, next, offer->leitura(), QDate::currentDate(),
                   QDate::currentDate().addDays(40)});
    data::SqlQuery due(db(), "update pentora.IDA_LIGACOES set data_vencimento = :d");
    due.bind(":d", next.addDays(20)).exec();
    // The tariffs come late in the copy: make their insert fail.
    failInsertsInto("tarifas");

    const data::OperationResult result = receive();
    EXPECT_FALSE(result.ok);
    // Only the beginning is compared, because the message goes on with a description of the error
    // that depends on the database.
    EXPECT_TRUE(result.message.startsWith(
        "Ocorreu um erro inesperado do sistema na Recepção dos Dados.\rAnote a descrição"));
    // Counts by the old reference because both cycles have eight connections, so a bare count
    // could not tell them apart. The old rows are still there only if their removal is rolled back
    // with the failed copy.
    data::SqlQuery kept(db(), "select count(*) from carga where cg_referencia = :r");
    EXPECT_EQ(kept.bind(":r", offer->referencia()).scalar().toInt(), 8);
    EXPECT_EQ(scalar("select count(*) from roteiros").toInt(), 2);
    // The three tiers of the first cycle must remain, even though this is the table whose inserts
    // fail.
    EXPECT_EQ(scalar("select count(*) from tarifas").toInt(), 3);
    // The new cycle must stay unprocessed so that it can be received again. The reference is part
    // of the condition because the group now has two rows.
    data::SqlQuery pending(
        db(), "select count(*) from pentora.IDA_GRUPOS where Referencia = :r and Data_Processamento is null");
    EXPECT_EQ(pending.bind(":r", next).scalar().toInt(), 1);
}

TEST_F(ReceptionTest, TwoWorkstationsReceivingAtOnceExactlyOneSucceeds)
{
    const app::Settings settings = environment().settings();
    // Both threads may add to this counter, hence the atomic.
    std::atomic<int> succeeded = 0;
    // One slot per thread, so the two never write to the same string and need no lock. The slot of
    // a successful reception stays empty.
    std::vector<QString> messages(2);
    auto workstation = [&](int i) {
        // Each thread opens its own connection: a Qt SQL connection may only be used in the thread
        // that created it, and two connections are what makes the receptions compete in the
        // database.
        data::Database own(settings.connection);
        const data::OperationResult r = Recepcao(own, OfferFixture::kGrupo);
        if (r.ok)
            ++succeeded;
        else
            messages[static_cast<std::size_t>(i)] = r.message;
    };
    std::thread a(workstation, 0), b(workstation, 1);
    // Both threads must have ended before the results are read, since they write to local
    // variables of this test.
    a.join();
    b.join();
    EXPECT_EQ(succeeded.load(), 1);
    // The loser refuses with one of the two "already received" messages,
    // depending on whether its first check ran before or after the winner's commit.
    const QString refusal = messages[0] + messages[1];
    // The winner's slot is empty, so the joined text is exactly the loser's message. If both had
    // failed, the two texts together would match neither message.
    EXPECT_TRUE(refusal == "Não existe um grupo 7para ser processado." ||
                refusal == "Este grupo não está liberado para ser feita a recepção")
        << refusal.toStdString();
    // Eight rows, not sixteen: the loser must not have added its own copy.
    EXPECT_EQ(scalar("select count(*) from carga").toInt(), 8);
}

} // namespace
} // namespace tarvelo::exchange
