/*
 * Lists the tables of the field-movement database as definitions, without touching a database. The
 * helper movement gives each one the movement schema and its indexes, and movementTables collects
 * them in one vector. Reference data and registration come first, then what a collector receives
 * for each connection, then bills and notices, and last the field results. Rows are tied together
 * by shared numbers, mainly seq_matricula for the connection, seq_roteiro for the route and
 * seq_fatura for the bill; no foreign keys are declared here, so whoever writes the rows has to
 * keep them consistent.
 */
#include "schema_tables.h"

#include "../connection_settings.h"

namespace tarvelo::data {

namespace {

// Indexes may be left out, and several small reference tables do so; the definition then carries
// an empty list.
TableDefinition movement(const char* name, const QString& columns, std::vector<QStringList> indexes = {})
{
    TableDefinition t = defineTable(QString::fromLatin1(kMovementSchema), QString::fromLatin1(name), columns);
    t.indexes = std::move(indexes);
    return t;
}

// These two lists are built during static initialisation, so movementTables must not be called
// from a static initialiser in another source file, where they might not exist yet.
const QStringList kByConnection{"seq_matricula"};
// The route comes first, so this index serves both a whole route and one connection within it. It
// does not help a search by connection alone, because seq_matricula is its second column; that is
// why tables using it also carry kByConnection.
const QStringList kByRoute{"seq_roteiro", "seq_matricula"};

} // namespace

// The field-movement database as our stand-in of the on-line collection
// system keeps it: the load side (ACQ_*) that the on-line load fills, and the
// results (TRV_*) that the loader tool or the collection system writes and
// the on-line return reads. The real system owns wider tables; these hold the
// columns the program and its stand-ins use.
std::vector<TableDefinition> movementTables()
{
    std::vector<TableDefinition> t;

    // Registration and reference data.
    t.push_back(movement("ACQ_AGENTE",
                         "cod_agente integer, nom_agente text(30), des_senha text(10), ind_ativo text(1)"));
    // ind_ativo and the other markers are text(1) rather than the flag kind used in
    // ACQ_GRUPO_FATURA_CRONOGRAMA, so code reading both tables cannot treat the two sorts of
    // marker alike.
    t.push_back(movement("ACQ_OCORRENCIA", R"(
        cod_ocorrencia integer, des_ocorrencia text(40), des_mensagem text(40), ind_grupo text(1),
        ind_leitura text(1), ind_emite text(1), ind_consumo integer, ind_ativo text(1))"));
    t.push_back(movement("ACQ_ZONA_ABASTECIMENTO",
                         "seq_zona_abastecimento integer, des_zona_abastecimento text(60)"));
    // Each parameter has its own row, named by des_parametro, while IDA_QUALIDADE_AGUA has one
    // column for each. Going between the two means turning rows into columns: three parameters of
    // one zone and date are three rows here.
    t.push_back(movement("ACQ_QUALIDADE_AGUA", R"(
        dat_referencia date, seq_zona_abastecimento integer, seq_parametro integer, des_parametro text(30),
        val_previstas integer, val_realizadas integer, val_fora_limite integer, val_media money)",
                         {{"seq_zona_abastecimento"}}));
    t.push_back(movement("ACQ_GRUPO_FATURA", R"(
        seq_grupo_fatura integer, des_grupo_fatura text(30), val_periodicidade_leitura integer,
        val_periodicidade_fatura integer, ind_tipo_vencimento text(1))"));
    // Ties a route to its billing group; the index goes from the group to its routes.
    t.push_back(movement("ACQ_ROTEIRO",
                         "seq_roteiro integer, seq_grupo_fatura integer, ind_criterio_roteiro text(1)",
                         {{"seq_grupo_fatura"}}));
    // cod_referencia is text(7) here, whereas the commercial tables hold their referencia as a
    // date. A comparison across the two needs a conversion, and text sorts character by character
    // rather than by calendar.
    t.push_back(movement("ACQ_GRUPO_REFERENCIA", R"(
        seq_roteiro integer, seq_grupo_fatura integer, cod_referencia text(7), ind_fatura text(1), dat_base date)",
                         {{"seq_grupo_fatura"}, {"seq_roteiro", "cod_referencia"}}));
    // The seven flags stand side by side and not as one state column, so the table itself accepts
    // any combination; an order among the steps has to be kept by the code that sets them. The
    // index finds the row of one route in one reference.
    t.push_back(movement("ACQ_GRUPO_FATURA_CRONOGRAMA", R"(
        seq_roteiro integer, cod_referencia text(7), cod_agente integer, dat_leitura_prevista date,
        dat_vencimento date, ind_gerado flag, ind_enviado flag, ind_obtido flag, ind_validado flag,
        ind_processado flag, ind_fatura flag, ind_encerrado flag)",
                         {{"seq_roteiro", "cod_referencia"}}));
    // seq_taxa_tarifa is what the rows of ACQ_TAXA_TARIFA_FAIXA point back to, together with the
    // category and the charge.
    t.push_back(movement("ACQ_TAXA_TARIFA", R"(
        seq_categoria integer, seq_taxa integer, seq_taxa_tarifa integer, seq_taxa_base integer, dat_inicio date,
        ind_tipo_taxa text(1), ind_escalonada text(1), ind_dias_consumo text(1), ind_minimo text(1),
        val_valor_tarifa money, val_percentual money, ind_proporcional text(1))"));
    // Consumption bands take one row each, so a tariff with four bands has four rows sharing
    // seq_taxa_tarifa and differing in val_limite_consumo. Rows have no promised order, so a
    // reader that walks the bands must sort them by their limit.
    t.push_back(movement("ACQ_TAXA_TARIFA_FAIXA", R"(
        seq_categoria integer, seq_taxa integer, seq_taxa_tarifa_faixa integer, seq_taxa_tarifa integer,
        val_limite_consumo integer, val_valor_tarifa money)"));
    // A row has room for both a connection and a billing group, and each has its own index, so
    // messages can be searched for one connection or for a whole group.
    t.push_back(movement("ACQ_MENSAGEM_MOVIMENTO", R"(
        seq_matricula integer, seq_mensagem_movimento integer, seq_grupo_fatura integer,
        seq_tipo_documento integer, des_mensagem_movimento text(200), dat_inicio date, dat_final date)",
                         {kByConnection, {"seq_grupo_fatura"}}));
    // The index is on the name and not on the number: it serves finding the seq_logradouro that
    // belongs to a given street text. Such a search matches the stored text, so the spelling has
    // to agree.
    t.push_back(movement("ACQ_LOGRADOURO",
                         "seq_logradouro integer, seq_localidade integer, des_logradouro text(60)",
                         {{"des_logradouro"}}));
    // As with the streets, the index leads from the description to its number.
    t.push_back(movement("ACQ_SERVICO_FATURA", "seq_servico_fatura integer, des_servico_fatura text(60)",
                         {{"des_servico_fatura"}}));
    t.push_back(movement("ACQ_TIPO_ENTREGA", "seq_tipo_entrega integer, des_tipo_entrega text(40)"));
    t.push_back(movement("ACQ_TAXA", "seq_taxa integer, des_taxa text(30)"));
    t.push_back(movement("ACQ_CATEGORIA", "seq_categoria integer, des_categoria text(30)"));
    t.push_back(movement("ACQ_CONTROLE_CONTADOR", "seq_fatura integer, seq_aviso integer"));
    // Settings are name and value pairs, both text, so a numeric value has to be converted by
    // whoever reads it.
    t.push_back(movement("TRV_PARAMETRO", "des_nome text(30), des_valor text(30)"));

    // Connections and their registration.
    t.push_back(movement("ACQ_PESSOA", R"(
        seq_pessoa integer, des_nome text(40), cod_cpf_cnpj text(18), des_cidade text(30), des_uf text(2),
        des_logradouro text(60), des_numero text(7), des_complemento text(10), des_bairro text(30),
        des_cep text(8), des_telefone text(20))",
                         {{"seq_pessoa"}}));
    // The second index finds the connections that share a principal: if 11 and 12 both name 10 in
    // seq_matricula_principal, a search for 10 returns the two without scanning the table.
    t.push_back(movement("ACQ_MATRICULA", R"(
        seq_matricula integer, seq_matricula_principal integer, seq_pessoa_proprietario integer, cod_uf text(2),
        seq_localidade integer, seq_rota integer, seq_leitura integer, des_inscricao_imobiliaria text(30),
        des_registro_imovel text(20), seq_setor integer, seq_logradouro integer, val_numero_imovel text(7),
        des_complemento text(10), ind_entrega_especial text(1), ind_agrupa_fatura text(1),
        val_dia_vencimento integer, val_quantidade_moradores integer)",
                         {kByConnection, {"seq_matricula_principal"}}));
    // Past readings take one row for each reference. The index finds the reading of one connection
    // in one reference, or, by its first column, all the readings of that connection.
    t.push_back(movement("ACQ_MATRICULA_LEITURAS", R"(
        seq_matricula integer, cod_referencia text(7), seq_grupo_fatura integer, dat_leitura date,
        cod_hidrometro text(11), val_consumo_real integer, val_leitura_real integer)",
                         {{"seq_matricula", "cod_referencia"}}));
    // Holds a full address of its own, so the delivery address can differ from the one in
    // ACQ_PESSOA.
    t.push_back(movement("ACQ_MATRICULA_ENTREGA", R"(
        seq_matricula integer, seq_pessoa_entrega integer, des_logradouro text(60), des_numero text(7),
        des_complemento text(10), des_bairro text(30), des_cidade text(30), des_uf text(2), des_cep text(8))",
                         {kByConnection}));
    t.push_back(movement("ACQ_MATRICULA_DEB_AUTOMATICO", R"(
        seq_matricula integer, seq_matricula_deb_automatico integer, cod_banco integer, cod_banco_agencia integer,
        des_conta_corrente text(20), dat_opcao_debito date, seq_convenio integer)",
                         {kByConnection}));
    t.push_back(movement("ACQ_MATRICULA_LIGACAO", R"(
        seq_matricula integer, seq_zona_abastecimento integer, seq_padrao_imovel integer,
        seq_situacao_imovel integer, seq_tipo_despejo_esgoto integer, seq_tipo_esgotamento integer,
        seq_material_cavalete integer, seq_diametro_ligacao integer, ind_reservatorio_superior text(1),
        ind_reservatorio_inferior text(1), ind_piscina text(1), ind_calcada text(1), ind_jardim text(1),
        ind_fonte_alternativa integer, seq_tipo_ligacao integer, seq_utilizacao_ligacao integer,
        ind_consumo_estimado text(1), val_consumo_estimado integer, ind_protecao_hidrometro integer,
        seq_localizacao_hidrometro integer)",
                         {kByConnection}));
    // A meter row names no connection, hence the index on cod_hidrometro. The link between meter
    // and connection is in ACQ_MATRICULA_HIDROMETRO.
    t.push_back(movement("ACQ_HIDROMETRO", R"(
        cod_hidrometro text(11), val_numero_digitos integer, cod_modelo_hidrometro integer, cod_marca integer,
        seq_tamanho_hidrometro integer, ind_tipo_hidrometro text(1), seq_diametro_ligacao integer,
        seq_capacidade_hidrometro integer, ind_status text(1), seq_composicao_numero_medidor integer,
        ind_transmissao integer)",
                         {{"cod_hidrometro"}}));
    // With installation, closing and removal dates in each row, one connection can have several
    // rows, one for each meter fitted over time. A search by connection may therefore return more
    // than one, and the reader has to choose by those dates.
    t.push_back(movement("ACQ_MATRICULA_HIDROMETRO", R"(
        seq_matricula integer, seq_matricula_hidrometro integer, cod_hidrometro text(11), dat_instalacao date,
        val_leitura_instalacao integer, dat_encerramento date, dat_retirada date, val_leitura_encerramento integer,
        ind_motivo_retirada text(1), ind_estado_retirada text(1), val_leitura_retirada integer)",
                         {kByConnection}));
    t.push_back(movement("ACQ_MATRICULA_PENTORA", R"(
        seq_matricula integer, val_fraudes integer, ind_corta_ligacao text(1), ind_retencao_impostos text(1),
        ind_bloqueio text(1), val_dias_bloqueio_anterior integer, val_dias_bloqueio_atual integer,
        ind_cachorro text(1), ind_tipo_consumidor integer, ind_calcula_fatura text(1), ind_emite_fatura text(1),
        seq_desconto integer, des_mensagem_1 text(100), des_mensagem_2 text(100), dat_bloqueio date)",
                         {kByConnection}));
    // The two literals are joined into one text, so the comma and space ending the first are
    // needed to keep the columns apart. Units are counted in one row for each category, while
    // IDA_LIGACOES has the five columns eco_res to eco_soc: a connection with units in two
    // categories has two rows here.
    t.push_back(movement("ACQ_MATRICULA_CATEGORIA",
                         "seq_matricula integer, seq_categoria integer, "
                         "val_numero_economia integer",
                         {kByConnection}));
    t.push_back(
        movement("ACQ_MATRICULA_ESPECIAL", "seq_matricula integer, ind_especial text(1)", {kByConnection}));
    t.push_back(movement("ACQ_MATRICULA_SERVICO_PARCELA", R"(
        seq_matricula integer, seq_matricula_servico_parcela integer, seq_item_servico_fatura integer,
        seq_servico_fatura integer, cod_referencia text(7), seq_roteiro integer, val_valor_parcela money,
        ind_status text(1), ind_documento_origem text(2))",
                         {kByConnection}));
    // Changes are stored one item to a row: ind_dado_alterado says which datum changed and
    // des_conteudo holds it as text, whatever its original type.
    t.push_back(movement("ACQ_ALTERACAO_CADASTRAL", R"(
        seq_matricula integer, seq_item integer, ind_dado_alterado text(2), des_conteudo text(100))",
                         {kByConnection}));
    t.push_back(movement("ACQ_HIDROMETRO_PENTORA", "seq_matricula integer, cod_hidrometro text(11)",
                         {kByConnection}));
    t.push_back(movement("ACQ_TAXA_MATRICULA", R"(
        seq_matricula integer, seq_taxa integer, seq_categoria integer, val_numero_economia integer,
        ind_situacao integer)",
                         {kByConnection}));

    // What the collector receives per connection.
    t.push_back(movement("ACQ_MOVIMENTO", R"(
        seq_matricula integer, ind_situacao_movimento text(1), seq_roteiro integer, cod_referencia text(7),
        cod_agente integer, cod_hidrometro text(11), val_numero_digitos integer, dat_vencimento date,
        val_consumo_medio integer, cod_banco integer, cod_banco_agencia integer, ind_entrega_especial text(1),
        dat_leitura_anterior date, dat_leitura_proxima date, val_leitura_anterior integer, dat_troca date,
        val_consumo_troca integer, val_quantidade_pendente integer, seq_tipo_entrega integer)",
                         {kByConnection, {"seq_roteiro", "cod_referencia"}}));
    // The route and reference are stored but not indexed in this table or in the four
    // ACQ_MOVIMENTO_ ones that follow. Reading a whole route is cheapest by starting from
    // ACQ_MOVIMENTO, which has an index on them, and going on by seq_matricula.
    t.push_back(movement("ACQ_MOVIMENTO_OCORRENCIA", R"(
        seq_roteiro integer, cod_referencia text(7), seq_matricula integer, cod_ocorrencia integer)",
                         {kByConnection}));
    t.push_back(movement("ACQ_MOVIMENTO_CATEGORIA", R"(
        seq_matricula integer, seq_roteiro integer, cod_referencia text(7), seq_categoria integer,
        val_numero_economia integer)",
                         {kByConnection}));
    // seq_taxa and seq_categoria together tell the rows of one connection apart, so a connection
    // charged for two services in one category has two rows.
    t.push_back(movement("ACQ_MOVIMENTO_TAXA", R"(
        seq_matricula integer, seq_roteiro integer, cod_referencia text(7), seq_taxa integer, seq_categoria integer,
        val_numero_economia integer, ind_situacao integer, ind_tipo_consumo text(1), val_valor_calculado money,
        val_consumo_fixo integer)",
                         {kByConnection}));
    // cod_referencia is declared text(8) here and in TRV_MOVIMENTO_FOTO, one wider than in the
    // other movement tables.
    t.push_back(movement("ACQ_MOVIMENTO_FOTO", R"(
        seq_matricula integer, seq_roteiro integer, cod_referencia text(8), seq_foto integer)",
                         {kByConnection}));
    // The same parcel number, seq_matricula_servico_parcela, appears in
    // ACQ_MATRICULA_SERVICO_PARCELA, but the item column is called seq_item_servico_fatura there
    // and seq_item_servico here. The amounts also go by different names, so the columns cannot be
    // copied by name.
    t.push_back(movement("ACQ_MOVIMENTO_SERVICO", R"(
        seq_matricula integer, seq_matricula_servico_parcela integer, seq_item_servico integer,
        cod_referencia text(7), seq_roteiro integer, ind_documento_origem text(2), val_valor_servico money)",
                         {kByConnection}));

    // Bills, notices and cut-off processes the collector carries.
    t.push_back(movement("ACQ_PROCESSO_CORTE", R"(
        seq_processo_corte integer, seq_matricula integer, seq_politica_corte integer, dat_abertura date)",
                         {kByConnection}));
    // Bills are found by connection or by their own number. The second index matters to the detail
    // tables below that hold only seq_fatura: going from a detail row back to its bill depends on
    // it.
    t.push_back(movement("ACQ_FATURA", R"(
        seq_fatura integer, seq_roteiro integer, seq_matricula integer, dat_leitura date, cod_referencia text(7),
        dat_vencimento date, val_valor_faturado money, ind_fatura_emitida text(1), ind_status text(2),
        des_codigo_barras text(48), des_linha_digitavel text(60), ind_tipo_documento_origem integer,
        des_documento_origem text(20), dat_leitura_proxima date, dat_leitura_anterior date,
        val_leitura_real integer, val_leitura_anterior integer, val_consumo_medido integer,
        val_consumo_medio integer, seq_tipo_entrega integer)",
                         {kByConnection, {"seq_fatura"}}));
    // Carries one seq_fatura of its own, while ACQ_AVISO_FATURA can link the same notice to
    // several bills.
    t.push_back(movement("ACQ_AVISO", R"(
        seq_aviso integer, seq_matricula integer, seq_politica_corte integer, seq_processo_corte integer,
        seq_fatura integer, dat_geracao_aviso date, val_quantidade_debito integer, val_valor_debito money,
        ind_confirma_entrega text(1), ind_documento text(1))",
                         {kByConnection, {"seq_aviso"}}));
    // One row for each bill in a notice: a notice covering three bills has three rows with the
    // same seq_aviso. The index goes from notice to bills, not the other way.
    t.push_back(movement("ACQ_AVISO_FATURA",
                         "seq_aviso integer, seq_aviso_fatura integer, seq_fatura integer", {{"seq_aviso"}}));
    // There is no seq_matricula here, nor in the category and charge details that follow, so these
    // rows are reached through the bill and indexed by its number.
    t.push_back(movement("ACQ_FATURA_SERVICO", R"(
        seq_fatura integer, seq_matricula_servico_parcela integer, seq_item_servico integer, seq_parcela integer,
        ind_documento_origem text(2), val_valor_servico money)",
                         {{"seq_fatura"}}));
    t.push_back(movement("ACQ_FATURA_CATEGORIA",
                         "seq_fatura integer, seq_categoria integer, "
                         "val_numero_economia integer",
                         {{"seq_fatura"}}));
    t.push_back(movement("ACQ_FATURA_TAXA", R"(
        seq_fatura integer, seq_categoria integer, seq_taxa integer, val_numero_economia integer,
        ind_situacao integer, ind_tipo_consumo text(1), val_valor_faturado money, val_valor_calculado money,
        val_consumo_faturado integer)",
                         {{"seq_fatura"}}));
    // Unlike the bill details before it, this table does hold the connection and is indexed by it.
    // It has no amounts; the withheld taxes have their four money columns in the matching results
    // table.
    t.push_back(
        movement("ACQ_FATURA_IMPOSTO_PENTORA", "seq_fatura integer, seq_matricula integer", {kByConnection}));

    // Results of the field, per route and connection.
    t.push_back(movement("TRV_MOVIMENTO", R"(
        cod_referencia text(7), seq_roteiro integer, seq_matricula integer, seq_rota integer, seq_leitura integer,
        cod_agente integer, seq_tipo_entrega integer, ind_entrega_especial text(1), cod_hidrometro text(11),
        val_consumo_medio integer, dat_vencimento date, dat_leitura_anterior date, dat_leitura date,
        val_leitura_anterior integer, val_leitura_real integer, val_leitura_atribuida integer,
        val_leitura_agente integer, val_consumo_medido integer, val_consumo_atribuido integer,
        val_consumo_atribuido_esg integer, val_consumo_rateado integer, val_consumo_rateado_esg integer,
        val_consumo_estimado integer, val_consumo_troca integer, dat_troca date, ind_leitura_divergente text(1),
        val_numero_leituras integer, des_banco_debito text(30), ind_situacao_consumo integer,
        val_dias_consumo integer, ind_fatura_calculada flag, ind_fatura_emitida flag, ind_cortado flag,
        ind_lido flag, val_vias integer, ind_motivo_nao_faturamento integer)",
                         {kByRoute, kByConnection}));
    // Occurrences take one row each, numbered by seq_ocorrencia, so a connection may have any
    // number of them. VOLTA_LEITURA has just two columns, Ocorrencia and Ocorrencia2, so a return
    // to that table can carry no more than two.
    t.push_back(movement("TRV_MOVIMENTO_OCORRENCIA", R"(
        cod_referencia text(7), seq_roteiro integer, seq_matricula integer, seq_ocorrencia integer,
        cod_ocorrencia integer)",
                         {kByRoute, kByConnection}));
    t.push_back(movement("TRV_MOVIMENTO_CATEGORIA", R"(
        cod_referencia text(7), seq_roteiro integer, seq_matricula integer, seq_categoria integer,
        val_numero_economia integer)",
                         {kByRoute, kByConnection}));
    // Consumption is kept for each charge and category, so one connection usually needs several
    // rows added up or matched by seq_taxa.
    t.push_back(movement("TRV_MOVIMENTO_TAXA", R"(
        cod_referencia text(7), seq_roteiro integer, seq_matricula integer, seq_taxa integer, seq_categoria integer,
        val_numero_economia integer, val_consumo_faturado integer)",
                         {kByRoute, kByConnection}));
    // The picture itself can be stored in arq_foto and a path in des_caminho. A query that only
    // needs to know which photos exist should name its columns, since selecting everything also
    // loads the binary data.
    t.push_back(movement("TRV_MOVIMENTO_FOTO", R"(
        cod_referencia text(8), seq_roteiro integer, seq_matricula integer, seq_foto integer, arq_foto binary,
        des_caminho text(100))",
                         {kByRoute, kByConnection}));
    // There is no index on seq_fatura in the results, unlike on the load side. Bills and their
    // details are best read by route and connection, and then matched by seq_fatura among the rows
    // found. ind_segunda_via belongs in such a query whenever second copies must be kept apart
    // from first bills.
    t.push_back(movement("TRV_FATURA", R"(
        seq_fatura integer, cod_referencia text(7), seq_roteiro integer, seq_matricula integer,
        ind_segunda_via flag, dat_emissao date, val_valor_faturado money, val_valor_agua money,
        val_valor_esgoto money, val_valor_servico money, val_saldo_credito money, val_devolucao money,
        val_saldo_debito money)",
                         {kByRoute, kByConnection}));
    t.push_back(movement("TRV_FATURA_TAXA", R"(
        seq_fatura integer, cod_referencia text(7), seq_matricula integer, seq_roteiro integer, seq_taxa integer,
        seq_categoria integer, val_numero_economia integer, val_consumo_faturado integer,
        val_valor_faturado money)",
                         {kByRoute, kByConnection}));
    // The service is given by its description, without a number, so it can be tied to
    // ACQ_SERVICO_FATURA only by text.
    t.push_back(movement("TRV_FATURA_SERVICO", R"(
        seq_fatura integer, seq_roteiro integer, seq_matricula integer, cod_referencia text(7),
        des_servico text(35), ind_credito flag, val_parcela money)",
                         {kByRoute, kByConnection}));
    // Neither this table nor the tax one after it stores cod_referencia. When a route has results
    // of more than one reference, the right rows have to be picked through the seq_fatura of
    // TRV_FATURA.
    t.push_back(movement("TRV_FATURA_CATEGORIA", R"(
        seq_fatura integer, seq_roteiro integer, seq_matricula integer, seq_categoria integer,
        val_numero_economia integer)",
                         {kByRoute, kByConnection}));
    t.push_back(movement("TRV_FATURA_IMPOSTO_PENTORA", R"(
        seq_fatura integer, seq_roteiro integer, seq_matricula integer, val_ir money, val_csll money,
        val_pis money, val_cofins money)",
                         {kByRoute, kByConnection}));
    t.push_back(
        movement("TRV_MATRICULA_SERVICO",
                 "seq_roteiro integer, seq_matricula integer, seq_servico integer, dat_solicitacao date",
                 {kByRoute, kByConnection}));
    // A connection found in the field has seq_matricula 0 and its own
    // seq_ligacao_nova within the route.
    t.push_back(movement("TRV_MATRICULA_ALTERACAO", R"(
        seq_roteiro integer, seq_matricula integer, seq_ligacao_nova integer, seq_item integer,
        ind_dado_alterado text(2), des_conteudo_anterior text(100), des_conteudo_novo text(100),
        cod_agente integer, dat_alteracao date)",
                         {kByRoute, kByConnection}));
    // Only the delivery date places a notice in time, as no reference is stored.
    t.push_back(movement("TRV_AVISO_DEBITO", "seq_roteiro integer, seq_matricula integer, dat_entrega date",
                         {kByRoute, kByConnection}));
    // Holds neither a date nor a reference, so a row does not show by itself which cycle it came
    // from.
    t.push_back(movement("TRV_MATRICULA_PENTORA",
                         "seq_roteiro integer, seq_matricula integer, val_fraudes integer",
                         {kByRoute, kByConnection}));
    // Names the connections of a route for one reference; the two literals form one column list,
    // joined at the comma and space that end the first.
    t.push_back(movement("TRV_MATRICULAS_CARGA",
                         "seq_roteiro integer, seq_matricula integer, "
                         "cod_referencia text(7)",
                         {kByRoute, kByConnection}));
    return t;
}

} // namespace tarvelo::data
