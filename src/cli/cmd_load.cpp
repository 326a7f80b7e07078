/*
 * Creates and undoes the load files of a group, and simulates the field work on routes that are
 * loaded. Loading has two paths after the shared checks: one route into a named file, or the whole
 * group into the configured load folder. Folders that are written through the load and offline
 * simulation paths go through the session's outputFolder, while the load folder is read directly
 * by the simulator. Group results carry a route count for the closing line, or messages that
 * groupFailure joins into one.
 */
#include "commands.h"

#include "core/app/startup_folders.h"
#include "core/data/database_error.h"
#include "core/load/load_generation.h"
#include "core/load/load_lists.h"
#include "simulator/field_simulator.h"
#include "simulator/online_field_simulator.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace tarvelo::cli {

namespace {

int groupFailure(CliContext& context, const load::GroupLoadResult& result)
{
    // The second message, when there is one, follows after a carriage return, so that both reach
    // context.fail as a single text and the command fails once.
    QString message = result.resultado.message;
    if (!result.segundaMensagem.isEmpty())
        message += QLatin1Char('\r') + result.segundaMensagem;
    return context.fail(message);
}

} // namespace

int runLoad(CliContext& context)
{
    QCommandLineParser parser;
    parser.addOptions(
        {{QStringLiteral("collection-only"), QStringLiteral("no second copies, no debt notices")},
         {QStringLiteral("route"), QStringLiteral("one route only"), QStringLiteral("R")},
         {QStringLiteral("file"), QStringLiteral("the file of that route"), QStringLiteral("PATH")}});
    if (!context.parse(parser, QStringLiteral("load")))
        return kExitUsage;
    const std::optional<int> group = groupArgument(context, parser, QStringLiteral("load"));
    if (!group)
        return kExitUsage;
    // Comparing the two flags catches the case where just one is given. With both the command
    // loads one route, with neither the whole group.
    if (parser.isSet(QStringLiteral("route")) != parser.isSet(QStringLiteral("file")))
        return context.usage(QStringLiteral("load: --route and --file go together"));
    const bool collectionOnly = parser.isSet(QStringLiteral("collection-only"));

    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    TerminalProgress progress(context.err);
    // This branch returns in either case, so the group request below is built only when no route
    // was named.
    if (parser.isSet(QStringLiteral("route"))) {
        int route = 0;
        if (!readIntOption(context, parser, QStringLiteral("route"), route))
            return kExitUsage;
        // The path is split so that only its folder passes through outputFolder; the file name is
        // kept. For out/r5.txt the absolute folder of out is mapped, and r5.txt is then appended
        // to the result.
        const QFileInfo file(parser.value(QStringLiteral("file")));
        const data::OperationResult result =
            load::GerarRota(session->db(), *group, route,
                            QDir(session->outputFolder(file.absolutePath())).filePath(file.fileName()),
                            collectionOnly, &progress);
        return result.ok ? kExitOk : context.fail(result.message);
    }

    load::GroupLoadRequest request;
    request.grupo = *group;
    // The configured folder is first translated to a local path and then mapped to the folder this
    // session may write to.
    request.pastaCarga = session->outputFolder(session->paths().toLocal(session->parameters().loadFolder()));
    // A dry run starts no copy script: nothing of it could be rolled back.
    if (!session->dryRun())
        request.scriptCopia = session->paths().toLocal(app::kScriptCopia);
    request.apenasColeta = collectionOnly;
    const load::GroupLoadResult result = load::GerarCargaGrupo(session->db(), request, &progress);
    if (!result.resultado.ok)
        return groupFailure(context, result);
    context.out << "Grupo " << *group << " Processado: " << result.rotas << " rotas." << Qt::endl;
    return kExitOk;
}

int runUndoLoad(CliContext& context)
{
    QCommandLineParser parser;
    if (!context.parse(parser, QStringLiteral("undo-load")))
        return kExitUsage;
    const std::optional<int> group = groupArgument(context, parser, QStringLiteral("undo-load"));
    if (!group)
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    TerminalProgress progress(context.err);
    const load::GroupLoadResult result = load::DesfazerCargaGrupo(session->db(), *group, &progress);
    // Warnings are printed through context.fail, but its return value is dropped. An undo with
    // warnings can therefore still end with kExitOk; only the result below decides.
    for (const QString& warning : result.avisos)
        context.fail(warning);
    if (!result.resultado.ok)
        return groupFailure(context, result);
    context.out << "Grupo " << *group << " Processado: " << result.rotas << " rotas." << Qt::endl;
    return kExitOk;
}

int runFieldSim(CliContext& context)
{
    QCommandLineParser parser;
    parser.addOptions(
        {{QStringLiteral("route"), QStringLiteral("one route only"), QStringLiteral("R")},
         {QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("S")},
         {QStringLiteral("online"), QStringLiteral("on-line collectors: the routes' collector files")}});
    if (!context.parse(parser, QStringLiteral("field-sim")))
        return kExitUsage;
    const std::optional<int> group = groupArgument(context, parser, QStringLiteral("field-sim"));
    if (!group)
        return kExitUsage;
    // Route 0 stands for no filter, so leaving out --route simulates the loaded routes of the
    // group in turn.
    int route = 0;
    int seed = 1;
    if (!readIntOption(context, parser, QStringLiteral("route"), route) ||
        !readIntOption(context, parser, QStringLiteral("seed"), seed))
        return kExitUsage;

    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    const bool online = parser.isSet(QStringLiteral("online"));
    const QString loadFolder = session->paths().toLocal(session->parameters().loadFolder());
    // Only the return folder is mapped by outputFolder, since the offline simulation reads the
    // load folder and writes its results here.
    const QString returnFolder =
        session->outputFolder(session->paths().toLocal(session->parameters().returnFolder()));
    const QString onlineFolder = session->paths().toLocal(app::kPastaOnLine);
    // mkpath also creates missing parent folders and accepts a folder that already exists.
    QDir().mkpath(returnFolder);
    try {
        int simulated = 0;
        // The collectors work on the routes that are in the field.
        for (const data::RouteKey& key : load::RotasCarregadas(session->db(), *group)) {
            if (route != 0 && key.rota != route)
                continue;
            const int r = key.rota;
            // The same seed is handed over for each route, along with the route number. A negative
            // seed wraps when it is cast to unsigned.
            const simulator::FieldSimOptions options{static_cast<quint32>(seed), 0};
            const simulator::FieldSimSummary summary =
                online ? simulator::simulateOnlineRoute(onlineFolder, *group, r, key.referencia, options)
                       : simulator::simulateRoute(loadFolder, returnFolder, *group, r, options);
            context.out << "Rota " << r << ": " << summary.ligacoes << " ligações, " << summary.ausentes
                        << " ausentes, " << summary.critica << " para crítica, " << summary.escritorio
                        << " para o escritório, " << summary.linhas << " linhas" << Qt::endl;
            ++simulated;
        }
        // The count stays 0 both when the group has no loaded route and when --route names one
        // that is not loaded, so either case is reported as a failure instead of ending silently.
        if (simulated == 0)
            return context.fail(QStringLiteral("Nenhum roteiro carregado do grupo %1.").arg(*group));
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    } catch (const std::runtime_error& e) {
        // Other runtime errors thrown during the simulation carry their text as UTF-8 and end the
        // run. Routes already reported stay printed.
        return context.fail(QString::fromUtf8(e.what()));
    }
    return kExitOk;
}

} // namespace tarvelo::cli
