/*
 * Sums the `medicao` table into the lines of the billing summary, then turns those lines into a
 * printable list and three charts. ValidarResumo builds a selection from the window's text, and
 * ResumirFaturamento runs the matching query. Its result goes to ListaResumo and GraficosResumo,
 * which work from memory and do not touch the database again. Both views share somas() for the
 * sums and lerLinha for reading them, so the column aliases in one must match the names in the
 * other. ListaResumo must get the same selection that produced the result, because that decides
 * whether a line stands for a route or a month.
 */
#include "billing_summary.h"

#include "core/app/brazilian_locale.h"
#include "core/billing/number_format.h"
#include "core/billing/rounding.h"
#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "list_parts.h"

namespace tarvelo::reports {

using lista::mes;

namespace {

// Returns the select-list fragment that both queries insert before their "from". Each column has
// its own coalesce because a null term in an addition makes the whole addition null: a line with
// no PIS value would otherwise drop its IR, CSLL and COFINS from the taxes too.
QString somas()
{
    // Joins the six categories with " + ", giving "coalesce(md_consumo_faturado_res, 0) +
    // coalesce(md_consumo_faturado_com, 0) + ..." inside a single sum.
    QStringList faturado;
    for (const char* c : {"res", "com", "ind", "pub", "soc", "ea"})
        faturado << QStringLiteral("coalesce(md_consumo_faturado_%1, 0)").arg(QLatin1String(c));
    return QStringLiteral(
               "sum(coalesce(md_ligacoes, 0)) as ligacoes, sum(coalesce(md_valor_agua, 0)) as agua, "
               "sum(coalesce(md_valor_esgoto, 0)) as esgoto, sum(coalesce(md_valor_servico, 0)) as servico, "
               "sum(coalesce(md_valor_credito, 0)) as credito, sum(coalesce(md_valor_devolucao, 0)) as "
               "reducao, "
               "sum(coalesce(md_valor_ir, 0) + coalesce(md_valor_csll, 0) + coalesce(md_valor_pis, 0) + "
               "coalesce(md_valor_cofins, 0)) as impostos, sum(coalesce(md_valor_saldo_debito, 0)) as saldo, "
               "sum(coalesce(md_consumo_medido, 0)) as volume_agua, "
               "sum(coalesce(md_consumo_medido_esg, 0)) as volume_esgoto, sum(%1) as faturado")
        .arg(faturado.join(QStringLiteral(" + ")));
}

// Leaves referencia and rota at their defaults, since the two queries group by different columns.
// The caller fills in the one that identifies its line.
LinhaResumo lerLinha(const data::SqlQuery& q)
{
    LinhaResumo l;
    l.ligacoes = q.toInt64("ligacoes");
    l.agua = q.toDouble("agua");
    l.esgoto = q.toDouble("esgoto");
    l.servico = q.toDouble("servico");
    l.credito = q.toDouble("credito");
    l.reducao = q.toDouble("reducao");
    l.impostos = q.toDouble("impostos");
    l.saldoDebito = q.toDouble("saldo");
    l.volumeAgua = q.toInt64("volume_agua");
    l.volumeEsgoto = q.toInt64("volume_esgoto");
    l.volumeFaturado = q.toInt64("faturado");
    return l;
}

} // namespace

std::variant<SelecaoResumo, QString> ValidarResumo(OpcaoResumo opcao, const QString& grupo,
                                                   const QString& referencia)
{
    SelecaoResumo s;
    s.opcao = opcao;
    // The general view has no filter, so the group and month texts are not even read, and grupo
    // stays 0.
    if (opcao == OpcaoResumo::Geral)
        return s;
    // toInt also fails on empty text, so an unselected group and a non-numeric one give the same
    // message.
    bool numero = false;
    s.grupo = grupo.trimmed().toInt(&numero);
    if (!numero)
        return QStringLiteral("Selecionar o grupo.");
    if (opcao == OpcaoResumo::RotasNaReferencia) {
        s.referencia = lista::mesDoTexto(referencia);
        if (!s.referencia.isValid())
            return QStringLiteral("Selecionar a referência.");
    }
    return s;
}

QDate InicioDoHistorico(const QDate& ultimaReferencia)
{
    // Going back 390 days passes a full year by 24 or 25 days, and the result is then moved to day
    // 1. With a latest month of 1 December 2023 it lands on 6 November 2022, so the history starts
    // on 1 November 2022.
    const QDate antes = ultimaReferencia.addDays(-390);
    return QDate(antes.year(), antes.month(), 1);
}

ResumoFaturamento ResumirFaturamento(data::Database& db, const SelecaoResumo& s)
{
    ResumoFaturamento resumo;
    const data::Dialect& d = db.dialect();
    if (s.opcao == OpcaoResumo::RotasNaReferencia) {
        resumo.aba = QStringLiteral("Faturamento por Rota na Referência");
        // The month is compared by equality, so s.referencia has to be exactly the date stored in
        // md_referencia.
        data::SqlQuery q(
            db, QStringLiteral("select md_rota, %1 from medicao where md_grupo = :g and md_referencia = %2 "
                               "group by md_rota order by md_rota")
                    .arg(somas(), d.timestampParameter(QStringLiteral(":ref"))));
        q.bind(QStringLiteral(":g"), s.grupo).bind(QStringLiteral(":ref"), s.referencia).exec();
        while (q.next()) {
            LinhaResumo l = lerLinha(q);
            l.rota = q.toInt("md_rota");
            // The query groups by route alone and does not return the month, so it is copied from
            // the selection.
            l.referencia = s.referencia;
            resumo.linhas.push_back(l);
        }
        return resumo;
    }
    const bool doGrupo = s.opcao == OpcaoResumo::Grupo;
    resumo.aba = doGrupo ? QStringLiteral("Histórico de Faturamento do Grupo")
                         : QStringLiteral("Histórico de Faturamento Geral");
    // The latest month is taken over the whole table, even for one group. A group that was last
    // measured earlier gets the same starting month and simply has fewer lines.
    const QDate ultima =
        data::SqlQuery(db, QStringLiteral("select max(md_referencia) from medicao")).scalar().toDate();
    // max over an empty table is null and gives an invalid date. The result then has its title but
    // no lines.
    if (!ultima.isValid())
        return resumo;
    data::SqlQuery q(db, QStringLiteral("select md_referencia, %1 from medicao where md_referencia >= %2%3 "
                                        "group by md_referencia order by md_referencia desc")
                             .arg(somas(), d.timestampParameter(QStringLiteral(":inicio")),
                                  doGrupo ? QStringLiteral(" and md_grupo = :g") : QString()));
    q.bind(QStringLiteral(":inicio"), InicioDoHistorico(ultima));
    // The :g placeholder is in the text only when doGrupo added its condition, so the bind has to
    // follow the same test.
    if (doGrupo)
        q.bind(QStringLiteral(":g"), s.grupo);
    q.exec();
    while (q.next()) {
        LinhaResumo l = lerLinha(q);
        l.referencia = q.toDate("md_referencia");
        resumo.linhas.push_back(l);
    }
    return resumo;
}

FonteLista ListaResumo(const ResumoFaturamento& resumo, const SelecaoResumo& s)
{
    FonteLista l;
    l.titulo = resumo.aba;
    const bool porRota = s.opcao == OpcaoResumo::RotasNaReferencia;
    if (s.opcao != OpcaoResumo::Geral)
        l.cabecalho.push_back({QStringLiteral("Grupo:"), QString::number(s.grupo)});
    if (porRota)
        l.cabecalho.push_back({QStringLiteral("Referência:"), mes(s.referencia)});
    l.colunas = {{porRota ? QStringLiteral("Rota") : QStringLiteral("Referência"), 1, porRota}};
    // These eleven titles follow the first column and must stay in the order of the cells passed
    // to destino below. Billed volume is not among them; only the charts show it.
    for (const char* titulo :
         {"Ligações", "Valor Água", "Valor Esgoto", "Valor Serviço", "Valor Crédito", "Valor Redução",
          "Retensão Imposto", "Valor Total", "Saldo a Faturar", "Volume Água", "Volume Esgoto"})
        l.colunas.push_back({QString::fromUtf8(titulo), 1, true});
    // The lambda keeps its own copy of the lines, so the list stays usable after resumo is gone.
    const std::vector<LinhaResumo> linhas = resumo.linhas;
    l.linhas = [linhas, porRota](const FonteLista::Destino& destino) {
        const QLocale br = app::localidadeBrasileira();
        for (const LinhaResumo& r : linhas)
            destino({porRota ? QString::number(r.rota) : mes(r.referencia),
                     billing::FormatarVolume(r.ligacoes, br), billing::FormatarValor(r.agua, br),
                     billing::FormatarValor(r.esgoto, br), billing::FormatarValor(r.servico, br),
                     billing::FormatarValor(r.credito, br), billing::FormatarValor(r.reducao, br),
                     billing::FormatarValor(r.impostos, br), billing::FormatarValor(r.total(), br),
                     billing::FormatarValor(r.saldoDebito, br), billing::FormatarVolume(r.volumeAgua, br),
                     billing::FormatarVolume(r.volumeEsgoto, br)});
        return static_cast<int>(linhas.size());
    };
    return l;
}

// Adds one point per summary line to each series, in the order of the lines, so position i of
// every series belongs to position i of meses. The labels come from the month, not the route.
std::vector<Grafico> GraficosResumo(const ResumoFaturamento& resumo)
{
    Grafico ligacoes{
        QStringLiteral("Ligações"), {}, {{QStringLiteral("Ligações"), QStringLiteral("aqua"), {}}}};
    Grafico volumes{QStringLiteral("Volumes"),
                    {},
                    {{QStringLiteral("Volume Medido"), QStringLiteral("red"), {}},
                     {QStringLiteral("Volume Faturado"), QStringLiteral("green"), {}}}};
    Grafico valores{QStringLiteral("Valores"),
                    {},
                    {{QStringLiteral("Serviços"), QStringLiteral("red"), {}},
                     {QStringLiteral("Água"), QStringLiteral("green"), {}},
                     {QStringLiteral("Esgoto"), QStringLiteral("yellow"), {}}}};
    for (const LinhaResumo& r : resumo.linhas) {
        for (Grafico* g : {&ligacoes, &volumes, &valores})
            g->meses << mes(r.referencia);
        ligacoes.series[0].valores.push_back(r.ligacoes);
        volumes.series[0].valores.push_back(r.volumeAgua);
        volumes.series[1].valores.push_back(r.volumeFaturado);
        // The services bar is what remains of the total after water and sewer: services less
        // credits, reduction and taxes. With water 100, sewer 80, services 30, credits 10,
        // reduction 5 and taxes 2, the total is 193 and the bar shows 13. It goes below zero when
        // the deductions exceed the services. Series hold whole numbers, hence the rounding.
        valores.series[0].valores.push_back(billing::Arredondar(r.total() - (r.agua + r.esgoto)));
        valores.series[1].valores.push_back(billing::Arredondar(r.agua));
        valores.series[2].valores.push_back(billing::Arredondar(r.esgoto));
    }
    return {ligacoes, volumes, valores};
}

std::vector<int> GruposMedidos(data::Database& db)
{
    data::SqlQuery q(db, QStringLiteral("select distinct md_grupo from medicao order by md_grupo desc"));
    return lista::inteiros(q);
}

// A group with no measurements gives an empty list.
QStringList ReferenciasDoGrupo(data::Database& db, int grupo)
{
    data::SqlQuery q(db, QStringLiteral("select distinct md_referencia from medicao where md_grupo = :g "
                                        "order by md_referencia desc"));
    q.bind(QStringLiteral(":g"), grupo);
    return lista::meses(q);
}

} // namespace tarvelo::reports
