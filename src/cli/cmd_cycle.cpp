/*
 * Runs a whole route cycle from one command, if asked with a demo group or through the on-line
 * collection. It gathers options from the command line, folders and operator from the session, and
 * then leaves the work to the cycle, printing the stages it returns. The folders come from the
 * session's outputFolder, so a dry run writes its files to scratch folders without the cycle
 * knowing.
 */
#include "commands.h"

#include "cli_loader.h"
#include "cli_prompter.h"
#include "core/app/startup_folders.h"
#include "core/data/database_error.h"
#include "core/online/online_load.h"
#include "cycle/route_cycle.h"

namespace tarvelo::cli {

int runCycle(CliContext& context)
{
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("demo"), QStringLiteral("offer a fresh demo group first")},
                       {QStringLiteral("connections"), QStringLiteral("demo size"), QStringLiteral("N")},
                       {QStringLiteral("routes"), QStringLiteral("demo routes"), QStringLiteral("N")},
                       {QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("S")},
                       {QStringLiteral("online"), QStringLiteral("through the on-line collection")}});
    if (!context.parse(parser, QStringLiteral("cycle")))
        return kExitUsage;
    if (!parser.positionalArguments().isEmpty())
        return context.usage(QStringLiteral("cycle takes no positional arguments"));
    // The demo sizes start from the defaults of CycleOptions and change only when their option is
    // given.
    cycle::CycleOptions options;
    options.demo = parser.isSet(QStringLiteral("demo"));
    int seed = 1;
    // Stops at the first bad value, so a single usage error is printed.
    if (!readIntOption(context, parser, QStringLiteral("connections"), options.connections) ||
        !readIntOption(context, parser, QStringLiteral("routes"), options.routes) ||
        !readIntOption(context, parser, QStringLiteral("seed"), seed))
        return kExitUsage;
    // A negative seed is accepted and wraps round: -1 becomes 4294967295.
    options.seed = static_cast<quint32>(seed);

    // From an empty data folder too: it is made ready as init makes it.
    auto session = context.initialise();
    if (!session)
        return kExitFailed;
    options.operador = app::IdentificarOperador(session->settings(), context.user, {});
    options.pastaCarga = session->outputFolder(session->paths().toLocal(session->parameters().loadFolder()));
    options.pastaRetorno =
        session->outputFolder(session->paths().toLocal(session->parameters().returnFolder()));
    // The loader is looked up only for an on-line cycle, so the ordinary one runs without its
    // connection settings.
    if (parser.isSet(QStringLiteral("online"))) {
        const auto loader = installedLoader(context, *session, online::kLimiteLoaderMs);
        // installedLoader has already printed the reason.
        if (!loader)
            return kExitFailed;
        options.online = true;
        // Unpacks the pair into the two options; the cycle needs both, the tool and its
        // connection.
        std::tie(options.loader, options.conexao) = *loader;
        options.pastaOnLine = session->outputFolder(session->paths().toLocal(app::kPastaOnLine));
        options.estado = session->settings().utilityState;
    }
    try {
        // No agent is given, so any choice the cycle asks for is cancelled, while confirmations
        // are accepted.
        CliPrompter prompter(context.err);
        TerminalProgress progress(context.err);
        const cycle::CycleResult result = cycle::ExecutarCiclo(session->db(), options, prompter, &progress);
        context.out << "Grupo " << result.grupo << Qt::endl;
        // Printed before the result is looked at, so a refused cycle still shows the stages it
        // reports.
        for (const cycle::CycleStage& stage : result.estagios)
            context.out << QStringLiteral("%1 %2 linhas %3 s")
                               .arg(stage.nome, -12)
                               .arg(stage.linhas, 9)
                               .arg(stage.segundos, 8, 'f', 2)
                        << Qt::endl;
        // A refusal puts its message on stderr, apart from the stage lines on stdout, and gives
        // the failed exit code.
        return result.resultado.ok ? kExitOk : context.fail(result.resultado.message);
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
}

} // namespace tarvelo::cli
