/*
 * Turns a performance result already in memory into two lists: a grid with every counter and a
 * narrower report for printing. Both builders need the selection that produced the result, because
 * its option decides which identifying columns lead each row. Cells and headings are built in
 * separate passes and match only by position, so a column added to one must be added at the same
 * place in the other. Reading-times results skip all this and go out as the list they already
 * carry.
 */
#include "performance.h"

#include "list_parts.h"

namespace tarvelo::reports {

using lista::mes;

namespace {

// An invalid time becomes an empty cell, so a row with no recorded start or end still keeps its
// columns aligned.
QString hora(const QDateTime& t)
{
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

// The identifying columns of a row, as the grid and the reports show them.
QStringList identificacao(const LinhaPerformance& l, OpcaoPerformance opcao)
{
    // A route's history needs only the month, since the route is the same in every row; an agent's
    // rows can differ in group and route, so they show all three.
    if (opcao == OpcaoPerformance::Rota)
        return {mes(l.referencia)};
    if (opcao == OpcaoPerformance::Agente)
        return {mes(l.referencia), QString::number(l.grupo), QString::number(l.rota)};
    return {QString::number(l.rota)};
}

// Must give as many headings, in the same order, as `identificacao` gives cells for the same
// option: three for an agent, one otherwise.
std::vector<ColunaLista> colunasIdentificacao(OpcaoPerformance opcao)
{
    if (opcao == OpcaoPerformance::Rota)
        return {{QStringLiteral("Referência"), 2}};
    if (opcao == OpcaoPerformance::Agente)
        return {{QStringLiteral("Referência"), 2},
                {QStringLiteral("Grupo"), 1, true},
                {QStringLiteral("Rota"), 1, true}};
    return {{QStringLiteral("Rota"), 1, true}};
}

FonteLista fonte(std::vector<QStringList> linhas)
{
    FonteLista l;
    // The closure owns the rows, so the list stays valid after the result is gone and can be read
    // again from the first row. Copying the list copies the rows with it.
    l.linhas = [linhas = std::move(linhas)](const FonteLista::Destino& destino) {
        for (const QStringList& linha : linhas)
            destino(linha);
        return static_cast<int>(linhas.size());
    };
    return l;
}

} // namespace

const std::vector<ContadorPerformance>& ContadoresPerformance()
{
    // Built on the first call and shared afterwards. The order here is the grid's column order.
    // Each `campo` must equal the key in `LinhaPerformance::contadores` letter for letter,
    // `md_entraga_correio` included, or its cell stays empty.
    static const std::vector<ContadorPerformance> contadores = {
        {"md_ligacoes", "Ligações", {2, 7}},
        {"md_leitura_campo", "Realizadas", {2, 7}},
        {"md_analise", "Crítica", {2, 7}},
        {"md_faturado_normal", "Fat. Normal", {3}},
        {"md_faturado_media", "Fat. Média", {3}},
        {"md_faturado_minima", "Fat. Mínima", {3}},
        {"md_emitidas", "Emitidas em Campo", {4}},
        {"md_emitidas_2_vezes", "Emitidas 2 Vezes", {4}},
        {"md_nao_emitidas", "Não Emitidas", {4}},
        {"md_emitidas_aviso", "Notificações", {4}},
        {"md_emitidas_2_vias", "Segunda Vias", {4}},
        {"md_alteracoes_cadastro", "Alterações", {5}},
        {"md_inclusao_cadastro", "Inclusões", {5}},
        {"md_para_corte", "Para Corte", {5}},
        {"md_cortado", "Cortados", {5}},
        {"md_fraude", "Fraudes", {5}},
        {"md_entrega_mao", "Em Mão", {6}},
        {"md_entrega_visinho", "Vizinho", {6}},
        {"md_entrega_porta", "Porta", {6}},
        {"md_entraga_correio", "Correio", {6}},
        {"md_entrega_recusado", "Recusado", {6}},
        {"md_entrega_outro", "Outro", {6}},
        {"md_nao_exec", "Não Executado", {6}},
        {"md_leituras_real", "Leit. Reais (71)", {7}},
        {"md_leituras_nao_real", "Não Reais", {7}},
        {"perc_leituras_real", "% Reais (71)", {7}},
        {"perc_leituras_nao_real", "% Não Reais", {7}},
    };
    return contadores;
}

QStringList VisoesPerformance()
{
    // The leading number is what `ContadorPerformance::visoes` refers to. Views 2 and 7 share a
    // caption and differ only by that number; view 1 appears in no counter's list because it shows
    // them all.
    return {QStringLiteral("1 · TODOS"),
            QStringLiteral("2 · Leituras Realizadas"),
            QStringLiteral("3 · Cálculo das Contas"),
            QStringLiteral("4 · Emissão de Contas"),
            QStringLiteral("5 · Serviços Realizados"),
            QStringLiteral("6 · Forma de Entrega"),
            QStringLiteral("7 · Leituras Realizadas")};
}

FonteLista GradePerformance(const ResultadoPerformance& r, const SelecaoPerformance& s)
{
    if (s.opcao == OpcaoPerformance::Horarios)
        return r.horarios;
    std::vector<QStringList> linhas;
    for (const LinhaPerformance& l : r.linhas) {
        QStringList linha = identificacao(l, s.opcao);
        linha << l.agente << l.dia.toString(QStringLiteral("dd/MM/yyyy")) << hora(l.inicio) << hora(l.fim);
        for (const ContadorPerformance& c : ContadoresPerformance()) {
            // An absent counter leaves the cell empty here, while a counter of zero shows 0; the
            // report shows 0 for both.
            const auto valor = l.contadores.find(QLatin1String(c.campo));
            linha << (valor == l.contadores.end() ? QString() : QString::number(valor->second));
        }
        linhas.push_back(linha);
    }
    FonteLista grade = fonte(std::move(linhas));
    grade.titulo = r.titulo1;
    grade.cabecalho = {{r.titulo2, QString()}};
    grade.colunas = colunasIdentificacao(s.opcao);
    grade.colunas.insert(grade.colunas.end(), {{QStringLiteral("Agente"), 3},
                                               {QStringLiteral("Data Leitura"), 2},
                                               {QStringLiteral("Início"), 1},
                                               {QStringLiteral("Fim"), 1}});
    // The same table gives cells and headings, so they cannot drift apart. With its 27 counters,
    // an agent's grid has 3 + 4 + 27 = 34 columns and the others 1 + 4 + 27 = 32.
    for (const ContadorPerformance& c : ContadoresPerformance())
        grade.colunas.push_back({QString::fromUtf8(c.titulo), 1, true});
    return grade;
}

FonteLista RelatorioPerformance(const ResultadoPerformance& r, const SelecaoPerformance& s)
{
    if (s.opcao == OpcaoPerformance::Horarios)
        return r.horarios;
    const bool recepcao = s.opcao == OpcaoPerformance::Recepcao,
               doAgente = s.opcao == OpcaoPerformance::Agente;
    std::vector<std::pair<const char*, const char*>> colunas = {{"md_ligacoes", "Ligações"},
                                                                {"md_leitura_campo", "Realizadas"},
                                                                {"md_analise", "Crítica"},
                                                                {"md_leituras_real", "Leit. Reais (71)"},
                                                                {"md_leituras_nao_real", "Não Reais"}};
    // After reception the report leaves these two out, so it has 8 counters instead of 10. They go
    // in before the last three to keep the printed order.
    if (!recepcao)
        colunas.insert(colunas.end(),
                       {{"md_emitidas_2_vias", "Segunda Vias"}, {"md_emitidas_aviso", "Notificações"}});
    colunas.insert(colunas.end(), {{"md_nao_emitidas", "Não Emitidas"},
                                   {"perc_leituras_real", "% Reais (71)"},
                                   {"perc_leituras_nao_real", "% Não Reais"}});
    std::vector<QStringList> linhas;
    for (const LinhaPerformance& l : r.linhas) {
        QStringList linha = identificacao(l, s.opcao);
        linha << l.dia.toString(QStringLiteral("dd/MM/yyyy"));
        // `count` is asked first because `at` throws on a missing key.
        for (const auto& [campo, titulo] : colunas)
            linha << QString::number(
                l.contadores.count(QLatin1String(campo)) ? l.contadores.at(QLatin1String(campo)) : 0);
        // An agent's own report would repeat the same name in every row. The heading below depends
        // on the same condition, and the two must change together.
        if (!doAgente)
            linha << l.agente;
        linhas.push_back(linha);
    }
    FonteLista relatorio = fonte(std::move(linhas));
    relatorio.titulo = r.titulo1;
    relatorio.cabecalho = {{r.titulo2, QString()}};
    relatorio.colunas = colunasIdentificacao(s.opcao);
    relatorio.colunas.push_back({QStringLiteral("Data Leitura"), 2});
    for (const auto& [campo, titulo] : colunas)
        relatorio.colunas.push_back({QString::fromUtf8(titulo), 1, true});
    if (!doAgente)
        relatorio.colunas.push_back({QStringLiteral("Leiturista"), 3});
    return relatorio;
}

} // namespace tarvelo::reports
