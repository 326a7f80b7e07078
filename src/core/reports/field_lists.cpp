/*
 * Builds the lists of cuts, frauds and reading occurrences found in the field, which share their
 * columns and differ in title, filter and, for occurrences, order. The list type and the selection
 * settle the SQL text up front. The query itself runs when the returned list's linhas function is
 * called, with percorrer passing each row through a function that turns it into text. The database
 * is held by reference and must outlive the list.
 */
#include "list_parts.h"

#include "core/data/sql_query.h"
#include "core/lifecycle/status_codes.h"

#include <map>

namespace tarvelo::reports::lista {

// Cuts, fraud findings and occurrences found in the field: one row per connection.
FonteLista listaDeCampo(data::Database& db, Rol rol, const SelecaoLista& s)
{
    // at() throws for a list type missing from this map, so the switch's default below is reached
    // by OcorrenciasCampo alone.
    static const std::map<Rol, QString> titulos = {
        {Rol::CortesCampo, QStringLiteral("Rol Cortes realizados em Campo")},
        {Rol::FraudesCampo, QStringLiteral("Rol Fraudes identificadas em Campo")},
        {Rol::OcorrenciasCampo, QStringLiteral("Rol Ocorrências de Leitura")}};
    FonteLista l = cabecalho(db, titulos.at(rol), s);
    l.colunas = {{QStringLiteral("Rota"), 1, true},      {QStringLiteral("Agente"), 3},
                 {QStringLiteral("Data de Leitura"), 2}, {QStringLiteral("CDC"), 2, true},
                 {QStringLiteral("Sequência"), 1, true}, {QStringLiteral("Nome"), 4},
                 {QStringLiteral("Endereço"), 4},        {QStringLiteral("Categoria"), 2},
                 {QStringLiteral("Natureza"), 2},        {QStringLiteral("Consumidor"), 2},
                 {QStringLiteral("Hidrômetro"), 2}};
    // These columns sit between the eleven fixed ones and the closing six. The row function adds
    // economias(q) at the same point, so the two must change together.
    for (const ColunaLista& c : colunasEconomia())
        l.colunas.push_back(c);
    l.colunas.insert(l.colunas.end(), {{QStringLiteral("Bloqueio"), 2},
                                       {QStringLiteral("Data Bloqueio"), 2},
                                       {QStringLiteral("Leitura"), 1, true},
                                       {QStringLiteral("Ocorrência"), 3},
                                       {QStringLiteral("Corte"), 1},
                                       {QStringLiteral("Fraude"), 1}});
    l.quebra = 0;

    QString condicao;
    QString ordem = QStringLiteral("C.cg_rota, C.cg_sequencia, C.cg_matricula");
    switch (rol) {
    case Rol::CortesCampo:
        condicao = QStringLiteral("D.dg_status > 3 and D.dg_flag_cortado = 'S'");
        break;
    case Rol::FraudesCampo:
        condicao = QStringLiteral("D.dg_status >= 3 and D.dg_flag_fraude = 'S'");
        break;
    default:
        condicao = QStringLiteral("D.dg_status >= 3 and D.dg_ocorrencia is not null");
        // Any other choice adds no condition and lists every recorded occurrence.
        if (s.ocorrencia.tipo == OcorrenciaEscolhida::Tipo::ExcetoLeituraNormal)
            condicao += QStringLiteral(" and D.dg_ocorrencia <> :ocorrencia");
        else if (s.ocorrencia.tipo == OcorrenciaEscolhida::Tipo::Codigo)
            condicao += QStringLiteral(" and D.dg_ocorrencia = :ocorrencia");
        // Sorting by description and then code keeps equal occurrences together within a route,
        // and keeps apart two codes that share a description.
        ordem = QStringLiteral("C.cg_rota, O.oc_descricao, D.dg_ocorrencia, C.cg_sequencia, C.cg_matricula");
        break;
    }
    const QString sql = sqlLigacoes(condicao, ordem);
    // Excluding normal readings compares with the fixed code; otherwise the operator's code is
    // taken. The value goes unused when the SQL has no :ocorrencia.
    const int ocorrencia = s.ocorrencia.tipo == OcorrenciaEscolhida::Tipo::ExcetoLeituraNormal
                               ? data::kOcorrenciaLeituraNormal
                               : s.ocorrencia.codigo;
    const bool daLista = rol == Rol::OcorrenciasCampo;
    l.linhas = [&db, s, sql, ocorrencia, daLista](const FonteLista::Destino& destino) {
        const auto preparar = [&](data::SqlQuery& q) {
            // Cuts, frauds and the unfiltered occurrence list have no such parameter, so the SQL
            // text itself decides whether there is something to bind.
            if (q.sql().contains(QLatin1String(":ocorrencia")))
                q.bind(QStringLiteral(":ocorrencia"), ocorrencia);
        };
        return percorrer(
            db, sql, s, preparar,
            [daLista](const data::SqlQuery& q) {
                QString ocorrenciaTexto = q.toText("oc_descricao");
                // The occurrence list shows the code after the description, so description
                // "Vazamento" with code 12 becomes "Vazamento", the separator, then "12". The
                // other two lists don't require an occurrence and show the description alone.
                if (daLista && !q.isNull(q.column("dg_ocorrencia")))
                    ocorrenciaTexto = ocorrenciaTexto.trimmed() + kSeparador + inteiro(q, "dg_ocorrencia");
                QStringList r = {inteiro(q, "cg_rota"),
                                 agente(q, "dg_agente", "nome_agente"),
                                 data(q, "dg_data_leitura"),
                                 inteiro(q, "cg_matricula"),
                                 inteiro(q, "cg_sequencia"),
                                 q.toText("cg_nome"),
                                 endereco(q),
                                 q.toText("categoria"),
                                 q.toText("natureza"),
                                 q.toText("consumidor"),
                                 q.toText("cg_numero_hd")};
                // Continues in column order: the economia values, then block, block date, reading,
                // occurrence, cut and fraud.
                r << economias(q) << descricaoBloqueio(q.toText("cg_bloqueado"))
                  << data(q, "cg_data_bloqueio") << inteiro(q, "dg_leitura_real") << ocorrenciaTexto
                  << q.toText("dg_flag_cortado") << q.toText("dg_flag_fraude");
                return r;
            },
            destino);
    };
    return l;
}

} // namespace tarvelo::reports::lista
