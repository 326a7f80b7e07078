/*
 * Builds the SELECT texts that join `carga` to `descarga` and turns a row of their result into a
 * Ligacao. The connection queries share one base statement and two column lists, and differ in the
 * condition spliced into it; the history queries share another base. The builders return text
 * alone, so the caller binds the named parameters, executes and steps to a row before reading.
 * Columns are read by name, so a column that is read must also stand in its list.
 */
#include "connection_query.h"

#include "categories.h"
#include "core/data/dialect.h"
#include "core/data/sql_query.h"

namespace tarvelo::billing {

namespace {

// What lerLigacao reads, by name: the `carga` columns, then the `descarga` ones.
const char* const kColunasCarga = R"(
    cg_grupo, cg_rota, cg_matricula, cg_matricula_pai, cg_setor, cg_sequencia, cg_referencia,
    cg_ident_consumidor, cg_categoria, cg_natureza_ligacao, cg_desconto,
    cg_economia_res, cg_economia_com, cg_economia_ind, cg_economia_pub, cg_economia_soc, cg_economia_ea,
    cg_flag_calcula_conta, cg_flag_calcula_imposto, cg_flag_emite_conta,
    cg_dias_bloqueio_tarifa_ant, cg_dias_bloqueio_tarifa_atual,
    cg_numero_hd, cg_capacidade_hidrometro, cg_leitura_ant, cg_data_leit_ant, cg_consumo_medio,
    cg_flag_troca, cg_leitura_inicial, cg_data_instalacao_hd, cg_proxima_leitura,
    cg_nome, cg_endereco, cg_num_imovel, cg_complemento, cg_inscricao, cg_entrega_alternativa,
    cg_mensagem1, cg_mensagem2, cg_data_vencto, cg_codigo_banco, cg_agencia)";
// Kept apart from the `carga` list so that a returned row can be read without the join. The names
// are unqualified, so the same text fits both uses.
const char* const kColunasDescarga = R"(
    dg_referencia, dg_data_leitura, dg_dias_consumo, dg_status,
    dg_consumo_medido, dg_consumo_medido_esg, dg_consumo_ajustado, dg_consumo_ajustado_esg,
    dg_consumo_rateado, dg_consumo_rateado_esg, dg_leitura_real, dg_leitura_ajustada, dg_ocorrencia,
    dg_flag_calculada, dg_flag_emitida, dg_flag_faturado, dg_flag_lido,
    dg_valor_agua, dg_valor_esgoto, dg_valor_servico, dg_valor_credito, dg_valor_devolucao,
    dg_valor_saldo_debito, dg_valor_saldo_credito, dg_valor_ir, dg_valor_csll, dg_valor_pis, dg_valor_cofins,
    dg_consumo_faturado_res, dg_consumo_faturado_com, dg_consumo_faturado_ind,
    dg_consumo_faturado_pub, dg_consumo_faturado_soc, dg_consumo_faturado_ea,
    dg_consumo_faturado_esg_res, dg_consumo_faturado_esg_com, dg_consumo_faturado_esg_ind,
    dg_consumo_faturado_esg_pub, dg_consumo_faturado_esg_soc, dg_consumo_faturado_esg_ea,
    dg_vias)";

// `condicao` lands between the route test and the join tests, so it must begin with " and " and
// put parentheses around any `or`, which would otherwise escape the route and join conditions. The
// join is an inner one: a connection without a `descarga` row does not come back. No order is
// asked for, so callers cannot count on one.
QString selecionarLigacoes(const QString& condicao)
{
    // One arg() call with three texts replaces the markers in a single pass, so a percent sign
    // inside an inserted text is not taken for a marker.
    return QStringLiteral("select %1, %2 from carga, descarga where cg_grupo = :grupo and cg_rota = :rota%3 "
                          "and dg_grupo = cg_grupo and dg_rota = cg_rota and dg_matricula = cg_matricula")
        .arg(QLatin1String(kColunasCarga), QLatin1String(kColunasDescarga), condicao);
}

// The route's connections to calculate or in critique, and the members of
// their sets (those of their parent and those naming them as parent), as the
// table `lidas`. Chosen first and materialized, so neither backend looks up
// every row's history before choosing: with the return's results just
// written, PostgreSQL's statistics may know too few of them.
QString lidasDaRota()
{
    // With 101 (parent 100) at :calcular, `lidas` holds 101 and every connection of the route
    // whose parent is 100, which includes 100 itself when it is its own parent. The test for a
    // parent above 0 keeps connections without a set from being taken as one big set. `union`
    // drops duplicates, so a later join does not repeat history rows. The text ends in a space
    // because a select follows it directly.
    return QStringLiteral(
        "with calcular as materialized (select cg_matricula, cg_matricula_pai from carga, descarga "
        "where cg_grupo = :grupo and cg_rota = :rota and dg_status in (:calcular, :emCritica) "
        "and dg_grupo = cg_grupo and dg_rota = cg_rota and dg_matricula = cg_matricula), "
        "lidas as materialized (select cg_matricula from calcular union select cg_matricula from carga "
        "where cg_grupo = :grupo and cg_rota = :rota and cg_matricula_pai > 0 and (cg_matricula_pai in "
        "(select cg_matricula_pai from calcular) or cg_matricula_pai in (select cg_matricula from "
        "calcular))) ");
}

// The history of the connections whose numbers are `coluna` of `lista`:
// each appears at least once, with no history row when it has none.
QString historicoDe(const QString& lista, const QString& coluna)
{
    // The group test belongs to the join condition: in a `where` it would drop the connections
    // that have no history. The order keeps a connection's rows together and in sequence, so a
    // reader can cut the result wherever the number changes.
    return QStringLiteral("select %2, hc_matricula, hc_sequencia, hc_ref_historico, hc_consumo, "
                          "hc_ocorrencia_leitura from %1 left join historico_consumo on hc_grupo = :grupo "
                          "and hc_matricula = %2 order by %2, hc_sequencia")
        .arg(lista, coluna);
}

} // namespace

// A bare comma-separated list, with no keyword before it and no comma at either end.
QString colunasDescarga()
{
    return QLatin1String(kColunasDescarga);
}

QString sqlLigacao()
{
    return selecionarLigacoes(QStringLiteral(" and cg_matricula = :matricula"));
}

// The first arm brings the connection itself even when it has no parent. With :matricula 101 and
// :pai 100, the second adds the connections whose parent is 101 or 100. With :pai 0 the list
// becomes (101, 0), and the test above 0 stops every connection without a parent from matching.
QString sqlConjunto()
{
    // One statement whatever the set's size: PostgreSQL plans a list of
    // numbers afresh at every execution, which cost more than the read.
    return selecionarLigacoes(
        QStringLiteral(" and cg_matricula in (select cast(:matricula as integer) union select X.cg_matricula "
                       "from carga X where X.cg_grupo = :grupo and X.cg_rota = :rota "
                       "and X.cg_matricula_pai in (:matricula, :pai) and X.cg_matricula_pai > 0)"));
}

// Set members are recognised by having a parent number alone, so they come at any status, even
// from sets with nothing to calculate. The parentheses keep the `or` within the route.
QString sqlRota()
{
    return selecionarLigacoes(QStringLiteral(" and (dg_status = :calcular or cg_matricula_pai > 0)"));
}

// Chooses through the same `lidas` as sqlHistoricoRota, so on unchanged data both cover the same
// connections, apart from those the join to `descarga` leaves out.
QString sqlRotaEmCritica()
{
    return lidasDaRota() +
           selecionarLigacoes(QStringLiteral(" and cg_matricula in (select cg_matricula from lidas)"));
}

QString sqlHistoricoRota()
{
    // A member left out is read on its own.
    return lidasDaRota() + historicoDe(QStringLiteral("lidas"), QStringLiteral("cg_matricula"));
}

// `lista.n` ties this to the dialect: its list must appear as a table named `lista` with a column
// `n`. No route is involved, so :grupo and :lista are the parameters named here.
QString sqlHistoricoLista(const data::Dialect& dialect)
{
    return historicoDe(dialect.integerList(QStringLiteral(":lista")), QStringLiteral("lista.n"));
}

// Neither advances the query nor checks that it stands on a row; the caller must have done both.
Ligacao lerLigacao(const data::SqlQuery& q)
{
    Ligacao l;
    l.grupo = q.toInt("cg_grupo");
    l.rota = q.toInt("cg_rota");
    l.matricula = q.toInt("cg_matricula");
    l.matriculaPai = q.toInt("cg_matricula_pai");
    l.setor = q.toOptionalInt64("cg_setor");
    l.sequencia = q.toOptionalInt64("cg_sequencia");
    l.referencia = q.toDate("cg_referencia");
    l.identConsumidor = q.toInt("cg_ident_consumidor");
    l.categoria = q.toInt("cg_categoria");
    l.natureza = q.toInt("cg_natureza_ligacao");
    l.desconto = q.toInt("cg_desconto");
    // Both arrays follow the Categoria order, so one index means one category: at i = 1,
    // cg_economia_com fills economias[kComercial].
    for (std::size_t i = 0; i < kColunasEconomia.size(); ++i)
        l.economias[i] = q.toInt(kColunasEconomia[i]);
    l.flagCalculaConta = q.toText("cg_flag_calcula_conta");
    l.flagCalculaImposto = q.toText("cg_flag_calcula_imposto");
    l.flagEmiteConta = q.toText("cg_flag_emite_conta");
    l.diasBloqueioAnterior = q.toInt("cg_dias_bloqueio_tarifa_ant");
    l.diasBloqueioAtual = q.toInt("cg_dias_bloqueio_tarifa_atual");
    l.numeroHidrometro = q.toText("cg_numero_hd");
    l.capacidadeHidrometro = q.toInt("cg_capacidade_hidrometro");
    // Kept optional because 0 is a reading a meter can show, and must stay distinct from no
    // previous reading.
    l.leituraAnterior = q.toOptionalInt64("cg_leitura_ant");
    l.dataLeituraAnterior = q.toDate("cg_data_leit_ant");
    l.consumoMedio = q.toOptionalInt64("cg_consumo_medio");
    l.trocaHidrometro = q.toText("cg_flag_troca") == QLatin1String("S");
    l.leituraInicial = q.toInt64("cg_leitura_inicial");
    l.dataInstalacao = q.toDate("cg_data_instalacao_hd");
    l.proximaLeitura = q.toDate("cg_proxima_leitura");
    l.nome = q.toText("cg_nome");
    l.endereco = q.toText("cg_endereco");
    l.numImovel = q.toText("cg_num_imovel");
    l.complemento = q.toText("cg_complemento");
    l.inscricao = q.toText("cg_inscricao");
    l.entregaAlternativa = q.toText("cg_entrega_alternativa");
    l.mensagem1 = q.toText("cg_mensagem1");
    l.mensagem2 = q.toText("cg_mensagem2");
    l.dataVencimento = q.toDate("cg_data_vencto");
    l.codigoBanco = q.toInt("cg_codigo_banco");
    l.agencia = q.toInt("cg_agencia");

    // The same reader serves a row returned by a write, so both routes fill these fields alike.
    lerDescarga(q, l);
    return l;
}

// Assigns every `descarga` field and touches none from `carga`, so a Ligacao already in memory can
// be refreshed after a write without stale results or a second read of its billing rules.
void lerDescarga(const data::SqlQuery& q, Ligacao& l)
{
    // Held apart from the `carga` reference: the join matches group, route and number but not the
    // month, so the two may differ.
    l.referenciaDescarga = q.toDate("dg_referencia");
    l.dataLeitura = q.toDateTime("dg_data_leitura");
    l.diasConsumo = q.toOptionalInt64("dg_dias_consumo");
    l.status = q.toInt("dg_status");
    l.consumoMedido = q.toInt64("dg_consumo_medido");
    l.consumoMedidoEsg = q.toInt64("dg_consumo_medido_esg");
    // Billing adds the adjusted and apportioned figures: 12 adjusted and 3 apportioned give
    // consumoAgua() 15. The measured figure is not part of that sum.
    l.consumoAjustado = q.toInt64("dg_consumo_ajustado");
    l.consumoAjustadoEsg = q.toInt64("dg_consumo_ajustado_esg");
    l.consumoRateado = q.toInt64("dg_consumo_rateado");
    l.consumoRateadoEsg = q.toInt64("dg_consumo_rateado_esg");
    l.leituraReal = q.toOptionalInt64("dg_leitura_real");
    l.leituraAjustada = q.toOptionalInt64("dg_leitura_ajustada");
    l.ocorrencia = q.toOptionalInt64("dg_ocorrencia");
    l.flagCalculada = q.toText("dg_flag_calculada");
    l.flagEmitida = q.toText("dg_flag_emitida");
    l.flagFaturado = q.toText("dg_flag_faturado");
    l.flagLido = q.toText("dg_flag_lido");
    ValoresConta& v = l.valores;
    // Pairing each address with its column keeps amount and name in step when one is added or
    // moved. The totals in ValoresConta are computed from these fields, so they need no column.
    const std::pair<double*, const char*> valores[] = {{&v.agua, "dg_valor_agua"},
                                                       {&v.esgoto, "dg_valor_esgoto"},
                                                       {&v.servico, "dg_valor_servico"},
                                                       {&v.credito, "dg_valor_credito"},
                                                       {&v.devolucao, "dg_valor_devolucao"},
                                                       {&v.saldoDebito, "dg_valor_saldo_debito"},
                                                       {&v.saldoCredito, "dg_valor_saldo_credito"},
                                                       {&v.ir, "dg_valor_ir"},
                                                       {&v.csll, "dg_valor_csll"},
                                                       {&v.pis, "dg_valor_pis"},
                                                       {&v.cofins, "dg_valor_cofins"}};
    for (const auto& [valor, coluna] : valores)
        *valor = q.toDouble(coluna);
    const char* const faturadoAgua[] = {"dg_consumo_faturado_res", "dg_consumo_faturado_com",
                                        "dg_consumo_faturado_ind", "dg_consumo_faturado_pub",
                                        "dg_consumo_faturado_soc", "dg_consumo_faturado_ea"};
    const char* const faturadoEsgoto[] = {"dg_consumo_faturado_esg_res", "dg_consumo_faturado_esg_com",
                                          "dg_consumo_faturado_esg_ind", "dg_consumo_faturado_esg_pub",
                                          "dg_consumo_faturado_esg_soc", "dg_consumo_faturado_esg_ea"};
    // One bound serves both arrays, so they must stay equally long and in the Categoria order: i =
    // 4 reads the `_soc` columns into the kSocial entries of water and sewage.
    for (std::size_t i = 0; i < std::size(faturadoAgua); ++i) {
        l.faturado.agua[i] = q.toInt64(faturadoAgua[i]);
        l.faturado.esgoto[i] = q.toInt64(faturadoEsgoto[i]);
    }
    l.vias = q.toOptionalInt64("dg_vias");
}

} // namespace tarvelo::billing
