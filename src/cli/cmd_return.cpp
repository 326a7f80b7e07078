/*
 * Imports the readings that come back for routes, and undoes such an import. runReturn has two
 * paths: --file imports one named file for one route, otherwise the return folder is processed,
 * optionally narrowed to a group or route. Both paths share the prompter, the progress display and
 * the special-user flag.
 */
#include "commands.h"

#include "cli_prompter.h"
#include "core/return/return_folder.h"
#include "core/return/return_import.h"

namespace tarvelo::cli {

int runReturn(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("group"), QStringLiteral("[G [R]]"));
    parser.addOptions(
        {{QStringLiteral("agent"), QStringLiteral("agent of a route without any reading"),
          QStringLiteral("N")},
         {QStringLiteral("file"), QStringLiteral("import this file for G R"), QStringLiteral("PATH")}});
    if (!context.parse(parser, QStringLiteral("return")))
        return kExitUsage;
    const QStringList args = parser.positionalArguments();
    std::optional<int> group, route;
    // The assignments inside the condition rely on short-circuiting: args[0] and args[1] are read
    // only when they exist. For "3 x" the group becomes 3, the route stays empty and the usage
    // message follows.
    if (args.size() > 2 || (args.size() >= 1 && !(group = toNumber(args[0]))) ||
        (args.size() == 2 && !(route = toNumber(args[1]))))
        return context.usage(QStringLiteral("return takes [G [R]]"));
    // Minus one stands for no agent given; a negative value reaches the prompter as an empty
    // optional, while 0 and above are passed as the agent.
    int agent = -1;
    if (!readIntOption(context, parser, QStringLiteral("agent"), agent))
        return kExitUsage;
    // A route is parsed only after a group, so having one guarantees both dereferences in the
    // import below.
    if (parser.isSet(QStringLiteral("file")) && !route)
        return context.usage(QStringLiteral("return G R --file PATH: one route's file"));

    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    CliPrompter prompter(context.err, agent >= 0 ? std::optional<int>(agent) : std::nullopt);
    TerminalProgress progress(context.err);
    const bool special = session->settings().isSpecialUser(context.user);

    if (parser.isSet(QStringLiteral("file"))) {
        const retorno::ReturnImportResult result = retorno::ImportarRetorno(
            session->db(), {*group, *route, parser.value(QStringLiteral("file")), special}, &progress,
            &prompter);
        return result.resultado.ok ? kExitOk : context.fail(result.resultado.message);
    }

    retorno::ReturnFolderOptions options;
    options.pastaRetorno = session->paths().toLocal(session->parameters().returnFolder());
    options.usuarioEspecial = special;
    options.grupo = group;
    options.rota = route;
    // A dry run leaves the files where they are; the backups reported in the result are then noted
    // below as files that would be moved.
    options.moverArquivos = !session->dryRun();
    const retorno::ReturnFolderResult result =
        retorno::ProcessarRetornos(session->db(), options, prompter, &progress);
    if (session->dryRun())
        for (const QString& backup : result.backups)
            session->noteFile(QStringLiteral("arquivo que seria movido: ") + backup);
    // The count is printed before the result is checked, so routes imported ahead of a failure are
    // still reported.
    context.out << "Roteiros retornados: " << result.importados << Qt::endl;
    if (!result.ok)
        return kExitFailed;
    // Naming a group or route that had nothing to return is not a success.
    if (group && result.importados == 0)
        return context.fail(
            route ? QStringLiteral("Não há arquivo de retorno pendente para o grupo %1, rota %2.")
                        .arg(*group)
                        .arg(*route)
                  : QStringLiteral("Não há arquivo de retorno pendente para o grupo %1.").arg(*group));
    return kExitOk;
}

int runUndoReturn(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("group and route"),
                                 QStringLiteral("G R"));
    if (!context.parse(parser, QStringLiteral("undo-return")))
        return kExitUsage;
    int group = 0;
    std::optional<int> route;
    // The final true makes the route mandatory, which *route below depends on.
    if (!groupAndRoute(context, parser, QStringLiteral("undo-return"), group, route, true))
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    const data::OperationResult result = retorno::DesfazerRetorno(session->db(), group, *route);
    return result.ok ? kExitOk : context.fail(result.message);
}

} // namespace tarvelo::cli
