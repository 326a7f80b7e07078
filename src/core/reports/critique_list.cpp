/*
 * Builds the list of accounts whose reading has the status EmCritica, one row per connection. The
 * function prepares heading, columns and SQL at once, but the rows are queried only when the
 * returned list's linhas function is called. Columns and cells are matched by position alone, so a
 * change to one needs the same change to the other.
 */
#include "list_parts.h"

#include "core/data/sql_query.h"
#include "core/lifecycle/status_codes.h"

namespace tarvelo::reports::lista {

FonteLista contasParaCritica(data::Database& db, const SelecaoLista& s)
{
    FonteLista l = cabecalho(db, QStringLiteral("Rol Contas para Crítica"), s);
    l.colunas = {{QStringLiteral("Rota"), 1, true},
                 {QStringLiteral("CDC"), 2, true},
                 {QStringLiteral("Sequência"), 1, true},
                 {QStringLiteral("Conjunto"), 2},
                 {QStringLiteral("Nome"), 4},
                 {QStringLiteral("Endereço"), 4},
                 {QStringLiteral("Categoria"), 2},
                 {QStringLiteral("Natureza"), 2},
                 {QStringLiteral("Consumidor"), 2},
                 {QStringLiteral("Hidrômetro"), 2}};
    // The category columns come from a shared helper and sit between Hidrômetro and Média. The row
    // builder puts its economias cells at the same point.
    for (const ColunaLista& c : colunasEconomia())
        l.colunas.push_back(c);
    l.colunas.insert(l.colunas.end(), {{QStringLiteral("Média"), 1, true},
                                       {QStringLiteral("Troca"), 1},
                                       {QStringLiteral("Bloqueio"), 2},
                                       {QStringLiteral("Data Bloqueio"), 2},
                                       {QStringLiteral("Desbloqueio"), 2},
                                       {QStringLiteral("Leitura"), 1, true},
                                       {QStringLiteral("Ocorrência"), 3},
                                       {QStringLiteral("Data da Leitura"), 2},
                                       {QStringLiteral("Dias de Consumo"), 1, true},
                                       {QStringLiteral("Cons. Ajustado"), 1, true},
                                       {QStringLiteral("Cons. Rateado"), 1, true},
                                       {QStringLiteral("Cons. Medido"), 1, true}});
    // Index 0 is the Rota column. The order by below also starts with cg_rota, which keeps the
    // rows of one route together.
    l.quebra = 0;
    // Within a route and sequence, papel in descending order decides before the connection number
    // does.
    const QString sql = sqlLigacoes(QStringLiteral("D.dg_status = %1").arg(data::ConnectionStatus::EmCritica),
                                    QStringLiteral("C.cg_rota, C.cg_sequencia, papel desc, C.cg_matricula"));
    // The database is captured by reference and must outlive the list. The selection and the SQL
    // are copied, so the caller's own may go away.
    l.linhas = [&db, s, sql](const FonteLista::Destino& destino) {
        return percorrer(
            db, sql, s, nullptr,
            [](const data::SqlQuery& q) {
                // Ten cells for the ten columns before the category counts, then the counts, then
                // twelve cells for the twelve columns after them.
                QStringList r = {inteiro(q, "cg_rota"),      inteiro(q, "cg_matricula"),
                                 inteiro(q, "cg_sequencia"), q.toText("papel"),
                                 q.toText("cg_nome"),        endereco(q),
                                 q.toText("categoria"),      q.toText("natureza"),
                                 q.toText("consumidor"),     q.toText("cg_numero_hd")};
                r << economias(q);
                r << inteiro(q, "cg_consumo_medio") << q.toText("cg_flag_troca")
                  << descricaoBloqueio(q.toText("cg_bloqueado")) << data(q, "cg_data_bloqueio")
                  << data(q, "cg_data_desbloqueio") << inteiro(q, "dg_leitura_real")
                  << q.toText("oc_descricao") << data(q, "dg_data_leitura") << inteiro(q, "dg_dias_consumo")
                  << inteiro(q, "dg_consumo_ajustado") << inteiro(q, "dg_consumo_rateado")
                  << inteiro(q, "dg_consumo_medido");
                return r;
            },
            destino);
    };
    return l;
}

} // namespace tarvelo::reports::lista
