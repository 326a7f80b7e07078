/*
 * Holds the catalogue of reference tables that the table window can show, each with its database
 * source, operator's name, column titles and lists of money and masked columns. It is plain data
 * built on first use; the water quality titles alone are computed, because their sample columns
 * follow a pattern. Adding an entry to the list is enough for ReferenceTableWindow::create to find
 * it by its entry name.
 */
#include "reference_table_window.h"

namespace tarvelo::gui {

namespace {

// Combines 10 fixed titles with 18 generated ones, two for each of the 9 prefixes listed below.
QHash<QString, QString> waterQualityTitles()
{
    // Keys are compared with case, so "qa_ph" here and the "qa_pH" prefix below are distinct. The
    // literals are read as UTF-8, and the accented titles depend on this source keeping that
    // encoding.
    QHash<QString, QString> titles = {
        {"qa_grupo", "Grupo"},
        {"qa_referencia", "Referência"},
        {"qa_data", "Data da Análise"},
        {"qa_turbidez", "Turbidez"},
        {"qa_cloro", "Cloro"},
        {"qa_coliformes_totais", "Coliformes Totais"},
        {"qa_coliformes_termotolerantes", "Coliformes Termotolerantes"},
        {"qa_ph", "Ph"},
        {"qa_cor", "Cor"},
        {"qa_fluoreto", "Fluoreto"},
    };
    // Sample counts: "<name> N. Amostras" and "<name> N. Amostras Não Conformes".
    const std::pair<QStringList, QString> samples[] = {
        {{"qa_fluoreto"}, "Fluoreto"},
        {{"qa_turbidez"}, "Turbidez"},
        {{"qa_cloro"}, "Cloro"},
        {{"qa_cor"}, "Cor"},
        {{"qa_pH"}, "pH"},
        {{"qa_coliformes_Termotolerantes", "qa_col_Termo"}, "Col. Termo."},
        {{"qa_coliformes_Totais", "qa_col_Totais"}, "Col. Totais"},
    };
    // Each prefix yields a pair of columns. For example, "qa_cloro" gives "qa_cloro_Amostras",
    // titled "Cloro N. Amostras", and "qa_cloro_Nao_Conformes", titled "Cloro N. Amostras Não
    // Conformes".
    for (const auto& [prefixes, name] : samples) {
        // The coliform counts have a long and a short spelling of the column prefix; both get the
        // same title, so either one is covered.
        for (const QString& prefix : prefixes) {
            titles.insert(prefix + "_Amostras", name + " N. Amostras");
            titles.insert(prefix + "_Nao_Conformes", name + " N. Amostras Não Conformes");
        }
    }
    return titles;
}

} // namespace

const std::vector<ReferenceTable>& referenceTables()
{
    // Built once, at the first call, and kept until the program ends, so the returned reference
    // stays valid. The fields are filled by position: entry name, table, friendly name, titles,
    // money columns, secret columns. The last two have the same type, so swapping them would still
    // compile, and would show tariffs masked or a password as money. An agent's "ag_senha" is in
    // the last list, the water and sewage values of the tariffs in the one before it.
    static const std::vector<ReferenceTable> tables = {
        {"frmTabOcorrencias",
         "ocorrencias",
         "Ocorrências",
         {{"oc_grupo", "Grupo"},
          {"oc_referencia", "Referência"},
          {"oc_codigo", "Código"},
          {"oc_descricao", "Descrição"},
          {"oc_calculo", "Forma de Cálculo"},
          {"oc_mensagem", "Mensagem na Fatura"},
          {"oc_acesso", "Acesso"}},
         {},
         {}},
        {"frmTabAgentes",
         "agentes",
         "Agentes",
         {{"ag_grupo", "Grupo"},
          {"ag_referencia", "Referência"},
          {"ag_codigo", "Código"},
          {"ag_nome", "Nome"},
          {"ag_senha", "Senha"}},
         {},
         {"ag_senha"}},
        {"frmTabMensagens",
         "mensagens",
         "Mensagens",
         {{"mg_grupo", "Grupo"},
          {"mg_referencia", "Referência"},
          {"mg_data_inicial", "Data Inicial"},
          {"mg_descricao1", "Primeira Linha"},
          {"mg_descricao2", "Segunda Linha"},
          {"mg_descricao3", "Terceira Linha"}},
         {},
         {}},
        {"frmTabQualidadeAgua", "vw_qualidades_agua", "Qualidade da Água", waterQualityTitles(), {}, {}},
        {"frmTabRoteiros",
         "roteiros",
         "Roteiros",
         {{"rt_grupo", "Grupo"},
          {"rt_rota", "Rota"},
          {"rt_referencia", "Referência"},
          {"rt_data_vencto", "Data de Vencimento"},
          {"rt_data_recepcao", "Data da Recepção"},
          {"rt_ordem_inicial", "Sequência Inicial"},
          {"rt_ordem_final", "Sequência Final"},
          {"rt_ind_leitura", "Indicativo de Leitura"},
          {"rt_leitura_prev", "Data de Leitura Prevista"},
          {"rt_maleta", "Coletor"},
          {"rt_data_carga", "Data de Carga"},
          {"rt_data_descarga", "Data de Retorno"},
          {"rt_data_transmissao", "Data de Transmissão"}},
         {},
         {}},
        {"frmTabTarifas",
         "tarifas",
         "Tarifas",
         {{"tr_grupo", "Grupo"},
          {"tr_referencia", "Referência"},
          {"tr_categoria", "Categoria"},
          {"tr_data_inicial", "Data Inicial"},
          {"tr_faixa_inicial", "Faixa Inicial"},
          {"tr_faixa_final", "Faixa Final"},
          {"tr_agua", "Valor Água"},
          {"tr_esgoto", "Valor Esgoto"},
          {"tr_sequencia", "Sequência"}},
         {"tr_agua", "tr_esgoto"},
         {}},
        {"frmTabCategorias",
         "categorias",
         "Categorias",
         {{"ct_codigo", "Código"}, {"ct_descricao", "Descrição"}},
         {},
         {}},
    };
    return tables;
}

} // namespace tarvelo::gui
