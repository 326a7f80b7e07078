/*
 * Turns one group's `carga` rows into the customer, connection, meter and movement rows of the
 * field-movement schema, using insert-select statements that leave the work to the database.
 * inserir fixes their shape and group filter, and shared SQL fragments make the tables agree on
 * who has a meter, a swap or a block. CarregarClientes writes the customer's own rows and then the
 * movement row; CarregarMovimento adds rates and units per category. Both rely on
 * CarregarDadosBasicos having run, for the streets, the route keys and the corrected meter
 * capacity.
 */
#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "online_load_steps.h"

namespace tarvelo::online::carga {

using data::SqlQuery;

namespace {

// Conditions and values of a `carga` row C, as the movement tables want them.
const QString kTemMedidor = QStringLiteral("trim(coalesce(C.cg_numero_hd, '')) <> ''");
// Exact opposite of kTemMedidor. The coalesce turns null into '', so null, empty and blank numbers
// count as no meter, and a row falls under one of the two conditions.
const QString kSemMedidor = QStringLiteral("trim(coalesce(C.cg_numero_hd, '')) = ''");
// A null flag makes this neither true nor false: a "case when" then goes to its else, and a
// "where" drops the row.
const QString kTrocou = QStringLiteral("C.cg_flag_troca = 'S'");
// Null, blank and 'L' mean not blocked; any other value means blocked.
const QString kBloqueada = QStringLiteral("coalesce(trim(C.cg_bloqueado), '') not in ('', 'L')");
// Both null and 0 stand for no bank.
const QString kTemBanco = QStringLiteral("coalesce(C.cg_codigo_banco, 0) > 0");
const QString kTemEntrega = QStringLiteral("trim(coalesce(C.cg_entrega_alternativa, '')) <> ''");
// Total units over the six categories, null counting as 0: two residential and one commercial give
// 3. Without the coalesce, one null column would make the whole sum null.
const QString kEconomias = QStringLiteral(
    "(coalesce(C.cg_economia_res, 0) + coalesce(C.cg_economia_com, 0) + coalesce(C.cg_economia_ind, 0) + "
    "coalesce(C.cg_economia_pub, 0) + coalesce(C.cg_economia_soc, 0) + coalesce(C.cg_economia_ea, 0))");

// Gives '5' for bank and alternative address together, '1' for bank alone, '2' for address alone
// and '0' for neither. The combined test must stay first, because a case stops at its first true
// branch.
QString entregaEspecial()
{
    return QStringLiteral("case when %1 and %2 then '5' when %1 then '1' when %2 then '2' else '0' end")
        .arg(kTemBanco, kTemEntrega);
}

// Runs "insert into movimento.<table> (<columns>) select <values> from carga C <more> where C.cg_grupo = :g".
void inserir(const Contexto& c, const char* tabela, const QString& colunas, const QString& valores,
             const QString& condicao = {}, const QString& juncao = {})
{
    // The pieces go in through a single arg call, so their own text is not searched again for
    // markers. They must refer to the row as C, the alias fixed here.
    SqlQuery q(c.db, QStringLiteral(
                         "insert into movimento.%1 (%2) select %3 from carga C %4 where C.cg_grupo = :g%5")
                         .arg(QLatin1String(tabela), colunas, valores, juncao,
                              condicao.isEmpty() ? QString() : QStringLiteral(" and ") + condicao));
    q.bind(QStringLiteral(":g"), c.grupo);
    // Just `valores` is searched for :estado, so a condition or join that used it would be left
    // unbound.
    if (valores.contains(QLatin1String(":estado")))
        q.bind(QStringLiteral(":estado"), c.estado);
    q.exec();
}

} // namespace

// Persons are written before the customers that name them as owner, and the meter catalogue before
// the customers' meters. The customer number doubles as the person's key.
void CarregarClientes(const Contexto& c)
{
    const data::Dialect& d = c.db.dialect();
    const QString chave = chaveRoteiroSql(QStringLiteral("C.cg_grupo"), QStringLiteral("C.cg_rota"));
    // Day of the meter swap: the installation date or, when that is null, the previous reading's
    // date. It closes the old meter's row and opens the new one's, so the two meet without a gap.
    const QString dataDaTroca =
        d.dateOnly(QStringLiteral("coalesce(C.cg_data_instalacao_hd, C.cg_data_leit_ant)"));

    // A person already present is skipped, not updated, and keeps the earlier name and address.
    inserir(c, "ACQ_PESSOA",
            "seq_pessoa, des_nome, cod_cpf_cnpj, des_cidade, des_uf, des_logradouro, des_numero, "
            "des_complemento, "
            "des_bairro, des_cep",
            "C.cg_matricula, C.cg_nome, null, 'PENTORA', :estado, C.cg_endereco, C.cg_num_imovel, "
            "C.cg_complemento, "
            "null, null",
            "not exists (select 1 from movimento.ACQ_PESSOA P where P.seq_pessoa = C.cg_matricula)");
    // A parent number of 0 becomes null, meaning no parent. The registration is prefixed with the
    // sector in three digits: sector 7 and "123" give "007123". The street is found by its trimmed
    // name, the form in which registrarLogradourosEServicos registers it; min takes the lowest
    // code if the name occurs twice, and an unmatched address leaves the code null.
    inserir(
        c, "ACQ_MATRICULA",
        "seq_matricula, seq_matricula_principal, seq_pessoa_proprietario, cod_uf, seq_localidade, seq_rota, "
        "seq_leitura, des_inscricao_imobiliaria, des_registro_imovel, seq_setor, seq_logradouro, "
        "val_numero_imovel, des_complemento, ind_entrega_especial, ind_agrupa_fatura, val_dia_vencimento",
        QStringLiteral(
            "C.cg_matricula, nullif(C.cg_matricula_pai, 0), C.cg_matricula, :estado, 1, C.cg_grupo, "
            "C.cg_sequencia, %1 || coalesce(C.cg_inscricao, ''), '', C.cg_setor, "
            "(select min(L.seq_logradouro) from movimento.ACQ_LOGRADOURO L "
            "where L.des_logradouro = trim(C.cg_endereco)), C.cg_num_imovel, C.cg_complemento, %2, "
            "case when C.cg_ident_consumidor in (1, 2, 7, 9) then 'N' else 'S' end, %3")
            .arg(d.zeroPadded(QStringLiteral("coalesce(C.cg_setor, 0)"), 3), entregaEspecial(),
                 d.dayOfMonth(QStringLiteral("C.cg_data_vencto"))));

    // An inner join: a customer gives one row per history row of this reference, and none without
    // history.
    const QString historico = QStringLiteral(
        "join historico_consumo H on H.hc_matricula = C.cg_matricula and H.hc_grupo = C.cg_grupo "
        "and H.hc_referencia = C.cg_referencia");
    const QString mesDoHistorico = d.yearDotMonth(QStringLiteral("H.hc_ref_historico"));
    // Stored under the month of the history row, not of the load. Months already present for the
    // customer are kept, so a later load adds just the missing ones.
    inserir(
        c, "ACQ_MATRICULA_LEITURAS",
        "seq_matricula, cod_referencia, seq_grupo_fatura, dat_leitura, cod_hidrometro, val_consumo_real, "
        "val_leitura_real",
        QStringLiteral("H.hc_matricula, %1, C.cg_grupo, H.hc_ref_historico, C.cg_numero_hd, H.hc_consumo, "
                       "H.hc_leitura")
            .arg(mesDoHistorico),
        QStringLiteral("not exists (select 1 from movimento.ACQ_MATRICULA_LEITURAS X where "
                       "X.seq_matricula = H.hc_matricula and X.cod_referencia = %1)")
            .arg(mesDoHistorico),
        historico);
    // nullif turns a blank occurrence into null before the cast, since empty text is no integer
    // and a strict database would reject it. The row is still written, with a null occurrence.
    inserir(
        c, "ACQ_MOVIMENTO_OCORRENCIA", "seq_roteiro, cod_referencia, seq_matricula, cod_ocorrencia",
        QStringLiteral("%1, %2, H.hc_matricula, cast(nullif(trim(H.hc_ocorrencia_leitura), '') as integer)")
            .arg(chave, mesDoHistorico),
        {}, historico);
    // The alternative address goes whole into the street column, with number, complement and
    // district left null. An address stored earlier is not replaced.
    inserir(c, "ACQ_MATRICULA_ENTREGA",
            "seq_matricula, seq_pessoa_entrega, des_logradouro, des_numero, des_complemento, des_bairro, "
            "des_cidade, "
            "des_uf, des_cep",
            "C.cg_matricula, C.cg_matricula, C.cg_entrega_alternativa, null, null, null, 'PENTORA', :estado, "
            "null",
            kTemEntrega + QStringLiteral(" and not exists (select 1 from movimento.ACQ_MATRICULA_ENTREGA E "
                                         "where E.seq_matricula = C.cg_matricula)"));
    // Written just for customers with a bank, whose code also fills seq_convenio. The option date
    // is set 500 days before the reference: for 2024-06-01 that is 2023-01-18.
    inserir(
        c, "ACQ_MATRICULA_DEB_AUTOMATICO",
        "seq_matricula, seq_matricula_deb_automatico, cod_banco, cod_banco_agencia, des_conta_corrente, "
        "dat_opcao_debito, seq_convenio",
        QStringLiteral("C.cg_matricula, 1, C.cg_codigo_banco, coalesce(C.cg_agencia, 0), 'DEBITO AUT', %1, "
                       "C.cg_codigo_banco")
            .arg(d.addDays(QStringLiteral("C.cg_referencia"), QStringLiteral("-500"))),
        kTemBanco);
    // Customers without a meter are marked as estimated, at 10 per unit: three units give 30.
    // Metered ones get 'N' and 0. The zone is the group number, as carregarAgentesEOcorrencias
    // created it.
    inserir(c, "ACQ_MATRICULA_LIGACAO",
            "seq_matricula, seq_zona_abastecimento, seq_padrao_imovel, seq_situacao_imovel, "
            "seq_tipo_despejo_esgoto, "
            "seq_tipo_esgotamento, seq_material_cavalete, seq_diametro_ligacao, ind_reservatorio_superior, "
            "ind_reservatorio_inferior, ind_piscina, ind_calcada, ind_jardim, ind_fonte_alternativa, "
            "seq_tipo_ligacao, seq_utilizacao_ligacao, ind_consumo_estimado, val_consumo_estimado, "
            "ind_protecao_hidrometro, seq_localizacao_hidrometro",
            QStringLiteral("C.cg_matricula, C.cg_grupo, 6, 0, 0, 1, 1, 1, 'S', 'S', 'N', 'S', 'S', "
                           "case when C.cg_ident_consumidor = 6 then 4 else 0 end, 1, C.cg_categoria, "
                           "case when %1 then 'S' else 'N' end, case when %1 then 10 * %2 else 0 end, 1, 5")
                .arg(kSemMedidor, kEconomias));
    {
        // Several `carga` rows may share a meter number, and "not exists" does not see rows the
        // same statement is adding, so the "group by" is what leaves one row per meter. max picks
        // the largest capacity, and 5 is used when none is known.
        SqlQuery q(
            c.db,
            QStringLiteral(
                "insert into movimento.ACQ_HIDROMETRO (cod_hidrometro, val_numero_digitos, "
                "cod_modelo_hidrometro, cod_marca, seq_tamanho_hidrometro, ind_tipo_hidrometro, "
                "seq_diametro_ligacao, seq_capacidade_hidrometro, ind_status, "
                "seq_composicao_numero_medidor, ind_transmissao) "
                "select C.cg_numero_hd, coalesce(max(C.cg_capacidade_hidrometro), 5), 9, 9, 1, 'C', 1, 1, "
                "'U', 1, 2 from carga C where C.cg_grupo = :g and %1 and not exists (select 1 from "
                "movimento.ACQ_HIDROMETRO M where M.cod_hidrometro = C.cg_numero_hd) "
                "group by C.cg_numero_hd")
                .arg(kTemMedidor));
        q.bind(QStringLiteral(":g"), c.grupo).exec();
    }
    const QString colunasHidrometro = QStringLiteral(
        "seq_matricula, seq_matricula_hidrometro, cod_hidrometro, dat_instalacao, val_leitura_instalacao, "
        "dat_encerramento, dat_retirada, val_leitura_encerramento, ind_motivo_retirada, ind_estado_retirada, "
        "val_leitura_retirada");
    // Closed row for the meter that was taken out, written just for swaps. It takes sequence 1 and
    // ends on the swap date.
    inserir(c, "ACQ_MATRICULA_HIDROMETRO", colunasHidrometro,
            QStringLiteral(
                "C.cg_matricula, 1, C.cg_numero_hd, %1, C.cg_leitura_inicial, %2, %2, null, 'D', 'C', 0")
                .arg(d.addDays(QStringLiteral("C.cg_referencia"), QStringLiteral("-500")), dataDaTroca),
            kTemMedidor + QStringLiteral(" and ") + kTrocou);
    // Row of the meter in use, left open with null end dates. After a swap it takes sequence 2,
    // behind the closed row, and starts from the initial reading; otherwise it takes sequence 1
    // and starts from 0.
    inserir(c, "ACQ_MATRICULA_HIDROMETRO", colunasHidrometro,
            QStringLiteral(
                "C.cg_matricula, case when %1 then 2 else 1 end, C.cg_numero_hd, %2, "
                "case when %1 then C.cg_leitura_inicial else 0 end, null, null, null, null, null, null")
                .arg(kTrocou, dataDaTroca),
            kTemMedidor);
    // One pending movement row per customer. The join supplies the agent, and a customer whose
    // route is not in `roteiros` for the reference gets no row. After a swap the previous reading
    // must be the new meter's initial one: with 950 on the old meter and an initial reading of 3,
    // the row gets 3. The swap date and the consumption before the swap stay null for the others.
    inserir(
        c, "ACQ_MOVIMENTO",
        "seq_matricula, ind_situacao_movimento, seq_roteiro, cod_referencia, cod_agente, cod_hidrometro, "
        "val_numero_digitos, dat_vencimento, val_consumo_medio, cod_banco, cod_banco_agencia, "
        "ind_entrega_especial, dat_leitura_anterior, dat_leitura_proxima, val_leitura_anterior, dat_troca, "
        "val_consumo_troca, val_quantidade_pendente",
        QStringLiteral(
            "C.cg_matricula, 'P', %1, %2, R.rt_agente, C.cg_numero_hd, C.cg_capacidade_hidrometro, "
            "C.cg_data_vencto, C.cg_consumo_medio, C.cg_codigo_banco, C.cg_agencia, %3, %4, "
            "C.cg_proxima_leitura, case when %5 then C.cg_leitura_inicial else "
            "coalesce(C.cg_leitura_ant, 0) end, case when %5 then %6 end, "
            "case when %5 then C.cg_consumo_anterior end, C.cg_qtde_debito_ant")
            .arg(chave, d.yearDotMonth(QStringLiteral("C.cg_referencia")), entregaEspecial(),
                 d.dateOnly(QStringLiteral("coalesce(C.cg_data_leit_ant, C.cg_referencia)")), kTrocou,
                 d.dateOnly(QStringLiteral("coalesce(C.cg_data_instalacao_hd, C.cg_data_leit_ant, "
                                           "C.cg_referencia)"))),
        {},
        QStringLiteral("join roteiros R on R.rt_grupo = C.cg_grupo and R.rt_rota = C.cg_rota "
                       "and R.rt_referencia = C.cg_referencia"));
    // A blocked customer of consumer type 9 gets 'N' for issuing the invoice whatever the flag in
    // `carga` says; in other cases the flag is copied. Messages are cut at 100 characters.
    inserir(
        c, "ACQ_MATRICULA_PENTORA",
        "seq_matricula, val_fraudes, ind_corta_ligacao, ind_retencao_impostos, ind_bloqueio, "
        "val_dias_bloqueio_anterior, val_dias_bloqueio_atual, ind_cachorro, ind_tipo_consumidor, "
        "ind_calcula_fatura, ind_emite_fatura, seq_desconto, des_mensagem_1, des_mensagem_2, dat_bloqueio",
        QStringLiteral(
            "C.cg_matricula, C.cg_qtde_registros_fraude, C.cg_flag_cortar, C.cg_flag_calcula_imposto, "
            "case when %1 then 'S' else 'N' end, coalesce(C.cg_dias_bloqueio_tarifa_ant, 0), "
            "coalesce(C.cg_dias_bloqueio_tarifa_atual, 0), C.cg_cachorro, C.cg_ident_consumidor, "
            "C.cg_flag_calcula_conta, case when %1 and C.cg_ident_consumidor = 9 then 'N' "
            "else C.cg_flag_emite_conta end, C.cg_desconto, substr(C.cg_mensagem1, 1, 100), "
            "substr(C.cg_mensagem2, 1, 100), C.cg_data_bloqueio")
            .arg(kBloqueada));
}

// Runs five inserts for each of the six categories, and a customer gets rows just where its units
// are above 0. With two residential and one commercial unit, that makes two category rows, four
// customer rates and four movement rates.
void CarregarMovimento(const Contexto& c)
{
    const QString chave = chaveRoteiroSql(QStringLiteral("C.cg_grupo"), QStringLiteral("C.cg_rota"));
    const QString referencia = c.db.dialect().yearDotMonth(QStringLiteral("C.cg_referencia"));
    // Water situation: natures 1 and 2 include water, giving 1, or 3 when blocked; any other
    // nature, null included, gives 4.
    const QString agua = QStringLiteral("case when C.cg_natureza_ligacao in (1, 2) then "
                                        "case when %1 then 3 else 1 end else 4 end")
                             .arg(kBloqueada);
    // Same scheme for sewage with natures 2 and 3, so nature 2 has both services while 1 and 3
    // have one each.
    const QString esgoto = QStringLiteral("case when C.cg_natureza_ligacao in (2, 3) then "
                                          "case when %1 then 3 else 1 end else 4 end")
                               .arg(kBloqueada);
    // With no else branch, metered customers get null here, meaning no fixed consumption.
    const QString consumoFixo = QStringLiteral("case when %1 then 10 end").arg(kSemMedidor);
    // The text completes a cg_economia_ column name and the number is the category's code, which
    // is not consecutive: 6 follows 4, and 8 follows 6. A category added here also belongs in
    // kEconomias, or the estimated consumption would leave its units out.
    static const std::pair<const char*, int> categorias[] = {{"res", 1}, {"com", 2}, {"ind", 3},
                                                             {"pub", 4}, {"soc", 6}, {"ea", 8}};
    for (const auto& [coluna, categoria] : categorias) {
        const QString economias = QStringLiteral("C.cg_economia_%1").arg(QLatin1String(coluna));
        const QString temEconomias = economias + QStringLiteral(" > 0");
        // Both rates are written even when the customer lacks one of the services; its situation
        // is then 4.
        for (const auto& [taxa, situacao] : {std::pair{1, agua}, std::pair{2, esgoto}})
            inserir(c, "ACQ_TAXA_MATRICULA",
                    "seq_matricula, seq_taxa, seq_categoria, val_numero_economia, ind_situacao",
                    QStringLiteral("C.cg_matricula, %1, %2, %3, %4")
                        .arg(taxa)
                        .arg(categoria)
                        .arg(economias, situacao),
                    temEconomias);
        // A null unit count fails the "> 0" test just as 0 does, so empty categories leave no row.
        inserir(c, "ACQ_MOVIMENTO_CATEGORIA",
                "seq_matricula, seq_roteiro, cod_referencia, seq_categoria, val_numero_economia",
                QStringLiteral("C.cg_matricula, %1, %2, %3, %4")
                    .arg(chave, referencia)
                    .arg(categoria)
                    .arg(economias),
                temEconomias);
        // The arg calls must keep this order, because each fills the lowest markers still open:
        // key and month take %1 and %2, the rate %3, the category %4, and the last call %5 to %7.
        // The calculated value starts at 0.
        for (const auto& [taxa, situacao] : {std::pair{1, agua}, std::pair{2, esgoto}})
            inserir(
                c, "ACQ_MOVIMENTO_TAXA",
                "seq_matricula, seq_roteiro, cod_referencia, seq_taxa, seq_categoria, val_numero_economia, "
                "ind_situacao, ind_tipo_consumo, val_valor_calculado, val_consumo_fixo",
                QStringLiteral("C.cg_matricula, %1, %2, %3, %4, %5, %6, 'L', 0, %7")
                    .arg(chave, referencia)
                    .arg(taxa)
                    .arg(categoria)
                    .arg(economias, situacao, consumoFixo),
                temEconomias);
    }
}

} // namespace tarvelo::online::carga
