/*
 * Gathers the meter readers' performance figures from two sources: the counters stored in
 * `medicao` and the live readings in `descarga`. GruposPerformance, RotasPerformance and
 * AgentesPerformance supply the choices, ValidarPerformance turns the chosen texts into a
 * selection or an error message, and PesquisarPerformance runs the query for the selected option.
 * The stored and the live counters end up in the same row type and both pass through completar for
 * the derived values; the timetable of readings is a list of its own. Agent labels are written by
 * rotuloAgente and taken apart again in ValidarPerformance, so both depend on one format.
 */
#include "performance.h"

#include "core/data/database.h"
#include "core/data/list_items.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/status_codes.h"
#include "list_parts.h"

#include <cmath>

namespace tarvelo::reports {

using lista::mes;
using lista::mesDoTexto;

namespace {

// Stands between code and name in agent labels. ValidarPerformance splits on it, so building and
// splitting must keep using the same text.
const QString kSeparador = QStringLiteral(" · ");

// The counters every `medicao` row carries, as the grid and reports read them.
const char* const kCamposMedicao[] = {
    "md_ligacoes",          "md_leitura_campo",   "md_analise",         "md_faturado_normal",
    "md_faturado_media",    "md_faturado_minima", "md_emitidas",        "md_emitidas_2_vezes",
    "md_nao_emitidas",      "md_emitidas_aviso",  "md_emitidas_2_vias", "md_alteracoes_cadastro",
    "md_inclusao_cadastro", "md_para_corte",      "md_cortado",         "md_fraude",
    "md_entrega_mao",       "md_entrega_visinho", "md_entrega_porta",   "md_entraga_correio",
    "md_entrega_recusado",  "md_entrega_outro",   "md_nao_exec",        "md_leituras_real"};

// The non-real readings and both percentages, from the row's counters.
void completar(LinhaPerformance& l, bool arredondar)
{
    auto& c = l.contadores;
    // Readings held for analysis count as read too. With 90 in the field, 10 held and 80 real, the
    // total is 100, so 20 are not real and the percentages are 80 and 20.
    const qint64 lidas = c["md_leitura_campo"] + c["md_analise"];
    c["md_leituras_nao_real"] = lidas - c["md_leituras_real"];
    c["perc_leituras_real"] =
        PercentualReais(c["md_leituras_real"], c["md_leitura_campo"], c["md_analise"], arredondar);
    // Taken as the remainder instead of being calculated separately, so the two percentages add up
    // to 100 whichever way the first was rounded. With nothing read they are 0 and 100.
    c["perc_leituras_nao_real"] = 100 - c["perc_leituras_real"];
}

// Yields only the name; rotuloAgente adds the code. The max makes the subquery return a single
// value even if the code is repeated within the group, and null if the agent is not there. Both
// arguments are columns of the surrounding statement.
QString agenteSql(const char* grupo, const char* agente)
{
    // "007 · NAME" from the group's agents.
    return QStringLiteral("(select max(A.ag_nome) from agentes A where A.ag_grupo = %1 and A.ag_codigo = %2)")
        .arg(QLatin1String(grupo), QLatin1String(agente));
}

// Code 7 with the name "ANA " becomes "007 · ANA".
QString rotuloAgente(int codigo, const QString& nome)
{
    return data::PreencherZeros(QString::number(codigo), 3) + kSeparador + nome.trimmed();
}

std::vector<LinhaPerformance> lerMedicao(data::Database& db, const SelecaoPerformance& s)
{
    // Null counters are read as 0 so that the totals and percentages can be computed from them;
    // the alias keeps the original name for reading the row.
    QStringList campos;
    for (const char* c : kCamposMedicao)
        campos << QStringLiteral("coalesce(%1, 0) as %1").arg(QLatin1String(c));
    const data::Dialect& d = db.dialect();
    QString condicao, ordem;
    // Picks the filter and the order that suits it: one month of a group, the history of a route,
    // or the history of an agent across groups. The default branch is the agent's, since
    // PesquisarPerformance sends the two remaining options to other readers.
    switch (s.opcao) {
    case OpcaoPerformance::Referencia:
        condicao = QStringLiteral("md_grupo = :g and md_referencia = %1").arg(d.timestampParameter(":ref"));
        ordem = QStringLiteral("md_rota, md_data_leitura, md_agente");
        break;
    case OpcaoPerformance::Rota:
        condicao = QStringLiteral("md_grupo = :g and md_rota = :r and md_referencia >= %1")
                       .arg(d.timestampParameter(":inicio"));
        ordem = QStringLiteral("md_referencia desc, md_data_leitura, md_agente");
        break;
    default:
        condicao =
            QStringLiteral("md_agente = :a and md_referencia >= %1").arg(d.timestampParameter(":inicio"));
        ordem = QStringLiteral("md_referencia desc, md_grupo, md_rota, md_data_leitura");
        break;
    }
    data::SqlQuery q(
        db, QStringLiteral("select md_grupo, md_rota, md_referencia, md_agente, md_data_leitura, "
                           "md_hora_inicio, md_hora_fim, %1, %2 as nome_agente from medicao "
                           "where %3 order by %4")
                .arg(campos.join(QStringLiteral(", ")), agenteSql("md_grupo", "md_agente"), condicao, ordem));
    if (condicao.contains(QLatin1String(":g")))
        q.bind(QStringLiteral(":g"), s.grupo);
    if (condicao.contains(QLatin1String(":r")))
        q.bind(QStringLiteral(":r"), s.rota);
    if (condicao.contains(QLatin1String(":a")))
        q.bind(QStringLiteral(":a"), s.agente);
    if (condicao.contains(QLatin1String(":ref")))
        q.bind(QStringLiteral(":ref"), s.referencia);
    // The history window counts back from the latest month in `medicao`, not from today, so it
    // still shows data when the last cycle is old. Today's date serves only when the table has no
    // month at all.
    if (condicao.contains(QLatin1String(":inicio"))) {
        const QDate ultima =
            data::SqlQuery(db, QStringLiteral("select max(md_referencia) from medicao")).scalar().toDate();
        q.bind(QStringLiteral(":inicio"),
               InicioDosSeisMeses(ultima.isValid() ? ultima : QDate::currentDate()));
    }
    q.exec();
    std::vector<LinhaPerformance> linhas;
    while (q.next()) {
        LinhaPerformance l;
        l.grupo = q.toInt("md_grupo");
        l.rota = q.toInt("md_rota");
        l.referencia = q.toDate("md_referencia");
        l.dia = q.toDate("md_data_leitura");
        l.agente = rotuloAgente(q.toInt("md_agente"), q.toText("nome_agente"));
        l.inicio = q.toDateTime("md_hora_inicio");
        l.fim = q.toDateTime("md_hora_fim");
        for (const char* c : kCamposMedicao)
            l.contadores[QLatin1String(c)] = q.toInt64(c);
        // Stored rows use the truncated percentage, unlike the live ones in lerRecepcao.
        completar(l, false);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// The cycle in progress, counted from `descarga` as the transmission would.
std::vector<LinhaPerformance> lerRecepcao(data::Database& db, int grupo)
{
    const data::Dialect& d = db.dialect();
    // Counts the rows that meet a condition. A comparison with null is not true and falls to the
    // else, adding 0, so conditions that must count nulls wrap the column in coalesce.
    const auto conta = [](const QString& condicao, const char* nome) {
        return QStringLiteral("sum(case when %1 then 1 else 0 end) as %2").arg(condicao, QLatin1String(nome));
    };
    // Each reading falls in either md_leitura_campo or md_analise, and in exactly one of
    // md_emitidas, md_emitidas_2_vezes and md_nao_emitidas. Four readings with dg_vias 1, 2, 3 and
    // null give 3 in the field and 1 held, and 1, 1 and 2 for the issue counters. A missing
    // calculation code counts as '6', normal billing, and a missing cut flag as 'S'.
    QStringList c = {
        QStringLiteral("count(*) as md_ligacoes"),
        conta(QStringLiteral("D.dg_ocorrencia = %1").arg(data::kOcorrenciaLeituraNormal), "md_leituras_real"),
        conta(QStringLiteral("coalesce(D.dg_vias, 1) <> 3"), "md_leitura_campo"),
        conta(QStringLiteral("D.dg_vias = 3"), "md_analise"),
        conta(QStringLiteral("coalesce(O.oc_calculo, '6') = '6'"), "md_faturado_normal"),
        conta(QStringLiteral("O.oc_calculo in ('2', '7')"), "md_faturado_media"),
        conta(QStringLiteral("O.oc_calculo = '8'"), "md_faturado_minima"),
        conta(QStringLiteral("D.dg_vias = 1"), "md_emitidas"),
        conta(QStringLiteral("D.dg_vias = 2"), "md_emitidas_2_vezes"),
        conta(QStringLiteral("coalesce(D.dg_vias, 0) not in (1, 2)"), "md_nao_emitidas"),
        conta(QStringLiteral("D.dg_flag_aviso in ('S', '1')"), "md_emitidas_aviso"),
        conta(QStringLiteral("D.dg_flag_fraude = 'S'"), "md_fraude"),
        conta(QStringLiteral("coalesce(C.cg_flag_cortar, 'S') = 'S'"), "md_para_corte"),
        conta(QStringLiteral("D.dg_flag_cortado = 'S'"), "md_cortado")};
    // The position gives the delivery code: code 3 is entregas[2], md_entrega_porta. A null code
    // counts as 7, md_nao_exec. The names must be spelled exactly as in kCamposMedicao, which is
    // used to read them back.
    const char* const entregas[] = {"md_entrega_mao",     "md_entrega_visinho",  "md_entrega_porta",
                                    "md_entraga_correio", "md_entrega_recusado", "md_entrega_outro",
                                    "md_nao_exec"};
    for (int forma = 1; forma <= 7; ++forma)
        c << conta(QStringLiteral("coalesce(D.dg_forma_entrega, 7) = %1").arg(forma), entregas[forma - 1]);
    // The same expression goes into the select and the group by, so a route read over two days
    // gives a row for each day, with its first and last reading times.
    const QString dia = d.dateOnly(QStringLiteral("D.dg_data_leitura"));
    // The counters add up joined rows, so carga and ocorrencias must match at most one row per
    // reading; a second match would count that reading twice.
    data::SqlQuery q(
        db, QStringLiteral(
                "select D.dg_grupo, D.dg_rota, D.dg_referencia, D.dg_agente, %1 as dia, "
                "%2 as nome_agente, min(D.dg_data_leitura) as inicio, max(D.dg_data_leitura) as fim, %3 "
                "from descarga D left join carga C on C.cg_grupo = D.dg_grupo and C.cg_rota = D.dg_rota "
                "and C.cg_matricula = D.dg_matricula "
                "left join ocorrencias O on O.oc_grupo = D.dg_grupo and O.oc_referencia = D.dg_referencia "
                "and O.oc_codigo = D.dg_ocorrencia where D.dg_grupo = :g "
                "group by D.dg_grupo, D.dg_rota, D.dg_referencia, D.dg_agente, %1 "
                "order by D.dg_rota, dia, D.dg_agente")
                .arg(dia, agenteSql("D.dg_grupo", "D.dg_agente"), c.join(QStringLiteral(", "))));
    q.bind(QStringLiteral(":g"), grupo).exec();
    std::vector<LinhaPerformance> linhas;
    while (q.next()) {
        LinhaPerformance l;
        l.grupo = q.toInt("dg_grupo");
        l.rota = q.toInt("dg_rota");
        l.referencia = q.toDate("dg_referencia");
        l.dia = q.toDate("dia");
        // Readings without an agent form a group of their own, whose label stays blank instead of
        // showing an invented code.
        l.agente = q.isNull(q.column("dg_agente"))
                       ? QString()
                       : rotuloAgente(q.toInt("dg_agente"), q.toText("nome_agente"));
        l.inicio = q.toDateTime("inicio");
        l.fim = q.toDateTime("fim");
        // The statement above doesn't produce these three counters, so asking the row for them has
        // to be avoided. qstrcmp gives 0 on equality, so the test passes only for names different
        // from all three.
        for (const char* campo : kCamposMedicao)
            if (qstrcmp(campo, "md_emitidas_2_vias") && qstrcmp(campo, "md_alteracoes_cadastro") &&
                qstrcmp(campo, "md_inclusao_cadastro"))
                l.contadores[QLatin1String(campo)] = q.toInt64(campo);
        // Rounds to the nearest whole number: 2 real readings out of 3 give 67 here and 66 in
        // lerMedicao.
        completar(l, true);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// A route's readings by time, each with the time until the next reading of another connection.
FonteLista horarios(data::Database& db, const SelecaoPerformance& s)
{
    // Loads all the readings before producing a line, because the last cell of each depends on a
    // reading further down.
    FonteLista l;
    l.titulo = QStringLiteral("Rol Horário de Leituras");
    l.cabecalho = {{QStringLiteral("Grupo:"), QString::number(s.grupo)},
                   {QStringLiteral("Rota:"), QString::number(s.rota)}};
    l.colunas = {{QStringLiteral("Data/Hora Leitura"), 3},
                 {QStringLiteral("Leiturista"), 3},
                 {QStringLiteral("CDC"), 2, true},
                 {QStringLiteral("Leitura"), 1, true},
                 {QStringLiteral("Calc"), 1},
                 {QStringLiteral("Emit"), 1},
                 {QStringLiteral("Fat"), 1},
                 {QStringLiteral("Vias"), 1, true},
                 {QStringLiteral("Tempo"), 2}};
    // The time order is what the intervals below rely on: a later row never has an earlier time,
    // so no interval is negative. Rows without a reading time are left out because they have no
    // place in that order.
    data::SqlQuery q(
        db, QStringLiteral("select D.dg_data_leitura, D.dg_agente, D.dg_matricula, D.dg_leitura_real, "
                           "D.dg_flag_calculada, D.dg_flag_emitida, D.dg_flag_faturado, D.dg_vias, "
                           "D.dg_referencia, %1 as nome_agente from descarga D where D.dg_grupo = :g "
                           "and D.dg_rota = :r and D.dg_data_leitura is not null "
                           "order by D.dg_data_leitura, D.dg_matricula")
                .arg(agenteSql("D.dg_grupo", "D.dg_agente")));
    q.bind(QStringLiteral(":g"), s.grupo).bind(QStringLiteral(":r"), s.rota).exec();
    struct Leitura {
        QDateTime quando;
        int matricula;
        QStringList campos;
    };
    std::vector<Leitura> leituras;
    QDate referencia;
    while (q.next()) {
        referencia = q.toDate("dg_referencia");
        const QDateTime quando = q.toDateTime("dg_data_leitura");
        leituras.push_back(
            {quando,
             q.toInt("dg_matricula"),
             {quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
              q.isNull(q.column("dg_agente")) ? QString()
                                              : rotuloAgente(q.toInt("dg_agente"), q.toText("nome_agente")),
              q.toText("dg_matricula"), q.toText("dg_leitura_real"), q.toText("dg_flag_calculada"),
              q.toText("dg_flag_emitida"), q.toText("dg_flag_faturado"), q.toText("dg_vias")}});
    }
    // Added only after the loop because the month comes from the rows themselves, the last one
    // read; with no rows it stays blank.
    l.cabecalho.push_back({QStringLiteral("Referência:"), mes(referencia)});
    // The next reading of another connection: the first at this time or later.
    for (std::size_t i = 0; i < leituras.size(); ++i) {
        // Stays blank when no other connection follows, as in the last line.
        QString tempo;
        // Repeated readings of one connection are skipped over. With connection A at 08:00 and
        // 08:01 and B at 08:05, the lines show 00:05:00, 00:04:00 and a blank.
        for (std::size_t j = i + 1; j < leituras.size(); ++j)
            if (leituras[j].matricula != leituras[i].matricula) {
                const qint64 segundos = leituras[i].quando.secsTo(leituras[j].quando);
                // Hours are not wrapped at 24, so a gap overnight or longer keeps its full length;
                // 3725 seconds give 01:02:05.
                tempo = QStringLiteral("%1:%2:%3")
                            .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
                            .arg(segundos / 60 % 60, 2, 10, QLatin1Char('0'))
                            .arg(segundos % 60, 2, 10, QLatin1Char('0'));
                break;
            }
        leituras[i].campos << tempo;
    }
    std::vector<QStringList> linhas;
    for (Leitura& leitura : leituras)
        linhas.push_back(std::move(leitura.campos));
    // The list keeps its own copy of the finished rows, so it can be run again and no longer needs
    // the database.
    l.linhas = [linhas](const FonteLista::Destino& destino) {
        for (const QStringList& linha : linhas)
            destino(linha);
        return static_cast<int>(linhas.size());
    };
    return l;
}

} // namespace

// Checks only what the option needs, in the order group, route, month, agent, and returns the
// message for the first one missing. Fields the option doesn't use are not filled from the texts,
// so a reader must not rely on them.
std::variant<SelecaoPerformance, QString> ValidarPerformance(OpcaoPerformance opcao,
                                                             const QString& referencia, const QString& grupo,
                                                             const QString& rota, const QString& agente)
{
    SelecaoPerformance s;
    s.opcao = opcao;
    bool numero = false;
    // An agent's history spans all groups, so this is the one option that goes without a group.
    if (opcao != OpcaoPerformance::Agente) {
        s.grupo = grupo.trimmed().toInt(&numero);
        if (!numero)
            return QStringLiteral("Selecionar o grupo.");
    }
    if (opcao == OpcaoPerformance::Rota || opcao == OpcaoPerformance::Horarios) {
        s.rota = rota.trimmed().toInt(&numero);
        if (!numero)
            return QStringLiteral("Selecionar a rota.");
    }
    if (opcao == OpcaoPerformance::Referencia) {
        s.referencia = mesDoTexto(referencia);
        if (!s.referencia.isValid())
            return QStringLiteral("Selecionar a referência.");
    }
    if (opcao == OpcaoPerformance::Agente) {
        // The full label is kept for the result's title, while the number taken from it goes to
        // the query.
        s.textoAgente = agente.trimmed();
        if (s.textoAgente.isEmpty())
            return QStringLiteral("Selecionar o agente comercial.");
        // "007 · ANA" gives "007" and then 7. Text without the separator is taken whole, so a bare
        // "7" is accepted too.
        s.agente = s.textoAgente.section(kSeparador, 0, 0).trimmed().toInt(&numero);
        if (!numero)
            return QStringLiteral("Selecionar o agente comercial.");
    }
    return s;
}

// The divisor is the field readings plus those held for analysis; with none the result is 0, which
// avoids a division by zero.
int PercentualReais(qint64 reais, qint64 campo, qint64 analise, bool arredondar)
{
    const qint64 lidas = campo + analise;
    if (lidas == 0)
        return 0;
    // Multiplying before dividing matters in integer arithmetic: 2 * 100 / 3 is 66, whereas 2 / 3
    // * 100 would be 0.
    if (!arredondar)
        return static_cast<int>(reais * 100 / lidas);
    return static_cast<int>(std::llround(static_cast<double>(reais) * 100.0 / static_cast<double>(lidas)));
}

// Goes back 190 days and then to the first of that month: 01/07/2024 leads to 24/12/2023 and so to
// 01/12/2023. The queries compare with >=, so that month is included.
QDate InicioDosSeisMeses(const QDate& ultimaReferencia)
{
    const QDate antes = ultimaReferencia.addDays(-190);
    return QDate(antes.year(), antes.month(), 1);
}

// Expects a selection that passed ValidarPerformance. The timetable option fills `horarios`, the
// others fill `linhas`, so the caller has to look at the option to know which one to show.
ResultadoPerformance PesquisarPerformance(data::Database& db, const SelecaoPerformance& s)
{
    ResultadoPerformance r;
    switch (s.opcao) {
    case OpcaoPerformance::Referencia:
        r.aba = QStringLiteral("Dados na Referência (Após Transmissão)");
        r.titulo1 = QStringLiteral("Performace dos Agentes na Referência");
        r.titulo2 = QStringLiteral("Referência: %1 - Grupo: %2").arg(mes(s.referencia)).arg(s.grupo);
        r.linhas = lerMedicao(db, s);
        break;
    case OpcaoPerformance::Rota:
        r.aba = QStringLiteral("Histórico da Rota");
        r.titulo1 = QStringLiteral("Performace dos Agentes - Histórico da Rota nos últimos 06 meses");
        r.titulo2 = QStringLiteral("Grupo: %1 - Rota: %2").arg(s.grupo).arg(s.rota);
        r.linhas = lerMedicao(db, s);
        break;
    case OpcaoPerformance::Agente:
        r.aba = QStringLiteral("Histórico do Agente");
        r.titulo1 = QStringLiteral("Performace dos Agentes - Histórico do Agente nos últimos 06 meses");
        r.titulo2 = QStringLiteral("Agente comercial: ") + s.textoAgente;
        r.linhas = lerMedicao(db, s);
        break;
    case OpcaoPerformance::Horarios:
        r.aba = QStringLiteral("Horarios Emissão");
        r.horarios = horarios(db, s);
        // Copied from the finished list, so it has to come after the call above.
        r.titulo1 = r.horarios.titulo;
        break;
    case OpcaoPerformance::Recepcao:
        r.aba = QStringLiteral("Dados na Referência (Após Recepção)");
        r.titulo1 = QStringLiteral("Performace dos Agentes na Referência (Após Recepção)");
        r.titulo2 = QStringLiteral("Grupo: %1").arg(s.grupo);
        r.linhas = lerRecepcao(db, s.grupo);
        break;
    }
    return r;
}

// Offers the groups from the table the chosen option will read: `descarga` for the timetable and
// the live counts, `medicao` for the rest. The month narrows the groups only for the option by
// reference and is ignored otherwise.
std::vector<int> GruposPerformance(data::Database& db, OpcaoPerformance opcao, const QDate& referencia)
{
    const bool aoVivo = opcao == OpcaoPerformance::Horarios || opcao == OpcaoPerformance::Recepcao;
    const bool daReferencia = opcao == OpcaoPerformance::Referencia;
    data::SqlQuery q(
        db, aoVivo         ? QStringLiteral("select distinct dg_grupo from descarga order by dg_grupo")
            : daReferencia ? QStringLiteral("select distinct md_grupo from medicao where md_referencia = %1 "
                                            "order by md_grupo")
                                 .arg(db.dialect().timestampParameter(QStringLiteral(":ref")))
                           : QStringLiteral("select distinct md_grupo from medicao order by md_grupo"));
    if (daReferencia)
        q.bind(QStringLiteral(":ref"), referencia);
    return lista::inteiros(q);
}

// The timetable reads `descarga`, so its routes must come from there; a route of the current cycle
// may not be in `medicao` yet.
std::vector<int> RotasPerformance(data::Database& db, OpcaoPerformance opcao, int grupo)
{
    data::SqlQuery q(
        db,
        opcao == OpcaoPerformance::Horarios
            ? QStringLiteral("select distinct dg_rota from descarga where dg_grupo = :g order by dg_rota")
            : QStringLiteral("select distinct md_rota from medicao where md_grupo = :g order by md_rota"));
    q.bind(QStringLiteral(":g"), grupo);
    return lista::inteiros(q);
}

// A code can appear in several groups, so grouping gives one entry per code, with the highest name
// in sort order. The labels are in the form ValidarPerformance expects back as the agent's text.
QStringList AgentesPerformance(data::Database& db)
{
    data::SqlQuery q(
        db,
        QStringLiteral("select ag_codigo, max(ag_nome) from agentes group by ag_codigo order by ag_codigo"));
    q.exec();
    QStringList agentes;
    while (q.next())
        agentes << rotuloAgente(q.toInt(0), q.toText(1));
    return agentes;
}

} // namespace tarvelo::reports
