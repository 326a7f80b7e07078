/*
 * Describes as data the tables a reading route passes through: the route itself, the load sent
 * out, the results that come back, their history copies, and the summary and bill-printing tables.
 * Two small helpers write out runs of similar columns, which are slotted into the column text
 * through numbered marks. The load and result definitions are built once, because the history
 * tables are mirrored from them and must keep the same columns. The installer creates all of these
 * in step 1, and steps 5 and 6 go over their indexes again.
 */
#include "schema_tables.h"

namespace tarvelo::data {

namespace {

// "prefix_res integer, prefix_com integer, ..." over the six consumption categories.
QString perCategory(const QString& prefix, const QString& kind)
{
    // The kind is placed after each name as it stands, so it may carry a default: "integer default
    // 0" gives "dg_consumo_faturado_res integer default 0" and so on up to _ea. The result has no
    // comma at the ends.
    QStringList columns;
    // These endings are part of the column names in `carga`, `descarga` and `report_conta`. Adding
    // one widens all three and the two mirrored histories, while `medicao` lists its category
    // columns by hand.
    for (const char* c : {"res", "com", "ind", "pub", "soc", "ea"})
        columns << QStringLiteral("%1%2 %3").arg(prefix, QLatin1String(c), kind);
    return columns.join(QStringLiteral(", "));
}

// "prefix1 kind, prefix2 kind, ..., prefixN kind".
QString numbered(const QString& prefix, int count, const QString& kind, const QString& suffix = {})
{
    // For ("rc_servico", 9, "text(35)") this gives "rc_servico1 text(35)" up to "rc_servico9
    // text(35)", numbered from 1 and without padding. A count of 0 gives an empty string, which
    // would leave two commas in a row in the caller's column text.
    QStringList columns;
    // The prefix is filled in before the other marks are resolved, so it must not contain a %
    // followed by a digit. The suffix goes between the number and the kind, and is empty by
    // default.
    for (int i = 1; i <= count; ++i)
        columns << QStringLiteral("%1%2%3 %4").arg(prefix).arg(i).arg(suffix, kind);
    return columns.join(QStringLiteral(", "));
}

// One row describes a connection to be read, with its parent connection, meter, previous reading
// and billing flags. The order of the index list matters: step 5 drops ix_carga_1 by name to
// rebuild the first one, so a new index belongs at the end.
TableDefinition carga()
{
    TableDefinition t = defineTable({}, "carga",
                                    QStringLiteral(R"(
        cg_matricula integer, cg_matricula_pai integer, cg_referencia date,
        cg_grupo integer, cg_setor integer, cg_rota integer, cg_sequencia integer,
        cg_endereco text(48), cg_num_imovel text(7), cg_complemento text(10), cg_inscricao text(16),
        cg_nome text(40), cg_numero_hd text(11), cg_capacidade_hidrometro integer,
        cg_leitura_ant integer, cg_ocorrencia_ant integer, cg_data_leit_ant date,
        cg_consumo_medio integer, cg_consumo_anterior integer,
        %1,
        cg_categoria integer, cg_qtde_debito_ant integer, cg_data_vencto date,
        cg_mensagem1 text, cg_mensagem2 text, cg_codigo_banco integer, cg_agencia integer,
        cg_flag_troca flag, cg_leitura_inicial integer, cg_data_instalacao_hd date, cg_cachorro flag,
        cg_natureza_ligacao integer, cg_bloqueado text(1), cg_data_bloqueio date, cg_data_desbloqueio date,
        cg_qtde_registros_fraude integer, cg_desconto integer, cg_ident_consumidor integer,
        cg_ident_calculo text(2),
        cg_flag_emite_conta flag, cg_flag_calcula_conta flag, cg_flag_cortar flag, cg_flag_calcula_imposto flag,
        cg_entrega_alternativa text(60), cg_dias_bloqueio_tarifa_ant integer, cg_dias_bloqueio_tarifa_atual integer,
        cg_virtual flag, cg_cod_logradouro integer, cg_proxima_leitura date)")
                                        .arg(perCategory("cg_economia_", "integer")));
    // The parent column rides along so a route's sets are found in the index alone.
    t.indexes = {{"cg_grupo", "cg_rota", "cg_matricula", "cg_matricula_pai"}, {"cg_grupo", "cg_matricula"}};
    return t;
}

// The two generated groups give 12 billed-consumption columns, six for each prefix. They default
// to 0, so an insert that leaves a category out still stores a number that can be summed, though
// an explicit null stays null. In the same way dg_flag_faturado becomes 'S' when an insert doesn't
// name it.
TableDefinition descarga()
{
    TableDefinition t = defineTable({}, "descarga",
                                    QStringLiteral(R"(
        dg_grupo integer, dg_setor integer, dg_rota integer, dg_referencia date, dg_matricula integer,
        dg_leitura_real integer, dg_leitura_ajustada integer,
        dg_consumo_medido integer, dg_consumo_medido_esg integer,
        dg_consumo_ajustado integer, dg_consumo_ajustado_esg integer,
        dg_consumo_rateado integer, dg_consumo_rateado_esg integer,
        %1, %2,
        dg_situacao_consumo integer, dg_dias_consumo integer, dg_ocorrencia integer, dg_ocorrencia2 integer,
        dg_flag_calculada flag, dg_flag_emitida flag, dg_flag_faturado flag default 'S', dg_flag_lido flag,
        dg_flag_cortado flag, dg_flag_aviso flag, dg_flag_fraude flag,
        dg_valor_agua money, dg_valor_esgoto money, dg_valor_servico money, dg_valor_credito money,
        dg_valor_saldo_credito money, dg_valor_devolucao money, dg_valor_saldo_debito money,
        dg_valor_ir money, dg_valor_csll money, dg_valor_pis money, dg_valor_cofins money,
        dg_leitura_agente integer, dg_forma_entrega integer, dg_data_leitura date, dg_vias integer,
        dg_motivo_nao_faturamento integer, dg_status integer, dg_agente integer)")
                                        .arg(perCategory("dg_consumo_faturado_", "integer default 0"),
                                             perCategory("dg_consumo_faturado_esg_", "integer default 0")));
    // The route's results by status: the critique and the completion look for
    // a route's few connections in one state among its hundreds.
    t.indexes = {{"dg_grupo", "dg_rota", "dg_matricula"},
                 {"dg_grupo", "dg_matricula"},
                 {"dg_grupo", "dg_rota", "dg_status"}};
    return t;
}

// Appends, so indexes already in the definition stay and keep their positions. The definition is
// taken by value, which leaves the caller's table unchanged; the mirrored tables below rely on
// nothing else being altered.
TableDefinition withIndex(TableDefinition t, const QStringList& index)
{
    t.indexes.push_back(index);
    return t;
}

} // namespace

std::vector<TableDefinition> routeTables()
{
    std::vector<TableDefinition> tables;

    // Both key columns are declared not null because they form the primary key set below.
    TableDefinition roteiros = defineTable({}, "roteiros", R"(
        rt_grupo integer not null, rt_rota integer not null, rt_referencia date, rt_data_vencto date,
        rt_data_recepcao date, rt_ordem_inicial integer, rt_ordem_final integer, rt_ind_leitura integer,
        rt_leitura_prev date, rt_maleta integer, rt_data_carga date, rt_data_descarga date,
        rt_data_transmissao date, rt_data_prox_leitura date, rt_agente integer, rt_ind_chuva flag,
        rt_carga_coleta integer, rt_versao_tarvelo text(20))");
    // One row for each group and route. The reference date is not in the key, so a route can't
    // hold rows for two references at once: a new reference has to update or replace the row.
    roteiros.primaryKey = QStringList{"rt_grupo", "rt_rota"};
    tables.push_back(roteiros);

    // Kept in variables because each is used twice, once as the working table and once as the
    // source of its history table. A column added in carga() or descarga() therefore appears in
    // both definitions.
    const TableDefinition cargaTable = carga();
    const TableDefinition descargaTable = descarga();
    tables.push_back(cargaTable);
    tables.push_back(descargaTable);

    tables.push_back(withIndex(defineTable({}, "descarga_seg_vias", R"(
        ds_grupo integer, ds_setor integer, ds_rota integer, ds_referencia date, ds_matricula integer,
        ds_referencia_seg_via date, ds_data_emissao date)"),
                               {"ds_grupo", "ds_rota", "ds_matricula"}));

    // The key has no date or type, so several changes to the same connection fall under one key
    // and are told apart by al_tipo and al_datahora.
    tables.push_back(withIndex(defineTable({}, "descarga_alteracoes", R"(
        al_grupo integer, al_rota integer, al_matricula integer, al_referencia date, al_tipo integer,
        al_descricao text(100), al_agente integer, al_datahora date)"),
                               {"al_grupo", "al_rota", "al_matricula"}));

    // The history key ends with the reference date, which the working table's indexes leave out,
    // so one route's rows for a single reference can be found directly. Columns keep the cg_
    // prefix, so a query that joins both tables must qualify them.
    tables.push_back(
        withIndex(mirrorTable(cargaTable, "carga_historico"), {"cg_grupo", "cg_rota", "cg_referencia"}));
    tables.push_back(withIndex(mirrorTable(descargaTable, "descarga_historico"),
                               {"dg_grupo", "dg_rota", "dg_referencia"}));

    // Totals by group, route and reference. The sewage mark comes last in these names
    // (md_consumo_faturado_res_esg), while `descarga` has it before the category
    // (dg_consumo_faturado_esg_res), so names can't be converted by swapping the prefix alone.
    tables.push_back(withIndex(defineTable({}, "medicao", QStringLiteral(R"(
        md_grupo integer, md_rota integer, md_referencia date, md_agente integer, md_data_leitura date,
        md_hora_inicio date, md_hora_fim date,
        md_ligacoes integer, md_leitura_campo integer, md_analise integer, md_faturado_normal integer,
        md_faturado_media integer, md_faturado_minima integer, md_emitidas integer, md_emitidas_2_vezes integer,
        md_nao_emitidas integer, md_emitidas_aviso integer, md_entrega_mao integer, md_entrega_visinho integer,
        md_entrega_porta integer, md_entraga_correio integer, md_entrega_recusado integer, md_entrega_outro integer,
        md_nao_exec integer, md_fraude integer, md_para_corte integer, md_cortado integer,
        md_consumo_medido integer, md_consumo_medido_esg integer,
        md_consumo_faturado_res integer, md_consumo_faturado_res_esg integer,
        md_consumo_faturado_com integer, md_consumo_faturado_com_esg integer,
        md_consumo_faturado_ind integer, md_consumo_faturado_ind_esg integer,
        md_consumo_faturado_pub integer, md_consumo_faturado_pub_esg integer,
        md_consumo_faturado_soc integer, md_consumo_faturado_soc_esg integer,
        md_consumo_faturado_ea integer, md_consumo_faturado_ea_esg integer,
        md_valor_agua money, md_valor_esgoto money, md_valor_servico money, md_valor_credito money,
        md_valor_devolucao money, md_valor_ir money, md_valor_csll money, md_valor_pis money,
        md_valor_cofins money, md_valor_saldo_debito money, md_valor_saldo_credito money,
        md_emitidas_2_vias integer, md_alteracoes_cadastro integer, md_inclusao_cadastro integer,
        md_leituras_real integer)")),
                               {"md_grupo", "md_rota", "md_referencia"}));

    // One wide row holds a whole printed bill, with its repeated lines spread over numbered
    // columns. The twelve marks are filled in two rounds: the first arg() call takes the eight
    // lowest, %1 to %8, and the second takes the four left, so its first value goes to %9 and its
    // last to %12. Adding a mark in the middle shifts each later value, and the values must be
    // kept in the same order as the marks.
    tables.push_back(withIndex(
        defineTable(
            {}, "report_conta",
            QStringLiteral(R"(
        rc_grupo integer, rc_setor integer, rc_rota integer, rc_sequencia integer, rc_matricula integer,
        rc_referencia date, rc_nome text(50), rc_endereco text(50), rc_num_imovel text(7), rc_complemento text(10),
        rc_entrega_alternativa text(60), rc_inscricao text(16), rc_numero_hd text(11), rc_data_vencto date,
        %1, rc_desc_natureza_ligacao text(20), rc_consumo_medio integer, rc_data_leit_ant date,
        rc_leitura_ant integer, rc_data_leitura date, rc_leitura_ajustada integer, rc_proxima_leitura date,
        rc_consumo integer, rc_dias_consumo integer, rc_desc_ocorrencia text(40),
        %2, %3, rc_valor_total money, rc_barra text(44), rc_controle_barra text(60),
        %4, %5, %6, %7,
        rc_tarif_faixa_titulo text(20), %8, rc_tarif_cons_titulo text(20), %9,
        rc_tarif_tarifa_titulo text(20), %10, rc_tarif_valor_titulo text(20), %11,
        rc_qa_data date, rc_qa_turbidez text(20), rc_qa_cloro text(20), rc_qa_coliformes_totais text(20),
        rc_qa_coliformes_termotolerantes text(20), rc_qa_ph text(20), rc_qa_cor text(20), rc_qa_fluoreto text(20),
        %12, rc_vias integer)")
                .arg(perCategory("rc_economia_", "integer"), numbered("rc_servico", 9, "text(35)"),
                     numbered("rc_valor", 9, "money"), numbered("rc_mensagem_barra", 3, "text(100)"),
                     numbered("rc_hist_ref_", 6, "date"), numbered("rc_hist_cons_", 6, "integer"),
                     numbered("rc_hist_ocor_", 6, "text(2)"), numbered("rc_tarif_faixa_", 7, "text(20)"))
                .arg(numbered("rc_tarif_cons_", 7, "text(20)"), numbered("rc_tarif_tarifa_", 7, "money"),
                     numbered("rc_tarif_valor_", 7, "money"), numbered("rc_mensagem", 3, "text"))),
        {"rc_grupo", "rc_rota", "rc_matricula"}));

    // Column order matters: some inserts of the reception give no column list.
    tables.push_back(withIndex(defineTable({}, "report_ocorrencia", R"(
        ro_grupo integer, ro_referencia date, ro_tabela text(50), ro_matricula integer, ro_descricao text(200))"),
                               {"ro_grupo"}));

    // The index stops at the route, so rows of one route come in no set order; a reader that needs
    // them in sequence must sort by am_seq_inicio.
    tables.push_back(withIndex(defineTable({}, "apoio_monitor", R"(
        am_grupo integer, am_rota integer, am_referencia date, am_endereco text(100), am_qtde_lig integer,
        am_num_inicio text(10), am_num_fim text(10), am_seq_inicio integer, am_seq_fim integer)"),
                               {"am_grupo", "am_rota"}));

    return tables;
}

} // namespace tarvelo::data
