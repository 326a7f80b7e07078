/*
 * Lists the tables exchanged with the commercial system, as definitions only: nothing here touches
 * a database. Each entry gives a name, a text of column names with their kinds, and the indexes;
 * the helper commercial hands the text to defineTable under the commercial schema and then
 * attaches the indexes. The IDA_ tables carry data in and the VOLTA_ tables carry results back.
 * The group column leads every index, so the rows of one group can be found without a full scan.
 */
#include "schema_tables.h"

#include "../connection_settings.h"

namespace tarvelo::data {

namespace {

// The column text may be a single line or a raw literal with line breaks and indentation, so
// defineTable has to read both alike. Each inner list in indexes is one index, with its columns in
// the order given.
TableDefinition commercial(const char* name, const QString& columns, std::vector<QStringList> indexes)
{
    TableDefinition t =
        defineTable(QString::fromLatin1(kCommercialSchema), QString::fromLatin1(name), columns);
    t.indexes = std::move(indexes);
    return t;
}

// Builds a column list from two numbered series, the whole first series before the second. With
// "a", "date", "b", "integer", a count of 2 and no padding it gives "a1 date, a2 date, b1 integer,
// b2 integer". A count below 1 gives an empty text.
QString numberedPairs(const char* first, const char* firstKind, const char* second, const char* secondKind,
                      int count, bool twoDigits)
{
    QStringList columns;
    for (int i = 1; i <= count; ++i) {
        // Padding writes the number in base 10, two wide and filled with zeros: 1 becomes "01",
        // while 10 stays "10".
        const QString n =
            twoDigits ? QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) : QString::number(i);
        columns << QStringLiteral("%1%2 %3").arg(QLatin1String(first), n, QLatin1String(firstKind));
    }
    for (int i = 1; i <= count; ++i) {
        const QString n =
            twoDigits ? QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) : QString::number(i);
        columns << QStringLiteral("%1%2 %3").arg(QLatin1String(second), n, QLatin1String(secondKind));
    }
    return columns.join(QStringLiteral(", "));
}

} // namespace

// The columns the reception reads and the transmission writes; the real
// commercial system owns wider tables.
std::vector<TableDefinition> commercialTables()
{
    std::vector<TableDefinition> t;

    // Offer side: what the commercial system fills for each group.
    t.push_back(commercial("IDA_GRUPOS", R"(
        Grupo integer, Referencia date, Data_Processamento date, Data_Retorno date, Data_Leitura date,
        Data_Envio date, Data_Proxima_Leitura date)",
                           {{"Grupo"}}));
    // The second index is not covered by the first: there cdc stands between grupo and rota, so a
    // search by group and route alone could use only the grupo part.
    t.push_back(commercial("IDA_LIGACOES", R"(
        cdc integer, cdc_pai integer, grupo integer, setor integer, rota integer, sequencia integer,
        numero_imovel text(7), complemento text(10), inscricao text(16), nome text(40), medidor text(11),
        qtde_ponteiros integer, leitura_inicial_hd integer, Data_Inst_HD date, Ident_Ligacao_Nova text(1),
        media integer, categoria_imovel integer, eco_res integer, eco_com integer, eco_ind integer, eco_pub integer,
        eco_soc integer, qtde_debitos integer, data_vencimento date, mensagem1 text(100), mensagem2 text(100),
        banco integer, agencia integer, cachorro text(1), natureza_ligacao integer, bloqueado text(1),
        data_bloqueio date, qtde_registros_fraude integer, clas_imovel integer, ident_consumidor integer,
        ident_calculo text(2), emite_conta text(1), calcula_conta text(1), cortar text(1), calcula_imposto text(1),
        endereco_entrega text(60), dias_bloqueio_tarifa_ant integer, dias_bloqueio_tarifa_atual integer,
        codigo_logradouro integer)",
                           {{"grupo", "cdc", "rota"}, {"grupo", "rota"}}));
    t.push_back(
        commercial("IDA_LOGRADOUROS", "grupo integer, codigo integer, nome text(48)", {{"grupo", "codigo"}}));
    // With referencia last in the index, the history of one cdc within a group can be read in date
    // order straight from it.
    t.push_back(commercial("IDA_HISTORICOS_CONSUMO", R"(
        cdc integer, grupo integer, referencia date, leitura integer, leitura_real integer, ocorrencia integer,
        data_leitura date, consumo integer, dias_consumo integer)",
                           {{"grupo", "cdc", "referencia"}}));
    t.push_back(commercial("IDA_DEBITOS", R"(
        cdc integer, grupo integer, tipo text(1), qtde_debitos integer, valor_total money, data_vencimento date,
        codigo_barras text(48))",
                           {{"grupo", "cdc"}}));
    // Holds one amount for each referencia, where IDA_DEBITOS has valor_total; grupo and cdc are
    // the columns that tie the two together.
    t.push_back(commercial("IDA_DEBITOS_ITENS", "cdc integer, grupo integer, referencia date, valor money",
                           {{"grupo", "cdc", "referencia"}}));
    t.push_back(commercial("IDA_CLASSIFICACAO_IMOVEIS", R"(
        grupo integer, codigo integer, percentual money, limite_inicial integer, indicativo_desconto integer)",
                           {{"grupo"}}));
    t.push_back(commercial("IDA_IMPOSTOS", R"(
        grupo integer, data_inicial date, ir money, csll money, pis money, cofins money)",
                           {{"grupo"}}));
    t.push_back(commercial("IDA_AGENTES", "grupo integer, codigo integer, nome text(30), senha text(10)",
                           {{"grupo"}}));
    t.push_back(commercial("IDA_MENSAGENS", R"(
        grupo integer, data_inicial date, mensagem1 text(100), mensagem2 text(100), mensagem3 text(100))",
                           {{"grupo"}}));
    t.push_back(commercial("IDA_OCORRENCIAS", R"(
        grupo integer, codigo integer, descricao text(40), calculo text(1), mensagem text(1), acesso integer)",
                           {{"grupo"}}));
    // %1 becomes ref_cons_1 to ref_cons_6 and then cons_1 to cons_6, unpadded; %2 becomes
    // servico_01 to servico_09 and then valor_01 to valor_09, padded. That is 12 and 18 columns.
    // Neither text ends in a comma, so the template has to supply the ones around them.
    t.push_back(commercial("IDA_SEGUNDAS_VIAS",
                           QStringLiteral(R"(
        cdc integer, grupo integer, referencia date, data_vencimento date, data_leitura date,
        data_leitura_anterior date, leitura_atual integer, leitura_anterior integer, dias_consumo integer,
        consumo_faturado integer, media integer, %1, %2, valor_total money, codigo_barras text(48),
        ocorrencia integer)")
                               .arg(numberedPairs("ref_cons_", "date", "cons_", "integer", 6, false),
                                    numberedPairs("servico_", "text(35)", "valor_", "money", 9, true)),
                           {{"grupo", "cdc"}}));
    t.push_back(commercial("IDA_CREDITOS", "cdc integer, grupo integer, valor money", {{"grupo", "cdc"}}));
    // Services take one row each, told apart by sequencia, so their number is not bounded as it is
    // by the nine column pairs of IDA_SEGUNDAS_VIAS.
    t.push_back(commercial("IDA_SERVICOS",
                           "cdc integer, grupo integer, sequencia integer, descricao text(35), valor money",
                           {{"grupo", "cdc"}}));
    // Each limit has its own row with its prices: a categoria with three consumption limits takes
    // three rows for the same data_vigencia.
    t.push_back(commercial("IDA_TARIFAS", R"(
        grupo integer, categoria integer, data_vigencia date, limite_consumo integer, agua money, esgoto money)",
                           {{"grupo", "categoria"}}));
    t.push_back(commercial("IDA_QUALIDADE_AGUA",
                           QStringLiteral(R"(
        grupo integer, data date, turbidez text(20), cloro text(20), coliformes_totais text(20),
        coliformes_termotolerantes text(20), ph text(20), cor text(20), fluoreto text(20), %1)")
                               .arg(qualitySampleColumns({})),
                           {{"grupo"}}));
    t.push_back(
        commercial("IDA_IDENT_CONSUMIDOR", "Grupo integer, codigo integer, descricao text(40)", {{"Grupo"}}));

    // Return side: what the transmission writes back.
    t.push_back(commercial("VOLTA_ROTEIRO", R"(
        Referencia date, Grupo integer, Rota integer, Data_Inicial date, Data_Final date, Data_Envio date,
        Aparelho integer, Data_Problema date, Chuva text(1), data_processamento date)",
                           {{"Grupo", "Rota"}}));
    // The flags are text(1) here, while the movement results keep ind_lido, ind_cortado and the
    // like in the flag kind, so values passing from one to the other need translating.
    t.push_back(commercial("VOLTA_LEITURA", R"(
        Grupo integer, Rota integer, CDC integer, Referencia date, Setor integer, Leitura_Ajustada integer,
        Leitura_Real integer, Data_Leitura date, Consumo_Ajustado integer, consumo_rateado integer,
        Esgoto_Ajustado integer, Dias_Consumo integer, Ocorrencia integer, Ocorrencia2 integer,
        Ident_fraude text(1), Indic_cortado text(1), Operador integer, Flag_Calculo text(1), Flag_Emissao text(1),
        Data_Emissao date, Vencimento date, Valor_Agua money, Valor_Esgoto money, valor_saldo_debito money,
        Valor_Credito money, Valor_Reducao money, Valor_IR money, Valor_CSLL money, Valor_PIS money,
        Valor_COFINS money, Categoria integer, Eco_Res integer, Eco_Com integer, Eco_Ind integer, Eco_Pub integer,
        Eco_Soc integer, Flag_Lido text(1), Flag_Faturado text(1))",
                           {{"Grupo", "Rota"}}));
    t.push_back(commercial("VOLTA_LOG_ATENDIMENTO", R"(
        grupo integer, CDC integer, Tipo text(1), Referencia date, Data_Emissao date, Operador integer)",
                           {{"grupo", "CDC"}}));
    // Numero_Imovel is an integer here but text(7) in IDA_LIGACOES, and Nome_Consumidor is
    // declared 35 wide against 40 there, so copying between the two involves a conversion and
    // possibly a shorter name.
    t.push_back(commercial("VOLTA_ALTERACAO", R"(
        Grupo integer, CDC integer, referencia date, Numero_Imovel integer, Complemento text(10), Medidor text(11),
        Nome_Consumidor text(35), observacao text(30))",
                           {{"Grupo"}}));
    // There is no CDC column, so these rows can be found only through their group and route or by
    // their contents.
    t.push_back(commercial("VOLTA_NOVO_REGISTRO", R"(
        Grupo integer, Rota integer, referencia date, Logradouro text(48), Numero integer, Complemento text(10),
        Medidor text(11), Nome text(35), OBS text(30))",
                           {{"Grupo", "Rota"}}));
    return t;
}

} // namespace tarvelo::data
