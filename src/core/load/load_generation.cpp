/*
 * Loads routes into files and takes them back, keeping a route's status in step with its file.
 * GerarRota and DesfazerRota each treat one route under a transaction guard; the group functions
 * list the routes, call these one by one and gather the outcome in a GroupLoadResult. A group load
 * checks the group, reads its routes, creates the folder and then works inside a sliced
 * transaction. A failure therefore has two parts to undo: the open slice by rollback, and the
 * slices already committed by DesfazerRota.
 */
#include "load_generation.h"

#include "collector_file_names.h"
#include "core/app/messages.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/generic_plans.h"
#include "core/data/routines.h"
#include "core/data/sliced_transaction.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "core/lifecycle/route_lifecycle.h"
#include "core/lifecycle/status_codes.h"
#include "core/online/online_load.h"
#include "load_file_writer.h"
#include "load_lists.h"
#include "load_messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace tarvelo::load {

using data::OperationResult;
using data::SqlQuery;
using namespace data::RouteStatus;

namespace {

// The statement must have :g as its parameter. One fetch is enough, since only the presence of a
// row matters, not its content.
bool any(data::Database& db, const QString& sql, int grupo)
{
    SqlQuery q(db, sql);
    q.bind(QStringLiteral(":g"), grupo).exec();
    return q.next();
}

// Without a collection password in force no collector can open the file:
// refused before anything is written.
std::optional<QString> passwordRefusal(data::Database& db)
{
    // The time is the database server's, the same clock that stamps rt_data_carga, so a wrong
    // clock on this machine does not decide whether the password is in force.
    const QDateTime now =
        data::dateTimeFromSql(SqlQuery(db, QStringLiteral("select ") + db.dialect().now()).scalar());
    if (data::fc_busca_senha_coleta(db, now))
        return std::nullopt;
    return kMsgSemSenhaColeta;
}

// The checks a group must pass before any of its files is written.
std::optional<QString> groupRefusal(data::Database& db, int grupo)
{
    if (const std::optional<QString> refusal = passwordRefusal(db))
        return refusal;
    // Exactly 350 connections pass, 351 refuse the group. The count covers every route of the
    // group in carga, whatever its status, so a route that is not to be loaded now can refuse the
    // run too.
    if (any(db,
            QStringLiteral(
                "select cg_rota from carga where cg_grupo = :g group by cg_rota having count(*) > %1")
                .arg(kLigacoesPorRota),
            grupo))
        return kMsgRotaAcimaDe350;
    // A parent of 0 means no set. Parent 500 with members in routes 3 and 4 counts two distinct
    // routes and refuses the group; with all its members in route 3 it counts one and passes.
    if (any(db,
            QStringLiteral("select cg_matricula_pai from carga where cg_grupo = :g and cg_matricula_pai <> 0 "
                           "group by cg_matricula_pai having count(distinct cg_rota) > 1"),
            grupo))
        return kMsgConjuntoDividido;
    return std::nullopt;
}

} // namespace

OperationResult GerarRota(data::Database& db, int grupo, int rota, const QString& arquivo, bool apenasColeta,
                          data::ProgressSink* progress)
{
    try {
        using data::RouteOperation;
        // Tested here even though a group load has tested it already, because GerarRota can also
        // be called directly for a single route.
        if (const std::optional<QString> refusal = passwordRefusal(db))
            return OperationResult::failure(*refusal);
        data::Transaction transaction(db);
        // The lock comes before the move. An early return from here on leaves the transaction
        // uncommitted, so the route stays at Recebido.
        if (!data::lockRoute(db, grupo, rota, RouteOperation::InicioCarga) ||
            !data::moveRoute(db, grupo, rota, RouteOperation::InicioCarga, Recebido, CargaEmAndamento))
            return OperationResult::failure(msgNaoLiberadosCarga(grupo, rota));

        // The empty last member leaves geradoEm invalid, which makes the writer take the server's
        // clock.
        const OperationResult written =
            EscreverArquivoCarga(db, {grupo, rota, arquivo, apenasColeta, {}}, progress);
        // Nothing to delete here: the writer removes its own file when it fails.
        if (!written.ok)
            return written;

        // From this point a complete file exists, so both this refusal and the catch below have to
        // remove it. The load date and the collection mark go into the same step as the status.
        if (!data::moveRoute(
                db, grupo, rota, RouteOperation::FimCarga, CargaEmAndamento, Carregado,
                QStringLiteral("rt_data_carga = %1, rt_carga_coleta = :coleta").arg(db.dialect().now()),
                {{QStringLiteral(":coleta"), apenasColeta ? 1 : 0}})) {
            QFile::remove(arquivo);
            return OperationResult::failure(msgNaoLiberadosCarga(grupo, rota));
        }
        transaction.commit();
        return OperationResult::success();
    } catch (const data::DatabaseError& e) {
        // The route stays at 1: no file may say otherwise.
        QFile::remove(arquivo);
        return OperationResult::failure(app::unexpectedError(kOndeGerarCarga, e));
    }
}

// Changes the route's row only. The load file stays on disk, and a caller that wants it gone
// deletes it itself, as GerarCargaGrupo does.
OperationResult DesfazerRota(data::Database& db, int grupo, int rota)
{
    try {
        data::Transaction transaction(db);
        const auto locked = data::lockRoute(db, grupo, rota, data::RouteOperation::DesfazCarga);
        if (!locked)
            return OperationResult::failure(msgNaoLiberadosDesfazer(grupo, rota));
        // The undo starts from 2 or 6, so the status read under the lock is used as the origin of
        // the move, not a fixed one.
        data::moveRoute(db, grupo, rota, data::RouteOperation::DesfazCarga, locked->status, Recebido,
                        QStringLiteral("rt_data_carga = null"));
        transaction.commit();
        return OperationResult::success();
    } catch (const data::DatabaseError& e) {
        return OperationResult::failure(app::unexpectedError(kOndeDesfazCarga, e));
    }
}

GroupLoadResult GerarCargaGrupo(data::Database& db, const GroupLoadRequest& request,
                                data::ProgressSink* total, data::ProgressSink* rota)
{
    GroupLoadResult result;
    std::vector<data::RouteKey> routes;
    try {
        if (const std::optional<QString> refusal = groupRefusal(db, request.grupo)) {
            result.resultado = OperationResult::failure(*refusal);
            return result;
        }
        // The list is read once, before the loop, because a loaded route leaves the status by
        // which the list selects.
        routes = RotasParaCarga(db, request.grupo);
        if (routes.empty()) {
            result.resultado = OperationResult::failure(msgNenhumaRotaParaCarga(request.grupo));
            return result;
        }
    } catch (const data::DatabaseError& e) {
        result.resultado = OperationResult::failure(app::unexpectedError(kOndeGerarCarga, e));
        return result;
    }
    // mkpath also succeeds when the folder is already there. It comes after the checks, so a
    // refused group creates no folder.
    if (!QDir().mkpath(request.pastaCarga)) {
        result.resultado = OperationResult::failure(msgErroCriarDiretorio(request.pastaCarga));
        return result;
    }

    if (total)
        total->begin(static_cast<int>(routes.size()), QStringLiteral("Carga do grupo %1").arg(request.grupo));
    // written[i] is the file of routes[i]: files are added in list order and the loop stops at the
    // first failure. The undo below relies on this pairing.
    std::vector<QString> written;
    std::optional<OperationResult> failed;
    {
        // The routes commit half a second at a time, each whole (its own
        // guard is a savepoint in the slice): a sync per slice, not per route.
        const data::GenericPlans plans(db);
        // Confined to this block because the slice must be closed before the undo, where
        // DesfazerRota opens transactions of its own.
        data::SlicedTransaction slices(db, data::SlicedTransaction::kRouteBatchSlice);
        try {
            for (const data::RouteKey& route : routes) {
                const QString file =
                    QDir(request.pastaCarga).filePath(NomeArquivoCarga(route.grupo, route.rota));
                slices.beginUnit();
                const OperationResult generated =
                    GerarRota(db, route.grupo, route.rota, file, request.apenasColeta, rota);
                if (!generated.ok) {
                    failed = generated;
                    break;
                }
                written.push_back(file);
                ++result.rotas;
                slices.endUnit();
                if (total)
                    total->advance(1);
            }
            // Commits the last slice, which may not have reached its time limit. After a failure
            // it is skipped, so that the block's end rolls the slice back.
            if (!failed)
                slices.commit();
        } catch (const data::DatabaseError& e) {
            // GerarRota turns its own database errors into results, so an error caught here comes
            // from the steps around it, such as the commit of a slice.
            failed = OperationResult::failure(app::unexpectedError(kOndeGerarCarga, e));
        }
    } // the open slice, a failed route's included, is rolled back here
    if (failed) {
        // The routes of this run go back, latest first (those of the slice
        // rolled back are at 1 already and refuse the undo); the later ones
        // are left alone.
        for (std::size_t i = written.size(); i-- > 0;) {
            DesfazerRota(db, routes[i].grupo, routes[i].rota);
            // Deleted whatever the undo answered: a route rolled back with its slice refuses the
            // undo, yet its file is on disk.
            QFile::remove(written[i]);
        }
        result.resultado = *failed;
        result.segundaMensagem = kMsgTentarGerar;
        return result;
    }

    // Started detached, with the load folder as working directory, once the routes are committed.
    // Its outcome is not awaited and does not reach the result.
    if (!request.scriptCopia.isEmpty() && QFileInfo(request.scriptCopia).isFile())
        QProcess::startDetached(QStringLiteral("/bin/sh"), {request.scriptCopia}, request.pastaCarga);
    return result;
}

GroupLoadResult DesfazerCargaGrupo(data::Database& db, int grupo, data::ProgressSink* total)
{
    GroupLoadResult result;
    // Runs before the routes are listed, so it takes place even for a group that turns out to have
    // no route to undo.
    const OperationResult movement = online::DesfazerMovimento(db, grupo);
    if (!movement.ok)
        result.avisos << movement.message << kMsgTentarDesfazer;

    std::vector<data::RouteKey> routes;
    try {
        routes = RotasParaDesfazerCarga(db, grupo);
        if (routes.empty()) {
            result.resultado = OperationResult::failure(msgNenhumaRotaParaDesfazer(grupo));
            return result;
        }
    } catch (const data::DatabaseError& e) {
        result.resultado = OperationResult::failure(app::unexpectedError(kOndeDesfazCarga, e));
        return result;
    }
    if (total)
        total->begin(static_cast<int>(routes.size()), QStringLiteral("Desfaz carga do grupo %1").arg(grupo));
    // No slice here: each route commits by itself. If the third of five is refused, the first two
    // stay at 1, and a new run lists only those still at 2 or 6.
    for (const data::RouteKey& route : routes) {
        const OperationResult undone = DesfazerRota(db, route.grupo, route.rota);
        if (!undone.ok) {
            result.resultado = undone;
            result.segundaMensagem = kMsgTentarDesfazer;
            return result;
        }
        ++result.rotas;
        if (total)
            total->advance(1);
    }
    return result;
}

} // namespace tarvelo::load
