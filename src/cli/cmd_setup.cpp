#include "commands.h"

#include "core/app/startup_folders.h"

namespace tarvelo::cli {

int runInit(CliContext& context)
{
    QCommandLineParser parser;
    if (!context.parse(parser, QStringLiteral("init")))
        return kExitUsage;
    if (!parser.positionalArguments().isEmpty())
        return context.usage(QStringLiteral("init takes no arguments"));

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
    context.out << "working=" << paths.toLocal(p.diretorio) << '\n'
                << "load=" << paths.toLocal(p.loadFolder()) << '\n'
                << "return=" << paths.toLocal(p.returnFolder()) << '\n'
                << "online=" << paths.toLocal(app::kPastaOnLine) << Qt::endl;
    return kExitOk;
}

} // namespace tarvelo::cli
