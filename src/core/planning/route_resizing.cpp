/*
 * Rebuilds a group's routes by moving connections between route numbers. EquilibrarGrupo,
 * RedimensionarGrupo and DividirRota each supply only a plan of pieces; redimensionar checks the
 * right, locks the routes, runs the plan and passes its pieces to reconstruir, which rewrites
 * `carga`, the dependent tables and `roteiros`. AlterarRota takes another path: it changes one
 * route's fields and, if its sequences change, moves the border with the next route through
 * mudarSequencias. All the writes of a call share one transaction, and a refusal leaves it without
 * commit.
 */
#include "route_resizing.h"

#include "core/app/messages.h"
#include "core/app/user_keys.h"
#include "core/billing/rounding.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "core/lifecycle/route_lifecycle.h"
#include "core/lifecycle/status_codes.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace tarvelo::planning {

using data::SqlQuery;

namespace {

const QString kOndeRedimensionar = QStringLiteral(" ao Redimensionar as Rotas.");

// One piece of a rebuilt group: the connections of a sequence range (of one
// old route, when given) and the route number they take.
struct Corte {
    int rota = 0;
    int primeiraSequencia = 0;
    int ultimaSequencia = 0;
    // Without it the piece takes the range from the whole group. With it, connections of other
    // routes in the same range stay where they are.
    std::optional<int> daRota;
};

// The pieces a rebuild makes, or why it makes none.
struct Cortes {
    // Planners may leave this at its default when they do not refuse, so the default must count as
    // ok for redimensionar to go on.
    data::OperationResult resultado;
    std::vector<Corte> cortes;
};

std::vector<LigacaoParaCorte> ligacoesDoGrupo(data::Database& db, int grupo)
{
    // No order is asked for because EquilibrarRotas sorts the connections itself.
    SqlQuery q(db, QStringLiteral("select cg_matricula, cg_matricula_pai, cg_sequencia, cg_cod_logradouro "
                                  "from carga where cg_grupo = :g"));
    q.bind(QStringLiteral(":g"), grupo).exec();
    std::vector<LigacaoParaCorte> ligacoes;
    while (q.next())
        ligacoes.push_back({q.toInt("cg_matricula"), q.toInt("cg_matricula_pai"), q.toInt("cg_sequencia"),
                            q.toInt("cg_cod_logradouro")});
    return ligacoes;
}

// The sequences of the group's connections (of one route, when given), in order.
std::vector<int> sequencias(data::Database& db, int grupo, std::optional<int> rota = std::nullopt)
{
    SqlQuery q(db, QStringLiteral("select cg_sequencia from carga where cg_grupo = :g%1 "
                                  "order by cg_sequencia, cg_matricula")
                       .arg(rota ? QStringLiteral(" and cg_rota = :r") : QString()));
    q.bind(QStringLiteral(":g"), grupo);
    if (rota)
        q.bind(QStringLiteral(":r"), *rota);
    q.exec();
    std::vector<int> lista;
    while (q.next())
        lista.push_back(q.toInt(0));
    return lista;
}

// Pieces of `tamanho` connections numbered from `primeiraRota`, at most
// `pedacos` of them; the last takes what is left.
std::vector<Corte> pedacosIguais(const std::vector<int>& seq, qint64 tamanho, int primeiraRota, int pedacos,
                                 std::optional<int> daRota)
{
    // Eight connections in pieces of 3, at most 3 pieces from route 5, give 3 to route 5, 3 to
    // route 6 and 2 to route 7; ten would give 3, 3 and 4. Fewer pieces can come out: eight in
    // pieces of 2 with a limit of 5 end after four.
    std::vector<Corte> cortes;
    std::size_t inicio = 0;
    int rota = primeiraRota;
    for (std::size_t i = 0; i < seq.size(); ++i)
        if (qint64(i - inicio + 1) == tamanho && rota < primeiraRota + pedacos - 1) {
            cortes.push_back({rota++, seq[inicio], seq[i], daRota});
            inicio = i + 1;
        }
    // Nothing is left over when the last connection closed a piece or `seq` is empty; indexing
    // `seq[inicio]` would then run past the end.
    if (inicio < seq.size())
        cortes.push_back({rota, seq[inicio], seq.back(), daRota});
    return cortes;
}

// Every route of the group locked at 1; false when one is further along.
bool travarRotas(data::Database& db, int grupo)
{
    // The numbers are read in full before the first lock, and the locks are taken in ascending
    // order, so two calls on the same group ask for them in the same sequence.
    SqlQuery q(db, QStringLiteral("select rt_rota from roteiros where rt_grupo = :g order by rt_rota"));
    q.bind(QStringLiteral(":g"), grupo).exec();
    std::vector<int> rotas;
    while (q.next())
        rotas.push_back(q.toInt(0));
    // The first refusal ends the loop with earlier routes already locked, so the caller has to
    // leave its transaction. A group with no rows in `roteiros` gives true.
    for (int rota : rotas)
        if (!data::lockRoute(db, grupo, rota, data::RouteOperation::Redimensionamento))
            return false;
    return true;
}

// What hangs on a connection follows it to its new route.
void renumerarDependentes(data::Database& db, int grupo)
{
    // Each entry is a table and the prefix of its columns: `debitos db` becomes an update of
    // `debitos` with db_rota, db_grupo and db_matricula. `carga` must already hold the new routes,
    // as they are read from it. The `exists` spares rows with no connection in `carga`, whose
    // route would otherwise become null.
    for (const char* dependente : {"debitos db", "segundas_vias sv", "servicos sr"}) {
        const QStringList tabela = QString::fromLatin1(dependente).split(QLatin1Char(' '));
        SqlQuery(db,
                 QStringLiteral("update %1 set %2_rota = (select max(cg_rota) from carga where cg_grupo = "
                                "%2_grupo and cg_matricula = %2_matricula) where %2_grupo = :g and exists "
                                "(select 1 from carga where cg_grupo = %2_grupo and cg_matricula = "
                                "%2_matricula)")
                     .arg(tabela[0], tabela[1]))
            .bind(QStringLiteral(":g"), grupo)
            .exec();
    }
}

// Order matters: the dates are read before the old routes are deleted, the connections are
// renumbered before the dependents copy their route, and the new routes are inserted last because
// they are computed from the renumbered connections.
void reconstruir(data::Database& db, int grupo, const std::vector<Corte>& cortes)
{
    // The dates every new route carries, from the group's first route.
    SqlQuery datas(db, QStringLiteral("select rt_data_vencto, rt_data_recepcao, rt_leitura_prev, "
                                      "rt_data_prox_leitura from roteiros where rt_grupo = :g "
                                      "order by rt_rota limit 1"));
    datas.bind(QStringLiteral(":g"), grupo).exec();
    datas.next();
    const auto data = [&datas](const char* coluna) { return data::dateTimeToSql(datas.toDateTime(coluna)); };
    const QVariantMap valores{{QStringLiteral(":vencto"), data("rt_data_vencto")},
                              {QStringLiteral(":recepcao"), data("rt_data_recepcao")},
                              {QStringLiteral(":prev"), data("rt_leitura_prev")},
                              {QStringLiteral(":prox"), data("rt_data_prox_leitura")}};
    datas.finish();

    // The old rows go entirely, even when only one route is being divided; the insert below makes
    // a row again for each route found in `carga`.
    SqlQuery(db, QStringLiteral("delete from roteiros where rt_grupo = :g"))
        .bind(QStringLiteral(":g"), grupo)
        .exec();
    // When DividirRota cuts route 4 into 7 and 8, the first update moves rows to 7, and these no
    // longer match `:de` = 4 in the second.
    for (const Corte& c : cortes) {
        SqlQuery renumerar(db, QStringLiteral("update carga set cg_rota = :rota where cg_grupo = :g "
                                              "and cg_sequencia between :primeira and :ultima%1")
                                   .arg(c.daRota ? QStringLiteral(" and cg_rota = :de") : QString()));
        renumerar.bind(QStringLiteral(":rota"), c.rota)
            .bind(QStringLiteral(":g"), grupo)
            .bind(QStringLiteral(":primeira"), c.primeiraSequencia)
            .bind(QStringLiteral(":ultima"), c.ultimaSequencia);
        if (c.daRota)
            renumerar.bind(QStringLiteral(":de"), *c.daRota);
        renumerar.exec();
    }

    renumerarDependentes(db, grupo);

    const data::Dialect& d = db.dialect();
    // Each route's range comes from the lowest and highest sequence it now holds. Grouping also by
    // cg_referencia means a route with two of them gives two rows. Collector, agent and rain flag
    // are not among the columns, so the old routes' values are not carried over.
    SqlQuery recriar(
        db,
        QStringLiteral("insert into roteiros (rt_grupo, rt_rota, rt_referencia, rt_ind_leitura, "
                       "rt_ordem_inicial, rt_ordem_final, rt_data_vencto, rt_data_recepcao, rt_leitura_prev, "
                       "rt_data_prox_leitura) select cg_grupo, cg_rota, cg_referencia, :recebido, "
                       "min(cg_sequencia), max(cg_sequencia), %1, %2, %3, %4 from carga where cg_grupo = :g "
                       "group by cg_grupo, cg_rota, cg_referencia")
            .arg(d.timestampParameter(QStringLiteral(":vencto")),
                 d.timestampParameter(QStringLiteral(":recepcao")),
                 d.timestampParameter(QStringLiteral(":prev")),
                 d.timestampParameter(QStringLiteral(":prox"))));
    recriar.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":recebido"), data::RouteStatus::Recebido);
    for (auto it = valores.begin(); it != valores.end(); ++it)
        recriar.bind(it.key(), it.value());
    recriar.exec();
}

// The frame every rebuild shares: the right, the locks, the routes before
// and after; `planejar` decides the pieces inside the transaction.
ResultadoRedimensionamento redimensionar(data::Database& db, const QString& chave, int grupo,
                                         const std::function<Cortes()>& planejar)
{
    ResultadoRedimensionamento r;
    try {
        // Tested before the transaction opens, so a user without the right locks nothing.
        if (!app::TemDireito(db, chave, app::kDireitoRedimensionar)) {
            r.resultado = data::OperationResult::failure(kMsgRedimensionamentoNaoPermitido);
            return r;
        }
        data::Transaction transaction(db);
        if (!travarRotas(db, grupo)) {
            r.resultado = data::OperationResult::failure(msgGrupoAlemDaRecepcao(grupo));
            return r;
        }
        r.antes = RotasDoGrupo(db, grupo);
        // This looks at `carga`: a group with routes but no connections stops here, before
        // reconstruir could delete its rows.
        if (r.antes.empty()) {
            r.resultado = data::OperationResult::failure(kMsgSemDadosParaRedimensionar);
            return r;
        }
        const Cortes cortes = planejar();
        // `antes` is already filled on this refusal, so callers must go by `resultado` and not by
        // the lists.
        if (!cortes.resultado.ok) {
            r.resultado = cortes.resultado;
            return r;
        }
        reconstruir(db, grupo, cortes.cortes);
        r.depois = RotasDoGrupo(db, grupo);
        transaction.commit();
    } catch (const data::DatabaseError& e) {
        r.resultado = data::OperationResult::failure(app::unexpectedError(kOndeRedimensionar, e));
    }
    return r;
}

} // namespace

QString msgGrupoAlemDaRecepcao(int grupo)
{
    return QStringLiteral(
               "O grupo %1 tem rotas além da recepção: o redimensionamento exige todas as rotas do "
               "grupo recebidas e nenhuma adiante.")
        .arg(grupo);
}

QString TamanhoDasRotas(const std::vector<RotaDoGrupo>& rotas)
{
    int maior = 0;
    for (const RotaDoGrupo& rota : rotas)
        maior = std::max(maior, rota.ligacoes);
    return QStringLiteral("%1 rota(s), a maior com %2 ligações").arg(rotas.size()).arg(maior);
}

QString ResumoRedimensionamento(const ResultadoRedimensionamento& r)
{
    return QStringLiteral("Antes: %1.\rDepois: %2.").arg(TamanhoDasRotas(r.antes), TamanhoDasRotas(r.depois));
}

QString msgRotaInexistente(int grupo, int rota)
{
    return QStringLiteral("Grupo %1 e Rota %2 não encontrados.").arg(grupo).arg(rota);
}

std::vector<RotaDoGrupo> RotasDoGrupo(data::Database& db, int grupo)
{
    // The ranges are computed from `carga`, not taken from rt_ordem_inicial and rt_ordem_final, so
    // they show where the connections are.
    SqlQuery q(db,
               QStringLiteral("select cg_rota, min(cg_sequencia) as primeira, max(cg_sequencia) as ultima, "
                              "count(*) as ligacoes from carga where cg_grupo = :g group by cg_rota "
                              "order by cg_rota"));
    q.bind(QStringLiteral(":g"), grupo).exec();
    std::vector<RotaDoGrupo> rotas;
    while (q.next())
        rotas.push_back({q.toInt("cg_rota"), q.toInt("primeira"), q.toInt("ultima"), q.toInt("ligacoes")});
    return rotas;
}

ResultadoRedimensionamento EquilibrarGrupo(data::Database& db, const QString& chave, int grupo, int maximo)
{
    return redimensionar(db, chave, grupo, [&] {
        Cortes c;
        const PlanoDeRotas plano = EquilibrarRotas(ligacoesDoGrupo(db, grupo), maximo);
        c.resultado = plano.resultado;
        int rota = 0;
        // Numbering can start again at 1 because reconstruir deletes every old route of the group.
        for (const RotaPlanejada& p : plano.rotas)
            c.cortes.push_back({++rota, p.primeiraSequencia, p.ultimaSequencia, std::nullopt});
        return c;
    });
}

ResultadoRedimensionamento RedimensionarGrupo(data::Database& db, const QString& chave, int grupo, int rotas)
{
    return redimensionar(db, chave, grupo, [&] {
        Cortes c;
        const std::vector<int> seq = sequencias(db, grupo);
        // With fewer connections than routes some route would be empty. Testing `rotas < 1` also
        // keeps a zero divisor out of the division below.
        if (rotas < 1 || qint64(seq.size()) < rotas) {
            c.resultado = data::OperationResult::failure(kMsgMaisRotasQueLigacoes);
            return c;
        }
        // The division is done in double so that there is a fraction to round: 8 by 3 is 2.67,
        // where integers would give 2. The cut goes by count alone and does not look at sets.
        const qint64 tamanho = billing::Arredondar(double(seq.size()) / rotas);
        c.cortes = pedacosIguais(seq, tamanho, 1, rotas, std::nullopt);
        return c;
    });
}

ResultadoRedimensionamento DividirRota(data::Database& db, const QString& chave, int grupo, int rota,
                                       int pedacos)
{
    // Refused before redimensionar runs, so this answer comes even to a user without the right,
    // and the later division never sees a zero.
    if (pedacos <= 1) {
        ResultadoRedimensionamento r;
        r.resultado = data::OperationResult::failure(kMsgQuantidadeSuperiorA1);
        return r;
    }
    return redimensionar(db, chave, grupo, [&] {
        Cortes c;
        const std::vector<int> seq = sequencias(db, grupo, rota);
        const qint64 tamanho = billing::Arredondar(double(seq.size()) / pedacos);
        // An empty route gives size 0 as well, so it is told apart to choose the message. Pieces
        // of one connection are refused: 3 connections in 3 pieces fail.
        if (seq.empty() || tamanho <= 1) {
            c.resultado = data::OperationResult::failure(seq.empty() ? kMsgSemDadosParaRedimensionar
                                                                     : kMsgRegistrosInferiorA1);
            return c;
        }
        // New numbers start after the highest route in use: with routes 1 to 6, cutting route 4 in
        // two gives 7 and 8. Number 4 is left without connections, so reconstruir makes no row for
        // it.
        SqlQuery maior(db, QStringLiteral("select max(rt_rota) from roteiros where rt_grupo = :g"));
        const int ultimaRota = maior.bind(QStringLiteral(":g"), grupo).scalar().toInt();
        c.cortes = pedacosIguais(seq, tamanho, ultimaRota + 1, pedacos, rota);
        return c;
    });
}

namespace {

// A new sequence range for the route; the next route starts where it ends.
// Connections then follow the ranges of the routes.
data::OperationResult mudarSequencias(data::Database& db, int grupo, int rota, int primeira, int ultima)
{
    if (ultima < primeira)
        return data::OperationResult::failure(kMsgSequenciaInicialSuperior);
    // `s` is the first sequence in use after the new end, so gaps are jumped: with an end of 120
    // and connections at 118 and 125, it is 125. With none after the end, `q` is 0 and `s` must
    // not be used.
    SqlQuery depois(
        db, QStringLiteral("select count(*) as q, min(cg_sequencia) as s from carga where cg_grupo = :g "
                           "and cg_sequencia > :ultima"));
    depois.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":ultima"), ultima).exec();
    depois.next();
    const int q = depois.toInt("q"), s = depois.toInt("s");
    depois.finish();
    SqlQuery proxima(db,
                     QStringLiteral("select rt_rota, rt_ordem_final from roteiros where rt_grupo = :g and "
                                    "rt_rota = (select min(rt_rota) from roteiros where rt_grupo = :g "
                                    "and rt_rota > :r)"));
    proxima.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":r"), rota).exec();
    const bool haProxima = proxima.next();
    const int rotaProxima = haProxima ? proxima.toInt("rt_rota") : 0;
    const int finalProxima = haProxima ? proxima.toInt("rt_ordem_final") : 0;
    proxima.finish();
    // `s` will be the next route's start and must not pass its end: an end of 200 with a start of
    // 125 is kept, an end of 110 is refused. The test comes before any range is written.
    if (haProxima && (q == 0 || finalProxima < s))
        return data::OperationResult::failure(kMsgSequenciaInvalida);

    SqlQuery faixa(
        db, QStringLiteral("update roteiros set rt_ordem_inicial = :primeira, rt_ordem_final = :ultima "
                           "where rt_grupo = :g and rt_rota = :r"));
    faixa.bind(QStringLiteral(":primeira"), primeira)
        .bind(QStringLiteral(":ultima"), ultima)
        .bind(QStringLiteral(":g"), grupo)
        .bind(QStringLiteral(":r"), rota)
        .exec();
    // Only the next route's start moves; its end and the routes after it stay.
    if (q > 0 && haProxima)
        SqlQuery(db, QStringLiteral(
                         "update roteiros set rt_ordem_inicial = :s where rt_grupo = :g and rt_rota = :r"))
            .bind(QStringLiteral(":s"), s)
            .bind(QStringLiteral(":g"), grupo)
            .bind(QStringLiteral(":r"), rotaProxima)
            .exec();
    // Both ranges must be written first, since connections are assigned by them. Where ranges
    // overlap `max` picks the highest route number; a connection outside every range keeps its
    // route, thanks to the `exists`.
    SqlQuery(
        db, QStringLiteral("update carga set cg_rota = (select max(rt_rota) from roteiros where rt_grupo = "
                           "cg_grupo and cg_sequencia between rt_ordem_inicial and rt_ordem_final) "
                           "where cg_grupo = :g and exists (select 1 from roteiros where rt_grupo = cg_grupo "
                           "and cg_sequencia between rt_ordem_inicial and rt_ordem_final)"))
        .bind(QStringLiteral(":g"), grupo)
        .exec();
    renumerarDependentes(db, grupo);
    return data::OperationResult::success();
}

} // namespace

data::OperationResult AlterarRota(data::Database& db, const QString& chave, int grupo, int rota,
                                  const AlteracaoRota& alteracao)
{
    // A value that is present counts even if it is 0. Changing only the rain flag, collector or
    // agent does not need the resizing right.
    const bool sequencias = alteracao.primeiraSequencia || alteracao.ultimaSequencia;
    try {
        if (sequencias && !app::TemDireito(db, chave, app::kDireitoRedimensionar))
            return data::OperationResult::failure(kMsgRedimensionamentoNaoPermitido);
        data::Transaction transaction(db);
        SqlQuery atual(db, QStringLiteral("select rt_ordem_inicial, rt_ordem_final from roteiros "
                                          "where rt_grupo = :g and rt_rota = :r"));
        atual.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":r"), rota).exec();
        // Checked first, because an update of a missing route would change no row and still report
        // success.
        if (!atual.next())
            return data::OperationResult::failure(msgRotaInexistente(grupo, rota));
        // An end that was not given keeps its stored value, so one end can be changed alone.
        const int primeira = alteracao.primeiraSequencia.value_or(atual.toInt("rt_ordem_inicial"));
        const int ultima = alteracao.ultimaSequencia.value_or(atual.toInt("rt_ordem_final"));
        atual.finish();

        QStringList campos;
        QVariantMap valores{{QStringLiteral(":g"), grupo}, {QStringLiteral(":r"), rota}};
        if (alteracao.chuva) {
            campos << QStringLiteral("rt_ind_chuva = :chuva");
            valores.insert(QStringLiteral(":chuva"),
                           *alteracao.chuva ? QStringLiteral("S") : QStringLiteral("N"));
        }
        // A collector of 0 or less is ignored and the stored one stays.
        if (alteracao.maleta && *alteracao.maleta > 0) {
            campos << QStringLiteral("rt_maleta = :maleta");
            valores.insert(QStringLiteral(":maleta"), *alteracao.maleta);
        }
        if (alteracao.agente) {
            campos << QStringLiteral("rt_agente = :agente");
            valores.insert(QStringLiteral(":agente"), *alteracao.agente);
        }
        // With no field to change, the update would have an empty `set` list, which is not valid
        // SQL.
        if (!campos.isEmpty()) {
            SqlQuery q(db, QStringLiteral("update roteiros set %1 where rt_grupo = :g and rt_rota = :r")
                               .arg(campos.join(QStringLiteral(", "))));
            for (auto it = valores.begin(); it != valores.end(); ++it)
                q.bind(it.key(), it.value());
            q.exec();
        }
        // The fields above are already written but not committed, so a refusal here drops them
        // too.
        if (sequencias) {
            // Connections move between routes: only while the whole group is at 1.
            if (!travarRotas(db, grupo))
                return data::OperationResult::failure(msgGrupoAlemDaRecepcao(grupo));
            const data::OperationResult mudou = mudarSequencias(db, grupo, rota, primeira, ultima);
            if (!mudou.ok)
                return mudou;
        }
        transaction.commit();
        return data::OperationResult::success();
    } catch (const data::DatabaseError& e) {
        return data::OperationResult::failure(app::unexpectedError(kOndeRedimensionar, e));
    }
}

} // namespace tarvelo::planning
