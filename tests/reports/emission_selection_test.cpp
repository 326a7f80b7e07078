/*
 * Checks, without a database, how an operator's choice becomes the conditions of a query.
 * ValidarEmissao turns the typed fields into a selection or a refusal message, CondicoesEmissao
 * turns a selection into a list of conditions, and that list is rendered twice: as text with
 * values to be shown, and as SQL with parameters. The order of conditions and of checks is part of
 * what is expected.
 */
#include "core/reports/emission_selection.h"

#include <gtest/gtest.h>

namespace tarvelo::reports {
namespace {

SelecaoEmissao selecao(int grupo, int inicial, int final, int matricula = 0, TipoVia via = TipoVia::Todas)
{
    return {grupo, {inicial, final}, matricula, via};
}

TEST(CondicoesEmissao, ReadInTheOrderTheOperatorIsShown)
{
    // The order is document type or connection, kind of copy, group, then routes. A lower bound of
    // 0 and an upper bound of kUltimaRotaPossivel are open ends and add nothing, so routes 3 to
    // the last give just "cg_rota >= 3".
    const struct {
        Documento documento;
        SelecaoEmissao selecao;
        const char* texto;
    } casos[] = {
        {Documento::Contas, selecao(0, 0, kUltimaRotaPossivel, 1234), "(rc_matricula = 1234)"},
        {Documento::Contas, selecao(5, 2, 4, 0, TipoVia::Retidas),
         "(rc_vias = 3) and (rc_grupo = 5) and (rc_rota >= 2) and (rc_rota <= 4)"},
        {Documento::Contas, selecao(5, 0, kUltimaRotaPossivel, 77, TipoVia::Coletadas),
         "(rc_matricula = 77) and (rc_vias = 4) and (rc_grupo = 5)"},
        {Documento::Avisos, selecao(5, 0, kUltimaRotaPossivel), "(db_tipo = 'A') and (cg_grupo = 5)"},
        {Documento::Notificacoes, selecao(5, 3, kUltimaRotaPossivel),
         "(db_tipo = 'N') and (cg_grupo = 5) and (cg_rota >= 3)"},
        {Documento::SegundasVias, selecao(2, 0, 9), "(sv_grupo = 2) and (sv_rota <= 9)"},
        // Without a group, route bounds do not enter.
        {Documento::SegundasVias, selecao(0, 2, 4, 9), "(sv_matricula = 9)"},
    };
    for (const auto& c : casos) {
        const std::vector<Condicao> condicoes = CondicoesEmissao(c.documento, c.selecao);
        EXPECT_EQ(TextoCondicoes(condicoes), QString::fromUtf8(c.texto));
        // The SQL carries parameters only: no value of the operator's.
        const QString sql = SqlCondicoes(condicoes);
        EXPECT_FALSE(sql.contains(QLatin1Char('\''))) << sql.toStdString();
        // One parameter per condition: routes 2 to 4 of retained bills in group 5 make four
        // conditions and four parameters. A value written into the SQL would leave the count
        // short.
        EXPECT_EQ(sql.count(QStringLiteral(":c")), static_cast<qsizetype>(condicoes.size()));
    }
}

TEST(ValidarEmissao, ChecksInTheWindowsOrder)
{
    const auto escolha = [](QString grupo, QString inicial, QString final, bool todas, QString cdc) {
        EmissaoEscolhida e;
        e.grupo = grupo;
        e.rotas = {inicial, final, todas};
        e.matricula = cdc;
        return e;
    };
    // Two cases hold two errors or nearly so: with no route and CDC "abc" the route message wins,
    // and with routes 2 to 4 the same CDC is reached and refused.
    const struct {
        EmissaoEscolhida escolha;
        const char* mensagem;
    } recusas[] = {
        {escolha("", "", "", true, ""), "Informar o grupo e/ou o CDC."},
        {escolha("5", "", "", false, "abc"), "Selecionar a(s) rota(s)."},
        {escolha("5", "4", "2", false, ""), "Intervalo de Rotas inválido."},
        {escolha("5", "2", "4", false, "abc"), "CDC informado inválido."},
        {escolha("", "", "", true, "0"), "CDC informado inválido."},
        {escolha("", "", "", true, "-3"), "CDC informado inválido."},
    };
    for (const auto& r : recusas) {
        const auto resultado = ValidarEmissao(r.escolha);
        // Must stop here on an accepted choice, since std::get throws when the variant holds the
        // selection.
        ASSERT_TRUE(std::holds_alternative<QString>(resultado)) << r.mensagem;
        EXPECT_EQ(std::get<QString>(resultado), QString::fromUtf8(r.mensagem));
    }

    // "Todos as rotas" is the whole range; one route box alone bounds one side.
    const auto todas = std::get<SelecaoEmissao>(ValidarEmissao(escolha("5", "7", "8", true, "")));
    EXPECT_TRUE(todas.rotas.todas());
    EXPECT_EQ(TextoCondicoes(CondicoesEmissao(Documento::Contas, todas)), "(rc_grupo = 5)");
    // The empty last route becomes the highest possible one, and blanks around the CDC are
    // ignored.
    const auto desde = std::get<SelecaoEmissao>(ValidarEmissao(escolha("5", "3", "", false, " 12 ")));
    EXPECT_EQ(desde.rotas.inicial, 3);
    EXPECT_EQ(desde.rotas.final, kUltimaRotaPossivel);
    EXPECT_EQ(desde.matricula, 12);
}

} // namespace
} // namespace tarvelo::reports
