/*
 * Holds the built-in texts for the coded columns as one constant table, each row giving table,
 * column, code, description and the column's display name. installCodeDescriptions copies into
 * `tabelas` the rows whose table, column and code are not there yet, and TextoLegenda builds its
 * legends from that table, not from this list. The `cg_categoria` rows serve a second time:
 * installCategories fills an empty `categorias` from them. Neither step overwrites a stored row,
 * so a text edited here reaches only databases that lack its row.
 */
#include "installation_data.h"

namespace tarvelo::app {

// Every code the program reads or writes in these columns has a text; the
// bill calculation passes over connections whose codes are not described.
const std::vector<CodeDescription>& defaultCodeDescriptions()
{
    // Table, column and code together are the key: a row such as descarga, dg_status, 4 is added
    // once and then left as stored. Renumbering a code here therefore adds a second row and keeps
    // the old one in databases already filled. The last field must be spelled the same in the
    // whole group, because the legend opens a new heading when it changes; dg_status 4 comes out
    // as "Em Crítica" under "Situação da Ligação:". The numbers have gaps (no 3 in dg_status, no 5
    // or 7 in dg_vias), so a code is no index into its group.
    static const std::vector<CodeDescription> rows = {
        {"roteiros", "rt_ind_leitura", 1, "Recebido", "Situação do Roteiro"},
        {"roteiros", "rt_ind_leitura", 2, "Carregado", "Situação do Roteiro"},
        {"roteiros", "rt_ind_leitura", 3, "Retornado", "Situação do Roteiro"},
        {"roteiros", "rt_ind_leitura", 4, "Finalizado", "Situação do Roteiro"},
        {"roteiros", "rt_ind_leitura", 5, "Transmitido", "Situação do Roteiro"},
        {"roteiros", "rt_ind_leitura", 6, "Carga em Andamento", "Situação do Roteiro"},

        {"descarga", "dg_status", 0, "Aguardando Leitura", "Situação da Ligação"},
        {"descarga", "dg_status", 1, "A Calcular", "Situação da Ligação"},
        {"descarga", "dg_status", 2, "A Emitir", "Situação da Ligação"},
        {"descarga", "dg_status", 4, "Em Crítica", "Situação da Ligação"},
        {"descarga", "dg_status", 5, "Concluída", "Situação da Ligação"},

        {"descarga", "dg_vias", 0, "Não Emitida", "Vias"},
        {"descarga", "dg_vias", 1, "Emitida 1 Vez", "Vias"},
        {"descarga", "dg_vias", 2, "Emitida 2 Vezes", "Vias"},
        {"descarga", "dg_vias", 3, "Enviada para Análise", "Vias"},
        {"descarga", "dg_vias", 4, "Emitir no Escritório", "Vias"},
        {"descarga", "dg_vias", 6, "Finalizada sem Retorno", "Vias"},
        {"descarga", "dg_vias", 8, "Calcular no Escritório", "Vias"},

        {"descarga", "dg_forma_entrega", 1, "Em Mãos", "Forma de Entrega"},
        {"descarga", "dg_forma_entrega", 2, "Vizinho", "Forma de Entrega"},
        {"descarga", "dg_forma_entrega", 3, "Porta", "Forma de Entrega"},
        {"descarga", "dg_forma_entrega", 4, "Correio", "Forma de Entrega"},
        {"descarga", "dg_forma_entrega", 5, "Recusada", "Forma de Entrega"},
        {"descarga", "dg_forma_entrega", 6, "Outra", "Forma de Entrega"},
        {"descarga", "dg_forma_entrega", 7, "Não Executada", "Forma de Entrega"},
        {"descarga", "dg_forma_entrega", 8, "Entregue na Emissão", "Forma de Entrega"},

        {"descarga", "dg_leitura_agente", 0, "Sem Leitura", "Leitura do Agente"},
        {"descarga", "dg_leitura_agente", 1, "Leitura no Hidrômetro", "Leitura do Agente"},
        {"descarga", "dg_leitura_agente", 2, "Leitura Informada pelo Cliente", "Leitura do Agente"},
        {"descarga", "dg_leitura_agente", 3, "Leitura Confirmada", "Leitura do Agente"},

        {"descarga", "dg_motivo_nao_faturamento", 0, "Faturado", "Motivo de Não Faturamento"},
        {"descarga", "dg_motivo_nao_faturamento", 1, "Imóvel Fechado", "Motivo de Não Faturamento"},
        {"descarga", "dg_motivo_nao_faturamento", 2, "Hidrômetro Danificado", "Motivo de Não Faturamento"},
        {"descarga", "dg_motivo_nao_faturamento", 3, "Acesso Impedido", "Motivo de Não Faturamento"},
        {"descarga", "dg_motivo_nao_faturamento", 4, "Recusa do Cliente", "Motivo de Não Faturamento"},
        {"descarga", "dg_motivo_nao_faturamento", 5, "Consumo a Confirmar", "Motivo de Não Faturamento"},
        {"descarga", "dg_motivo_nao_faturamento", 6, "Leitura Não Realizada", "Motivo de Não Faturamento"},

        {"carga", "cg_ident_consumidor", 1, "Ligação Individual", "Tipo de Consumidor"},
        {"carga", "cg_ident_consumidor", 2, "Subnormal", "Tipo de Consumidor"},
        {"carga", "cg_ident_consumidor", 3, "Condomínio Totalizador", "Tipo de Consumidor"},
        {"carga", "cg_ident_consumidor", 4, "Conjunto sem Rateio", "Tipo de Consumidor"},
        {"carga", "cg_ident_consumidor", 5, "Conjunto Tipo 5", "Tipo de Consumidor"},
        {"carga", "cg_ident_consumidor", 6, "Conjunto Tipo 6", "Tipo de Consumidor"},
        {"carga", "cg_ident_consumidor", 7, "Conjunto Tipo 7", "Tipo de Consumidor"},
        {"carga", "cg_ident_consumidor", 8, "Condomínio Assistencial", "Tipo de Consumidor"},
        {"carga", "cg_ident_consumidor", 9, "Rateio da Diferença", "Tipo de Consumidor"},
        {"carga", "cg_ident_consumidor", 10, "Conjunto Tipo 10", "Tipo de Consumidor"},

        {"carga", "cg_categoria", 1, "Residencial", "Categoria"},
        {"carga", "cg_categoria", 2, "Comercial", "Categoria"},
        {"carga", "cg_categoria", 3, "Industrial", "Categoria"},
        {"carga", "cg_categoria", 4, "Pública", "Categoria"},
        {"carga", "cg_categoria", 5, "Mista", "Categoria"},
        {"carga", "cg_categoria", 6, "Social", "Categoria"},
        {"carga", "cg_categoria", 7, "Grande Consumidor", "Categoria"},
        {"carga", "cg_categoria", 8, "Entidade Assistencial", "Categoria"},

        {"carga", "cg_natureza_ligacao", 1, "Água", "Natureza da Ligação"},
        {"carga", "cg_natureza_ligacao", 2, "Água e Esgoto", "Natureza da Ligação"},
        {"carga", "cg_natureza_ligacao", 3, "Esgoto", "Natureza da Ligação"},

        // Category names printed in the collector's tariff records, by tariff code.
        {"carga", "cg_categorias", 1, "RESIDENCIAL", "Categorias de Tarifa"},
        {"carga", "cg_categorias", 2, "COMERCIAL", "Categorias de Tarifa"},
        {"carga", "cg_categorias", 3, "INDUSTRIAL", "Categorias de Tarifa"},
        {"carga", "cg_categorias", 4, "PUBLICA", "Categorias de Tarifa"},
        {"carga", "cg_categorias", 5, "MISTA", "Categorias de Tarifa"},
        {"carga", "cg_categorias", 6, "SOCIAL", "Categorias de Tarifa"},
        {"carga", "cg_categorias", 7, "GRANDE CONSUMIDOR", "Categorias de Tarifa"},
        {"carga", "cg_categorias", 8, "ENTIDADE ASSISTENCIAL", "Categorias de Tarifa"},
    };
    // The vector is built on the first call, once even if threads race for it, and lasts until the
    // program ends, so callers may keep the reference and the char pointers in it. The strings are
    // read back with QString::fromUtf8, so this source must stay UTF-8 or the accented texts would
    // be stored garbled. Categories are picked by an exact match on `cg_categoria`; the
    // `cg_categorias` rows, one letter longer, stay out of that table.
    return rows;
}

} // namespace tarvelo::app
