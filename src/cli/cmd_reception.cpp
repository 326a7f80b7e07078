/*
 * Receives a group, or undoes its reception, from one group number on the command line. Both
 * commands go through runOnGroup and differ only in their name and in the function pointer they
 * hand over.
 */
#include "commands.h"

#include "core/exchange/reception.h"

namespace tarvelo::cli {

namespace {

// receive G / undo-receive G: one group number, then the operation.
int runOnGroup(CliContext& context, const QString& name,
               data::OperationResult (*operation)(data::Database&, int, data::ProgressSink*))
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("group number"),
                                 QStringLiteral("G"));
    if (!context.parse(parser, name))
        return kExitUsage;
    const std::optional<int> group = groupArgument(context, parser, name);
    if (!group)
        return kExitUsage;

    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    TerminalProgress progress(context.err);
    // A failed operation comes back as a result value carrying its message, which is why the exit
    // code is taken from result.ok.
    const data::OperationResult result = operation(session->db(), *group, &progress);
    return result.ok ? kExitOk : context.fail(result.message);
}

} // namespace

int runReceive(CliContext& context)
{
    return runOnGroup(context, QStringLiteral("receive"), exchange::Recepcao);
}

int runUndoReceive(CliContext& context)
{
    return runOnGroup(context, QStringLiteral("undo-receive"), exchange::DesfazRecepcao);
}

} // namespace tarvelo::cli
