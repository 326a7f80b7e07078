/*
 * Turns the demo-seed command line into a set of demo options and has demo data written through
 * the session's database. Numbers and the month are read before the session is opened, so a
 * malformed value ends the command early. Seeding then runs with a progress display, and its
 * result comes out as one summary line. Values that are refused end as usage errors, database
 * trouble as a failure.
 */
#include "commands.h"

#include "core/data/database_error.h"
#include "demo/demo_seed.h"

#include <stdexcept>

namespace tarvelo::cli {

int runDemoSeed(CliContext& context)
{
    QCommandLineParser parser;
    const QList<QCommandLineOption> options = {
        {QStringLiteral("group"), QStringLiteral("group number"), QStringLiteral("G")},
        {QStringLiteral("reference"), QStringLiteral("reference month"), QStringLiteral("YYYY-MM")},
        {QStringLiteral("routes"), QStringLiteral("number of routes"), QStringLiteral("N")},
        {QStringLiteral("connections"), QStringLiteral("number of connections"), QStringLiteral("N")},
        {QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("S")},
    };
    parser.addOptions(options);
    if (!context.parse(parser, QStringLiteral("demo-seed")))
        return kExitUsage;
    if (!parser.positionalArguments().isEmpty())
        return context.usage(QStringLiteral("demo-seed takes no positional arguments"));

    demo::DemoOptions demo;
    // readIntOption fills an int, so the seed travels through this variable, starting from the
    // default, and is cast back to unsigned below. A negative seed wraps: -1 becomes 4294967295.
    int seed = static_cast<int>(demo.seed);
    if (!readIntOption(context, parser, QStringLiteral("group"), demo.group) ||
        !readIntOption(context, parser, QStringLiteral("routes"), demo.routes) ||
        !readIntOption(context, parser, QStringLiteral("connections"), demo.connections) ||
        !readIntOption(context, parser, QStringLiteral("seed"), seed))
        return kExitUsage;
    demo.seed = static_cast<quint32>(seed);
    if (parser.isSet(QStringLiteral("reference"))) {
        // A day is added to make a full date: 2024-03 is read as 2024-03-01, while 2024-13 gives
        // an invalid date and the usage error below.
        demo.reference = QDate::fromString(parser.value(QStringLiteral("reference")) + QStringLiteral("-01"),
                                           QStringLiteral("yyyy-MM-dd"));
        if (!demo.reference.isValid())
            return context.usage(QStringLiteral("--reference: expected YYYY-MM"));
    }

    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    TerminalProgress progress(context.err);
    try {
        const demo::DemoSummary summary = demo::seedDemoGroup(session->db(), demo, &progress);
        context.out << "Grupo " << summary.group << " oferecido para "
                    << summary.reference.toString(QStringLiteral("MM/yyyy")) << ": " << summary.routes
                    << " rotas, " << summary.connections << " ligações" << Qt::endl;
    } catch (const std::invalid_argument& e) {
        // Numbers that parse can still be refused by the seeding itself. That is the user's input
        // again, so it ends as a usage error.
        return context.usage(QStringLiteral("demo-seed: %1").arg(QString::fromUtf8(e.what())));
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
    return kExitOk;
}

} // namespace tarvelo::cli
