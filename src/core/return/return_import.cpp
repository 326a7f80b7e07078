/*
 * Imports one route inside a database transaction and reports the outcome as a value.
 * ImportarRetorno owns the transaction, while importar does the work in it: it locks the route,
 * streams the file through a reader into a record store, then fills in what the file left out and
 * concludes the route. Refusals come back as a result that is not ok, database errors as
 * exceptions; both end in a rollback and a failed result.
 */
#include "return_import.h"

#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/transaction.h"
#include "core/lifecycle/route_lifecycle.h"
#include "return_completion.h"
#include "return_messages.h"
#include "return_record_store.h"

#include <QFile>

namespace tarvelo::retorno {

using data::OperationResult;

namespace {

// The import's work inside the caller's transaction; a result not ok means
// the caller must roll it back.
ReturnImportResult importar(data::Database& db, const ReturnImportRequest& request,
                            data::ProgressSink* progress, data::Prompter* prompter,
                            std::shared_ptr<billing::DadosFaturamento> dados)
{
    ReturnImportResult result;
    const int g = request.grupo;
    const int r = request.rota;
    const auto locked = data::lockRoute(db, g, r, data::RouteOperation::Retorno);
    if (!locked) {
        // falha stays None here, as for a missing agent or a failed conclusion; it is set only for
        // file and database errors.
        result.resultado = OperationResult::failure(kMsgRoteiroNaoLiberado);
        return result;
    }
    const QDate referencia = locked->referencia;

    QFile file(request.arquivo);
    if (!file.open(QIODevice::ReadOnly)) {
        result.resultado = OperationResult::failure(erroRetorno(file.errorString()));
        result.falha = ReturnFailure::Header;
        return result;
    }
    // Two steps: the records stored, then the commit, which the caller reports.
    if (progress)
        progress->begin(2, QStringLiteral("Retorno do grupo %1, rota %2").arg(g).arg(r));
    ReturnRecordStore store(db, g, r);
    const ReturnReadResult read =
        LerArquivoRetorno(file, {g, r, referencia}, store, {request.usuarioEspecial, prompter});
    file.close();
    // Copied before the check, so a refused file can still tell its header's month.
    result.referencia = read.referencia;
    if (!read.resultado.ok) {
        result.resultado = read.resultado;
        result.falha = read.falha;
        return result;
    }
    // Writes the last partial batch; the steps below work on the route's complete rows.
    store.finish();
    if (progress)
        progress->advance(1);

    CompletarSetores(db, g, r);

    // A day is appended to make a full date: "200903" becomes 20090301, 1 March 2009.
    const QDate mesDoArquivo =
        QDate::fromString(read.referencia + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    // The operator is asked only when no "A" record was stored, and the transaction stays open
    // meanwhile.
    const std::optional<int> agente =
        store.ultimoAgente() ? store.ultimoAgente() : EscolherAgente(db, g, mesDoArquivo, prompter);
    if (!agente) {
        result.resultado = OperationResult::failure(kMsgSelecioneAgente);
        return result;
    }
    InserirNaoExecutados(db, g, r, *agente);
    const OperationResult concluido = ConcluirRetorno(db, g, r, locked->status, std::move(dados));
    if (!concluido.ok) {
        result.resultado = concluido;
        return result;
    }
    result.resultado = OperationResult::success();
    return result;
}

} // namespace

ReturnImportResult ImportarRetorno(data::Database& db, const ReturnImportRequest& request,
                                   data::ProgressSink* progress, data::Prompter* prompter,
                                   std::shared_ptr<billing::DadosFaturamento> dados)
{
    ReturnImportResult result;
    try {
        data::Transaction transaction(db);
        try {
            result = importar(db, request, progress, prompter, std::move(dados));
        } catch (const data::DatabaseError&) {
            // Undone here, not by the guard on its way out: inside a caller's
            // transaction only this route's work goes, the earlier routes' stays.
            transaction.rollback();
            throw;
        }
        if (!result.resultado.ok) {
            transaction.rollback();
            return result;
        }
        transaction.commit();
        if (progress)
            progress->advance(1);
    } catch (const data::DatabaseError& e) {
        // If importar threw, result is still default and referencia empty; if the commit threw,
        // this replaces a success already stored in result.
        result.resultado = OperationResult::failure(erroRetorno(e));
        result.falha = ReturnFailure::Record;
    }
    return result;
}

} // namespace tarvelo::retorno
