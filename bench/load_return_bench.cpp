// Loads and returns every route of a demo group on SQLite and reports routes,
// lines and connections per second for each stage.
// Usage: load_return_bench [connections] (default 100000, 300 per route)
#include "core/app/installation_data.h"
#include "core/app/session.h"
#include "core/exchange/reception.h"
#include "core/load/collector_file_names.h"
#include "core/load/load_generation.h"
#include "core/return/return_folder.h"
#include "demo/demo_seed.h"
#include "simulator/field_simulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace tarvelo;

namespace {

// Answers nothing: a benchmark has no operator.
class Silent : public data::Prompter {
public:
    // Messages go to the output, so what a stage reports can still be read there.
    void show(Box, const QString& message) override { std::printf("  message: %s\n", qPrintable(message)); }
    // Agreeing to each question, and taking the first option in choose, lets the return run on
    // without input.
    bool confirm(const QString&) override { return true; }
    int choose(const QString&, const QStringList&) override { return 0; }
};

// Counts newline characters in the .mcp files directly inside the folder, so a last line without
// one is not counted. Each file is read whole into memory.
qint64 lines(const QString& folder)
{
    qint64 count = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.mcp")}, QDir::Files)) {
        QFile f(file.filePath());
        f.open(QIODevice::ReadOnly);
        count += f.readAll().count('\n');
    }
    return count;
}

void report(const char* stage, double seconds, int routes, qint64 lineCount, int connections)
{
    std::printf("%-10s %7.2f s  %6.1f routes/s  %9.0f lines/s  %9.0f connections/s\n", stage, seconds,
                routes / seconds, lineCount / seconds, connections / seconds);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int connections = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    // Rounds up, so a remainder gets a route of its own: 301 connections make 2 routes and 100,000
    // make 334.
    const int routes = (connections + 299) / 300;
    QTemporaryDir folder;
    const app::Settings settings = app::Settings::load(folder.path());
    app::Session session(settings, app::Session::Mode::CreateOrUpgrade);
    app::InstalarDadosPadrao(session.db(), settings);

    demo::DemoOptions options;
    options.connections = connections;
    options.routes = routes;
    // Seeding and reception come before the clock starts. Reception has to succeed first, since
    // the load works on the group it brings in.
    demo::seedDemoGroup(session.db(), options);
    if (!exchange::Recepcao(session.db(), options.group).ok)
        return 1;

    const QString loadFolder = folder.filePath(QStringLiteral("Carga"));
    const QString returnFolder = folder.filePath(QStringLiteral("Retorno"));
    QElapsedTimer timer;
    timer.start();
    const load::GroupLoadResult loaded =
        load::GerarCargaGrupo(session.db(), {options.group, loadFolder, {}, false});
    if (!loaded.resultado.ok) {
        std::printf("load failed: %s\n", qPrintable(loaded.resultado.message));
        return 1;
    }
    report("load", timer.restart() / 1000.0, routes, lines(loadFolder), connections);

    // The folder must exist before the simulator writes into it.
    QDir().mkpath(returnFolder);
    // Routes are numbered from 1, and each load file yields the return file of the same group and
    // route.
    for (int route = 1; route <= routes; ++route)
        simulator::simulateFieldWork(
            QDir(loadFolder).filePath(load::NomeArquivoCarga(options.group, route)),
            QDir(returnFolder).filePath(load::NomeArquivoRetorno(options.group, route)));
    // Counted before the clock is restarted, so the count is part of the field-sim time. The
    // return stage uses the same number again and spends no time on counting.
    const qint64 returnLines = lines(returnFolder);
    report("field-sim", timer.restart() / 1000.0, routes, returnLines, connections);

    Silent prompter;
    retorno::ReturnFolderOptions returnOptions;
    returnOptions.pastaRetorno = returnFolder;
    const retorno::ReturnFolderResult returned =
        retorno::ProcessarRetornos(session.db(), returnOptions, prompter);
    // A run that imported fewer files than there are routes ends with 1 and prints no return
    // figures, as its rates would be worked out for routes that were not processed.
    if (!returned.ok || returned.importados != routes)
        return 1;
    report("return", timer.restart() / 1000.0, routes, returnLines, connections);
    return 0;
}
