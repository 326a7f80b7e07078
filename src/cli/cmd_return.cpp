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
    if (args.size() > 2 || (args.size() >= 1 && !(group = toNumber(args[0]))) ||
        (args.size() == 2 && !(route = toNumber(args[1]))))
        return context.usage(QStringLiteral("return takes [G [R]]"));
    int agent = -1;
    if (!readIntOption(context, parser, QStringLiteral("agent"), agent))
        return kExitUsage;
    if (parser.isSet(QStringLiteral("file")) && !route)
        return context.usage(QStringLiteral("return G R --file PATH: one route's file"));

    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    CliPrompter prompter(context.err, agent >= 0 ? std::optional<int>(agent) : std::nullopt);
    TerminalProgress progress(context.err);
    const bool special = context.user == session->settings().specialUser;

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
    const retorno::ReturnFolderResult result =
        retorno::ProcessarRetornos(session->db(), options, prompter, &progress);
    context.out << "Roteiros retornados: " << result.importados << Qt::endl;
    return result.ok ? kExitOk : kExitFailed;
}

int runUndoReturn(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("group and route"),
                                 QStringLiteral("G R"));
    if (!context.parse(parser, QStringLiteral("undo-return")))
        return kExitUsage;
    const QStringList args = parser.positionalArguments();
    const std::optional<int> group = args.size() == 2 ? toNumber(args[0]) : std::nullopt;
    const std::optional<int> route = args.size() == 2 ? toNumber(args[1]) : std::nullopt;
    if (!group || !route)
        return context.usage(QStringLiteral("undo-return takes G R"));
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    const data::OperationResult result = retorno::DesfazerRetorno(session->db(), *group, *route);
    return result.ok ? kExitOk : context.fail(result.message);
}

} // namespace tarvelo::cli
