/*
 * Closes routes, sends them to the commercial system and takes a transmission back. Each command
 * reads a group and route through groupAndRoute, opens a session and passes its database to one
 * operation, whose result carries a success flag and a message. Finalizing and undoing make a
 * single call, while transmitting calls once per matching route and counts the successes.
 */
#include "commands.h"

#include "core/critique/finalization.h"
#include "core/exchange/transmission.h"

namespace tarvelo::cli {

int runFinalize(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("group and route"),
                                 QStringLiteral("G [R]"));
    parser.addOptions(
        {{QStringLiteral("not-returned"), QStringLiteral("loaded routes that will not come back")},
         {QStringLiteral("in-critique"), QStringLiteral("returned routes still in critique")}});
    if (!context.parse(parser, QStringLiteral("finalize")))
        return kExitUsage;
    int group = 0;
    std::optional<int> route;
    if (!groupAndRoute(context, parser, QStringLiteral("finalize"), group, route, false))
        return kExitUsage;
    const bool notReturned = parser.isSet(QStringLiteral("not-returned"));
    // Equal flags mean that neither or both were given, and both cases are refused. After this,
    // notReturned alone tells which kind of finalization was requested.
    if (notReturned == parser.isSet(QStringLiteral("in-critique")))
        return context.usage(QStringLiteral("finalize needs --not-returned or --in-critique"));
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    const data::OperationResult result = critique::FinalizarRotas(session->db(), group, route, notReturned);
    if (!result.ok)
        return context.fail(result.message);
    context.out << result.message << Qt::endl;
    return kExitOk;
}

int runTransmit(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("group and route"),
                                 QStringLiteral("G [R]"));
    if (!context.parse(parser, QStringLiteral("transmit")))
        return kExitUsage;
    int group = 0;
    std::optional<int> route;
    if (!groupAndRoute(context, parser, QStringLiteral("transmit"), group, route, false))
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    // Progress goes to the error stream, which keeps stdout for the final count.
    TerminalProgress progress(context.err);
    int transmitted = 0;
    // As the window does: every listed route of the group, stopping at the first failure.
    for (const data::RouteKey& key : exchange::RotasParaTransmissao(session->db())) {
        // The list is not limited to the requested group, so the filter is applied here. An absent
        // route accepts each listed route of the group.
        if (key.grupo != group || (route && key.rota != *route))
            continue;
        const data::OperationResult result =
            exchange::Transmitir(session->db(), key.grupo, key.rota, &progress);
        // Returning here leaves the remaining routes untried. This loop does not undo the routes
        // already transmitted, and their count is not printed.
        if (!result.ok)
            return context.fail(result.message + QLatin1Char('\r') +
                                exchange::kMsgTransmissaoTentarNovamente);
        ++transmitted;
    }
    // Zero means that no listed route matched the request, since a failed transmission has already
    // returned above.
    if (transmitted == 0)
        return context.fail(exchange::kMsgTransmissaoNaoLiberada);
    context.out << "Roteiros transmitidos: " << transmitted << Qt::endl;
    return kExitOk;
}

int runUndoTransmit(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("group and route"),
                                 QStringLiteral("G R"));
    if (!context.parse(parser, QStringLiteral("undo-transmit")))
        return kExitUsage;
    int group = 0;
    std::optional<int> route;
    // The final argument is true here, unlike in the other two commands. The route is dereferenced
    // below without a test, so a missing one has to be refused at this point.
    if (!groupAndRoute(context, parser, QStringLiteral("undo-transmit"), group, route, true))
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    const data::OperationResult result = exchange::DesfazerTransmissao(session->db(), group, *route);
    return result.ok ? kExitOk : context.fail(result.message);
}

} // namespace tarvelo::cli
