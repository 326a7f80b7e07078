// The on-line collector simulator over collector files built by the loader
// tool: it depends only on the file and the seed, brings back what the
// return file's simulator brings back for the same route and seed, and
// takes photos the office can show.

#include "collector_file_reading.h"
#include "load/route_fixture.h"
#include "movement_route.h"
#include "support/test_database.h"

#include "core/data/sql_query.h"
#include "core/load/load_file_writer.h"
#include "core/online/field_results.h"
#include "core/online/online_folders.h"
#include "core/return/return_file_reader.h"
#include "loader/loader_run.h"
#include "simulator/online_field_simulator.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace tarvelo::simulator {
namespace {

using test::CollectorFileReader;

// The same month as the "2009.03" passed to the loader. Both have to change together, or the built
// file will not match the folders and requests made from this date.
const QDate kMonth(2009, 3, 1);
// Added by this fixture itself. Its key 1005014 appears as text in the loader arguments and in
// some of the queries.
constexpr int kRoute = 14;

// Everything a return file brings back.
class Collecting : public retorno::ReturnRecordHandler {
public:
    // The header is accepted without a look, since only the records are compared.
    data::OperationResult header(const retorno::ReturnHeader&) override
    {
        return data::OperationResult::success();
    }
    // Records are kept in the order the reader delivers them, because the comparison with the
    // collector's results goes line by line.
    data::OperationResult registroA(const retorno::RegistroA& a) override
    {
        as << a;
        return data::OperationResult::success();
    }
    data::OperationResult registroB(const retorno::RegistroB& b) override
    {
        bs << b;
        return data::OperationResult::success();
    }
    QList<retorno::RegistroA> as;
    QList<retorno::RegistroB> bs;
};

// The fields the office takes from a connection's result, side by side.
QString text(const retorno::RegistroA& a)
{
    QStringList copies;
    for (const QDate& month : a.segundasVias)
        copies << month.toString("yyyyMM");
    // Each arg call fills the lowest placeholder left, so the order of the calls must follow the
    // numbers. The call with three flags fills %15 to %17 together. A missing second occurrence
    // prints as -1, and the date at %33 stays empty when there are no second copies, so a leftover
    // date cannot cause a difference.
    return QStringLiteral(
               "%1 read %2/%3 by %4 lido %5 | consumption %6/%7 apportioned %8/%9 situation %10 days %11 "
               "| occurrences %12/%13 fraud %14 | flags %15%16%17 copies-code %18 delivery %19 "
               "reason %20 | water %21 sewer %22 service %23 credit %24 refund %25 debit %26 "
               "taxes %27/%28/%29/%30 | notice %31 second copies %32 at %33 | on %34 by agent %35")
        .arg(a.matricula)
        .arg(a.leituraReal)
        .arg(a.leituraAjustada)
        .arg(a.leituraAgente)
        .arg(a.lido)
        .arg(a.consumoAjustado)
        .arg(a.consumoAjustadoEsg)
        .arg(a.consumoRateado)
        .arg(a.consumoRateadoEsg)
        .arg(a.situacaoConsumo)
        .arg(a.diasConsumo)
        .arg(a.ocorrencia)
        .arg(a.ocorrencia2.value_or(-1))
        .arg(a.fraude)
        .arg(a.flagCalculada, a.flagEmitida, a.flagCortado)
        .arg(a.vias)
        .arg(a.formaEntrega)
        .arg(a.motivoNaoFaturamento)
        .arg(a.valorAgua)
        .arg(a.valorEsgoto)
        .arg(a.valorServico)
        .arg(a.valorSaldoCredito)
        .arg(a.valorDevolucao)
        .arg(a.valorSaldoDebito)
        .arg(a.valorIr)
        .arg(a.valorCsll)
        .arg(a.valorPis)
        .arg(a.valorCofins)
        .arg(a.aviso)
        .arg(copies.join(','))
        .arg(a.segundasVias.isEmpty() ? QString() : a.emissaoSegundasVias.toString(Qt::ISODate))
        .arg(a.dataLeitura.toString(Qt::ISODate))
        .arg(a.agente);
}

QString text(const retorno::RegistroB& b)
{
    QStringList changes;
    // Descriptions are trimmed because fixed-width padding in one source would otherwise count as
    // a difference.
    for (const retorno::AlteracaoCadastral& c : b.alteracoes)
        changes << QStringLiteral("%1=%2").arg(c.tipo).arg(c.descricao.trimmed());
    return QStringLiteral("%1 by %2 on %3: %4")
        .arg(b.matricula)
        .arg(b.agente)
        .arg(b.dataHora.toString(Qt::ISODate), changes.join(", "));
}

// Lists of long lines, compared line by line so a failure shows the lines that differ.
void expectSameLines(const QStringList& online, const QStringList& byFile)
{
    // A difference in length fails but does not stop the function, so the lines both lists share
    // are still compared.
    EXPECT_EQ(online.size(), byFile.size());
    int shown = 0;
    // Stops after three differing lines. One missing record shifts everything behind it, and the
    // rest of the list would only bury the first difference.
    for (qsizetype i = 0; i < std::min(online.size(), byFile.size()) && shown < 3; ++i) {
        if (online[i] == byFile[i])
            continue;
        ADD_FAILURE() << "line " << i << "\n on-line: " << online[i].toStdString()
                      << "\n by file: " << byFile[i].toStdString();
        ++shown;
    }
}

// A result table's rows of a collector file, by column name.
QList<online::LinhaTrv> rowsOf(const CollectorFileReader& file, const QString& table, const QString& order)
{
    QList<online::LinhaTrv> rows;
    // The order is required from the caller, since a select without one may return rows in any
    // sequence.
    QSqlQuery q = loader::runSql(file.db(), QStringLiteral("select * from %1 order by %2").arg(table, order));
    while (q.next()) {
        online::LinhaTrv row;
        // Names are lower-cased so that lookups such as "seq_matricula" work however the file
        // spells its columns.
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i).toLower(), q.value(i));
        rows << row;
    }
    return rows;
}

// Adds a route of 120 connections to the local tables, copies it into the movement database and
// has the loader build a collector file from it. The tests simulate field work on copies of that
// file and compare the outcome.
class OnlineFieldSimulatorTest : public test::RouteFixtureTest {
protected:
    void SetUp() override
    {
        test::RouteFixtureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Must come before writeRoute, which reads the local rows created here.
        addRoute(120);
        test::MovementRouteWriter movement(db());
        movement.writeGroup(5, kMonth);
        movement.writeRoute(5, kRoute, kMonth);
        m_built = m_folder.filePath("Tarvelo.sdf");
        const loader::LoaderOutcome built = loader::runLoader(
            test::movementArguments(environment()) +
                QStringList{"/referencia:2009.03", "/roteiro:1005014", "/target:" + m_built},
            test::loaderEnvironment(environment()));
        // Without a built file none of the tests has anything to work on.
        ASSERT_EQ(built.exitCode, 0) << built.message.toStdString();
    }

    // Route 14: stand-alone connections of every nature, some without a bill
    // of their own, every fourth with two second copies, every fifth with a
    // debt; a set apportioned among its members (type 2) and one summed from
    // them (type 3), whose parent reads through its members.
    void addRoute(int count)
    {
        // The planned reading date given here is the one writeRoute later copies to the schedule
        // row.
        exec("insert into roteiros (rt_grupo, rt_rota, rt_referencia, rt_leitura_prev, rt_ind_leitura) "
             "values (5, 14, '2009-03-01 00:00:00', '2009-03-10 00:00:00', 1)");
        // Prepared once and bound again for each connection; the placeholders are the columns that
        // vary.
        data::SqlQuery insert(db(), R"(
insert into carga (cg_grupo, cg_rota, cg_referencia, cg_matricula, cg_matricula_pai, cg_setor, cg_sequencia,
                   cg_cod_logradouro, cg_endereco, cg_num_imovel, cg_nome, cg_numero_hd, cg_capacidade_hidrometro,
                   cg_leitura_ant, cg_data_leit_ant, cg_consumo_medio, cg_economia_res, cg_economia_com,
                   cg_categoria, cg_natureza_ligacao, cg_ident_consumidor, cg_flag_emite_conta,
                   cg_flag_calcula_conta, cg_virtual)
values (5, 14, '2009-03-01 00:00:00', :matricula, :pai, 1, :sequencia, :rua, :endereco, :numero, 'CLIENTE', 'HD',
        :digitos, :leitura, '2009-02-08 00:00:00', :media, 1, :comercial, 1, :natureza, :tipo, :emite, :calcula,
        :virtual))");
        const char* streets[] = {"RUA DO CAMPO", "AVENIDA DA ESTAÇÃO", "TRAVESSA DO PORTO"};
        for (int i = 0; i < count; ++i) {
            // Connections are numbered from 100000 in step with i, so the one at i = 30 is 100030.
            // The two sets below rely on this when they name their parents.
            const int matricula = 100000 + i;
            int parent = 0, type = 1;
            bool isVirtual = false;
            // The parent 100030 belongs to its own set and names itself as parent. It is the only
            // one of the four that is not virtual.
            if (i >= 30 && i <= 33) { // type 2: the members read through the parent's meter
                parent = 100030;
                type = 2;
                isVirtual = i != 30;
            } else if (i >= 60 && i <= 62) { // type 3: the parent is the sum of its members
                parent = 100060;
                type = 3;
                isVirtual = i == 60;
            }
            // The remainders spread the variants over the route without any randomness. Digits run
            // from 4 to 6 while readings start near 9900, so the four-digit meter at i = 99 stands
            // at 9999 and rolls over with the next unit used.
            insert.bind(":matricula", matricula)
                .bind(":pai", parent)
                .bind(":sequencia", 1000 + i)
                .bind(":rua", 10 + i % 3)
                .bind(":endereco", streets[i % 3])
                .bind(":numero", QString::number(i + 1))
                .bind(":digitos", 4 + i % 3)
                .bind(":leitura", 9900 + i)
                .bind(":media", 5 + i % 40)
                .bind(":comercial", i % 7 == 0 ? 1 : 0)
                .bind(":natureza", 1 + i % 3)
                .bind(":tipo", type)
                .bind(":emite", i % 17 == 0 ? "N" : "S")
                .bind(":calcula", i % 29 == 0 ? "N" : "S")
                .bind(":virtual", isVirtual ? "S" : "N")
                .exec();
            // Connections 0, 4, 8 and so on get two older months each. Both rows use %1, which arg
            // replaces wherever it occurs.
            if (i % 4 == 0)
                exec(QStringLiteral(
                         "insert into segundas_vias (sv_matricula, sv_grupo, sv_rota, sv_referencia_seg_via) "
                         "values (%1, 5, 14, '2009-01-01 00:00:00'), (%1, 5, 14, '2009-02-01 00:00:00')")
                         .arg(matricula));
            // Falls together with the second copies at every twentieth connection, so some
            // connections have both a notice and copies.
            if (i % 5 == 0)
                exec(QStringLiteral(
                         "insert into debitos (db_matricula, db_grupo, db_rota, db_tipo, db_qtde_debitos, "
                         "db_valor_total, db_data_vencimento) values (%1, 5, 14, 'A', 8, 10, "
                         "'2009-03-20 00:00:00')")
                         .arg(matricula));
        }
    }

    // What the office reads back from a filled collector file.
    static std::pair<QStringList, QStringList> resultsOf(const QString& path)
    {
        CollectorFileReader file(path);
        std::map<int, online::LinhasDeCampo> byConnection;
        // The map sorts by connection number, but the results have to come out in reading
        // sequence, so that sequence is kept here. It also limits the output to connections with a
        // row in TRV_MOVIMENTO.
        QList<int> order;
        for (const online::LinhaTrv& m : rowsOf(file, "TRV_MOVIMENTO", "seq_leitura, seq_matricula")) {
            order << m.value("seq_matricula").toInt();
            byConnection[order.back()].movimento = m;
        }
        // The remaining tables are matched to their connection by number. Occurrences and bills
        // may be several and are collected in the order selected; taxes and notice hold one row
        // each.
        for (const online::LinhaTrv& o :
             rowsOf(file, "TRV_MOVIMENTO_OCORRENCIA", "seq_matricula, seq_ocorrencia"))
            byConnection[o.value("seq_matricula").toInt()].ocorrencias << o;
        for (const online::LinhaTrv& f : rowsOf(file, "TRV_FATURA", "seq_matricula, cod_referencia"))
            byConnection[f.value("seq_matricula").toInt()].faturas << f;
        for (const online::LinhaTrv& i : rowsOf(file, "TRV_FATURA_IMPOSTO_PENTORA", "seq_matricula"))
            byConnection[i.value("seq_matricula").toInt()].impostos = i;
        for (const online::LinhaTrv& a : rowsOf(file, "TRV_AVISO_DEBITO", "seq_matricula"))
            byConnection[a.value("seq_matricula").toInt()].aviso = a;
        QStringList as;
        for (int matricula : order)
            as << text(online::RegistroADasLinhas(byConnection[matricula]));

        // Groups the changes by connection. Known connections have 0 as first part of the key and
        // those found in the field have 1, so the new ones come last. For these seq_matricula is 0
        // and the sum is just seq_ligacao_nova: the second one found gets the key (1, 2).
        std::map<std::pair<int, int>, QList<online::LinhaTrv>> changes;
        for (const online::LinhaTrv& c :
             rowsOf(file, "TRV_MATRICULA_ALTERACAO", "seq_matricula, seq_ligacao_nova, seq_item"))
            changes[{c.value("seq_matricula").toInt() == 0 ? 1 : 0,
                     c.value("seq_matricula").toInt() + c.value("seq_ligacao_nova").toInt()}]
                << c;
        QStringList bs;
        for (const auto& [key, rows] : changes)
            bs << text(online::RegistroBDasLinhas(rows));
        return {as, bs};
    }

    QTemporaryDir m_folder;
    // The file as the loader built it. Tests give the simulator another path to write to, so this
    // one can serve for several runs.
    QString m_built;
};

TEST_F(OnlineFieldSimulatorTest, TheSameFileAndSeedGiveTheSameResults)
{
    const QString first = m_folder.filePath("first.sdf");
    const QString again = m_folder.filePath("again.sdf");
    const QString other = m_folder.filePath("other.sdf");
    // Two files from the same seed and one from another, all starting from the same built file.
    simulateCollectorFile(m_built, first, {11, 0});
    simulateCollectorFile(m_built, again, {11, 0});
    simulateCollectorFile(m_built, other, {12, 0});
    // Filled again in place, earlier results are replaced, not added to.
    simulateCollectorFile(again, {}, {11, 0});

    // Each table with an order that settles the sequence of its rows, so that two dumps differ
    // only when their content does.
    const QString tables[][2] = {{"TRV_MOVIMENTO", "seq_matricula"},
                                 {"TRV_MOVIMENTO_OCORRENCIA", "seq_matricula, seq_ocorrencia"},
                                 {"TRV_FATURA", "seq_matricula, cod_referencia"},
                                 {"TRV_AVISO_DEBITO", "seq_matricula"},
                                 {"TRV_MATRICULA_ALTERACAO", "seq_matricula, seq_ligacao_nova, seq_item"},
                                 {"TRV_MOVIMENTO_FOTO", "seq_matricula, seq_foto"},
                                 {"TRV_MATRICULAS_CARGA", "seq_matricula"}};
    // Puts the rows of all listed tables into one list, so a single comparison covers the whole
    // result.
    const auto dump = [&tables](const QString& path) {
        CollectorFileReader file(path);
        QStringList rows;
        for (const auto& [table, order] : tables)
            rows << file.rows(table, order);
        return rows;
    };
    EXPECT_EQ(dump(first), dump(again));
    // Equal dumps would prove little if the seed had no effect, so another seed must give
    // something different.
    EXPECT_NE(dump(first), dump(other));
    EXPECT_EQ(CollectorFileReader(m_built).count("TRV_MOVIMENTO"), 0); // the built file stays as built
}

TEST_F(OnlineFieldSimulatorTest, TheOfficeGetsWhatTheReturnFileOfTheSameRouteAndSeedBrings)
{
    const QString loadFile = m_folder.filePath("CAR05014.mcp");
    load::LoadFileRequest request = test::fixtureRequest(loadFile);
    // The fixture's request is for another route; everything else in it is kept.
    request.rota = kRoute;
    // Written from the same local tables that the movement rows were copied from, so both
    // simulators start from the same connections.
    const data::OperationResult written = load::EscreverArquivoCarga(db(), request);
    ASSERT_TRUE(written.ok) << written.message.toStdString();

    // Each seed drives both simulators. They only agree if they draw their random numbers in the
    // same order, so a draw added to one has to be added to the other as well.
    for (quint32 seed : {3u, 8u}) {
        SCOPED_TRACE(seed);
        const QString returnFile = m_folder.filePath(QStringLiteral("DES05014-%1.mcp").arg(seed));
        const FieldSimSummary byFile = simulateFieldWork(loadFile, returnFile, {seed, 0});
        Collecting fromFile;
        QFile file(returnFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The group, route and month expected are passed along with the file, and the records
        // arrive in fromFile through its handler methods.
        const retorno::ReturnReadResult read =
            retorno::LerArquivoRetorno(file, {5, kRoute, kMonth}, fromFile);
        ASSERT_TRUE(read.resultado.ok) << read.resultado.message.toStdString();

        const QString collector = m_folder.filePath(QStringLiteral("Tarvelo-%1.sdf").arg(seed));
        const FieldSimSummary online = simulateCollectorFile(m_built, collector, {seed, 0});
        // Compares the summaries count by count, each with a name so that a failure tells which
        // kind of result went astray. Photos are not among them.
        for (auto [name, a, b] : {std::tuple{"connections", online.ligacoes, byFile.ligacoes},
                                  {"absent", online.ausentes, byFile.ausentes},
                                  {"normal", online.normais, byFile.normais},
                                  {"by the average", online.pelaMedia, byFile.pelaMedia},
                                  {"by the minimum", online.peloMinimo, byFile.peloMinimo},
                                  {"critique", online.critica, byFile.critica},
                                  {"office", online.escritorio, byFile.escritorio},
                                  {"not calculated", online.semCalculo, byFile.semCalculo},
                                  {"second copies", online.segundasVias, byFile.segundasVias},
                                  {"notices", online.avisos, byFile.avisos},
                                  {"changes", online.alteracoes, byFile.alteracoes},
                                  {"found in the field", online.novasLigacoes, byFile.novasLigacoes}})
            EXPECT_EQ(a, b) << name;

        QStringList as, bs;
        for (const retorno::RegistroA& a : fromFile.as)
            as << text(a);
        for (const retorno::RegistroB& b : fromFile.bs)
            bs << text(b);
        // The results are converted by the office's own functions, so a difference here may come
        // from that conversion as well as from the simulator. Their order by reading sequence has
        // to match the order of the return file.
        const auto [onlineAs, onlineBs] = resultsOf(collector);
        expectSameLines(onlineAs, as);
        expectSameLines(onlineBs, bs);
    }
}

TEST_F(OnlineFieldSimulatorTest, PhotosArePicturesOfConnectionsWithAnOccurrence)
{
    const QString collector = m_folder.filePath("photos.sdf");
    const FieldSimSummary summary = simulateCollectorFile(m_built, collector, {4, 0});
    // Several checks below expect a count of 0 and would pass on an empty table, so there must be
    // at least one photo.
    ASSERT_GT(summary.fotos, 0);

    CollectorFileReader file(collector);
    EXPECT_EQ(file.count("TRV_MOVIMENTO_FOTO"), summary.fotos);
    // Counts the rows that break a rule: a photo number other than 1 or 2, no path, or a wrong
    // month or route. A single such row fails the check.
    EXPECT_EQ(file.count("TRV_MOVIMENTO_FOTO", "seq_foto not in (1, 2) or des_caminho is null or "
                                               "cod_referencia <> '2009.03' or seq_roteiro <> 1005014"),
              0);
    // Taken only where the reading was not the normal one.
    EXPECT_EQ(file.count("TRV_MOVIMENTO_FOTO f",
                         "exists (select 1 from TRV_MOVIMENTO_OCORRENCIA o "
                         "where o.seq_matricula = f.seq_matricula and o.seq_ocorrencia = 1 "
                         "and o.cod_ocorrencia = 71)"),
              0);
    QSqlQuery q = loader::runSql(file.db(), "select arq_foto from TRV_MOVIMENTO_FOTO");
    while (q.next()) {
        // Decoding with the format named shows that the stored bytes really are a JPEG picture,
        // not just some content.
        const QImage picture = QImage::fromData(q.value(0).toByteArray(), "JPG");
        EXPECT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(160, 120));
    }
    // Every connection of the load is noted, the visited ones with their result.
    EXPECT_EQ(file.count("TRV_MATRICULAS_CARGA"), 120);
    // Only visited connections have a result row, so the missing ones account for the difference
    // from the full load.
    EXPECT_EQ(file.count("TRV_MOVIMENTO"), summary.ligacoes - summary.ausentes);
}

TEST_F(OnlineFieldSimulatorTest, TheRouteComesBackWhereTheOfficeLooksForIt)
{
    const online::PastasOnLine folders(m_folder.filePath("On-line"));
    // The folder is asked of the same class the office uses, so the test does not repeat the
    // folder layout.
    const QString base = folders.baseDaRota(5, kRoute, kMonth);
    ASSERT_TRUE(QDir().mkpath(base));
    // Puts the built file where a build for this route would have left it, since the simulator is
    // given only the root folder and has to find it.
    ASSERT_TRUE(QFile::copy(m_built, QDir(base).filePath("Tarvelo.sdf")));

    const FieldSimSummary summary = simulateOnlineRoute(folders.raiz(), 5, kRoute, kMonth, {6, 0});
    // The path under which the office expects the returned file; the simulator must have chosen
    // the same name and folder.
    const QString returned = folders.arquivoColetorNomeado(5, kRoute, kMonth);
    ASSERT_TRUE(QFileInfo(returned).isFile());
    EXPECT_EQ(CollectorFileReader(returned).count("TRV_MOVIMENTO"), summary.ligacoes - summary.ausentes);
    // The returned file has to be alone in its folder. Hidden files count too, so leftovers of the
    // copying or of the database would be noticed.
    EXPECT_EQ(QDir(folders.retornoDaRota(5, kRoute, kMonth)).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(returned).fileName()});
    // No file was put in place for route 15, and a missing file must be reported by an exception,
    // not by an empty summary.
    EXPECT_THROW(simulateOnlineRoute(folders.raiz(), 5, kRoute + 1, kMonth), std::runtime_error);
}

} // namespace
} // namespace tarvelo::simulator
