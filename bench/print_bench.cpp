// Prints every bill of a demo group taken through its whole cycle into one
// PDF, then the whole group's agent sheet, and reports for each pages per
// second and the memory the printing itself took (the peak is reset before each).
// Usage: print_bench [connections] [--backend sqlite|postgresql]
// (100000 connections by default; PostgreSQL as the tests reach it).
#include "core/app/installation_data.h"
#include "core/app/session.h"
#include "core/reports/support_lists.h"
#include "cycle/route_cycle.h"
#include "print/emission_run.h"
#include "print/list_report.h"
#include "support/bench_backend.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace tarvelo;

namespace {

// The process's peak resident memory since the last reset, in MB.
long peakMegabytes()
{
    // The kernel gives the value in kB on the VmHWM line: "VmHWM: 204800 kB" becomes 200. The
    // result is -1 where the file cannot be opened or has no such line, as on systems other than
    // Linux.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    return -1;
}

void resetPeak()
{
    // Writing 5 here makes Linux lower the recorded peak to the memory in use now. The file is
    // closed on return, which flushes the write before the measured work begins. If it cannot be
    // opened nothing is reported, and later peaks still include earlier work.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt reads this when the application object is built, so it must come first. It lets the
    // program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Painting text into a PDF needs the GUI application, as fonts depend on it.
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    data::Backend backend = data::Backend::Sqlite;
    try {
        backend = bench::takeBackendOption(arguments);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    cycle::CycleOptions options;
    options.demo = true;
    // Whatever is left first after the backend option is taken as the number of connections.
    options.connections = arguments.isEmpty() ? 100000 : arguments.first().toInt();

    QTemporaryDir folder;
    const app::Settings settings = bench::benchSettings(folder.path(), backend);
    app::Session session(settings, app::Session::Mode::CreateOrUpgrade);
    app::InstalarDadosPadrao(session.db(), settings);
    bench::QuietPrompter prompter;
    options.pastaCarga = session.paths().toLocal(session.parameters().loadFolder());
    options.pastaRetorno = session.paths().toLocal(session.parameters().returnFolder());
    // The cycle prepares the bills and is not timed here; if it fails there is nothing to print.
    const cycle::CycleResult cycle = cycle::ExecutarCiclo(session.db(), options, prompter);
    if (!cycle.resultado.ok) {
        std::fprintf(stderr, "cycle failed: %s\n", qPrintable(cycle.resultado.message));
        return 1;
    }
    // Read before the reset below, which would wipe it out.
    const long cyclePeak = peakMegabytes();

    resetPeak();
    const QString pdf = folder.filePath(QStringLiteral("contas.pdf"));
    print::ResultadoEmissao resultado;
    QString error;
    QElapsedTimer timer;
    timer.start();
    // The time covers the whole call, from selecting the bills to the finished PDF.
    const bool written = print::EmitirDocumentosPdf(
        session.db(), reports::Documento::Contas, {cycle.grupo, {}, 0, reports::TipoVia::Todas},
        {settings.utilityName, settings.serviceCounterAddress}, pdf, resultado, &error);
    const double seconds = timer.elapsed() / 1000.0;
    if (!written) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The rate divides the pages printed, resultado.impressos, by the time; the bills selected are
    // shown beside it.
    std::printf("%s, %d connections: %d bills, %d pages in %.2f s = %.0f pages/s; PDF %.1f MB; "
                "peak memory while printing %ld MB (cycle %ld MB)\n",
                backend == data::Backend::Sqlite ? "sqlite" : "postgresql", options.connections,
                resultado.selecionados, resultado.impressos, seconds, resultado.impressos / seconds,
                QFileInfo(pdf).size() / 1048576.0, peakMegabytes(), cyclePeak);

    // A second reset keeps the peak of the bills out of the figure for the sheet.
    resetPeak();
    const QString sheet = folder.filePath(QStringLiteral("agente.pdf"));
    reports::SelecaoLista wholeGroup;
    wholeGroup.grupo = cycle.grupo;
    timer.restart();
    // Building the list happens inside the call, so its time and memory count along with the
    // writing.
    if (!print::writePdf(reports::MontarLista(session.db(), reports::Rol::ApoioAgente, wholeGroup), sheet,
                         &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double sheetSeconds = timer.elapsed() / 1000.0;
    std::printf("agent sheet of the whole group: %.2f s, PDF %.1f MB; peak memory while printing %ld MB\n",
                sheetSeconds, QFileInfo(sheet).size() / 1048576.0, peakMegabytes());
    // Bills left out turn the exit code to 1, even though both measurements have been printed.
    return resultado.deixados.empty() ? 0 : 1;
}
