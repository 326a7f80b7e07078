#include "core/billing/billing_engine.h"
#include "core/critique/critique.h"
#include "core/data/sql_query.h"
#include "critique_fixture.h"

#include <gtest/gtest.h>

namespace tarvelo::critique {
namespace {

struct VariationCase {
    int average;
    std::optional<qint64> measured;
    const char* text;
};

class ConsumptionVariationTest : public ::testing::TestWithParam<VariationCase> {};

TEST_P(ConsumptionVariationTest, ComparesTheConsumptionWithTheAverage)
{
    LigacaoCritica l;
    l.consumoMedio = GetParam().average;
    l.consumoMedido = GetParam().measured;
    EXPECT_EQ(TextoVariacaoConsumo(l, QLocale(QLocale::Portuguese, QLocale::Brazil)),
              QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Texts, ConsumptionVariationTest,
                         ::testing::Values(VariationCase{100, 130, "Acréscimo de consumo de 30%"},
                                           VariationCase{100, 70, "Decréscimo de consumo de -30%"},
                                           VariationCase{100, 100, "Decréscimo de consumo de 0%"},
                                           VariationCase{0, 1500,
                                                         "Média igual a ZERO e Consumo igual a 1.500"},
                                           VariationCase{100, 0, "Consumo igual a ZERO"},
                                           VariationCase{10, 12345, "Acréscimo de consumo de 123.350%"}));

TEST(ConsumptionVariation, WithoutAMeasuredConsumptionCountsFromTheReadingsThroughTheTurnOver)
{
    LigacaoCritica l;
    l.consumoMedio = 50;
    l.leituraReal = 20;
    l.leituraAnterior = 9970;
    l.capacidade = 4;
    // 9970 -> 20 on a 4-digit register is 50: the average itself.
    EXPECT_EQ(TextoVariacaoConsumo(l, QLocale::c()), "Decréscimo de consumo de 0%");
}

TEST(CritiqueProposal, FollowsWhatTheFieldSaid)
{
    LigacaoCritica l;
    l.leituraReal = 500;
    l.lido = true;
    EXPECT_EQ(PropostaInicial(l).decisao.opcao, Opcao::ConfirmarLeitura);
    l.lido = false;
    EXPECT_EQ(PropostaInicial(l).decisao.opcao, Opcao::NovaLeitura);
    EXPECT_FALSE(PropostaInicial(l).confirmarHabilitado);
    l.ocorrencia = 24;
    l.ocorrenciaDescricao = "HIDROMETRO PARADO";
    l.ocorrenciaCalculo = "2";
    const Proposta p = PropostaInicial(l);
    EXPECT_EQ(p.decisao.opcao, Opcao::Anormalidade);
    EXPECT_EQ(p.decisao.anormalidade, "24 · HIDROMETRO PARADO · 2");
    l.diasConsumo = 31;
    EXPECT_TRUE(PropostaInicial(l).ajustarVisivel);
}

class CritiqueTest : public test::ReturnedRouteTest {
protected:
    LigacaoCritica connection(int m)
    {
        for (const LigacaoCritica& l : LigacoesRelacionadas(db(), test::kGrupo, 1, m))
            if (l.matricula == m)
                return l;
        ADD_FAILURE() << "connection " << m << " not shown";
        return {};
    }

    data::OperationResult critique(int m, const Decisao& decisao)
    {
        billing::BillingEngine engine(db());
        const LigacaoCritica l = connection(m);
        const auto previa = Previa(engine, l, decisao);
        EXPECT_TRUE(std::holds_alternative<billing::ConsumoMedido>(previa));
        const auto critica = MontarCritica(l, decisao, std::get<billing::ConsumoMedido>(previa));
        EXPECT_TRUE(std::holds_alternative<Critica>(critica));
        return GravarCritica(engine, db(), l, std::get<Critica>(critica));
    }
};

TEST_F(CritiqueTest, TheListShowsConnectionsInCritiqueAndTheirDecisionsAreChecked)
{
    const int m = inCritique();
    EXPECT_EQ(GruposParaCritica(db()), std::vector<int>{test::kGrupo});
    const std::vector<ItemCritica> list = ListaCritica(db(), test::kGrupo, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].matricula, m);

    billing::BillingEngine engine(db());
    Decisao newReading;
    newReading.opcao = Opcao::NovaLeitura;
    newReading.novaLeitura = "-3";
    EXPECT_EQ(std::get<QString>(Previa(engine, connection(m), newReading)), "Leitura informada incorreta.");
    newReading.novaLeitura = "";
    EXPECT_EQ(std::get<QString>(MontarCritica(connection(m), newReading, {})), "Informar nova leitura.");
    Decisao occurrence;
    occurrence.opcao = Opcao::Anormalidade;
    EXPECT_EQ(std::get<QString>(MontarCritica(connection(m), occurrence, {})),
              "Selecionar uma anormalidade para realizar a crítica.");
}

TEST_F(CritiqueTest, NotBilledStoresThePreviewAndLeavesTheReadFlag)
{
    const int m = inCritique();
    exec(QString("update descarga set dg_flag_lido = 'N' where dg_matricula = %1").arg(m));
    Decisao d;
    d.opcao = Opcao::NovaLeitura;
    d.novaLeitura = "1010";
    d.naoFaturar = true;
    const auto critica = MontarCritica(connection(m), d, {});
    EXPECT_EQ(std::get<Critica>(critica).primeiraLinha, QString::fromUtf8("N Ã O  F A T U R A R"));
    ASSERT_TRUE(critique(m, d).ok);
    EXPECT_EQ(
        scalar(
            QString("select dg_flag_faturado || dg_flag_lido from descarga where dg_matricula = %1").arg(m))
            .toString(),
        "NN");
    EXPECT_EQ(scalar(QString("select dg_leitura_real from descarga where dg_matricula = %1").arg(m)).toInt(),
              1010);
    EXPECT_EQ(scalar(QString("select dg_status from descarga where dg_matricula = %1").arg(m)).toInt(), 5);
}

TEST_F(CritiqueTest, ASewerOnlyConnectionStoresItsConsumptionAsSewer)
{
    const int m = inCritique();
    exec(QString("update carga set cg_natureza_ligacao = 3 where cg_matricula = %1").arg(m));
    Decisao d;
    d.opcao = Opcao::NovaLeitura;
    d.novaLeitura = "1100";
    ASSERT_TRUE(critique(m, d).ok);
    data::SqlQuery q(db(), QString("select dg_consumo_medido, dg_consumo_ajustado, dg_consumo_medido_esg, "
                                   "dg_consumo_ajustado_esg from descarga where dg_matricula = %1")
                               .arg(m));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toInt(0), 0);
    EXPECT_EQ(q.toInt(1), 0);
    EXPECT_GT(q.toInt(2), 0);
    EXPECT_GT(q.toInt(3), 0);
}

TEST_F(CritiqueTest, AVirtualMemberCannotBeCritiqued)
{
    const int m = inCritique();
    exec(QString("update carga set cg_virtual = 'S' where cg_matricula = %1").arg(m));
    EXPECT_FALSE(connection(m).criticavel());
}

TEST_F(CritiqueTest, TheLastCritiqueMovesTheRouteOnlyWhileTheCommercialCycleIsOpen)
{
    const int m = inCritique();
    Decisao confirm;
    const data::OperationResult result = critique(m, confirm);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.message, "Roteiro Finalizado e Preparado para Transmissão.");
    EXPECT_EQ(routeStatus(), 4);

    exec("update roteiros set rt_ind_leitura = 3 where rt_rota = 1");
    exec("update pentora.IDA_GRUPOS set Data_Retorno = Data_Processamento");
    const int other = inCritique(1);
    const data::OperationResult second = critique(other, confirm);
    ASSERT_TRUE(second.ok);
    EXPECT_TRUE(second.message.isEmpty());
    EXPECT_EQ(routeStatus(), 3);
}

} // namespace
} // namespace tarvelo::critique
