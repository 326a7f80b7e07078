/*
 * Pins the numbers and refusals behind the supervisor's billing summary and performance searches.
 * The first tests call the helpers for window starts, percentages and selection checks directly,
 * with no database. The fixture tests insert measurement or reading rows by hand, run the searches
 * over them and compare month windows, totals, chart values and percentages with sums worked out
 * from the inserted values.
 */
#include "core/data/sql_query.h"
#include "core/reports/billing_summary.h"
#include "core/reports/performance.h"
#include "support/test_database.h"

namespace tarvelo::reports {
namespace {

// Both starts are cut back to day one after the subtraction: 7 May gives 1 May, 23 November gives
// 1 November.
TEST(SupervisorWindows, TheHistoriesStartFromTheFirstDayOfTheirMonth)
{
    // June 2009 less 390 days is 7 May 2008; less 190 days, 23 November 2008.
    EXPECT_EQ(InicioDoHistorico(QDate(2009, 6, 1)), QDate(2008, 5, 1));
    EXPECT_EQ(InicioDosSeisMeses(QDate(2009, 6, 1)), QDate(2008, 11, 1));
}

TEST(SupervisorWindows, RealReadingPercentagesTruncateAfterTransmissionAndRoundAfterReception)
{
    // The base is field readings plus those in analysis: 9 of 10 + 2 is 75. Then 2 of 3 is 66.67,
    // which gives 66 truncated and 67 rounded, and a base of zero gives 0 instead of a division.
    EXPECT_EQ(PercentualReais(9, 10, 2, true), 75);
    EXPECT_EQ(PercentualReais(2, 3, 0, false), 66);
    EXPECT_EQ(PercentualReais(2, 3, 0, true), 67);
    EXPECT_EQ(PercentualReais(0, 0, 0, true), 0);
}

TEST(SupervisorWindows, SelectionsAreCheckedInTheWindowsOrder)
{
    // A refusal comes back as the message text, an accepted choice as the selection. With group
    // and reference both missing, the group is asked for first.
    EXPECT_EQ(std::get<QString>(ValidarResumo(OpcaoResumo::Grupo, "", "")), "Selecionar o grupo.");
    EXPECT_EQ(std::get<QString>(ValidarResumo(OpcaoResumo::RotasNaReferencia, "", "")),
              "Selecionar o grupo.");
    EXPECT_EQ(std::get<QString>(ValidarResumo(OpcaoResumo::RotasNaReferencia, "5", "")),
              "Selecionar a referência.");
    EXPECT_TRUE(std::holds_alternative<SelecaoResumo>(ValidarResumo(OpcaoResumo::Geral, "", "")));

    using O = OpcaoPerformance;
    EXPECT_EQ(std::get<QString>(ValidarPerformance(O::Referencia, "", "", "", "")), "Selecionar o grupo.");
    EXPECT_EQ(std::get<QString>(ValidarPerformance(O::Referencia, "", "5", "", "")),
              "Selecionar a referência.");
    EXPECT_EQ(std::get<QString>(ValidarPerformance(O::Rota, "", "5", "", "")), "Selecionar a rota.");
    EXPECT_EQ(std::get<QString>(ValidarPerformance(O::Horarios, "", "", "1", "")), "Selecionar o grupo.");
    EXPECT_EQ(std::get<QString>(ValidarPerformance(O::Agente, "", "", "", "")),
              "Selecionar o agente comercial.");
    // The agent's code is the number before the dot, its leading zeros dropped: "007 · ANA" gives
    // 7.
    EXPECT_EQ(std::get<SelecaoPerformance>(ValidarPerformance(O::Agente, "", "", "", "007 · ANA")).agente, 7);
}

class SupervisorFiguresTest : public test::DatabaseTest {
protected:
    // One measured route-day per month from April 2008 to June 2009, group 7.
    void measureFifteenMonths()
    {
        // The series starts a month before the general window, so April 2008 must drop out of the
        // summary.
        for (QDate month(2008, 4, 1); month <= QDate(2009, 6, 1); month = month.addMonths(1)) {
            data::SqlQuery q(
                db(), "insert into medicao (md_grupo, md_rota, md_referencia, md_agente, md_data_leitura, "
                      "md_ligacoes, md_leitura_campo, md_analise, md_leituras_real, md_valor_agua, "
                      "md_valor_esgoto, md_valor_servico, md_valor_credito, md_valor_ir) "
                      "values (7, 1, :m, 3, :d, 10, 8, 2, 7, 100.5, 50.25, 10, 5, 1)");
            q.bind(":m", month).bind(":d", month.addDays(14)).exec();
        }
    }
};

TEST_F(SupervisorFiguresTest, TheSummaryAndTheRouteHistoryCoverTheirWindows)
{
    measureFifteenMonths();
    const ResumoFaturamento geral = ResumirFaturamento(db(), {OpcaoResumo::Geral, 0, {}});
    ASSERT_EQ(geral.linhas.size(), 14u); // May 2008 to June 2009
    EXPECT_EQ(geral.linhas.front().referencia, QDate(2009, 6, 1));
    EXPECT_EQ(geral.linhas.back().referencia, QDate(2008, 5, 1));
    // Credit and tax come off: the total is 154.75, and the services series checked below holds 10
    // - 5 - 1 = 4.
    EXPECT_DOUBLE_EQ(geral.linhas.front().total(), 100.5 + 50.25 + 10 - 5 - 1);
    const std::vector<Grafico> graficos = GraficosResumo(geral);
    ASSERT_EQ(graficos.size(), 3u);
    EXPECT_EQ(graficos[2].series[0].valores.front(), 4);   // services less credit and tax
    EXPECT_EQ(graficos[2].series[1].valores.front(), 101); // 100.50 half up
    EXPECT_EQ(graficos[0].meses.front(), "06/2009");

    SelecaoPerformance rota;
    rota.opcao = OpcaoPerformance::Rota;
    rota.grupo = 7;
    rota.rota = 1;
    const ResultadoPerformance historico = PesquisarPerformance(db(), rota);
    ASSERT_EQ(historico.linhas.size(), 8u); // November 2008 to June 2009
    EXPECT_EQ(historico.linhas.back().referencia, QDate(2008, 11, 1));
    // 7 real readings out of 8 in the field plus 2 in analysis make 70 per cent, and leave 3 not
    // real.
    EXPECT_EQ(historico.linhas.front().contadores.at("perc_leituras_real"), 70);
    EXPECT_EQ(historico.linhas.front().contadores.at("md_leituras_nao_real"), 3);
}

TEST_F(SupervisorFiguresTest, ReceptionPerformanceCountsTheReadingsSoFar)
{
    SelecaoPerformance recepcao;
    recepcao.opcao = OpcaoPerformance::Recepcao;
    recepcao.grupo = 77;
    // Without readings for the group the search returns no line, rather than a line of zeros.
    EXPECT_TRUE(PesquisarPerformance(db(), recepcao).linhas.empty());

    // Ten readings in the field and two retained for critique; nine real (occurrence 71).
    for (int i = 1; i <= 12; ++i) {
        data::SqlQuery q(db(),
                         "insert into descarga (dg_grupo, dg_rota, dg_referencia, dg_matricula, dg_vias, "
                         "dg_ocorrencia, dg_data_leitura, dg_agente) values "
                         "(77, 1, '2009-06-01 00:00:00', :m, :v, :o, :d, 4)");
        // Copies code 3 marks the two retained readings, numbers 11 and 12. Reading 10 is in the
        // field but has occurrence 12, so the field count and the real count differ.
        q.bind(":m", i).bind(":v", i <= 10 ? 1 : 3).bind(":o", i <= 9 ? 71 : 12);
        q.bind(":d", QDateTime(QDate(2009, 6, 15), QTime(8, i))).exec();
    }
    const ResultadoPerformance r = PesquisarPerformance(db(), recepcao);
    ASSERT_EQ(r.linhas.size(), 1u);
    const auto& c = r.linhas.front().contadores;
    EXPECT_EQ(c.at("md_leitura_campo"), 10);
    EXPECT_EQ(c.at("md_analise"), 2);
    EXPECT_EQ(c.at("md_leituras_real"), 9);
    EXPECT_EQ(c.at("md_leituras_nao_real"), 3);
    // 9 of 12 readings. The start and end checked below are the earliest and latest minutes
    // inserted, 08:01 and 08:12.
    EXPECT_EQ(c.at("perc_leituras_real"), 75);
    EXPECT_EQ(c.at("perc_leituras_nao_real"), 25);
    EXPECT_EQ(r.titulo1, "Performace dos Agentes na Referência (Após Recepção)");
    EXPECT_EQ(r.linhas.front().inicio.time(), QTime(8, 1));
    EXPECT_EQ(r.linhas.front().fim.time(), QTime(8, 12));
}

} // namespace
} // namespace tarvelo::reports
