/*
 * Builds return files, imports them into a test database that holds a demo group, and checks the
 * stored rows, the route status and the operator messages. SetUp leaves route 1 at status 2 and
 * loads its connections; a test then adjusts concluded() records, and file() or lines() turns them
 * into a file on disk. That file goes either through import(), which handles route 1 directly, or
 * through ProcessarRetornos, which takes files from a folder and moves accepted ones to a backup.
 * Accepted files bring the route to 3 or 4, refused ones leave it at 2 with nothing stored.
 * Database, temporary folder and prompter are shared by the steps of one test.
 */
#include "core/app/installation_data.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/exchange/reception.h"
#include "core/load/collector_file_output.h"
#include "core/load/load_generation.h"
#include "core/return/return_folder.h"
#include "core/return/return_import.h"
#include "demo/demo_seed.h"
#include "simulator/field_simulator.h"
#include "simulator/return_record_text.h"
#include "support/demo_group.h"
#include "support/scripted_prompter.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvelo::retorno {
namespace {

// The same number is spelled out in SQL text ("values (3, 1)"), in file names (DES03001.mcp) and
// in expected messages ("Grupo 03"), so changing it here alone breaks those tests.
constexpr int kGrupo = 3;

// A received demo group with its first route in the field (at 2).
class ReturnImportTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so without this check
        // the statements below would still run against a database that is not ready.
        if (IsSkipped())
            return;
        test::receiveDemoGroup(db(), environment().settings(), kGrupo, 2, 40);
        // Route 1 alone is put at 2; a test that returns route 2 has to set that status itself.
        exec("update roteiros set rt_ind_leitura = 2 where rt_rota = 1");
        // Read from the database and not fixed, because the file headers, the record dates and the
        // backup folder names are all derived from it and have to agree with the route.
        referencia = data::dateFromSql(scalar("select rt_referencia from roteiros where rt_rota = 1"));
        // Sequence order makes connections[0] and connections[1] the first two of route 1, which
        // the tests pick as their special cases and change with their own updates.
        data::SqlQuery q(db(), "select cg_matricula from carga where cg_rota = 1 order by cg_sequencia");
        q.exec();
        while (q.next())
            connections << q.toInt(0);
    }

    // A result read normally, emitted and calculated in the field.
    RegistroA concluded(int matricula) const
    {
        // Tests change one or two fields of this record, so its defaults must stay acceptable
        // together: with both flags "S" and one copy the connection ends at status 5. Agent 12 is
        // expected again in the test of missing connections, and a reading of 1000 still fits the
        // four-digit meter set by the refusal tests.
        RegistroA a;
        a.matricula = matricula;
        a.leituraReal = a.leituraAjustada = 1000;
        a.consumoAjustado = 12;
        a.diasConsumo = 30;
        a.ocorrencia = 71;
        a.flagCalculada = "S";
        a.flagEmitida = "S";
        a.flagCortado = "N";
        a.valorAgua = 30.5;
        a.formaEntrega = 1;
        a.dataLeitura = QDateTime(referencia.addDays(5), QTime(9, 0), Qt::UTC);
        a.vias = 1;
        a.agente = 12;
        a.lido = true;
        return a;
    }

    // Writes a return file: header, the records, "9"; with check digits.
    QString file(const std::vector<RegistroA>& as, const std::vector<RegistroB>& bs = {},
                 bool brokenDigit = false)
    {
        QList<QByteArray> records;
        for (const RegistroA& a : as)
            records << simulator::TextoRegistroA(a);
        for (const RegistroB& b : bs)
            records << simulator::TextoRegistroB(b);
        const QString path = lines(records);
        if (brokenDigit) {
            QFile f(path);
            f.open(QIODevice::ReadWrite);
            QByteArray bytes = f.readAll();
            const int second = bytes.indexOf("\r\n") + 2;
            const int end = bytes.indexOf("\r\n", second);
            bytes[end - 1] = bytes[end - 1] == '0' ? '1' : '0';
            // Reading left the position at the end of the file; without going back, the spoiled
            // copy would be appended after the good one.
            f.seek(0);
            f.write(bytes);
        }
        return path;
    }

    // Writes a return file of these record lines after the header, closed by
    // its "9" record unless `totals` is false; `name` in the test folder.
    QString lines(const QList<QByteArray>& records, bool totals = true,
                  const QByteArray& headerReference = {}, const QString& name = {}, int rota = 1)
    {
        // Unnamed files are numbered (DES-1.mcp, DES-2.mcp), because the tests with a table of
        // cases write all their files before importing the first one.
        const QString path = folder.filePath(name.isEmpty() ? QString("DES-%1.mcp").arg(++files) : name);
        load::CollectorFileOutput out(path);
        EXPECT_TRUE(out.open());
        // A reference passed in goes into the header untouched, which lets a test write one that
        // is no month. The 77 is the value later expected in rt_maleta.
        out.writeLine(simulator::TextoCabecalhoRetorno(
            kGrupo, headerReference.isEmpty() ? referencia.toString("yyyyMM").toLatin1() : headerReference,
            77, rota, QDateTime(referencia.addDays(6), QTime(18, 0), Qt::UTC)));
        for (const QByteArray& record : records)
            out.writeLine(record);
        // Written last because its text takes the line number reached after the header and the
        // records. Leaving it out imitates a transfer cut short.
        if (totals)
            out.writeLine(simulator::TextoRegistro9(out.nextLineNumber()));
        // The file has to be complete before the path is handed back, since callers import it
        // straight away.
        EXPECT_TRUE(out.commit());
        return path;
    }

    ReturnImportResult import(const QString& path)
    {
        // The route is fixed at 1, so a file for route 2 has to go through ProcessarRetornos
        // instead. Questions and messages land in the scripted prompter, where the test can read
        // them.
        return ImportarRetorno(db(), {kGrupo, 1, path, false}, nullptr, &prompter);
    }

    int routeStatus() { return scalar("select rt_ind_leitura from roteiros where rt_rota = 1").toInt(); }
    // The column name is pasted into the statement, as a bound value cannot stand for a column;
    // pass literals from the test code.
    QVariant column(const QString& column, int matricula)
    {
        return scalar(QString("select %1 from descarga where dg_matricula = %2").arg(column).arg(matricula));
    }

    // Serves both as a valid connection for a file of route 2 and as a foreign one in a file of
    // route 1.
    int firstOfRouteTwo() { return scalar("select min(cg_matricula) from carga where cg_rota = 2").toInt(); }
    void expectOnlyRouteTwoUndone(const QList<QByteArray>& routeTwoRecords);

    QTemporaryDir folder;
    int files = 0;
    QDate referencia;
    QList<int> connections;
    test::ScriptedPrompter prompter;
};

// With a concluded result for each connection, all rows reach 5 and the route goes from 2 to 4
// without stopping at 3. The test of missing connections shows the other outcome, where one row at
// 4 keeps the route at 3.
TEST_F(ReturnImportTest, ARouteConcludedInTheFieldGoesStraightToFour)
{
    // Connections that are billed by their set are concluded by their results too.
    exec("update carga set cg_matricula_pai = 0, cg_virtual = 'N', cg_ident_consumidor = 1");
    std::vector<RegistroA> records;
    for (int m : connections)
        records.push_back(concluded(m));
    const ReturnImportResult result = import(file(records));
    ASSERT_TRUE(result.resultado.ok) << result.resultado.message.toStdString();
    EXPECT_EQ(routeStatus(), 4);
    EXPECT_EQ(scalar("select count(*) from descarga where dg_status = 5").toInt(), connections.size());
    EXPECT_EQ(scalar("select count(*) from report_conta").toInt(), 0) << "no office emission";
    EXPECT_EQ(scalar("select rt_maleta from roteiros where rt_rota = 1").toInt(), 77);
    // Checked with isNull because converting a null value to a number or text would hide that it
    // was never set.
    EXPECT_FALSE(scalar("select rt_data_descarga from roteiros where rt_rota = 1").isNull());
}

TEST_F(ReturnImportTest, AMissingConnectionGoesToCritiqueOrToItsSetByItsOwnMeter)
{
    // This resets the whole table, so it must run before the update that makes one connection
    // virtual.
    exec("update carga set cg_matricula_pai = 0, cg_ident_consumidor = 1, cg_virtual = 'N'");
    const int own = connections[0], virtualOne = connections[1];
    exec(QString("update carga set cg_virtual = 'S' where cg_matricula = %1").arg(virtualOne));
    std::vector<RegistroA> records;
    // Skips the first two connections, so exactly `own` and `virtualOne` have no record. The
    // import still stores a row for `own`, with the fixed values checked below.
    for (int m : connections.mid(2))
        records.push_back(concluded(m));
    ASSERT_TRUE(import(file(records)).resultado.ok);
    EXPECT_EQ(column("dg_status", own).toInt(), 4);
    EXPECT_EQ(column("dg_situacao_consumo", own).toInt(), 13);
    EXPECT_EQ(column("dg_vias", own).toInt(), 3);
    EXPECT_EQ(column("dg_forma_entrega", own).toInt(), 7);
    EXPECT_EQ(column("dg_motivo_nao_faturamento", own).toInt(), 6);
    EXPECT_EQ(column("dg_agente", own).toInt(), 12) << "the agent of the last record stored";
    EXPECT_NE(column("dg_status", virtualOne).toInt(), 4);
    // The missing connection waiting at 4 is enough to hold the route at 3, although the records
    // that did arrive were concluded.
    EXPECT_EQ(routeStatus(), 3);
}

// What the field left of the copies and the delivery is completed: a bill
// emitted and calculated in the field without a copy count was one copy, and
// a bill emitted in the field or with copies was handed over at emission.
TEST_F(ReturnImportTest, CopiesAndDeliveryOfTheBillsEmittedInTheField)
{
    exec("update carga set cg_matricula_pai = 0, cg_virtual = 'N', cg_ident_consumidor = 1");
    // The first four fields go into the record; the last two are what the database must hold
    // afterwards. In the first case 0 copies and delivery 0 become 1 and 8; in the second the
    // copies become 1 but delivery 1 is kept.
    struct Caso {
        int vias;
        const char* emitida;
        const char* calculada;
        int forma;
        int viasDepois;
        int formaDepois;
    };
    const Caso casos[] = {
        {0, "S", "S", 0, 1, 8}, // one copy, handed over
        {0, "S", "S", 1, 1, 1}, // a delivery the field told stays
        {0, "N", "S", 0, 0, 0}, // not emitted in the field
        {2, "N", "N", 0, 2, 8}, // copies counted by the field
        {1, "S", "N", 0, 1, 8},
        {3, "S", "N", 0, 3, 0}, // sent to analysis: neither
    };
    // The loop below indexes `records` by case and there is one record per connection, so a
    // smaller route would read past the end. ASSERT stops the test before that happens.
    ASSERT_GE(connections.size(), static_cast<qsizetype>(std::size(casos)));
    std::vector<RegistroA> records;
    for (int m : connections)
        records.push_back(concluded(m));
    // The first six records take the cases; the others stay plainly concluded so that the file
    // covers the whole route.
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        RegistroA& a = records[i];
        a.vias = casos[i].vias;
        a.flagEmitida = casos[i].emitida;
        a.flagCalculada = casos[i].calculada;
        a.formaEntrega = casos[i].forma;
    }
    ASSERT_TRUE(import(file(records)).resultado.ok);
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(column("dg_vias", records[i].matricula).toInt(), casos[i].viasDepois);
        EXPECT_EQ(column("dg_forma_entrega", records[i].matricula).toInt(), casos[i].formaDepois);
    }
}

TEST_F(ReturnImportTest, BilledConsumptionIsSplitPerDwellingUnitAndByNature)
{
    // Four dwelling units, three residential and one commercial, share 41: 41 / 4 gives 10 whole
    // per unit, hence 30 and 10, and the remaining 1 shows up in neither column. With
    // cg_natureza_ligacao 2 the sewage columns repeat the split; with 1 they stay at 0.
    const int mixed = connections[0], waterOnly = connections[1];
    exec(QString("update carga set cg_economia_res = 3, cg_economia_com = 1, cg_economia_ind = 0, "
                 "cg_economia_pub = 0, "
                 "cg_economia_soc = 0, cg_economia_ea = 0, cg_natureza_ligacao = 2 where cg_matricula = %1")
             .arg(mixed));
    exec(QString("update carga set cg_natureza_ligacao = 1, cg_flag_troca = 'N', cg_leitura_ant = 990, "
                 "cg_capacidade_hidrometro = 4 where cg_matricula = %1")
             .arg(waterOnly));
    RegistroA a = concluded(mixed);
    a.consumoAjustado = 41;
    RegistroA w = concluded(waterOnly);
    w.leituraReal = 20; // the register turned over: 9990 -> 10020 reads 30
    // Replaces the previous reading of 990 set above. On a four-digit meter the count goes from
    // 9990 to 10000, which is 10, and then on to 20, which makes 30.
    exec(QString("update carga set cg_leitura_ant = 9990 where cg_matricula = %1").arg(waterOnly));
    ASSERT_TRUE(import(file({a, w})).resultado.ok);
    EXPECT_EQ(column("dg_consumo_faturado_res", mixed).toInt(), 30);
    EXPECT_EQ(column("dg_consumo_faturado_com", mixed).toInt(), 10);
    EXPECT_EQ(column("dg_consumo_faturado_esg_res", mixed).toInt(), 30);
    EXPECT_EQ(column("dg_consumo_faturado_esg_com", mixed).toInt(), 10);
    EXPECT_EQ(column("dg_consumo_medido", waterOnly).toInt(), 30);
    EXPECT_EQ(column("dg_consumo_medido_esg", waterOnly).toInt(), 0);
    EXPECT_EQ(scalar(QString("select dg_consumo_faturado_esg_res + dg_consumo_faturado_esg_com + "
                             "dg_consumo_faturado_esg_ea from descarga where dg_matricula = %1")
                         .arg(waterOnly))
                  .toInt(),
              0);
}

TEST_F(ReturnImportTest, NewConnectionsFoundInTheFieldAreNumberedDownwards)
{
    RegistroB b;
    b.agente = 12;
    b.dataHora = QDateTime(referencia.addDays(5), QTime(10, 0), Qt::UTC);
    b.alteracoes = {{3, "RUA NOVA"}, {7, "FULANO"}};
    RegistroB known = b;
    known.matricula = connections[0];
    known.alteracoes = {{2, "45"}};
    // The two records without a matricula get -1 and -2, one number per record and not per change,
    // since each carries two changes. The known connection between them keeps its own number and
    // uses up none.
    ASSERT_TRUE(import(file({concluded(connections[0])}, {b, known, b})).resultado.ok);
    EXPECT_EQ(
        scalar("select count(distinct al_matricula) from descarga_alteracoes where al_matricula < 0").toInt(),
        2);
    EXPECT_EQ(scalar("select min(al_matricula) from descarga_alteracoes").toInt(), -2);
    EXPECT_EQ(scalar("select al_descricao from descarga_alteracoes where al_matricula = -1 and al_tipo = 3")
                  .toString(),
              "RUA NOVA");
}

TEST_F(ReturnImportTest, AFileWithoutResultsAsksForTheAgent)
{
    // With no connection virtual, each missing one gets a row, so the count below can be compared
    // with the whole route.
    exec("update carga set cg_virtual = 'N'");
    // Answers the question with the first entry, which the check below expects to be the agent
    // with the lowest code.
    prompter.choices = {0};
    ASSERT_TRUE(import(file({})).resultado.ok);
    EXPECT_EQ(prompter.messages().value(0), "Selecionar Agente que deveria ter efetuado a coleta dos dados!");
    const int agent = scalar("select min(ag_codigo) from agentes").toInt();
    EXPECT_EQ(scalar(QString("select count(*) from descarga where dg_agente = %1").arg(agent)).toInt(),
              connections.size());

    // A cancelled choice stops the import.
    ASSERT_TRUE(DesfazerRetorno(db(), kGrupo, 1).ok);
    // No scripted answer is left, which stands for the operator cancelling. The return was undone
    // just before, so the route is back at 2 and an empty descarga proves that this second attempt
    // stored nothing.
    prompter.choices = {};
    EXPECT_EQ(import(file({})).resultado.message, "Selecione um Agente !");
    EXPECT_EQ(routeStatus(), 2);
    EXPECT_EQ(scalar("select count(*) from descarga").toInt(), 0);
}

// Both flags are still "S", so the 3 copies alone send the record to 4 in place of 5. A missing
// connection is stored with the same 3.
TEST_F(ReturnImportTest, ARecordSentToAnalysisGoesToCritique)
{
    RegistroA a = concluded(connections[0]);
    a.vias = 3;
    ASSERT_TRUE(import(file({a})).resultado.ok);
    EXPECT_EQ(column("dg_status", connections[0]).toInt(), 4);
}

TEST_F(ReturnImportTest, AFailureStoresNothingAndLeavesTheRouteInTheField)
{
    const int foreign = scalar("select min(cg_matricula) from carga where cg_rota = 2").toInt();
    // In both files the route has a valid connection involved, and in the first a good record
    // precedes the foreign one, so an empty descarga shows that work already done for the file is
    // dropped too. The message pads the number to seven digits, as in 0001234.
    const struct {
        const char* what;
        QString path;
        QString message;
    } cases[] = {
        {"foreign record", file({concluded(connections[0]), concluded(foreign)}, {}),
         QString("Erro em Registro A\rMatricula %1 não pertence a este roteiro.")
             .arg(foreign, 7, 10, QChar('0'))},
        {"bad check digit", file({concluded(connections[0]), concluded(connections[1])}, {}, true),
         "Arquivo de retorno com erro.\rErro na validação do Registro: o dígito verificador da linha 2 não "
         "confere."},
    };
    // The cases share one database, so each refusal must leave the route at 2 with no rows, or the
    // next case would start from a different state.
    for (const auto& c : cases) {
        const ReturnImportResult result = import(c.path);
        EXPECT_FALSE(result.resultado.ok) << c.what;
        EXPECT_EQ(result.resultado.message, c.message) << c.what;
        EXPECT_EQ(routeStatus(), 2) << c.what;
        EXPECT_EQ(scalar("select count(*) from descarga").toInt(), 0) << c.what;
        EXPECT_EQ(scalar("select rt_maleta from roteiros where rt_rota = 1").isNull(), true) << c.what;
    }
}

// What a corrupt collector or a cut transfer can bring: each refuses the file
// whole, names the line and the field, and the file stays for another try.
TEST_F(ReturnImportTest, AFileThatCannotBeTrustedIsRefusedWhole)
{
    const QByteArray first = simulator::TextoRegistroA(concluded(connections[0]));
    const QByteArray second = simulator::TextoRegistroA(concluded(connections[1]));
    // Overwrites a field in a copy of the record, at the 1-based position that the messages use.
    // The new value must be as wide as the field, or it leaves old digits behind or runs into the
    // next field. The change is made before the line is written, so the refusal expected is about
    // the field and not the check digit.
    const auto at = [](QByteArray text, int position, const QByteArray& value) {
        return text.replace(position - 1, value.size(), value);
    };
    const QString number = QString("%1").arg(connections[0], 7, 10, QChar('0'));
    // Four digits read up to 9999, so both 12345 and 10000 are too long for this meter.
    exec(
        QString("update carga set cg_capacidade_hidrometro = 4 where cg_matricula = %1").arg(connections[0]));
    // Filled by chained arg calls in the order field name, first position, last position, value.
    // The last position is the first plus the width less one: 23 with seven characters ends at 29,
    // 63 with thirteen ends at 75.
    const QString outOfRange =
        "Erro em Registro A\rLinha 2, %1 (posições %2 a %3): valor '%4' fora do permitido.";
    const struct {
        const char* what;
        QString path;
        QString message;
    } cases[] = {
        {"a connection twice", lines({first, second, first}),
         QString("Erro em Registro A\rMatricula %1 aparece duas vezes no arquivo (linhas 2 e 4).")
             .arg(number)},
        {"cut before its totals", lines({first, second}, false),
         "Erro em Registro 9\rTotalização dos registros."},
        {"a reading beyond the meter", lines({at(first, 16, "0012345")}),
         QString("Erro em Registro A\rLinha 2, leitura real (posições 16 a 22): 12345 tem mais dígitos que o "
                 "hidrômetro da matrícula %1 (4 dígitos).")
             .arg(number)},
        {"an adjusted reading beyond the meter", lines({at(first, 9, "0010000")}),
         QString(
             "Erro em Registro A\rLinha 2, leitura ajustada (posições 9 a 15): 10000 tem mais dígitos que "
             "o hidrômetro da matrícula %1 (4 dígitos).")
             .arg(number)},
        {"a negative consumption", lines({at(first, 23, "-000012")}),
         outOfRange.arg("consumo ajustado de água").arg(23).arg(29).arg("-000012")},
        {"an amount beyond any bill", lines({at(first, 63, "9999999999999")}),
         outOfRange.arg("valor de água").arg(63).arg(75).arg("9999999999999")},
        {"a negative amount", lines({at(first, 141, "-000000001050")}),
         outOfRange.arg("valor de IR").arg(141).arg(153).arg("-000000001050")},
    };
    // The accepted import has to come after this loop, because it takes the route out of 2, the
    // status each refusal is checked against.
    for (const auto& c : cases) {
        const ReturnImportResult result = import(c.path);
        EXPECT_FALSE(result.resultado.ok) << c.what;
        EXPECT_EQ(result.resultado.message, c.message) << c.what;
        EXPECT_EQ(routeStatus(), 2) << c.what;
        EXPECT_EQ(scalar("select count(*) from descarga").toInt(), 0) << c.what;
        EXPECT_TRUE(QFile::exists(c.path)) << c.what;
    }
    // Negative apportioned consumption is what a set of type 9 legitimately brings.
    EXPECT_TRUE(import(lines({at(first, 37, "-000004")})).resultado.ok);
}

// The return folder finds a file whatever the case of its name, and a header
// whose reference is no month cannot send the file out of the backup tree.
TEST_F(ReturnImportTest, TheReturnFolderMatchesNamesWithoutCaseAndKeepsFilesInItsTree)
{
    const QString returnFolder = folder.filePath("Retorno");
    // Must exist before lines() writes into it, as the name passed there includes the folder.
    QDir().mkpath(returnFolder);
    const QByteArray record = simulator::TextoRegistroA(concluded(connections[0]));
    ReturnFolderOptions options;
    options.pastaRetorno = returnFolder;

    // "/../.." has six characters, the same width as a yyyyMM reference, so the header keeps its
    // layout. Used as a folder name under Backup, it would lead above the return folder.
    const QString escaping = lines({record}, true, "/../..", "Retorno/des03001.mcp");
    ReturnFolderResult result = ProcessarRetornos(db(), options, prompter);
    EXPECT_FALSE(result.ok);
    // The month shown comes from the route in the database and not from the header, which is why
    // it is readable even here.
    EXPECT_EQ(prompter.messages().value(0),
              "Arquivo des03001.mcp (Grupo 03   -   Rota 001   -   " + referencia.toString("MM/yyyy") +
                  "):\rReferência indicada no header do arquivo é diferente da referência esperada.");
    EXPECT_TRUE(QFile::exists(escaping)); // stays for the operator
    EXPECT_FALSE(QDir(returnFolder + "/Backup").exists());
    // The test folder must hold nothing beside Retorno, which shows that no file or folder was
    // created outside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Retorno"});

    // The corrected file takes the same name, so the refused one is cleared away first.
    QFile::remove(escaping);
    lines({record}, true, {}, "Retorno/des03001.mcp");
    result = ProcessarRetornos(db(), options, prompter);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.importados, 1);
    // The backup folder is named after the reference month, and the file keeps its lower-case name
    // there.
    EXPECT_EQ(QDir(returnFolder + "/Backup/" + referencia.toString("yyyyMM")).entryList(QDir::Files),
              QStringList{"des03001.mcp"});
}

// Returns routes 1 and 2 in one run, route 2's file holding these records
// and failing: its own work alone is undone and its file stays; route 1
// stays returned, its file in the backup.
void ReturnImportTest::expectOnlyRouteTwoUndone(const QList<QByteArray>& routeTwoRecords)
{
    // SetUp put just route 1 in the field, so route 2 has to be brought to the same status before
    // its file can be returned.
    exec("update roteiros set rt_ind_leitura = 2 where rt_rota = 2");
    const QString returnFolder = folder.filePath("Retorno");
    QDir().mkpath(returnFolder);
    lines({simulator::TextoRegistroA(concluded(connections[0]))}, true, {}, "Retorno/DES03001.mcp");
    // The route in the header has to match the 002 in the name, so that the failure comes from the
    // records and not from the header.
    const QString failing = lines(routeTwoRecords, true, {}, "Retorno/DES03002.mcp", 2);

    ReturnFolderOptions options;
    options.pastaRetorno = returnFolder;
    const ReturnFolderResult result = ProcessarRetornos(db(), options, prompter);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.importados, 1);
    EXPECT_EQ(prompter.messages().size(), 2) << prompter.messages().join(" | ").toStdString();
    EXPECT_TRUE(prompter.messages().value(0).startsWith("Arquivo DES03002.mcp (Grupo 03   -   Rota 002"));
    EXPECT_EQ(scalar("select rt_ind_leitura from roteiros where rt_rota = 2").toInt(), 2);
    EXPECT_EQ(scalar("select count(*) from descarga where dg_rota = 2").toInt(), 0);
    EXPECT_TRUE(QFile::exists(failing));
    // Route 1 brings back a single connection, so the others count as missing. Status 3 or 4 both
    // mean the route was returned, and which one is not the point here.
    EXPECT_GE(routeStatus(), 3);
    EXPECT_GT(scalar("select count(*) from descarga where dg_rota = 1").toInt(), 0);
    EXPECT_EQ(QDir(returnFolder + "/Backup/" + referencia.toString("yyyyMM")).entryList(QDir::Files),
              QStringList{"DES03001.mcp"});
}

// The first record is valid for route 2, so the refusal comes at the second one, after the file
// has begun well.
TEST_F(ReturnImportTest, ARefusedFileUndoesOnlyItsRouteAndTheRoutesBeforeItStay)
{
    // The second record belongs to route 1.
    expectOnlyRouteTwoUndone({simulator::TextoRegistroA(concluded(firstOfRouteTwo())),
                              simulator::TextoRegistroA(concluded(connections[1]))});
}

TEST_F(ReturnImportTest, ADatabaseErrorUndoesOnlyItsRouteAndTheRoutesBeforeItStay)
{
    RegistroB change;
    change.matricula = firstOfRouteTwo();
    change.agente = 12;
    change.dataHora = QDateTime(referencia.addDays(5), QTime(10, 0), Qt::UTC);
    change.alteracoes = {{7, "NOME NOVO"}};
    // Set after the group is received and before the files are run. Route 2's file pairs a valid
    // result with a change for the same connection, so its records are acceptable and it is the
    // insert that fails.
    failInsertsInto("descarga_alteracoes"); // route 1 brings no change to store
    expectOnlyRouteTwoUndone(
        {simulator::TextoRegistroA(concluded(change.matricula)), simulator::TextoRegistroB(change)});
}

TEST_F(ReturnImportTest, AConnectionWithoutDwellingUnitsStopsTheImportNamingIt)
{
    // With all six unit counts at 0 there is nothing to divide the consumption by, so the import
    // has to stop and say which connection is at fault.
    exec(QString("update carga set cg_economia_res = 0, cg_economia_com = 0, cg_economia_ind = 0, "
                 "cg_economia_pub = 0, "
                 "cg_economia_soc = 0, cg_economia_ea = 0, cg_natureza_ligacao = 2 where cg_matricula = %1")
             .arg(connections[0]));
    const ReturnImportResult result = import(file({concluded(connections[0])}));
    EXPECT_FALSE(result.resultado.ok);
    EXPECT_TRUE(result.resultado.message.contains(QString::number(connections[0])))
        << result.resultado.message.toStdString();
    EXPECT_EQ(routeStatus(), 2);
}

TEST_F(ReturnImportTest, UndoingAReturnClearsEverythingItProduced)
{
    exec("update carga set cg_matricula_pai = 0, cg_virtual = 'N', cg_ident_consumidor = 1");
    std::vector<RegistroA> records;
    for (int m : connections)
        records.push_back(concluded(m));
    // Neither calculated nor emitted in the field, unlike the other records, so the undo is also
    // tried on a route with a bill left to the office.
    RegistroA office = concluded(connections[0]);
    office.flagCalculada = "N";
    office.flagEmitida = "N";
    records[0] = office;
    RegistroB b;
    b.matricula = connections[1];
    b.agente = 12;
    b.dataHora = QDateTime(referencia.addDays(5), QTime(10, 0), Qt::UTC);
    b.alteracoes = {{7, "NOME NOVO"}};
    ASSERT_TRUE(import(file(records, {b})).resultado.ok);
    // Added by hand so that the undo has a row to clear in this table as well.
    exec("insert into medicao (md_grupo, md_rota) values (3, 1)");
    EXPECT_EQ(prompter.messages(), QStringList());
    // Route 2 was never returned, so undoing it is refused. This is asked while route 1 is still
    // returned, showing that the check looks at the route and not at the group.
    EXPECT_EQ(DesfazerRetorno(db(), kGrupo, 2).message,
              "Este roteiro não está liberado para ser desfeita a Retorno");
    ASSERT_TRUE(DesfazerRetorno(db(), kGrupo, 1).ok);
    EXPECT_EQ(routeStatus(), 2);
    EXPECT_TRUE(scalar("select rt_data_descarga from roteiros where rt_rota = 1").isNull());
    // The counts take in whole tables without a route filter, which works because route 1 is the
    // only one returned in this test.
    for (const char* table :
         {"descarga", "report_conta", "medicao", "descarga_seg_vias", "descarga_alteracoes"})
        EXPECT_EQ(scalar(QString("select count(*) from %1").arg(table)).toInt(), 0) << table;
}

TEST_F(ReturnImportTest, TheDemoGroupRoundTripsThroughTheField)
{
    // Undoes the status 2 from SetUp, so both routes start from 1 and go through load, field and
    // return in turn.
    exec("update roteiros set rt_ind_leitura = 1");
    load::GroupLoadRequest request;
    request.grupo = kGrupo;
    request.pastaCarga = folder.filePath("Carga");
    ASSERT_TRUE(load::GerarCargaGrupo(db(), request).resultado.ok);
    const QString returnFolder = folder.filePath("Retorno");
    QDir().mkpath(returnFolder);
    // Each load file becomes the return file of the same route: route 1 is padded to 001, so
    // CAR03001.mcp gives DES03001.mcp. The load must have been generated first, since the
    // simulator reads those files.
    for (int route : {1, 2})
        simulator::simulateFieldWork(
            QDir(request.pastaCarga).filePath(QString("CAR03%1.mcp").arg(route, 3, 10, QChar('0'))),
            QDir(returnFolder).filePath(QString("DES03%1.mcp").arg(route, 3, 10, QChar('0'))));
    ReturnFolderOptions options;
    options.pastaRetorno = returnFolder;
    const ReturnFolderResult result = ProcessarRetornos(db(), options, prompter);
    EXPECT_TRUE(result.ok) << prompter.messages().join(" | ").toStdString();
    EXPECT_EQ(result.importados, 2);
    // The simulated field work decides whether a route ends at 3 or 4, so either is accepted, but
    // both routes must have got there.
    EXPECT_EQ(scalar("select count(*) from roteiros where rt_ind_leitura in (3, 4)").toInt(), 2);
    EXPECT_GT(scalar("select count(*) from report_conta").toInt(), 0);
    // Accepted files are moved to the backup, so none may still be pending and both must be found
    // under the reference month.
    EXPECT_TRUE(ArquivosPendentes(db(), returnFolder).empty());
    EXPECT_EQ(QDir(returnFolder + "/Backup/" + referencia.toString("yyyyMM")).entryList(QDir::Files).size(),
              2);
}

} // namespace
} // namespace tarvelo::retorno
