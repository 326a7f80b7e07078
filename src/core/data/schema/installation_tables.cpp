/*
 * Defines tables and views of the program's own schema: settings, keys and access rights, code
 * descriptions, equipment problems, load history and logged critiques. installationTables and
 * auditTables return table definitions, and localViews returns view names with their SQL; nothing
 * is created here. The empty schema name in each defineTable call selects the operations schema.
 * The views also read agentes and qualidades_agua, so on PostgreSQL those tables must exist before
 * the views are created.
 */
#include "schema_tables.h"

namespace tarvelo::data {

std::vector<TableDefinition> installationTables()
{
    std::vector<TableDefinition> tables;

    tables.push_back(defineTable({}, "parametros", R"(
        NATUREZA text(3), EMPRESA text(4), DIRETORIO text(50),
        server_ip text(50), server_db_movimento text(50), server_user text(50), server_pass text(50))"));

    tables.push_back(defineTable({}, "sysversao", R"(
        sv_versao integer, sv_date date, sv_versao_psion integer, sv_versao_tarvelo text(20))"));

    // The upgrade steps applied to this database (see schema_installer.cpp).
    tables.push_back(defineTable({}, "versao_esquema", "ve_passo integer not null, ve_data date"));

    // ch_senha holds an Argon2id hash string, hence wider than a password.
    TableDefinition chave = defineTable({}, "chave", R"(
        ch_chave text(15) not null, ch_nome text(30), ch_senha text(128) not null, ch_status boolean)");
    // The column text carries no key, so the primary key is set on the definition after
    // defineTable returns it.
    chave.primaryKey = QStringList{"ch_chave"};
    tables.push_back(chave);

    TableDefinition acesso = defineTable({}, "acesso", R"(
        ac_id integer not null, ac_ordem integer, ac_nivel integer, ac_caption text(50), ac_name text(50),
        ac_onclick boolean)");
    acesso.primaryKey = QStringList{"ac_id"};
    tables.push_back(acesso);

    TableDefinition chaveAcesso = defineTable(
        {}, "chave_acesso", "ca_chave text(16) not null, ca_id integer not null, ca_status boolean not null");
    // This is an index, where chave and acesso set primaryKey; the definition itself does not
    // declare a pair of ca_chave and ca_id unique.
    chaveAcesso.indexes = {{"ca_chave", "ca_id"}};
    tables.push_back(chaveAcesso);

    TableDefinition tabelas = defineTable({}, "tabelas", R"(
        tb_tabela text(50), tb_campo text(50), tb_valor integer, tb_descricao text(100), tb_campo_amigavel text(50))");
    // The column order serves two searches: the description of one value of a field, and, through
    // the first two columns, the list of all values of that field.
    tabelas.indexes = {{"tb_tabela", "tb_campo", "tb_valor"}};
    tables.push_back(tabelas);

    tables.push_back(defineTable({}, "categorias", "ct_codigo integer, ct_descricao text(50)"));

    tables.push_back(defineTable({}, "senha_coleta", R"(
        sc_data_vigencia date, sc_senha text(10), sc_chave text(15), sc_data_atualiz date)"));

    tables.push_back(defineTable({}, "problema_equipamento", R"(
        pe_agente integer, pe_maleta integer, pe_grupo integer, pe_rota integer, pe_data date, pe_descricao text(100))"));

    tables.push_back(defineTable({}, "historico_carga", R"(
        hc_grupo integer, hc_rota integer, hc_referencia date, hc_versao_tarvelo text(20),
        hc_versao_sistema integer, hc_data_atualiz date, hc_nome_atualiz text(15))"));

    return tables;
}

std::vector<TableDefinition> auditTables()
{
    // One row per stored critique: who, when, which connection of which cycle,
    // the reading and occurrence before and after, the decision and the bill.
    TableDefinition critica = defineTable({}, "critica_log", R"(
        cl_data date, cl_operador text(15), cl_grupo integer, cl_rota integer, cl_referencia date,
        cl_matricula integer, cl_leitura_antes integer, cl_ocorrencia_antes integer,
        cl_leitura_depois integer, cl_ocorrencia_depois integer, cl_decisao text(20), cl_ajustar flag,
        cl_nao_faturar flag, cl_conta_calculada flag, cl_valor_conta money)");
    // Finds the critiques of one connection within a route; the first two columns alone find those
    // of a whole route.
    critica.indexes = {{"cl_grupo", "cl_rota", "cl_matricula"}};
    return {critica};
}

std::vector<ViewDefinition> localViews()
{
    // In the first view, max makes the subquery yield exactly one value: a repeated agent does not
    // double the problem row, and an unknown one leaves the name null instead of dropping the row.
    // The second view repeats four columns under shorter names beside their full ones, which qa.*
    // already brings in.
    return {
        {"vw_problema_equipamento", R"(
select pe.pe_agente, (select max(ag.ag_nome) from agentes ag
                      where ag.ag_codigo = pe.pe_agente and ag.ag_grupo = pe.pe_grupo) as pe_nome_agente,
       pe.pe_maleta, pe.pe_grupo, pe.pe_rota, pe.pe_data, pe.pe_descricao
from problema_equipamento pe)"},
        {"vw_qualidades_agua", R"(
select qa.*,
       qa.qa_coliformes_Termotolerantes_Amostras as qa_col_Termo_Amostras,
       qa.qa_coliformes_Termotolerantes_Nao_Conformes as qa_col_Termo_Nao_Conformes,
       qa.qa_coliformes_Totais_Amostras as qa_col_Totais_Amostras,
       qa.qa_coliformes_Totais_Nao_Conformes as qa_col_Totais_Nao_Conformes
from qualidades_agua qa)"},
    };
}

} // namespace tarvelo::data
