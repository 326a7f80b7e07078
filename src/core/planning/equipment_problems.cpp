/*
 * Keeps the log of equipment problems: lists it, and adds, replaces and removes entries, with the
 * agents to choose from. The three writing functions hand their step to emTransacao, which opens
 * the transaction, commits on success and turns a database error into a failed result. The steps
 * incluir and excluir open no transaction themselves, so a replacement can run both as one. Both
 * pass their time through minuto, so a saved entry and a later search meet on the same value.
 */
#include "equipment_problems.h"

#include "core/app/messages.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"

namespace tarvelo::planning {

using data::SqlQuery;

namespace {

constexpr int kTamanhoDescricao = 100;
const QString kOndeEquipamento = QStringLiteral(" ao gravar o problema de equipamento.");

// Problems are told apart by their minute.
QDateTime minuto(const QDateTime& data)
{
    // 14:37:52 becomes 14:37:00. The date and the clock reading are kept as they stand and only
    // labelled UTC, with no conversion between zones.
    return QDateTime(data.date(), QTime(data.time().hour(), data.time().minute()), Qt::UTC);
}

} // namespace

std::vector<ProblemaEquipamento> ListarProblemasEquipamento(data::Database& db)
{
    // The view supplies the agent's name, which incluir does not store.
    SqlQuery q(db,
               QStringLiteral("select pe_agente, pe_nome_agente, pe_maleta, pe_grupo, pe_rota, pe_data, "
                              "pe_descricao from vw_problema_equipamento order by pe_data desc, pe_maleta"));
    q.exec();
    std::vector<ProblemaEquipamento> lista;
    while (q.next())
        lista.push_back({q.toInt("pe_agente"), q.toText("pe_nome_agente"), q.toInt("pe_maleta"),
                         q.toInt("pe_grupo"), q.toInt("pe_rota"), q.toDateTime("pe_data"),
                         q.toText("pe_descricao")});
    return lista;
}

namespace {

// A problem's checks and its row, inside the caller's transaction.
data::OperationResult incluir(data::Database& db, const ProblemaEquipamento& p)
{
    if (!p.data.isValid())
        return data::OperationResult::failure(QStringLiteral("Data do problema inválida."));
    if (p.descricao.size() > kTamanhoDescricao)
        return data::OperationResult::failure(
            QStringLiteral("A descrição do problema tem mais de %1 caracteres.").arg(kTamanhoDescricao));
    // The code alone is looked up, so an agent of another group is accepted too.
    SqlQuery agente(db, QStringLiteral("select count(*) from agentes where ag_codigo = :a"));
    if (agente.bind(QStringLiteral(":a"), p.agente).scalar().toInt() == 0)
        return data::OperationResult::failure(QStringLiteral("Agente %1 não cadastrado.").arg(p.agente));
    SqlQuery incluir(
        db, QStringLiteral("insert into problema_equipamento (pe_agente, pe_maleta, pe_grupo, pe_rota, "
                           "pe_data, pe_descricao) values (:a, :m, :g, :r, %1, :d)")
                .arg(db.dialect().timestampParameter(QStringLiteral(":data"))));
    // An empty description is stored as a null typed as text, not as an empty string.
    incluir.bind(QStringLiteral(":a"), p.agente)
        .bind(QStringLiteral(":m"), p.maleta)
        .bind(QStringLiteral(":g"), p.grupo)
        .bind(QStringLiteral(":r"), p.rota)
        .bind(QStringLiteral(":data"), data::dateTimeToSql(minuto(p.data)))
        .bind(QStringLiteral(":d"),
              p.descricao.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(p.descricao))
        .exec();
    return data::OperationResult::success();
}

// Deletes a collector's problems of a minute, inside the caller's transaction.
data::OperationResult excluir(data::Database& db, const QDateTime& data, int maleta)
{
    SqlQuery excluir(db,
                     QStringLiteral("delete from problema_equipamento where pe_data = %1 and pe_maleta = :m")
                         .arg(db.dialect().timestampParameter(QStringLiteral(":data"))));
    excluir.bind(QStringLiteral(":data"), data::dateTimeToSql(minuto(data)))
        .bind(QStringLiteral(":m"), maleta)
        .exec();
    // A delete that matches nothing raises no database error, so the row count is what tells a
    // wrong minute or collector.
    if (excluir.rowsAffected() == 0)
        return data::OperationResult::failure(QStringLiteral("Nenhum problema da maleta %1 em %2.")
                                                  .arg(maleta)
                                                  .arg(data.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
    return data::OperationResult::success();
}

// Runs `passos` in one transaction, committed only when every step succeeds.
template <typename Passos> data::OperationResult emTransacao(data::Database& db, Passos passos)
{
    try {
        data::Transaction transaction(db);
        const data::OperationResult r = passos();
        // A refused step returns with no commit, so the writes it made before refusing are not
        // kept.
        if (r.ok)
            transaction.commit();
        return r;
    } catch (const data::DatabaseError& e) {
        return data::OperationResult::failure(app::unexpectedError(kOndeEquipamento, e));
    }
}

} // namespace

data::OperationResult IncluirProblemaEquipamento(data::Database& db, const ProblemaEquipamento& p)
{
    return emTransacao(db, [&] { return incluir(db, p); });
}

data::OperationResult AlterarProblemaEquipamento(data::Database& db, const QDateTime& data, int maleta,
                                                 const ProblemaEquipamento& novo)
{
    return emTransacao(db, [&] {
        // The old entry goes first, so the new one may keep its minute and collector. If incluir
        // then refuses, its failed result stops the commit and the old entry stays.
        const data::OperationResult removido = excluir(db, data, maleta);
        return removido.ok ? incluir(db, novo) : removido;
    });
}

std::vector<AgenteDaLista> ListarAgentes(data::Database& db, std::optional<int> grupo)
{
    // A code may have several rows; grouping by it gives one line, with the greatest name in text
    // order. Only the text for one group has `:g`, hence the bind under the same test.
    SqlQuery q(
        db, grupo
                ? QStringLiteral("select ag_codigo, max(ag_nome) as ag_nome from agentes where ag_grupo = :g "
                                 "group by ag_codigo order by max(ag_nome), ag_codigo")
                : QStringLiteral("select ag_codigo, max(ag_nome) as ag_nome from agentes group by ag_codigo "
                                 "order by ag_codigo"));
    if (grupo)
        q.bind(QStringLiteral(":g"), *grupo);
    q.exec();
    std::vector<AgenteDaLista> agentes;
    while (q.next())
        agentes.push_back({q.toInt("ag_codigo"), q.toText("ag_nome").trimmed()});
    return agentes;
}

data::OperationResult ExcluirProblemaEquipamento(data::Database& db, const QDateTime& data, int maleta)
{
    return emTransacao(db, [&] { return excluir(db, data, maleta); });
}

} // namespace tarvelo::planning
