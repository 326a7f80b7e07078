/*
 * Takes one route group through reception, load, simulated field work, return, critique,
 * finalization and transmission on a single database, measuring each step. The steps are closures
 * run by one local helper, which skips whatever follows a failure and turns an exception into the
 * failed result. They pass little to each other directly: the group number is captured, and the
 * rest travels through the database and the load, return or on-line folders. The order of the
 * calls therefore matters, since a step works on what earlier ones left behind.
 */
#include "route_cycle.h"

#include "core/app/startup_folders.h"
#include "core/critique/critique_session.h"
#include "core/critique/finalization.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/sql_query.h"
#include "core/exchange/group_lists.h"
#include "core/exchange/reception.h"
#include "core/exchange/transmission.h"
#include "core/lifecycle/route_lifecycle.h"
#include "core/load/collector_file_names.h"
#include "core/load/load_generation.h"
#include "core/load/load_lists.h"
#include "core/online/online_load.h"
#include "core/online/online_return.h"
#include "core/planning/group_routes.h"
#include "core/return/return_folder.h"
#include "demo/demo_seed.h"
#include "simulator/field_simulator.h"
#include "simulator/online_field_simulator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <ctime>
#include <functional>
#include <stdexcept>

namespace tarvelo::cycle {

using data::OperationResult;

namespace {

// Caps only the route count derived from the connections: 400000 connections would need 1334
// routes and get 999.
constexpr int kMaiorRota = 999;

// The SQL must yield a single number and name the group as :g. One bind serves a text that uses :g
// twice, as in freeGroup.
qint64 count(data::Database& db, const QString& sql, int grupo)
{
    data::SqlQuery q(db, sql);
    return q.bind(QStringLiteral(":g"), grupo).scalar().toLongLong();
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1. A file
// that cannot be opened counts as 0 and does not fail the stage.
qint64 fileLines(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
}

// A group number no cycle uses yet, for a fresh demo offer.
int freeGroup(data::Database& db)
{
    // A number is taken while roteiros has rows for it or an offer for it still has no return
    // date. An offer that has returned does not block its number once roteiros holds nothing for
    // it.
    for (int g = 1; g <= 99; ++g)
        if (count(db,
                  QStringLiteral(
                      "select (select count(*) from roteiros where rt_grupo = :g) + "
                      "(select count(*) from pentora.IDA_GRUPOS where Grupo = :g and Data_Retorno is null)"),
                  g) == 0)
            return g;
    // Thrown inside the offer stage, so it ends up as the cycle's failure message.
    throw std::runtime_error("no free group number left for a demo offer");
}

} // namespace

// On failure the result still lists the stages completed before it; the failed stage itself gets
// no entry.
CycleResult ExecutarCiclo(data::Database& db, const CycleOptions& options, data::Prompter& prompter,
                          data::ProgressSink* progress)
{
    CycleResult result;
    QElapsedTimer timer;
    // Runs one stage; a failure ends the cycle with the stage's message.
    // `work` returns what the stage handled and may note the lines it wrote.
    const auto stage = [&](const QString& nome, const std::function<qint64(CycleStage&)>& work) {
        // Stages after a failure are still called but return here, so the sequence below needs no
        // checks between them.
        if (!result.resultado.ok)
            return;
        CycleStage done{nome};
        const qint64 escritasAntes = options.contarEscritas ? options.contarEscritas() : 0;
        timer.start();
        const std::clock_t cpuAntes = std::clock();
        try {
            // The return value fills linhas; work may also have set linhasArquivo through the
            // reference.
            done.linhas = work(done);
            // elapsed() counts whole milliseconds, so 1234 becomes 1.234 seconds.
            done.segundos = timer.elapsed() / 1000.0;
            done.segundosCpu = double(std::clock() - cpuAntes) / CLOCKS_PER_SEC;
        } catch (const std::exception& e) {
            // toStdString in require produces UTF-8, so reading the text back as UTF-8 keeps the
            // accents of the messages.
            result.resultado = OperationResult::failure(QString::fromUtf8(e.what()));
            return;
        }
        // Without a counter escritas keeps its default of 0.
        if (options.contarEscritas)
            done.escritas = options.contarEscritas() - escritasAntes;
        result.estagios.push_back(done);
    };
    // Joins two error styles: a failed OperationResult becomes an exception, which stage turns
    // back into a result with the same message.
    const auto require = [](const OperationResult& r) {
        if (!r.ok)
            throw std::runtime_error(r.message.toStdString());
    };

    if (options.demo) {
        stage(QStringLiteral("oferta"), [&](CycleStage&) {
            demo::DemoOptions demo;
            demo.group = freeGroup(db);
            demo.seed = options.seed;
            demo.connections = options.connections;
            // An explicit route count wins. Otherwise the division rounds up: 300 connections give
            // 1 route and 301 give 2.
            if (options.routes > 0)
                demo.routes = options.routes;
            else if (options.connections > 0) // about 300 a route, within three-digit route numbers
                demo.routes = std::min(kMaiorRota, (options.connections + 299) / 300);
            const demo::DemoSummary summary = demo::seedDemoGroup(db, demo, progress);
            result.grupo = summary.group;
            return qint64(summary.connections);
        });
    } else {
        // Only the first offered group is processed. This choice is not a stage, so it adds no
        // entry to estagios.
        const auto offered = exchange::GruposParaRecepcao(db);
        if (offered.empty())
            result.resultado =
                OperationResult::failure(QStringLiteral("Não Existem Grupos Para Fazer Recepção."));
        else
            result.grupo = offered.front().group;
    }
    // Read only after the offer stage or the choice above has set it, because the later closures
    // capture this copy. It stays 0 when no group was found, but the failure already recorded
    // keeps those closures from running.
    const int g = result.grupo;
    const QString& loadFolder = options.pastaCarga;
    const QString& returnFolder = options.pastaRetorno;

    stage(QStringLiteral("recepção"), [&](CycleStage&) {
        require(exchange::Recepcao(db, g, progress));
        return count(db, QStringLiteral("select count(*) from carga where cg_grupo = :g"), g);
    });
    const auto carga = [&](CycleStage& done) {
        const load::GroupLoadResult loaded = load::GerarCargaGrupo(db, {g, loadFolder, {}, false}, progress);
        require(loaded.resultado);
        // The routes whose load can be undone serve as the list of loaded routes; each file is
        // found again by its generated name.
        for (const data::RouteKey& route : load::RotasParaDesfazerCarga(db, g))
            done.linhasArquivo += fileLines(QDir(loadFolder).filePath(load::NomeArquivoCarga(g, route.rota)));
        return done.linhasArquivo;
    };
    const auto cargaOnLine = [&](CycleStage&) {
        // Comes before the load so that routes lacking an agent have one when the group is sent.
        planning::IncluirAgentes(db, g);
        online::PedidoCargaOnLine pedido;
        pedido.grupo = g;
        pedido.usuario = options.operador.chave;
        pedido.estado = options.estado;
        pedido.pastaOnLine = options.pastaOnLine;
        pedido.loader = options.loader;
        pedido.conexao = options.conexao;
        const online::ResultadoCargaOnLine loaded = online::CarregarOnLine(db, pedido, progress);
        require(loaded.resultado);
        // Checked apart from resultado: a single loader timeout fails the stage, so the field
        // simulation does not start on collector files that may be unfinished.
        if (loaded.loaderEsgotado > 0)
            throw std::runtime_error("O TarveloLoader passou do tempo limite.");
        return count(db, QStringLiteral("select count(*) from carga where cg_grupo = :g"), g);
    };
    // The two lambdas have unrelated types, so one is wrapped explicitly to give the conditional a
    // common type.
    stage(QStringLiteral("carga"), options.online ? std::function<qint64(CycleStage&)>(cargaOnLine) : carga);
    stage(QStringLiteral("campo"), [&](CycleStage& done) {
        // mkpath also creates missing parent folders and accepts a folder that already exists.
        QDir().mkpath(returnFolder);
        qint64 ligacoes = 0;
        for (const data::RouteKey& route : load::RotasParaDesfazerCarga(db, g)) {
            const simulator::FieldSimOptions campo{options.seed, 0};
            const simulator::FieldSimSummary summary =
                options.online ? simulator::simulateOnlineRoute(options.pastaOnLine, g, route.rota,
                                                                route.referencia, campo)
                               : simulator::simulateRoute(loadFolder, returnFolder, g, route.rota, campo);
            done.linhasArquivo += summary.linhas;
            ligacoes += summary.ligacoes;
        }
        // On-line collectors write no file: their connections are what they handled.
        return options.online ? ligacoes : done.linhasArquivo;
    });
    stage(QStringLiteral("retorno"), [&](CycleStage&) {
        if (options.online) {
            online::PedidoImportacao pedido;
            pedido.grupo = g;
            pedido.pastaOnLine = options.pastaOnLine;
            pedido.loader = options.loader;
            pedido.conexao = options.conexao;
            const online::ResultadoImportacao imported =
                online::ImportarColetores(db, pedido, progress, &prompter);
            // One failed import is enough to fail the stage, and only the first message reaches
            // the result.
            if (!imported.falhas.isEmpty())
                throw std::runtime_error(imported.falhas.front().toStdString());
        } else {
            retorno::ReturnFolderOptions returnOptions;
            returnOptions.pastaRetorno = returnFolder;
            returnOptions.grupo = g;
            if (!retorno::ProcessarRetornos(db, returnOptions, prompter, progress).ok)
                throw std::runtime_error("O retorno do grupo não pôde ser concluído.");
        }
        return count(db, QStringLiteral("select count(*) from descarga where dg_grupo = :g"), g);
    });
    stage(QStringLiteral("crítica"), [&](CycleStage&) {
        // As the batch mode does; what needs an operator is finalized in critique next.
        const critique::ResultadoLote lote =
            critique::CriticarLote(db, options.operador, g, std::nullopt, progress);
        require(lote.resultado);
        return qint64(lote.gravadas);
    });
    stage(QStringLiteral("finalização"), [&](CycleStage&) {
        // Counted before the loop, while the routes still have the statuses that make them
        // eligible. The two-argument arg fills both placeholders in one pass, so the text put in
        // for %1 is not searched for %2.
        const qint64 routes =
            count(db,
                  QStringLiteral("select count(*) from roteiros where rt_grupo = :g "
                                 "and (%1 or %2)")
                      .arg(data::statusCondition(data::RouteOperation::FinalizacaoSemRetorno),
                           data::statusCondition(data::RouteOperation::FinalizacaoEmCritica)),
                  g);
        // Each kind of finalization is called only when it has routes, so a group with none of a
        // kind does not fail on it.
        for (const bool semRetorno : {false, true})
            if (!critique::RotasParaFinalizar(db, g, semRetorno).empty())
                require(critique::FinalizarRotas(db, g, std::nullopt, semRetorno));
        return routes;
    });
    stage(QStringLiteral("transmissão"), [&](CycleStage&) {
        // The list is not limited to this group, hence the filter. The first failure throws,
        // leaving the remaining routes untried.
        for (const data::RouteKey& key : exchange::RotasParaTransmissao(db))
            if (key.grupo == g)
                require(exchange::Transmitir(db, key.grupo, key.rota, progress));
        return count(db, QStringLiteral("select count(*) from pentora.VOLTA_LEITURA where Grupo = :g"), g);
    });
    return result;
}

} // namespace tarvelo::cycle
