/*
 * Reads from the database what the critique needs: the groups and routes with work, a route's
 * list, the connections behind each list item, their consumption history and the occurrences that
 * may be assigned. Connections form sets through cg_matricula_pai, and a list item stands for a
 * whole set. LigacoesRelacionadas reads one item's set and LigacoesParaCriticaDaRota reads those
 * of a whole route; both build their statement with sqlLigacoesCritica and turn rows into
 * LigacaoCritica with lerLigacaoCritica, so a column added for one is there for the other. The
 * functions here only select.
 */
#include "critique_lists.h"

#include "core/billing/categories.h"
#include "core/data/database.h"
#include "core/data/list_items.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/status_codes.h"

#include <QDateTime>

namespace tarvelo::critique {

using data::SqlQuery;

// The join yields a row for each connection in critique, and the group by folds them into one per
// group.
std::vector<int> GruposParaCritica(data::Database& db)
{
    SqlQuery q(
        db, QStringLiteral(
                "select rt_grupo from roteiros, descarga where rt_ind_leitura = %1 and rt_grupo = dg_grupo "
                "and rt_rota = dg_rota and dg_status = %2 group by rt_grupo order by rt_grupo")
                .arg(data::RouteStatus::Retornado)
                .arg(data::ConnectionStatus::EmCritica));
    q.exec();
    std::vector<int> groups;
    while (q.next())
        groups.push_back(q.toInt(0));
    return groups;
}

// Uses the same two status conditions as GruposParaCritica, so a group offered there has a route
// here as long as the rows have not changed in between.
std::vector<int> RotasParaCritica(data::Database& db, int grupo)
{
    // Each route is searched only up to its first connection in critique,
    // not the whole group's results.
    SqlQuery q(db, QStringLiteral("select rt_rota from roteiros where rt_grupo = :g and rt_ind_leitura = %1 "
                                  "and exists (select 1 from descarga where dg_grupo = rt_grupo "
                                  "and dg_rota = rt_rota and dg_status = %2) order by rt_rota")
                       .arg(data::RouteStatus::Retornado)
                       .arg(data::ConnectionStatus::EmCritica));
    q.bind(QStringLiteral(":g"), grupo).exec();
    std::vector<int> routes;
    while (q.next())
        routes.push_back(q.toInt(0));
    return routes;
}

// The inner select replaces each connection in critique by its parent, or keeps it when the parent
// is 0. If 501 and 502 are in critique under parent 500, the list shows 500 once, because "in"
// ignores repeats, even when 500 itself is not in critique. The left join keeps a line whose
// consumer code has no description, and coalesce keeps a null street or number from making the
// whole address null.
std::vector<ItemCritica> ListaCritica(data::Database& db, int grupo, int rota)
{
    SqlQuery q(
        db,
        QStringLiteral(
            "select cg_matricula, cg_sequencia, cg_nome, trim(coalesce(cg_endereco, '')) || ', ' || "
            "trim(coalesce(cg_num_imovel, '')) as endereco, cg_complemento, cg_numero_hd, "
            "cg_capacidade_hidrometro, "
            "cg_ident_consumidor, tb_descricao from carga left join tabelas on tb_tabela = 'carga' "
            "and tb_campo = 'cg_ident_consumidor' and tb_valor = cg_ident_consumidor "
            "where cg_grupo = :g and cg_rota = :r and cg_matricula in (select case "
            "when C.cg_matricula_pai = 0 then C.cg_matricula else C.cg_matricula_pai end from carga C, "
            "descarga D where C.cg_grupo = :g "
            "and C.cg_rota = :r and D.dg_grupo = C.cg_grupo and D.dg_rota = C.cg_rota "
            "and D.dg_matricula = C.cg_matricula and D.dg_status = %1) order by cg_sequencia, cg_matricula")
            .arg(data::ConnectionStatus::EmCritica));
    q.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":r"), rota).exec();
    std::vector<ItemCritica> list;
    while (q.next())
        list.push_back({q.toInt("cg_matricula"), q.toInt("cg_sequencia"), q.toText("cg_nome"),
                        q.toText("endereco"), q.toText("cg_complemento"), q.toText("cg_numero_hd"),
                        q.toInt("cg_capacidade_hidrometro"), q.toInt("cg_ident_consumidor"),
                        q.toText("tb_descricao")});
    return list;
}

billing::DadosMedicao LigacaoCritica::dadosMedicao() const
{
    // The values are matched to the fields of DadosMedicao by position. Several neighbours share a
    // type, so two of them swapped would still compile; keep this order in step with that struct.
    return {capacidade,      consumoMedio,   diasConsumo,          trocaMedidor,
            leituraInicial,  dataInstalacao, leituraAnterior,      dataLeitura.date(),
            identConsumidor, numeroHd,       diasBloqueioAnterior, diasBloqueioAtual};
}

namespace {

// The critique's view of connections: carga, descarga and the descriptions
// of their codes, for the rows `onde` picks, the set's parent first; with
// what `antes`, `colunas`, `juntas` and `ordem` add to the statement.
QString sqlLigacoesCritica(const QString& onde, const QString& antes = {}, const QString& colunas = {},
                           const QString& juntas = {}, const QString& ordem = {})
{
    // Builds the join that fetches the description of one code. tabelas holds the descriptions of
    // many columns, so table, column and value are all needed to pick the row. It is an inner
    // join: a connection whose code has no description there does not appear in the result.
    const auto description = [](const char* alias, const char* column, const char* table,
                                const char* source) {
        return QStringLiteral(
                   "join tabelas %1 on %1.tb_tabela = '%3' and %1.tb_campo = '%2' and %1.tb_valor = %4 ")
            .arg(QLatin1String(alias), QLatin1String(column), QLatin1String(table), QLatin1String(source));
    };
    // The places are filled by number, not in reading order: %1 to %4 are the description joins,
    // %5 is onde, %6 ordem, %7 colunas and %8 juntas. Each fragment brings its own punctuation:
    // colunas starts with a comma, ordem ends with one, and juntas and onde end with a space. One
    // arg() call fills them all, so text already inserted is not searched again for markers. The
    // occurrence uses a left join, since a normal result may have none to describe.
    return antes +
           QStringLiteral(
               "select C.cg_grupo, C.cg_rota, C.cg_matricula, C.cg_matricula_pai, C.cg_sequencia, C.cg_nome, "
               "trim(coalesce(C.cg_endereco, '')) || ', ' || trim(coalesce(C.cg_num_imovel, '')) as "
               "endereco, "
               "C.cg_complemento, C.cg_numero_hd, C.cg_capacidade_hidrometro, C.cg_economia_res, "
               "C.cg_economia_com, C.cg_economia_ind, C.cg_economia_pub, C.cg_economia_soc, "
               "C.cg_economia_ea, "
               "C.cg_consumo_medio, C.cg_leitura_ant, C.cg_data_leit_ant, C.cg_flag_troca, "
               "C.cg_leitura_inicial, "
               "C.cg_data_instalacao_hd, C.cg_natureza_ligacao, C.cg_ident_consumidor, C.cg_bloqueado, "
               "C.cg_data_bloqueio, "
               "C.cg_data_desbloqueio, C.cg_dias_bloqueio_tarifa_ant, C.cg_dias_bloqueio_tarifa_atual, "
               "C.cg_virtual, TS.tb_descricao as descricao_status, TC.tb_descricao as descricao_categoria, "
               "TN.tb_descricao as descricao_natureza, TI.tb_descricao as descricao_ident, "
               "D.dg_referencia, D.dg_leitura_real, D.dg_consumo_medido, D.dg_consumo_ajustado, "
               "D.dg_dias_consumo, D.dg_ocorrencia, O.oc_descricao, O.oc_calculo, D.dg_flag_lido, "
               "D.dg_data_leitura, D.dg_status, D.dg_flag_calculada, (select max(R.rc_valor_total) "
               "from report_conta R where R.rc_grupo = C.cg_grupo and R.rc_rota = C.cg_rota "
               "and R.rc_matricula = C.cg_matricula) as valor_conta%7 "
               "from carga C join descarga D on D.dg_grupo = C.cg_grupo and D.dg_rota = C.cg_rota "
               "and D.dg_matricula = C.cg_matricula "
               "left join ocorrencias O on O.oc_codigo = D.dg_ocorrencia and O.oc_grupo = D.dg_grupo "
               "and O.oc_referencia = D.dg_referencia %1%2%3%4%8%5"
               "order by %6case when C.cg_matricula = C.cg_matricula_pai then 0 else 1 end, C.cg_matricula")
               .arg(description("TI", "cg_ident_consumidor", "carga", "C.cg_ident_consumidor"),
                    description("TC", "cg_categoria", "carga", "C.cg_categoria"),
                    description("TN", "cg_natureza_ligacao", "carga", "C.cg_natureza_ligacao"),
                    description("TS", "dg_status", "descarga", "D.dg_status"), onde, ordem, colunas, juntas);
}

// Expects q to stand on a row of sqlLigacoesCritica, since columns are read by name. The yes/no
// columns count as true only for "S", so a null or other text reads as false.
LigacaoCritica lerLigacaoCritica(const SqlQuery& q)
{
    LigacaoCritica l;
    l.grupo = q.toInt("cg_grupo");
    l.rota = q.toInt("cg_rota");
    l.matricula = q.toInt("cg_matricula");
    l.matriculaPai = q.toInt("cg_matricula_pai");
    l.sequencia = q.toInt("cg_sequencia");
    l.nome = q.toText("cg_nome");
    l.endereco = q.toText("endereco");
    l.complemento = q.toText("cg_complemento");
    l.numeroHd = q.toText("cg_numero_hd");
    l.capacidade = q.toInt("cg_capacidade_hidrometro");
    // The position in kColunasEconomia decides the position in economias, which has room for six;
    // a longer list of columns would write past its end. The names must also be among those the
    // statement selects.
    for (std::size_t i = 0; i < billing::kColunasEconomia.size(); ++i)
        l.economias[i] = q.toInt(billing::kColunasEconomia[i]);
    l.consumoMedio = q.toInt64("cg_consumo_medio");
    l.leituraAnterior = q.toInt64("cg_leitura_ant");
    l.dataLeituraAnterior = q.toDate("cg_data_leit_ant");
    l.trocaMedidor = q.toText("cg_flag_troca") == QLatin1String("S");
    l.leituraInicial = q.toInt64("cg_leitura_inicial");
    l.dataInstalacao = q.toDate("cg_data_instalacao_hd");
    l.natureza = q.toInt("cg_natureza_ligacao");
    l.identConsumidor = q.toInt("cg_ident_consumidor");
    l.bloqueado = q.toText("cg_bloqueado");
    // A code other than these three, a blank one included, gets an empty description.
    l.descricaoBloqueio = l.bloqueado == QLatin1String("S")   ? QStringLiteral("Corte com retirada de ramal")
                          : l.bloqueado == QLatin1String("N") ? QStringLiteral("Corte sem retirada de ramal")
                          : l.bloqueado == QLatin1String("L") ? QStringLiteral("Ligação liberada")
                                                              : QString();
    l.dataBloqueio = q.toDate("cg_data_bloqueio");
    l.dataDesbloqueio = q.toDate("cg_data_desbloqueio");
    l.diasBloqueioAnterior = q.toInt("cg_dias_bloqueio_tarifa_ant");
    l.diasBloqueioAtual = q.toInt("cg_dias_bloqueio_tarifa_atual");
    l.virtualMembro = q.toText("cg_virtual") == QLatin1String("S");
    l.descricaoStatus = q.toText("descricao_status");
    l.descricaoCategoria = q.toText("descricao_categoria");
    l.descricaoNatureza = q.toText("descricao_natureza");
    l.descricaoIdent = q.toText("descricao_ident");
    l.referencia = q.toDate("dg_referencia");
    // Null is kept apart from 0, because 0 is a possible reading: PropostaInicial asks for another
    // decision only when a reading is present.
    if (!q.isNull("dg_leitura_real"))
        l.leituraReal = q.toInt64("dg_leitura_real");
    // Left unset when null, which makes TextoVariacaoConsumo work the consumption out from the
    // readings.
    if (!q.isNull("dg_consumo_medido"))
        l.consumoMedido = q.toInt64("dg_consumo_medido");
    l.consumoAjustado = q.toInt64("dg_consumo_ajustado");
    l.diasConsumo = q.toInt("dg_dias_consumo");
    l.ocorrencia = q.toInt("dg_ocorrencia");
    l.ocorrenciaDescricao = q.toText("oc_descricao");
    l.ocorrenciaCalculo = q.toText("oc_calculo");
    l.lido = q.toText("dg_flag_lido") == QLatin1String("S");
    l.dataLeitura = q.toDateTime("dg_data_leitura");
    l.status = q.toInt("dg_status");
    l.contaCalculada = q.toText("dg_flag_calculada") == QLatin1String("S");
    // The subselect's max is null when the connection has no bill document, so an unset value
    // means no bill rather than a bill of zero.
    if (!q.isNull("valor_conta"))
        l.valorConta = q.toDouble("valor_conta");
    // True only for a connection that names itself as parent; one with parent 0 stands alone and
    // is not marked.
    l.principal = l.matriculaPai == l.matricula;
    return l;
}

} // namespace

// Returns the given connection and those that name it as parent. For 500 with members 501 and 502
// the rows are 500, 501, 502. A parent that names itself is found by both halves of the union,
// which drops the repeat.
std::vector<LigacaoCritica> LigacoesRelacionadas(data::Database& db, int grupo, int rota, int matricula)
{
    // The members as a list of numbers found in the route's index (it
    // carries the parent): an "or" on the parent column would read every
    // row of the route.
    SqlQuery q(
        db, sqlLigacoesCritica(QStringLiteral(
                "where C.cg_grupo = :g and C.cg_rota = :r and C.cg_matricula in (select cast(:m as integer) "
                "union select X.cg_matricula from carga X where X.cg_grupo = :g and X.cg_rota = :r "
                "and X.cg_matricula_pai = :m) ")));
    q.bind(QStringLiteral(":g"), grupo)
        .bind(QStringLiteral(":r"), rota)
        .bind(QStringLiteral(":m"), matricula)
        .exec();
    std::vector<LigacaoCritica> list;
    while (q.next())
        list.push_back(lerLigacaoCritica(q));
    return list;
}

CriticaDaRota LigacoesParaCriticaDaRota(data::Database& db, int grupo, int rota)
{
    // The list's items as ListaCritica finds them; each connection goes to
    // its own item, else to its parent's, and the item's sequence orders it.
    const QString listados = QStringLiteral("(select cg_matricula from listados)");
    SqlQuery q(
        db, sqlLigacoesCritica(
                QStringLiteral("where C.cg_grupo = :g and C.cg_rota = :r and (C.cg_matricula in %1 "
                               "or C.cg_matricula_pai in %1) ")
                    .arg(listados),
                QStringLiteral(
                    "with listados as materialized (select X.cg_matricula from carga X where X.cg_grupo = :g "
                    "and X.cg_rota = :r and X.cg_matricula in (select case when K.cg_matricula_pai = 0 "
                    "then K.cg_matricula else K.cg_matricula_pai end from carga K, descarga E "
                    "where K.cg_grupo = :g and K.cg_rota = :r and E.dg_grupo = :g and E.dg_rota = :r "
                    "and E.dg_matricula = K.cg_matricula and E.dg_status = %1)) ")
                    .arg(data::ConnectionStatus::EmCritica),
                QStringLiteral(", I.cg_matricula as item, case when C.cg_matricula in %1 "
                               "and C.cg_matricula_pai <> C.cg_matricula and C.cg_matricula_pai in %1 "
                               "then 1 else 0 end as aninhada")
                    .arg(listados),
                QStringLiteral("join carga I on I.cg_grupo = C.cg_grupo and I.cg_rota = C.cg_rota "
                               "and I.cg_matricula = case when C.cg_matricula in %1 then C.cg_matricula "
                               "else C.cg_matricula_pai end ")
                    .arg(listados),
                QStringLiteral("I.cg_sequencia, I.cg_matricula, ")));
    q.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":r"), rota).exec();
    CriticaDaRota daRota;
    while (q.next()) {
        const int item = q.toInt("item");
        // A new item starts whenever the number changes. This works only because the statement
        // orders by the item's sequence and number first, which keeps the rows of one item
        // together; in another order the same item would be opened twice.
        if (daRota.itens.empty() || daRota.itens.back().first != item)
            daRota.itens.emplace_back(item, std::vector<LigacaoCritica>{});
        daRota.itens.back().second.push_back(lerLigacaoCritica(q));
        // One nested connection is enough to mark the whole route, and later rows do not clear the
        // mark.
        daRota.aninhados = daRota.aninhados || q.toInt("aninhada") != 0;
    }
    return daRota;
}

// Newest month first. The history keeps the occurrence as text, so the code is cast to text and
// not the reverse: a blank or non-numeric value then just finds no description, where a cast to a
// number could fail the statement. The left join keeps those months in the list.
std::vector<HistoricoItem> HistoricoConsumo(data::Database& db, int grupo, int matricula)
{
    SqlQuery q(
        db, QStringLiteral("select H.hc_ref_historico, H.hc_data_leitura, H.hc_leitura, H.hc_consumo, "
                           "H.hc_dias_consumo, H.hc_ocorrencia_leitura, O.oc_descricao, H.hc_leitura_real "
                           "from historico_consumo H left join ocorrencias O on O.oc_grupo = H.hc_grupo "
                           "and O.oc_referencia = H.hc_referencia "
                           "and cast(O.oc_codigo as text) = trim(H.hc_ocorrencia_leitura) "
                           "where H.hc_grupo = :g and H.hc_matricula = :m order by H.hc_ref_historico desc"));
    q.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":m"), matricula).exec();
    std::vector<HistoricoItem> list;
    while (q.next())
        list.push_back({q.toDate("hc_ref_historico"), q.toDate("hc_data_leitura"), q.toInt("hc_leitura"),
                        q.toInt("hc_consumo"), q.toInt("hc_dias_consumo"), q.toText("hc_ocorrencia_leitura"),
                        q.toText("oc_descricao"), q.toInt("hc_leitura_real")});
    return list;
}

// Previa gets the code back from the chosen text through CodigoDoItem, so the code must stay first
// and the separator must stay kSeparadorItem.
QStringList Anormalidades(data::Database& db, int grupo)
{
    SqlQuery q(
        db, QStringLiteral("select oc_codigo, oc_descricao, oc_calculo from ocorrencias where oc_grupo = :g "
                           "and oc_calculo in ('2', '7', '8')"));
    q.bind(QStringLiteral(":g"), grupo).exec();
    QStringList items;
    while (q.next())
        items << q.toText(0) + data::kSeparadorItem + q.toText(1) + data::kSeparadorItem +
                     q.toText(2).trimmed();
    // Sorting compares text, not numbers: an item starting with "10" comes before one starting
    // with "9".
    items.sort();
    return items;
}

} // namespace tarvelo::critique
