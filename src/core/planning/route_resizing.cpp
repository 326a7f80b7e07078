#include "route_resizing.h"

#include "core/app/messages.h"
#include "core/app/user_keys.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "core/lifecycle/route_lifecycle.h"
#include "core/lifecycle/status_codes.h"

namespace tarvelo::planning {

using data::SqlQuery;

namespace {

const QString kOndeRedimensionar = QStringLiteral(" ao Redimensionar as Rotas.");

std::vector<LigacaoParaCorte> ligacoesDoGrupo(data::Database& db, int grupo)
{
    SqlQuery q(db, QStringLiteral("select cg_matricula, cg_matricula_pai, cg_sequencia, cg_cod_logradouro "
                                  "from carga where cg_grupo = :g"));
    q.bind(QStringLiteral(":g"), grupo).exec();
    std::vector<LigacaoParaCorte> ligacoes;
    while (q.next())
        ligacoes.push_back({q.toInt("cg_matricula"), q.toInt("cg_matricula_pai"), q.toInt("cg_sequencia"),
                            q.toInt("cg_cod_logradouro")});
    return ligacoes;
}

// Every route of the group locked at 1; false when one is further along.
bool travarRotas(data::Database& db, int grupo)
{
    SqlQuery q(db, QStringLiteral("select rt_rota from roteiros where rt_grupo = :g order by rt_rota"));
    q.bind(QStringLiteral(":g"), grupo).exec();
    std::vector<int> rotas;
    while (q.next())
        rotas.push_back(q.toInt(0));
    for (int rota : rotas)
        if (!data::lockRoute(db, grupo, rota, data::RouteOperation::Redimensionamento))
            return false;
    return true;
}

void aplicarPlano(data::Database& db, int grupo, const PlanoDeRotas& plano)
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
    datas.raw().finish();

    SqlQuery(db, QStringLiteral("delete from roteiros where rt_grupo = :g"))
        .bind(QStringLiteral(":g"), grupo)
        .exec();
    SqlQuery renumerar(db, QStringLiteral("update carga set cg_rota = :rota where cg_grupo = :g "
                                          "and cg_sequencia between :primeira and :ultima"));
    int rota = 0;
    for (const RotaPlanejada& r : plano.rotas)
        renumerar.bind(QStringLiteral(":rota"), ++rota)
            .bind(QStringLiteral(":g"), grupo)
            .bind(QStringLiteral(":primeira"), r.primeiraSequencia)
            .bind(QStringLiteral(":ultima"), r.ultimaSequencia)
            .exec();

    // What hangs on a connection follows it to its new route.
    for (const char* dependente : {"debitos db", "segundas_vias sv", "servicos sr"}) {
        const QStringList tabela = QString::fromLatin1(dependente).split(QLatin1Char(' '));
        const QString p = tabela[1];
        SqlQuery(db, QStringLiteral(
                         "update %1 set %2_rota = (select max(cg_rota) from carga where cg_grupo = "
                         "%2_grupo and cg_matricula = %2_matricula) where %2_grupo = :g and exists "
                         "(select 1 from carga where cg_grupo = %2_grupo and cg_matricula = %2_matricula)")
                         .arg(tabela[0], p))
            .bind(QStringLiteral(":g"), grupo)
            .exec();
    }

    const data::Dialect& d = db.dialect();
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

} // namespace

QString msgGrupoAlemDaRecepcao(int grupo)
{
    return QStringLiteral(
               "O grupo %1 tem rotas além da recepção: o redimensionamento exige todas as rotas do "
               "grupo recebidas e nenhuma adiante.")
        .arg(grupo);
}

std::vector<RotaDoGrupo> RotasDoGrupo(data::Database& db, int grupo)
{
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

ResultadoEquilibrio EquilibrarGrupo(data::Database& db, const QString& chave, int grupo, int maximo)
{
    ResultadoEquilibrio r;
    try {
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
        if (r.antes.empty()) {
            r.resultado = data::OperationResult::failure(kMsgSemDadosParaRedimensionar);
            return r;
        }
        const PlanoDeRotas plano = EquilibrarRotas(ligacoesDoGrupo(db, grupo), maximo);
        if (!plano.resultado.ok) {
            r.resultado = plano.resultado;
            return r;
        }
        aplicarPlano(db, grupo, plano);
        r.depois = RotasDoGrupo(db, grupo);
        transaction.commit();
    } catch (const data::DatabaseError& e) {
        r.resultado = data::OperationResult::failure(app::unexpectedError(kOndeRedimensionar, e));
    }
    return r;
}

} // namespace tarvelo::planning
