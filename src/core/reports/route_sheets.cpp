/*
 * Builds two field sheets for a group and a range of routes: one with a row per connection, the
 * other with a row per stretch of street. The first reads `carga` directly when its rows are asked
 * for. The second first rewrites its stretches in `apoio_monitor`, then returns a list that reads
 * them back from that table. Both lists hold a reference to the database, which must outlive them,
 * and both open a new section at each route.
 */
#include "list_parts.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"

namespace tarvelo::reports::lista {

// The route's agent and planned reading day head each route of the field sheets.
const char* const kRotaAgente =
    "(select max(R.rt_agente) from roteiros R where R.rt_grupo = C.cg_grupo and R.rt_rota = C.cg_rota) as "
    "agente, "
    "(select max(A.ag_nome) from agentes A join roteiros R on R.rt_grupo = A.ag_grupo and R.rt_agente = "
    "A.ag_codigo "
    "where R.rt_grupo = C.cg_grupo and R.rt_rota = C.cg_rota) as nome_agente_rota, "
    "(select max(R.rt_leitura_prev) from roteiros R where R.rt_grupo = C.cg_grupo "
    "and R.rt_rota = C.cg_rota) as leitura_prevista";

FonteLista apoioAgente(data::Database& db, const SelecaoLista& s)
{
    FonteLista l = cabecalho(db, QStringLiteral("Rol Apoio ao Agente Comercial"), s);
    // These ten columns, the economy columns and the two blank ones must follow the order of the
    // cells built in the row function below.
    l.colunas = {{QStringLiteral("Rota"), 1, true},      {QStringLiteral("Agente"), 3},
                 {QStringLiteral("Data da Leitura"), 2}, {QStringLiteral("CDC"), 2, true},
                 {QStringLiteral("Endereço"), 5},        {QStringLiteral("Complemento"), 2},
                 {QStringLiteral("Nome do usuário"), 5}, {QStringLiteral("Hidrômetro"), 2},
                 {QStringLiteral("Natureza"), 2},        {QStringLiteral("Bloqueio"), 2}};
    for (const ColunaLista& c : colunasEconomia())
        l.colunas.push_back(c);
    // The last flag marks the two columns the reader fills in by hand, so they print as lines.
    l.colunas.push_back({QStringLiteral("Leitura"), 2, false, true});
    l.colunas.push_back({QStringLiteral("Ocorrência"), 2, false, true});
    // Column 0 is the route. The query sorts by route first; otherwise one route would open
    // several sections.
    l.quebra = 0;
    // `%1` takes the agent and planned day, `%2` the join that supplies `natureza`. The subselects
    // use `max` to yield a single value per connection, so several `roteiros` rows for one route
    // cannot multiply the sheet's rows.
    const QString sql =
        QStringLiteral("select C.cg_rota, C.cg_matricula, C.cg_endereco, C.cg_num_imovel, C.cg_complemento, "
                       "C.cg_nome, C.cg_numero_hd, C.cg_bloqueado, C.cg_economia_res, C.cg_economia_soc, "
                       "C.cg_economia_ind, C.cg_economia_com, C.cg_economia_pub, C.cg_economia_ea, "
                       "TN.tb_descricao as natureza, %1 from carga C%2 "
                       "where C.cg_grupo = :g and C.cg_rota >= :r1 and C.cg_rota <= :r2 "
                       "order by C.cg_rota, C.cg_sequencia, C.cg_matricula")
            .arg(QLatin1String(kRotaAgente),
                 juncaoDescricao("TN", "carga", "cg_natureza_ligacao", "C.cg_natureza_ligacao"));
    // The selection and the query text are captured by value because the rows are produced after
    // this function has returned.
    l.linhas = [&db, s, sql](const FonteLista::Destino& destino) {
        return percorrer(
            db, sql, s, nullptr,
            [](const data::SqlQuery& q) {
                QStringList r = {inteiro(q, "cg_rota"),
                                 agente(q, "agente", "nome_agente_rota"),
                                 data(q, "leitura_prevista"),
                                 inteiro(q, "cg_matricula"),
                                 endereco(q),
                                 q.toText("cg_complemento"),
                                 q.toText("cg_nome"),
                                 q.toText("cg_numero_hd"),
                                 q.toText("natureza"),
                                 descricaoBloqueio(q.toText("cg_bloqueado"))};
                // `economias` must give as many cells as `colunasEconomia` gives headings, or the
                // two blanks would fall under the wrong columns.
                r << economias(q) << QString() << QString(); // filled in by hand in the field
                return r;
            },
            destino);
    };
    return l;
}

// Replaces the monitor sheet's rows of the range: one per run of consecutive
// connections of a route on the same street.
void construirApoioMonitor(data::Database& db, const SelecaoLista& s)
{
    // The delete and the inserts share one transaction, so old and new stretches change over
    // together at the commit.
    data::Transaction transaction(db);
    // Uses the same group and range as the select below: a wider delete would lose other routes'
    // stretches, a narrower one would leave old rows beside the new.
    data::SqlQuery apagar(db, QStringLiteral("delete from apoio_monitor where am_grupo = :g "
                                             "and am_rota >= :r1 and am_rota <= :r2"));
    apagar.bind(QStringLiteral(":g"), s.grupo)
        .bind(QStringLiteral(":r1"), s.rotas.inicial)
        .bind(QStringLiteral(":r2"), s.rotas.final)
        .exec();

    struct Trecho {
        int rota = 0;
        QDate referencia;
        QString rua, numeroInicial, numeroFinal;
        int sequenciaInicial = 0, sequenciaFinal = 0, ligacoes = 0;
    };
    // Stretches are gathered in memory first; the inner block ends the reading query before the
    // inserts start.
    std::vector<Trecho> trechos;
    {
        // The order by sequence is what makes the connections of a stretch arrive next to each
        // other.
        data::SqlQuery q(
            db, QStringLiteral("select cg_rota, cg_referencia, cg_endereco, cg_num_imovel, cg_sequencia "
                               "from carga where cg_grupo = :g and cg_rota >= :r1 and cg_rota <= :r2 "
                               "order by cg_grupo, cg_rota, cg_sequencia"));
        q.bind(QStringLiteral(":g"), s.grupo)
            .bind(QStringLiteral(":r1"), s.rotas.inicial)
            .bind(QStringLiteral(":r2"), s.rotas.final)
            .exec();
        while (q.next()) {
            const int rota = q.toInt(0);
            const QDate referencia = q.toDate(1);
            const QString rua = q.toText(2);
            // Only the latest stretch is compared, so a street met again later starts a new one.
            // Sequences 10 and 20 on street A, 30 on B and 40 on A give three stretches: 10 to 20
            // with 2 connections, 30 to 30 with 1, and 40 to 40 with 1.
            if (trechos.empty() || trechos.back().rota != rota || trechos.back().referencia != referencia ||
                trechos.back().rua != rua)
                trechos.push_back({rota, referencia, rua, q.toText(3), QString(), q.toInt(4), 0, 0});
            // Runs for the first connection of a stretch too, so a single connection begins and
            // ends at the same number. The numbers are the first and last in reading sequence, not
            // the lowest and highest.
            Trecho& t = trechos.back();
            t.numeroFinal = q.toText(3);
            t.sequenciaFinal = q.toInt(4);
            ++t.ligacoes;
        }
    }
    data::SqlQuery inserir(
        db, QStringLiteral("insert into apoio_monitor (am_grupo, am_rota, am_referencia, "
                           "am_endereco, am_qtde_lig, am_num_inicio, am_num_fim, am_seq_inicio, "
                           "am_seq_fim) values (:g, :r, :ref, :rua, :n, :ni, :nf, :si, :sf)"));
    // One statement serves all the stretches, so all nine values are bound again each time. With
    // no connections in the range nothing is inserted, and the commit leaves the range empty.
    for (const Trecho& t : trechos)
        inserir.bind(QStringLiteral(":g"), s.grupo)
            .bind(QStringLiteral(":r"), t.rota)
            .bind(QStringLiteral(":ref"), t.referencia)
            .bind(QStringLiteral(":rua"), t.rua)
            .bind(QStringLiteral(":n"), t.ligacoes)
            .bind(QStringLiteral(":ni"), t.numeroInicial)
            .bind(QStringLiteral(":nf"), t.numeroFinal)
            .bind(QStringLiteral(":si"), t.sequenciaInicial)
            .bind(QStringLiteral(":sf"), t.sequenciaFinal)
            .exec();
    transaction.commit();
}

// An agent's first name, as the monitor sheet shows it.
QString primeiroNome(const QString& nome)
{
    // Trimmed first, because a leading space would make the first section empty: " ANA PAULA"
    // gives "ANA".
    return nome.trimmed().section(QLatin1Char(' '), 0, 0);
}

FonteLista apoioMonitor(data::Database& db, const SelecaoLista& s)
{
    // The table is rewritten when the list is created, not when its rows are read, so even
    // building the list without printing it changes the database.
    construirApoioMonitor(db, s);
    FonteLista l = cabecalho(db, QStringLiteral("Rol Apoio ao Monitor"), s);
    l.colunas = {{QStringLiteral("Rota"), 1, true},         {QStringLiteral("Agente"), 2},
                 {QStringLiteral("Data de Leitura"), 2},    {QStringLiteral("Endereço"), 6},
                 {QStringLiteral("Nº Inicial"), 1, true},   {QStringLiteral("Nº Final"), 1, true},
                 {QStringLiteral("Seq. Inicial"), 1, true}, {QStringLiteral("Seq. Final"), 1, true},
                 {QStringLiteral("Lig."), 1, true}};
    l.quebra = 0;
    // The inner join leaves out stretches whose route has no row in `roteiros`. Sorting by first
    // sequence within the route puts the stretches in reading order.
    const QString sql = QStringLiteral(
        "select M.am_rota, M.am_endereco, M.am_num_inicio, M.am_num_fim, M.am_seq_inicio, M.am_seq_fim, "
        "M.am_qtde_lig, R.rt_leitura_prev, (select max(A.ag_nome) from agentes A where A.ag_grupo = "
        "R.rt_grupo "
        "and A.ag_codigo = R.rt_agente) as nome_agente "
        "from apoio_monitor M join roteiros R on R.rt_grupo = M.am_grupo and R.rt_rota = M.am_rota "
        "where M.am_grupo = :g and M.am_rota >= :r1 and M.am_rota <= :r2 "
        "order by M.am_grupo, M.am_rota, M.am_seq_inicio");
    l.linhas = [&db, s, sql](const FonteLista::Destino& destino) {
        return percorrer(
            db, sql, s, nullptr,
            [](const data::SqlQuery& q) {
                return QStringList{inteiro(q, "am_rota"),       primeiroNome(q.toText("nome_agente")),
                                   data(q, "rt_leitura_prev"),  q.toText("am_endereco"),
                                   q.toText("am_num_inicio"),   q.toText("am_num_fim"),
                                   inteiro(q, "am_seq_inicio"), inteiro(q, "am_seq_fim"),
                                   inteiro(q, "am_qtde_lig")};
            },
            destino);
    };
    return l;
}

} // namespace tarvelo::reports::lista
