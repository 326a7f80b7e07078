// The whole cycle of a demo group, stage by stage, beside each stage's floor:
// the time its rows take to bulk-insert, in one transaction, into a table of
// the shape of the widest table it writes. Rows are every row the stage
// inserted, updated and deleted, and the lines of the files it wrote.
// Usage: cycle_bench [connections] [--backend sqlite|postgresql] [--online] [--tsv]
// (100000 connections by default; PostgreSQL as the tests reach it; --online
// loads and returns through the movement database and the loader tool).
#include "core/app/installation_data.h"
#include "core/app/session.h"
#include "core/app/startup_folders.h"
#include "core/data/database.h"
#include "core/online/loader_tool.h"
#include "core/online/online_load.h"
#include "cycle/route_cycle.h"
#include "support/bench_backend.h"
#include "support/stage_meter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <map>

using namespace tarvelo;

namespace {

// The widest table each stage writes; the field (the collectors' stand-in)
// writes only files and has no floor.
const std::map<QString, QString> kWidestTable = {
    {QStringLiteral("oferta"), QStringLiteral("pentora.IDA_LIGACOES")},
    {QStringLiteral("recepção"), QStringLiteral("carga")},
    {QStringLiteral("carga"), QStringLiteral("carga")},
    {QStringLiteral("carga on-line"), QStringLiteral("movimento.ACQ_MOVIMENTO")},
    {QStringLiteral("retorno"), QStringLiteral("descarga")},
    {QStringLiteral("crítica"), QStringLiteral("descarga")},
    {QStringLiteral("finalização"), QStringLiteral("descarga")},
    {QStringLiteral("transmissão"), QStringLiteral("pentora.VOLTA_LEITURA")},
};

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    data::Backend backend = data::Backend::Sqlite;
    try {
        backend = bench::takeBackendOption(arguments);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    const bool tsv = arguments.removeAll(QStringLiteral("--tsv")) > 0;
    const bool onLine = arguments.removeAll(QStringLiteral("--online")) > 0;
    cycle::CycleOptions options;
    options.demo = true;
    options.connections = arguments.isEmpty() ? 100000 : arguments.first().toInt();

    QTemporaryDir folder;
    const app::Settings settings = bench::benchSettings(folder.path(), backend);
    app::Session session(settings, app::Session::Mode::CreateOrUpgrade);
    app::InstalarDadosPadrao(session.db(), settings);
    data::Database& db = session.db();

    bench::QuietPrompter prompter;
    options.pastaCarga = session.paths().toLocal(session.parameters().loadFolder());
    options.pastaRetorno = session.paths().toLocal(session.parameters().returnFolder());
    options.contarEscritas = [&db] { return bench::rowsWritten(db); };
    if (onLine) {
        options.online = true;
        options.estado = settings.utilityState;
        options.pastaOnLine = session.paths().toLocal(app::kPastaOnLine);
        if (!online::InstalarLoader(session.paths(), QStringLiteral(TARVELO_LOADER_PATH))) {
            std::fprintf(stderr, "no loader tool at %s\n", TARVELO_LOADER_PATH);
            return 1;
        }
        options.loader = online::LoaderInstalado(session.paths(), folder.path(), online::kLimiteLoaderMs);
        // The tool writes the SQLite movement file of the data folder, or the server's schema.
        const data::ConnectionSettings& c = settings.connection;
        if (backend == data::Backend::Postgres)
            options.conexao = {QStringLiteral("%1,%2").arg(c.host).arg(c.port), c.databaseName, c.user,
                               c.password};
    }
    const cycle::CycleResult result = cycle::ExecutarCiclo(db, options, prompter);
    const long peak = peakMegabytes();

    const char* backendName = backend == data::Backend::Sqlite ? "sqlite" : "postgresql";
    if (!tsv)
        std::printf("%s, %d connections\n%-13s %9s %10s %8s %6s %9s %8s %6s\n", backendName,
                    options.connections, "stage", "handled", "rows", "seconds", "cpu", "rows/s", "floor",
                    "ratio");
    double total = 0, totalFloor = 0;
    for (const cycle::CycleStage& stage : result.estagios) {
        const qint64 rows = stage.escritas + stage.linhasArquivo;
        const bool movementLoad = onLine && stage.nome == QStringLiteral("carga");
        const auto widest = kWidestTable.find(movementLoad ? QStringLiteral("carga on-line") : stage.nome);
        const double floor = widest == kWidestTable.end() ? 0 : bench::floorSeconds(db, widest->second, rows);
        total += stage.segundos;
        totalFloor += floor;
        const double perSecond = stage.segundos > 0 ? rows / stage.segundos : 0;
        const double ratio = floor > 0 ? stage.segundos / floor : 0;
        if (tsv)
            std::printf("%s\t%s\t%lld\t%lld\t%.2f\t%.2f\t%.1f\t%.2f\n", backendName, qPrintable(stage.nome),
                        static_cast<long long>(stage.linhas), static_cast<long long>(rows), stage.segundos,
                        floor, ratio, stage.segundosCpu);
        else
            std::printf("%-13s %9lld %10lld %8.2f %6.2f %9.0f %8.2f %6.1f\n",
                        qPrintable(stage.nome.leftJustified(13)), static_cast<long long>(stage.linhas),
                        static_cast<long long>(rows), stage.segundos, stage.segundosCpu, perSecond, floor,
                        ratio);
    }
    if (tsv) {
        std::printf("%s\ttotal\t\t\t%.2f\t%.2f\t%.1f\n", backendName, total, totalFloor,
                    totalFloor > 0 ? total / totalFloor : 0.0);
        std::printf("%s\tpeak MB\t\t\t%ld\t\t\n", backendName, peak);
    } else {
        std::printf("%-13s %9s %10s %8.2f %9s %8.2f %6.1f\npeak memory: %ld MB\n", "total", "", "", total, "",
                    totalFloor, totalFloor > 0 ? total / totalFloor : 0.0, peak);
    }
    if (!result.resultado.ok) {
        std::printf("cycle failed: %s\n", qPrintable(result.resultado.message));
        return 1;
    }
    return 0;
}
