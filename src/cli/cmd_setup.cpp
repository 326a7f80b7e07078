#include "commands.h"

#include "core/app/installation_data.h"
#include "core/app/logo_file.h"
#include "core/app/startup_folders.h"
#include "core/data/database_error.h"

#include <QDir>

namespace tarvelo::cli {

int runInit(CliContext& context)
{
    QCommandLineParser parser;
    if (!context.parse(parser, QStringLiteral("init")))
        return kExitUsage;
    if (!parser.positionalArguments().isEmpty())
        return context.usage(QStringLiteral("init takes no arguments"));

    if (!QDir().mkpath(context.dataFolder))
        return context.fail(QStringLiteral("Não foi possível criar a pasta de dados %1.").arg(context.dataFolder));
    app::Settings::writeDefaults(context.dataFolder);
    try {
        app::Session session(context.settings(), app::Session::Mode::CreateOrUpgrade);
        app::InstalarDadosPadrao(session.db(), session.settings());
        app::CriarPastasIniciais(session.paths());
        app::InstalarLogotipo(session.paths().toLocal(session.parameters().logoPath()));
    } catch (const app::SessionError& e) {
        return context.fail(e.message());
    } catch (const data::DatabaseError& e) {
        return context.fail(e.text());
    }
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
