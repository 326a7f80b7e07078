/*
 * Describes as data the tables that hold a group's lookup rows, from agents and tariffs to debts
 * and consumption history. Building the list runs no SQL: step 1 in schema_installer.cpp turns
 * each entry into create statements. Later steps read the list again for its indexes only, so a
 * column added here reaches a fresh database, while one already installed needs a new step.
 */
#include "schema_tables.h"

namespace tarvelo::data {

namespace {

// Replaces the whole index list, where withIndex() in route_tables.cpp appends to it. In the
// calls, the outer braces hold the indexes and each inner pair holds one index's columns in key
// order.
TableDefinition indexed(TableDefinition t, std::vector<QStringList> indexes)
{
    t.indexes = std::move(indexes);
    return t;
}

} // namespace

// Spelling and order here set the names and order of the generated count columns. A new entry
// brings two counts to `qualidades_agua`, but its text result column is typed by hand there and
// must be added too.
const QStringList& qualityParameters()
{
    static const QStringList parameters{
        "turbidez", "cloro", "coliformes_Totais", "coliformes_Termotolerantes", "pH", "cor", "fluoreto"};
    return parameters;
}

// Sample and non-conforming counts of each water-quality parameter.
QString qualitySampleColumns(const QString& prefix)
{
    // With prefix "qa_" the first parameter gives qa_turbidez_Amostras and
    // qa_turbidez_Nao_Conformes, and the seven together give 14 columns. The joined text has no
    // comma at either end, so the caller's text supplies it.
    QStringList columns;
    for (const QString& p : qualityParameters()) {
        columns << QStringLiteral("%1%2_Amostras integer").arg(prefix, p);
        columns << QStringLiteral("%1%2_Nao_Conformes integer").arg(prefix, p);
    }
    return columns.join(QStringLiteral(", "));
}

std::vector<TableDefinition> referenceTables()
{
    std::vector<TableDefinition> tables;

    tables.push_back(indexed(defineTable({}, "agentes", R"(
        ag_grupo integer, ag_referencia date, ag_codigo integer, ag_nome text(30), ag_senha text(10))"),
                             {{"ag_grupo", "ag_codigo"}}));

    tables.push_back(indexed(defineTable({}, "ocorrencias", R"(
        oc_grupo integer, oc_referencia date, oc_codigo integer, oc_descricao text(40), oc_calculo text(1),
        oc_mensagem text(1), oc_acesso integer)"),
                             {{"oc_grupo", "oc_codigo"}}));

    tables.push_back(indexed(defineTable({}, "tarifas", R"(
        tr_grupo integer, tr_referencia date, tr_categoria integer, tr_data_inicial date,
        tr_faixa_inicial integer, tr_faixa_final integer, tr_agua money, tr_esgoto money, tr_sequencia integer)"),
                             {{"tr_grupo", "tr_categoria"}}));

    tables.push_back(indexed(defineTable({}, "impostos", R"(
        ip_grupo integer, ip_referencia date, ip_data_inicial date, ip_ir money, ip_csll money, ip_pis money,
        ip_cofins money)"),
                             {{"ip_grupo"}}));

    tables.push_back(indexed(defineTable({}, "descontos", R"(
        de_grupo integer, de_referencia date, de_codigo integer, de_percentual money, de_limite_inicial integer,
        de_tipo_desconto integer)"),
                             {{"de_grupo", "de_codigo"}}));

    tables.push_back(indexed(defineTable({}, "mensagens", R"(
        mg_grupo integer, mg_referencia date, mg_data_inicial date, mg_descricao1 text(100), mg_descricao2 text(100),
        mg_descricao3 text(100))"),
                             {{"mg_grupo"}}));

    tables.push_back(indexed(defineTable({}, "qualidades_agua",
                                         QStringLiteral(R"(
        qa_grupo integer, qa_referencia date, qa_data date, qa_turbidez text(20), qa_cloro text(20),
        qa_coliformes_totais text(20), qa_coliformes_termotolerantes text(20), qa_ph text(20), qa_cor text(20),
        qa_fluoreto text(20), %1)")
                                             .arg(qualitySampleColumns("qa_"))),
                             {{"qa_grupo"}}));

    // Both indexes are needed: the second has the route ahead of the connection, so a search by
    // group and connection alone can't use it fully.
    tables.push_back(indexed(defineTable({}, "servicos", R"(
        sr_matricula integer, sr_grupo integer, sr_rota integer, sr_referencia date, sr_sequencia integer,
        sr_descricao text(35), sr_valor money, sr_ind_credito flag)"),
                             {{"sr_grupo", "sr_matricula"}, {"sr_grupo", "sr_rota", "sr_matricula"}}));

    // Only emptied with the group: the reception sends credits to `servicos`.
    tables.push_back(indexed(defineTable({}, "creditos", R"(
        cr_grupo integer, cr_matricula integer, cr_referencia date, cr_valor money)"),
                             {{"cr_grupo"}}));

    // db_tipo carries the letter codes 'N' (notification) and 'A' (warning).
    tables.push_back(indexed(defineTable({}, "debitos", R"(
        db_matricula integer, db_grupo integer, db_rota integer, db_referencia date, db_tipo text(1),
        db_qtde_debitos integer, db_valor_total money, db_data_vencimento date, db_codigo_barras text(48))"),
                             {{"db_grupo", "db_matricula"}}));

    // There is no route column here, unlike `debitos`, so selecting a route's items has to go
    // through its connections.
    tables.push_back(indexed(defineTable({}, "debitos_itens", R"(
        di_matricula integer, di_grupo integer, di_referencia date, di_referencia_debito date, di_valor money,
        di_sequencia integer)"),
                             {{"di_grupo", "di_matricula"}}));

    QStringList history, services;
    // Six pairs, 12 columns: i = 1 gives "sv_ref_cons_1 date, sv_cons_1 integer". Both %1 marks
    // take the same number from the one arg() call.
    for (int i = 1; i <= 6; ++i)
        history << QStringLiteral("sv_ref_cons_%1 date, sv_cons_%1 integer").arg(i);
    // Width 2 with '0' as fill pads the number, so the columns run from sv_servico_01 to
    // sv_servico_09. In `report_conta` the matching names have no padding (rc_servico1), so a
    // query can't build both with one pattern.
    for (int i = 1; i <= 9; ++i)
        services
            << QStringLiteral("sv_servico_%1 text(35), sv_valor_%1 money").arg(i, 2, 10, QLatin1Char('0'));
    tables.push_back(indexed(
        defineTable({}, "segundas_vias",
                    QStringLiteral(R"(
        sv_matricula integer, sv_grupo integer, sv_rota integer, sv_referencia date, sv_referencia_seg_via date,
        sv_data_vencimento date, sv_data_leitura date, sv_data_leitura_anterior date, sv_leitura_atual integer,
        sv_leitura_anterior integer, sv_dias_consumo integer, sv_consumo_faturado integer, sv_media integer,
        %1, %2, sv_valor_total money, sv_codigo_barras text(48), sv_ocorrencia integer)")
                        .arg(history.join(QStringLiteral(", ")), services.join(QStringLiteral(", ")))),
        {{"sv_grupo", "sv_matricula"}}));

    // Step 7 drops ix_historico_consumo_1 by name to rebuild this index. Changing its columns
    // again takes another step of that kind, or installed databases keep the old key.
    tables.push_back(indexed(defineTable({}, "historico_consumo", R"(
        hc_matricula integer, hc_grupo integer, hc_referencia date, hc_setor_leitura integer, hc_consumo integer,
        hc_ocorrencia_leitura text(2), hc_dias_consumo integer, hc_ref_historico date, hc_leitura integer,
        hc_data_leitura date, hc_leitura_real integer, hc_sequencia integer)"),
                             // The entry's number rides along: the load takes a connection's
                             // entries one by one, and the billing engine in their order.
                             {{"hc_grupo", "hc_matricula", "hc_sequencia"}}));

    return tables;
}

} // namespace tarvelo::data
