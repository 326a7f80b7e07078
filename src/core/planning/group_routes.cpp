/*
 * Reads a group's routes for planning, checks them and hands agents to routes that lack one.
 * RotasParaPlanejamento gives the grid rows, and ValidarGrupo reuses them for the size check after
 * its own two queries on divergent sets. IncluirAgentes is the one function here that writes,
 * inside a transaction; the others only read. The routes come from `roteiros` and the connections
 * from `carga`, tied by group and route number.
 */
#include "group_routes.h"

#include "core/app/messages.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "route_balancing.h"

namespace tarvelo::planning {

using data::SqlQuery;

namespace {

// The group's parents whose set lies in more than one route.
const QString kPaisDivergentes =
    QStringLiteral("select cg_matricula_pai from carga where cg_grupo = :g and cg_matricula_pai <> 0 "
                   "group by cg_matricula_pai having count(distinct cg_rota) > 1");

} // namespace

std::vector<RotaPlanejamento> RotasParaPlanejamento(data::Database& db, int grupo)
{
    // `qtde_divergencia` is counted on the parent's route: if connection 500 names itself as
    // parent in route 3 and two of its set lie in route 4, route 3 shows 2 and route 4 shows 0 for
    // that set. The left join keeps a route whose agent is missing from the group.
    SqlQuery q(
        db, QStringLiteral(
                "select pri.rt_rota, pri.rt_maleta, pri.rt_agente, A.ag_nome, pri.rt_ind_chuva, "
                "pri.rt_ordem_inicial, pri.rt_ordem_final, "
                "(select count(*) from carga where cg_grupo = pri.rt_grupo and cg_rota = pri.rt_rota) as "
                "qtde_lig, "
                "(select count(*) from carga F where F.cg_grupo = pri.rt_grupo and F.cg_rota <> pri.rt_rota "
                "and F.cg_matricula_pai > 0 and F.cg_matricula_pai in (select P.cg_matricula from carga P "
                "where P.cg_grupo = pri.rt_grupo and P.cg_rota = pri.rt_rota and P.cg_matricula_pai > 0 "
                "and P.cg_matricula = P.cg_matricula_pai)) as qtde_divergencia "
                "from roteiros pri left join agentes A on A.ag_codigo = pri.rt_agente "
                "and A.ag_grupo = pri.rt_grupo where pri.rt_grupo = :g order by pri.rt_rota"));
    q.bind(QStringLiteral(":g"), grupo).exec();
    std::vector<RotaPlanejamento> rotas;
    while (q.next())
        rotas.push_back({q.toInt("rt_rota"), q.toInt("rt_maleta"), q.toInt("rt_agente"), q.toText("ag_nome"),
                         q.toText("rt_ind_chuva"), q.toInt("rt_ordem_inicial"), q.toInt("rt_ordem_final"),
                         q.toInt("qtde_lig"), q.toInt("qtde_divergencia")});
    return rotas;
}

ValidacaoGrupo ValidarGrupo(data::Database& db, int grupo)
{
    ValidacaoGrupo v;
    // Both queries embed the same subselect, so the two texts speak of the same parents. Ordering
    // by parent first keeps each set together, which the heading test in the loop relies on.
    SqlQuery completo(
        db, QStringLiteral("select cg_matricula_pai, cg_matricula, cg_rota, cg_sequencia from carga "
                           "where cg_grupo = :g and cg_matricula_pai in (%1) "
                           "order by cg_matricula_pai, cg_rota, cg_sequencia")
                .arg(kPaisDivergentes));
    completo.bind(QStringLiteral(":g"), grupo).exec();
    int paiAnterior = 0;
    while (completo.next()) {
        // The title waits for the first row: with no split set the text stays empty, which
        // `divergente` depends on.
        if (v.completo.isEmpty())
            v.completo = QStringLiteral("Grupo com divergência!\rConjunto(s) de CDC em rotas distintas:\r"
                                        "Rota  -  Sequência  -  CDC\r");
        const int pai = completo.toInt("cg_matricula_pai");
        // Parent 0 is filtered out by the subselect, so the starting 0 never equals a listed
        // parent and the first set gets its heading.
        if (pai != paiAnterior)
            v.completo += QStringLiteral("-> CDC PAI: %1").arg(pai);
        paiAnterior = pai;
        v.completo += QStringLiteral("\r%1  -  %2  -  %3")
                          .arg(completo.toInt("cg_rota"))
                          .arg(completo.toInt("cg_sequencia"))
                          .arg(completo.toInt("cg_matricula"));
    }

    // For a parent with sequences 10, 40 and 95 the line shows 10 and 95, whatever routes they are
    // in.
    SqlQuery resumo(db,
                    QStringLiteral("select cg_matricula_pai, min(cg_sequencia) as minimo, max(cg_sequencia) "
                                   "as maximo from carga where cg_grupo = :g and cg_matricula_pai in (%1) "
                                   "group by cg_matricula_pai order by cg_matricula_pai limit 25")
                        .arg(kPaisDivergentes));
    resumo.bind(QStringLiteral(":g"), grupo).exec();
    while (resumo.next()) {
        if (v.resumo.isEmpty())
            v.resumo = QStringLiteral("Grupo com divergência!\rCDC Pai  -  Seq. Inicial  -  Seq. Final");
        v.resumo += QStringLiteral("\r%1  -  %2  -  %3")
                        .arg(resumo.toInt("cg_matricula_pai"))
                        .arg(resumo.toInt("minimo"))
                        .arg(resumo.toInt("maximo"));
    }

    // A route of exactly 350 passes. The line goes into both texts, so an oversized route alone
    // makes the group divergent. The 350 in the message is plain text and does not follow
    // kMaximoLigacoesPorRota.
    for (const RotaPlanejamento& r : RotasParaPlanejamento(db, grupo))
        if (r.ligacoes > kMaximoLigacoesPorRota) {
            const QString linha = QStringLiteral("\rRota %1 com mais de 350 ligações.").arg(r.rota);
            v.resumo += linha;
            v.completo += linha;
        }
    return v;
}

QString msgPerguntaDivergencias(int grupo)
{
    // [Sim] stands for `resumo` and [Não] for `completo` of ValidacaoGrupo.
    return QStringLiteral("Existem divergências no grupo %1\rDeseje visualizar os dados resumidos ? \r\r"
                          "[Sim] - Dados Resumidos\r[Não] - Dados Completos")
        .arg(grupo);
}

QString msgSemDivergencias(int grupo)
{
    return QStringLiteral("Não há divergências para o grupo %1.").arg(grupo);
}

ResultadoAgentes IncluirAgentes(data::Database& db, int grupo)
{
    ResultadoAgentes r;
    try {
        data::Transaction transaction(db);
        // The `is not null` matters: one null in a `not in` list makes the test unknown for the
        // agents not listed, and no free agent would be found.
        SqlQuery livres(db, QStringLiteral("select distinct ag_codigo from agentes where ag_grupo = :g "
                                           "and ag_codigo not in (select rt_agente from roteiros where "
                                           "rt_grupo = :g and rt_agente is not null) order by ag_codigo"));
        livres.bind(QStringLiteral(":g"), grupo).exec();
        std::vector<int> agentes;
        while (livres.next())
            agentes.push_back(livres.toInt(0));
        SqlQuery semAgente(db, QStringLiteral("select rt_rota from roteiros where rt_grupo = :g "
                                              "and rt_agente is null order by rt_rota"));
        semAgente.bind(QStringLiteral(":g"), grupo).exec();
        std::vector<int> rotas;
        while (semAgente.next())
            rotas.push_back(semAgente.toInt(0));
        SqlQuery dar(
            db, QStringLiteral("update roteiros set rt_agente = :a where rt_grupo = :g and rt_rota = :r"));
        // Agents and routes are paired by position until the shorter list ends: agents 11, 14 and
        // 20 with routes 2 and 5 give 11 to route 2 and 14 to route 5, and `incluidos` is 2.
        for (std::size_t i = 0; i < rotas.size() && i < agentes.size(); ++i, ++r.incluidos)
            dar.bind(QStringLiteral(":a"), agentes[i])
                .bind(QStringLiteral(":g"), grupo)
                .bind(QStringLiteral(":r"), rotas[i])
                .exec();
        transaction.commit();
    } catch (const data::DatabaseError& e) {
        r.resultado =
            data::OperationResult::failure(app::unexpectedError(QStringLiteral(" ao incluir agentes."), e));
        // The loop may have counted updates that were never committed.
        r.incluidos = 0;
    }
    return r;
}

namespace {
std::vector<int> grupos(data::Database& db, const QString& sql)
{
    // `sql` must carry no placeholders, since nothing is bound here.
    SqlQuery q(db, sql);
    q.exec();
    std::vector<int> lista;
    while (q.next())
        lista.push_back(q.toInt(0));
    return lista;
}
} // namespace

std::vector<int> GruposComRotas(data::Database& db)
{
    return grupos(db, QStringLiteral("select distinct rt_grupo from roteiros order by rt_grupo"));
}

std::vector<int> GruposParaRedimensionamento(data::Database& db)
{
    // One route in the range is enough to list the group, even if others are outside it.
    return grupos(db, QStringLiteral("select rt_grupo from roteiros where rt_ind_leitura between 1 and 4 "
                                     "group by rt_grupo order by rt_grupo"));
}

int StatusMaisAvancado(data::Database& db, int grupo)
{
    SqlQuery q(db, QStringLiteral("select max(rt_ind_leitura) from roteiros where rt_grupo = :g"));
    return q.bind(QStringLiteral(":g"), grupo).scalar().toInt();
}

std::vector<VencimentoRota> VencimentosDoGrupo(data::Database& db, int grupo)
{
    // A route whose connections have two due dates gives two rows, next to each other and the
    // earlier date first.
    SqlQuery q(
        db, QStringLiteral("select cg_rota, cg_referencia, cg_data_vencto, count(*) as ligacoes from carga "
                           "where cg_grupo = :g group by cg_rota, cg_referencia, cg_data_vencto "
                           "order by cg_rota, cg_data_vencto"));
    q.bind(QStringLiteral(":g"), grupo).exec();
    std::vector<VencimentoRota> linhas;
    while (q.next())
        linhas.push_back(
            {q.toInt("cg_rota"), q.toDate("cg_referencia"), q.toDate("cg_data_vencto"), q.toInt("ligacoes")});
    return linhas;
}

} // namespace tarvelo::planning
