// The collector simulator over load files written from the local tables:
// its return files pass the return reader, vary as field work does, and
// depend only on the load file and the seed.

#include "load/route_fixture.h"
#include "support/test_database.h"

#include "core/data/sql_query.h"
#include "core/load/load_file_writer.h"
#include "core/return/return_file_reader.h"
#include "core/return/return_messages.h"
#include "simulator/field_simulator.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvelo::simulator {
namespace {

// Everything the reader hands on, and whether each "A" belongs to the load.
class CollectingHandler : public retorno::ReturnRecordHandler {
public:
    // The set holds the connection numbers that "A" records may name. registroA looks each record
    // up in it, so a test must build it from the same route that the load file was written for.
    explicit CollectingHandler(QSet<int> route)
        : m_route(std::move(route))
    {
    }
    data::OperationResult header(const retorno::ReturnHeader& h) override
    {
        header_ = h;
        return data::OperationResult::success();
    }
    data::OperationResult registroA(const retorno::RegistroA& a) override
    {
        // A record for a connection outside the route is answered with a failure and is not kept
        // in `as`, so the list holds accepted records only.
        if (!m_route.contains(a.matricula))
            return data::OperationResult::failure(retorno::erroMatriculaForaDoRoteiro(a.matriculaTexto));
        as.append(a);
        return data::OperationResult::success();
    }
    data::OperationResult registroB(const retorno::RegistroB& b) override
    {
        // No check against the route here: a "B" record for a new connection carries matricula 0,
        // which registroA's rule would turn away.
        bs.append(b);
        return data::OperationResult::success();
    }

    // Public, so that the tests can inspect what was read once readBack returns.
    retorno::ReturnHeader header_;
    QList<retorno::RegistroA> as;
    QList<retorno::RegistroB> bs;

private:
    QSet<int> m_route;
};

class FieldSimulatorTest : public test::RouteFixtureTest {
protected:
    // A route of `count` more connections: every fourth with a second copy, every fifth with a debt.
    void addRoute(int route, int count)
    {
        // The planned reading date, 10 March 2009, is the one the variety test expects on each "A"
        // record; change both together.
        exec(QStringLiteral(
                 "insert into roteiros (rt_grupo, rt_rota, rt_referencia, rt_leitura_prev, rt_ind_leitura) "
                 "values (5, %1, '2009-03-01 00:00:00', '2009-03-10 00:00:00', 1)")
                 .arg(route));
        // One statement serves all rows: only the named values are bound anew on each pass, while
        // group 5, the month and the previous reading date stay fixed.
        data::SqlQuery insert(db(), QStringLiteral(R"(
insert into carga (cg_grupo, cg_rota, cg_referencia, cg_matricula, cg_matricula_pai, cg_setor, cg_sequencia,
                   cg_cod_logradouro, cg_endereco, cg_num_imovel, cg_nome, cg_numero_hd, cg_capacidade_hidrometro,
                   cg_leitura_ant, cg_data_leit_ant, cg_consumo_medio, cg_economia_res, cg_categoria,
                   cg_natureza_ligacao, cg_ident_consumidor, cg_flag_emite_conta, cg_flag_calcula_conta, cg_virtual)
values (5, :rota, '2009-03-01 00:00:00', :matricula, 0, 1, :sequencia, 10, 'RUA DO CAMPO', :numero, 'CLIENTE',
        'HD', 4, :leitura, '2009-02-08 00:00:00', :media, 1, 1, :natureza, 1, :emite, :calcula, 'N'))"));
        for (int i = 0; i < count; ++i) {
            // Numbering starts at 100000 whatever the route, so two calls within one test would
            // produce the same connection numbers for both routes.
            const int matricula = 100000 + i;
            // Each value follows from the index, so the rows are the same on each run. The
            // different divisors mix the traits: with 350 rows, "emite" is N for 21 of them (0,
            // 17, ... 340), "calcula" is N for 13 (0, 29, ... 348), and only row 0 has both.
            insert.bind(QStringLiteral(":rota"), route)
                .bind(QStringLiteral(":matricula"), matricula)
                .bind(QStringLiteral(":sequencia"), 1000 + i)
                .bind(QStringLiteral(":numero"), QString::number(i + 1))
                .bind(QStringLiteral(":leitura"), 9900 + i)
                .bind(QStringLiteral(":media"), 5 + i % 40)
                .bind(QStringLiteral(":natureza"), 1 + i % 3)
                .bind(QStringLiteral(":emite"), i % 17 == 0 ? "N" : "S")
                .bind(QStringLiteral(":calcula"), i % 29 == 0 ? "N" : "S")
                .exec();
            // Two rows per chosen connection, for January and February 2009. QString::arg replaces
            // each occurrence of a marker, so one matricula and one route fill both rows.
            if (i % 4 == 0)
                exec(QStringLiteral(
                         "insert into segundas_vias (sv_matricula, sv_grupo, sv_rota, sv_referencia_seg_via) "
                         "values (%1, 5, %2, '2009-01-01 00:00:00'), (%1, 5, %2, '2009-02-01 00:00:00')")
                         .arg(matricula)
                         .arg(route));
            // Divisors 4 and 5 overlap at each twentieth row, so connections 100000, 100020 and so
            // on have both second copies and a debt.
            if (i % 5 == 0)
                exec(QStringLiteral(
                         "insert into debitos (db_matricula, db_grupo, db_rota, db_tipo, db_qtde_debitos, "
                         "db_valor_total, db_data_vencimento) values (%1, 5, %2, 'A', 8, 10, "
                         "'2009-03-20 00:00:00')")
                         .arg(matricula)
                         .arg(route));
        }
    }

    // Writes the route as the tables stand now, so addRoute has to run first. A failed write is
    // recorded with EXPECT, because ASSERT cannot be used in a function that returns a value; the
    // path comes back either way.
    QString loadFile(int route)
    {
        const QString path = m_folder.filePath(QStringLiteral("CAR050%1.mcp").arg(route));
        load::LoadFileRequest request = test::fixtureRequest(path);
        request.rota = route;
        const data::OperationResult written = load::EscreverArquivoCarga(db(), request);
        EXPECT_TRUE(written.ok) << written.message.toStdString();
        return path;
    }

    // Asks the table rather than the load file, so the check on "A" records does not lean on the
    // writer's output.
    QSet<int> connectionsOf(int route)
    {
        QSet<int> numbers;
        data::SqlQuery q(
            db(), QStringLiteral("select cg_matricula from carga where cg_grupo = 5 and cg_rota = :rota"));
        q.bind(QStringLiteral(":rota"), route).exec();
        while (q.next())
            numbers.insert(q.toInt(0));
        return numbers;
    }

    retorno::ReturnReadResult readBack(const QString& path, CollectingHandler& handler, int route)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return retorno::LerArquivoRetorno(file, {5, route, QDate(2009, 3, 1)}, handler);
    }

    // A file that cannot be opened gives the same empty array as an empty file. In the seed test,
    // files that were all absent would compare equal, and only the EXPECT_NE on the other seed
    // would then fail.
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // GoogleTest builds a new fixture object for each test, so each has its own folder, removed
    // with its files when the object is destroyed.
    QTemporaryDir m_folder;
};

TEST_F(FieldSimulatorTest, TheReturnOfTheSampleRoutePassesTheReader)
{
    const QString returned = m_folder.filePath(QStringLiteral("DES05012.mcp"));
    const FieldSimSummary summary = simulateFieldWork(loadFile(12), returned, {7, 0});
    EXPECT_EQ(summary.ligacoes, 6);

    CollectingHandler handler(connectionsOf(12));
    const retorno::ReturnReadResult result = readBack(returned, handler, 12);
    ASSERT_TRUE(result.resultado.ok) << result.resultado.message.toStdString();
    EXPECT_TRUE(handler.header_.digitosVerificadores);
    EXPECT_EQ(handler.header_.maleta, 112);
    // An absent connection leaves no "A" record, so the records read and the simulator's own tally
    // must differ by exactly that number.
    EXPECT_EQ(result.registrosA, summary.ligacoes - summary.ausentes);
    EXPECT_EQ(result.registrosB, summary.alteracoes + summary.novasLigacoes);
    EXPECT_EQ(result.registros9, 1);
    EXPECT_EQ(result.linhas, summary.linhas);
}

TEST_F(FieldSimulatorTest, AFullRouteComesBackWithTheVarietyOfFieldWork)
{
    // The route is large so that even the rarer outcomes turn up at least once. The counts rest on
    // these rows and on seed 3, so changing either may leave one of them at zero.
    addRoute(14, 350);
    const QString returned = m_folder.filePath(QStringLiteral("DES05014.mcp"));
    const FieldSimSummary summary = simulateFieldWork(loadFile(14), returned, {3, 0});

    CollectingHandler handler(connectionsOf(14));
    const retorno::ReturnReadResult result = readBack(returned, handler, 14);
    ASSERT_TRUE(result.resultado.ok) << result.resultado.message.toStdString();
    EXPECT_EQ(result.registrosA, summary.ligacoes - summary.ausentes);
    EXPECT_EQ(result.linhas, summary.linhas);

    EXPECT_EQ(summary.ligacoes, 350);
    // A failure here prints the value but not which of the counts was zero.
    for (int count : {summary.ausentes, summary.normais, summary.pelaMedia, summary.peloMinimo,
                      summary.critica, summary.escritorio, summary.semCalculo, summary.segundasVias,
                      summary.avisos, summary.alteracoes, summary.novasLigacoes})
        EXPECT_GT(count, 0);
    EXPECT_GT(summary.normais, summary.ligacoes / 2);

    int normal = 0, critique = 0, office = 0, withCopies = 0, notices = 0, estimated = 0;
    for (const retorno::RegistroA& a : handler.as) {
        // Each condition is a bool that adds 1 or 0, so one pass over the records rebuilds the
        // tallies from the file itself.
        normal += a.ocorrencia == 71 && a.flagCalculada == QLatin1String("S") && a.lido;
        critique += a.vias == 3 && a.flagCalculada == QLatin1String("N");
        // Together with the line above this splits the uncalculated records by `vias`: 3 goes to
        // critique, any other value to office. Office may take in further uncalculated records,
        // hence the "at least" in its check below.
        office += a.vias != 3 && a.flagCalculada == QLatin1String("N");
        withCopies += !a.segundasVias.isEmpty();
        notices += a.aviso;
        // Any occurrence other than 71 counts as estimated, and the total must equal the readings
        // billed by average plus those billed by minimum.
        estimated += a.ocorrencia != 71;
        EXPECT_EQ(a.dataLeitura.date(), QDate(2009, 3, 10));
    }
    EXPECT_GT(normal, 0);
    EXPECT_EQ(critique, summary.critica);
    EXPECT_GE(office, summary.escritorio);
    EXPECT_GT(withCopies, 0);
    EXPECT_EQ(notices, summary.avisos);
    EXPECT_EQ(estimated, summary.pelaMedia + summary.peloMinimo);

    int newConnections = 0;
    // Matricula 0 marks a new connection; the other "B" records are changes to existing ones.
    for (const retorno::RegistroB& b : handler.bs)
        newConnections += b.matricula == 0;
    EXPECT_EQ(newConnections, summary.novasLigacoes);
}

TEST_F(FieldSimulatorTest, TheSameSeedGivesTheSameFile)
{
    addRoute(14, 120);
    // Written once and shared by all three runs, so that the seed is the only input that differs.
    const QString load = loadFile(14);
    const QString first = m_folder.filePath(QStringLiteral("first.mcp"));
    const QString again = m_folder.filePath(QStringLiteral("again.mcp"));
    const QString other = m_folder.filePath(QStringLiteral("other.mcp"));
    simulateFieldWork(load, first, {11, 0});
    simulateFieldWork(load, again, {11, 0});
    simulateFieldWork(load, other, {12, 0});
    // The comparison is of whole files, so a value taken from the clock, for instance, would break
    // it.
    EXPECT_EQ(bytesOf(first), bytesOf(again));
    EXPECT_NE(bytesOf(first), bytesOf(other));
}

TEST_F(FieldSimulatorTest, ABrokenLoadFileIsRefused)
{
    const QString load = loadFile(12);
    QByteArray bytes = bytesOf(load);
    // The swap always changes the byte and leaves a digit in place: '0' becomes '1', and '7' would
    // become '0'.
    bytes[10] = bytes[10] == '0' ? '1' : '0'; // a digit of the header changes, its check digit does not
    QFile file(load);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the altered bytes to disk before the simulator opens the same path.
    file.close();
    EXPECT_THROW(simulateFieldWork(load, m_folder.filePath(QStringLiteral("DES05012.mcp"))),
                 std::runtime_error);
}

} // namespace
} // namespace tarvelo::simulator
