#include "critique_lists.h"

#include "core/data/database.h"
#include "core/data/list_items.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/status_codes.h"

#include <QDateTime>

namespace tarvelo::critique {

using data::SqlQuery;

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

std::vector<int> RotasParaCritica(data::Database& db, int grupo)
{
    SqlQuery q(db,
               QStringLiteral(
                   "select rt_rota from roteiros, descarga where rt_ind_leitura = %1 and rt_grupo = dg_grupo "
                   "and rt_rota = dg_rota and dg_status = %2 and rt_grupo = :g group by rt_rota "
                   "order by rt_rota")
                   .arg(data::RouteStatus::Retornado)
                   .arg(data::ConnectionStatus::EmCritica));
    q.bind(QStringLiteral(":g"), grupo).exec();
    std::vector<int> routes;
    while (q.next())
        routes.push_back(q.toInt(0));
    return routes;
}

std::vector<ItemCritica> ListaCritica(data::Database& db, int grupo, int rota)
{
    SqlQuery q(
        db,
        QStringLiteral(
            "select cg_matricula, cg_sequencia, cg_nome, trim(coalesce(cg_endereco, '')) || ', ' || "
            "trim(coalesce(cg_num_imovel, '')), cg_complemento, cg_numero_hd, cg_capacidade_hidrometro, "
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
        list.push_back({q.toInt(0), q.toInt(1), q.toText(2), q.toText(3), q.toText(4), q.toText(5),
                        q.toInt(6), q.toInt(7), q.toText(8)});
    return list;
}

std::vector<LigacaoCritica> LigacoesRelacionadas(data::Database& db, int grupo, int rota, int matricula)
{
    const auto description = [](const char* alias, const char* column, const char* table,
                                const char* source) {
        return QStringLiteral(
                   "join tabelas %1 on %1.tb_tabela = '%3' and %1.tb_campo = '%2' and %1.tb_valor = %4 ")
            .arg(QLatin1String(alias), QLatin1String(column), QLatin1String(table), QLatin1String(source));
    };
    SqlQuery q(
        db,
        QStringLiteral(
            "select C.cg_grupo, C.cg_rota, C.cg_matricula, C.cg_matricula_pai, C.cg_sequencia, C.cg_nome, "
            "trim(coalesce(C.cg_endereco, '')) || ', ' || trim(coalesce(C.cg_num_imovel, '')), "
            "C.cg_complemento, C.cg_numero_hd, C.cg_capacidade_hidrometro, C.cg_economia_res, "
            "C.cg_economia_com, C.cg_economia_ind, C.cg_economia_pub, C.cg_economia_soc, C.cg_economia_ea, "
            "C.cg_consumo_medio, C.cg_leitura_ant, C.cg_data_leit_ant, C.cg_flag_troca, "
            "C.cg_leitura_inicial, "
            "C.cg_data_instalacao_hd, C.cg_natureza_ligacao, C.cg_bloqueado, C.cg_data_bloqueio, "
            "C.cg_data_desbloqueio, C.cg_dias_bloqueio_tarifa_ant, C.cg_dias_bloqueio_tarifa_atual, "
            "C.cg_virtual, TS.tb_descricao, TC.tb_descricao, TN.tb_descricao, TI.tb_descricao, "
            "D.dg_referencia, D.dg_leitura_real, D.dg_consumo_medido, D.dg_consumo_ajustado, "
            "D.dg_dias_consumo, D.dg_ocorrencia, O.oc_descricao, O.oc_calculo, D.dg_flag_lido, "
            "D.dg_data_leitura, D.dg_status "
            "from carga C join descarga D on D.dg_grupo = C.cg_grupo and D.dg_rota = C.cg_rota "
            "and D.dg_matricula = C.cg_matricula "
            "left join ocorrencias O on O.oc_codigo = D.dg_ocorrencia and O.oc_grupo = D.dg_grupo "
            "and O.oc_referencia = D.dg_referencia %1%2%3%4"
            "where C.cg_grupo = :g and C.cg_rota = :r and (C.cg_matricula = :m or C.cg_matricula_pai = :m) "
            "order by case when C.cg_matricula = C.cg_matricula_pai then 0 else 1 end, C.cg_matricula")
            .arg(description("TI", "cg_ident_consumidor", "carga", "C.cg_ident_consumidor"),
                 description("TC", "cg_categoria", "carga", "C.cg_categoria"),
                 description("TN", "cg_natureza_ligacao", "carga", "C.cg_natureza_ligacao"),
                 description("TS", "dg_status", "descarga", "D.dg_status")));
    q.bind(QStringLiteral(":g"), grupo)
        .bind(QStringLiteral(":r"), rota)
        .bind(QStringLiteral(":m"), matricula)
        .exec();
    std::vector<LigacaoCritica> list;
    while (q.next()) {
        LigacaoCritica l;
        l.grupo = q.toInt(0);
        l.rota = q.toInt(1);
        l.matricula = q.toInt(2);
        l.matriculaPai = q.toInt(3);
        l.sequencia = q.toInt(4);
        l.nome = q.toText(5);
        l.endereco = q.toText(6);
        l.complemento = q.toText(7);
        l.numeroHd = q.toText(8);
        l.capacidade = q.toInt(9);
        for (int i = 0; i < 6; ++i)
            l.economias[i] = q.toInt(10 + i);
        l.consumoMedio = q.toInt(16);
        l.leituraAnterior = q.toInt(17);
        l.dataLeituraAnterior = q.toDate(18);
        l.trocaMedidor = q.toText(19) == QLatin1String("S");
        l.leituraInicial = q.toInt(20);
        l.dataInstalacao = q.toDate(21);
        l.natureza = q.toInt(22);
        l.bloqueado = q.toText(23);
        l.descricaoBloqueio =
            l.bloqueado == QLatin1String("S")   ? QStringLiteral("Corte com retirada de ramal")
            : l.bloqueado == QLatin1String("N") ? QStringLiteral("Corte sem retirada de ramal")
            : l.bloqueado == QLatin1String("L") ? QStringLiteral("Ligação liberada")
                                                : QString();
        l.dataBloqueio = q.toDate(24);
        l.dataDesbloqueio = q.toDate(25);
        l.diasBloqueioAnterior = q.toInt(26);
        l.diasBloqueioAtual = q.toInt(27);
        l.virtualMembro = q.toText(28) == QLatin1String("S");
        l.descricaoStatus = q.toText(29);
        l.descricaoCategoria = q.toText(30);
        l.descricaoNatureza = q.toText(31);
        l.descricaoIdent = q.toText(32);
        l.referencia = q.toDate(33);
        if (!q.isNull(34))
            l.leituraReal = q.toInt64(34);
        if (!q.isNull(35))
            l.consumoMedido = q.toInt64(35);
        l.consumoAjustado = q.toInt64(36);
        l.diasConsumo = q.toInt(37);
        l.ocorrencia = q.toInt(38);
        l.ocorrenciaDescricao = q.toText(39);
        l.ocorrenciaCalculo = q.toText(40);
        l.lido = q.toText(41) == QLatin1String("S");
        l.dataLeitura = q.toDateTime(42);
        l.status = q.toInt(43);
        l.principal = l.matriculaPai == l.matricula;
        list.push_back(std::move(l));
    }
    return list;
}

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
        list.push_back({q.toDate(0), q.toDate(1), q.toInt(2), q.toInt(3), q.toInt(4), q.toText(5),
                        q.toText(6), q.toInt(7)});
    return list;
}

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
    items.sort();
    return items;
}

} // namespace tarvelo::critique
