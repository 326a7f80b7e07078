/*
 * Sets up the data folder, or simulates doing so, and prints the folders the installation works
 * with. runInit hands over to simulateInit on a dry run, before initialise can be reached.
 */
#include "commands.h"

#include "core/app/installation_data.h"
#include "core/app/startup_folders.h"
#include "core/data/database_error.h"

#include <QDir>
#include <QFileInfo>

namespace tarvelo::cli {

namespace {

// init --dry-run: a folder never initialised would be created whole; an
// initialised one would have its installation data completed.
int simulateInit(CliContext& context)
{
    // A missing operations file means a new installation only with the Sqlite backend, so other
    // backends go on to open a session. This answer is given before openSession, with nothing but
    // a message.
    if (!QFileInfo::exists(QDir(context.dataFolder).filePath(QString::fromLatin1(data::kOperationsFile))) &&
        context.settings().connection.backend == data::Backend::Sqlite) {
        context.out << "Simulação: as bases de dados seriam criadas em " << context.dataFolder << Qt::endl;
        return kExitOk;
    }
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    try {
        app::InstalarDadosPadrao(session->db(), session->settings());
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
    return kExitOk;
}

} // namespace

int runInit(CliContext& context)
{
    QCommandLineParser parser;
    if (!context.parse(parser, QStringLiteral("init")))
        return kExitUsage;
    if (!parser.positionalArguments().isEmpty())
        return context.usage(QStringLiteral("init takes no arguments"));

    if (context.dryRun)
        return simulateInit(context);
    // A real run uses initialise instead of openSession, and the ready message is printed only
    // after it succeeds.
    if (!context.initialise())
        return kExitFailed;
    context.out << "Banco de dados pronto em " << context.dataFolder << Qt::endl;
    return kExitOk;
}

int runPaths(CliContext& context)
{
    QCommandLineParser parser;
    if (!context.parse(parser, QStringLiteral("paths")))
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    const app::PathResolver& paths = session->paths();
    const app::InstallationParameters& p = session->parameters();
    // One key=path pair per line. The first three folders come from the installation parameters
    // and the last from a constant; all are converted by toLocal before printing.
    context.out << "working=" << paths.toLocal(p.diretorio) << '\n'
                << "load=" << paths.toLocal(p.loadFolder()) << '\n'
                << "return=" << paths.toLocal(p.returnFolder()) << '\n'
                << "online=" << paths.toLocal(app::kPastaOnLine) << Qt::endl;
    return kExitOk;
}

} // namespace tarvelo::cli
