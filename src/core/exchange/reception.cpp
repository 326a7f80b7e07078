/*
 * Brings a group's offered data from the commercial tables into the local ones, and takes that
 * back again. Recepcao checks the offer first without a transaction, then locks it, clears the
 * group, copies, compares counts and marks the offer processed, all under one guard.
 * DesfazRecepcao goes the other way: it locks the offer and the routes, clears the group and
 * removes the mark. Returning early while the guard is open rolls everything back, so refusals
 * need no clean-up of their own.
 */
#include "reception.h"

#include "core/app/messages.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/planner_statistics.h"
#include "core/data/schema/schema_tables.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "core/lifecycle/route_lifecycle.h"
#include "group_cleanup.h"
#include "reception_copy.h"
#include "reception_messages.h"
#include "reception_validation.h"
#include "transmission_removal.h"

#include <optional>

namespace tarvelo::exchange {

namespace {

using data::OperationResult;
using data::SqlQuery;

// The group's offer rows in one state, locked for the rest of the transaction.
int lockedOfferRows(data::Database& db, int grupo, bool processed)
{
    // The rows are selected and counted in the loop rather than with count(*), because PostgreSQL
    // refuses a locking clause on an aggregate. Callers demand exactly 1: 0 means the group is no
    // longer in the expected state, 2 that it is offered twice.
    SqlQuery q(
        db,
        QStringLiteral("select Grupo from pentora.IDA_GRUPOS where Grupo = :g and Data_Processamento is %1 "
                       "and Data_Retorno is null%2")
            .arg(processed ? QStringLiteral("not null") : QStringLiteral("null"), db.dialect().forUpdate()));
    q.bind(QStringLiteral(":g"), grupo).exec();
    int rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

// Takes the first pending row only and does not notice a second one; Recepcao counts the rows
// separately for that.
std::optional<QDate> pendingReference(data::Database& db, int grupo)
{
    SqlQuery q(db, QStringLiteral("select Referencia from pentora.IDA_GRUPOS where Grupo = :g "
                                  "and Data_Processamento is null and Data_Retorno is null"));
    q.bind(QStringLiteral(":g"), grupo).exec();
    if (!q.next())
        return std::nullopt;
    return q.toDate(0);
}

// Only routes of this same reference count. Routes from another reference do not stop a reception,
// and LimparGrupo later deletes them with the rest of the group.
bool routesHoldReference(data::Database& db, int grupo, const QDate& referencia)
{
    SqlQuery q(db, QStringLiteral("select count(*) from roteiros where rt_grupo = :g and rt_referencia = %1")
                       .arg(db.dialect().timestampParameter(QStringLiteral(":r"))));
    return q.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":r"), referencia).scalar().toInt() > 0;
}

QStringList tabelasDaOferta()
{
    QStringList tables;
    for (const data::TableDefinition& table : data::commercialTables())
        if (table.name.startsWith(QLatin1String("IDA_")))
            tables << table.qualifiedName();
    return tables;
}

// The count check's findings, kept after the copy was rolled back.
void recordCountFindings(data::Database& db, int grupo, const QDate& referencia, const QStringList& tables)
{
    // Recepcao has rolled its own guard back before this call. Inside that guard this would be a
    // mere savepoint, and the findings would vanish with the outer rollback.
    data::Transaction transaction(db);
    SqlQuery insert(
        db, QStringLiteral("insert into report_ocorrencia (ro_grupo, ro_referencia, ro_tabela, ro_matricula, "
                           "ro_descricao) values (:g, :r, :tabela, null, "
                           "'Diferença na quantidade de registro importados')"));
    // One insert statement serves every table, with all its parameters bound again each time; the
    // findings are committed together or not at all.
    for (const QString& table : tables)
        insert.bind(QStringLiteral(":g"), grupo)
            .bind(QStringLiteral(":r"), referencia)
            .bind(QStringLiteral(":tabela"), table)
            .exec();
    transaction.commit();
}

// Passes steps on to an optional sink; with a null sink each call does nothing. The sink must
// outlive this object, which keeps only the pointer.
class Progress {
public:
    explicit Progress(data::ProgressSink* sink)
        : m_sink(sink)
    {
        if (m_sink)
            m_sink->begin(kPassosRecepcao, QStringLiteral("Recepção"));
    }
    void step()
    {
        // The copy reports its steps through a callback, so their number is not fixed here; the
        // limit keeps the sink from being advanced past the total given to begin.
        if (m_sink && m_done < kPassosRecepcao) {
            ++m_done;
            m_sink->advance(1);
        }
    }

private:
    data::ProgressSink* m_sink;
    int m_done = 0;
};

} // namespace

OperationResult Recepcao(data::Database& db, int grupo, data::ProgressSink* progressSink)
{
    Progress progress(progressSink);
    try {
        const std::optional<QDate> referencia = pendingReference(db, grupo);
        SqlQuery pending(db, QStringLiteral("select count(*) from pentora.IDA_GRUPOS where Grupo = :g "
                                            "and Data_Processamento is null and Data_Retorno is null"));
        // Exactly one pending row is required, so a group offered twice is refused like one not
        // offered. The reference was read by an earlier query and is tested as well, since the
        // offer may have appeared between the two.
        if (pending.bind(QStringLiteral(":g"), grupo).scalar().toInt() != 1 || !referencia)
            return OperationResult::failure(msgGrupoInexistente(grupo));
        progress.step();
        if (routesHoldReference(db, grupo, *referencia))
            return OperationResult::failure(kMsgGrupoNaoLiberado);
        progress.step();

        // The commercial system may have just written the offer the checks and the copy join.
        data::refreshStatistics(db, tabelasDaOferta(), data::StatisticsRefresh::Always);
        // Refusing at this point leaves the group's local tables as they were, because LimparGrupo
        // runs only further down.
        if (ValidarOferta(db, grupo, *referencia) > 0)
            return OperationResult::failure(msgDadosInvalidos(grupo));
        progress.step();

        data::Transaction transaction(db);
        // Another workstation may have received the group meanwhile.
        if (lockedOfferRows(db, grupo, false) != 1)
            return OperationResult::failure(msgGrupoInexistente(grupo));
        try {
            // Caught separately so the user is told that the clean-up failed. The return destroys
            // the guard uncommitted, which restores tables already emptied.
            inTransaction::LimparGrupo(db, grupo);
        } catch (const data::DatabaseError&) {
            return OperationResult::failure(kMsgErroLimparBanco);
        }
        // Has to follow the clean-up, which deletes by group and would take the copied rows too.
        inTransaction::CopiarGrupo(db, grupo, *referencia, [&progress] { progress.step(); });

        // Compared before the commit, on the same connection, so the copied rows are visible here
        // but not yet to other sessions.
        const QStringList differing = ConferirQuantidades(db, grupo);
        progress.step();
        if (!differing.isEmpty()) {
            // Rolled back explicitly, not left to the destructor, because the findings must be
            // written after the copy is undone and before this function returns.
            transaction.rollback();
            recordCountFindings(db, grupo, *referencia, differing);
            return OperationResult::failure(msgDadosDivergentes(grupo));
        }
        progress.step();

        inTransaction::RemoverTransmissaoGrupo(db, grupo);
        SqlQuery mark(db, QStringLiteral("update pentora.IDA_GRUPOS set Data_Processamento = %1 "
                                         "where Grupo = :g and Data_Processamento is null")
                              .arg(db.dialect().now()));
        mark.bind(QStringLiteral(":g"), grupo).exec();
        // If no row was marked, the return drops the copy as well, so local data is never kept for
        // an offer still shown as pending.
        if (mark.rowsAffected() < 1)
            return OperationResult::failure(msgGrupoInexistente(grupo));
        transaction.commit();
        // Comes after the commit, so the last step is reported only once the data is really
        // stored.
        progress.step();
        return OperationResult::success();
    } catch (const data::DatabaseError& e) {
        // The guard was destroyed on the way here, so its rollback has already been tried when the
        // message is built.
        return OperationResult::failure(app::unexpectedError(kOndeRecepcao, e));
    }
}

OperationResult DesfazRecepcao(data::Database& db, int grupo, data::ProgressSink* progressSink)
{
    Progress progress(progressSink);
    try {
        data::Transaction transaction(db);
        // Asks for a processed offer not yet returned, the opposite state to the one Recepcao
        // locks.
        if (lockedOfferRows(db, grupo, true) != 1)
            return OperationResult::failure(msgGrupoSemProcessamento(grupo));
        progress.step();

        // Locking the routes keeps a load from starting on one of them meanwhile.
        SqlQuery routes(db, QStringLiteral("select rt_ind_leitura from roteiros where rt_grupo = :g%1")
                                .arg(db.dialect().forUpdate()));
        routes.bind(QStringLiteral(":g"), grupo).exec();
        // A single route whose status does not allow the undo stops it for the whole group. A
        // group without routes passes straight through.
        while (routes.next())
            if (!data::routeTransitionAllowed(data::RouteOperation::DesfazRecepcao, routes.toInt(0)))
                return OperationResult::failure(kMsgRoteirosNaoLiberados);
        progress.step();

        // The deletes and the reopening below share one commit, so no other session sees the group
        // offered again while its old rows remain.
        inTransaction::LimparGrupo(db, grupo);
        data::refreshStatistics(db, TabelasDoGrupo(), data::StatisticsRefresh::Always);
        SqlQuery reopen(
            db, QStringLiteral("update pentora.IDA_GRUPOS set Data_Processamento = null where Grupo = :g"));
        reopen.bind(QStringLiteral(":g"), grupo).exec();
        transaction.commit();
        progress.step();
        return OperationResult::success();
    } catch (const data::DatabaseError& e) {
        return OperationResult::failure(app::unexpectedError(kOndeDesfazRecepcao, e));
    }
}

} // namespace tarvelo::exchange
