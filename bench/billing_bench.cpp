// Bills a whole group: builds a group of N connections (100,000 by default)
// in a temporary SQLite data folder, then calculates every connection and
// prepares the bill data of those that emit, in one transaction, as the
// return's office calculation does. Prints the time of the bulk load, of the
// billing, and connections per second.
//
//   billing_bench [connections]
#include "core/app/installation_data.h"
#include "core/app/session.h"
#include "core/app/settings.h"
#include "core/billing/billing_engine.h"
#include "core/data/bulk_insert.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <vector>

using namespace tarvelo;

namespace {

// The SQL text in tabelasDoGrupo and cabecasDeConjunto repeats this 7 and the May 2007 reference
// as literals. Changing the constants alone would leave part of the data under another group or
// month.
constexpr int kGrupo = 7;
// Routes are numbered from 1 by i / 350 + 1, so connections 0 to 349 fall in route 1, and the
// default 100,000 spread over 286 routes.
constexpr int kPorRota = 350;
const QDate kReferencia(2007, 5, 1);
const QDate kLeituraAnterior(2007, 4, 20);
// 20 April to 21 May is 31 days, the number written as dg_dias_consumo in ligacoes. Move one of
// these dates and that number has to follow.
const QDate kLeitura(2007, 5, 21);
const QDate kTarifaNova(2007, 5, 10); // a tariff change inside the reading period

// Dates handed to the bulk inserts pass through this one conversion, so a reference has the same
// form in each table they fill.
QVariant data(const QDate& d)
{
    return data::dateToSql(d);
}

// Two versions of each category's tariff.
void tarifas(data::Database& db)
{
    data::BulkInsert insert(db, QStringLiteral("tarifas"),
                            {"tr_grupo", "tr_referencia", "tr_categoria", "tr_data_inicial",
                             "tr_faixa_inicial", "tr_faixa_final", "tr_agua", "tr_esgoto", "tr_sequencia"});
    const int limites[] = {10, 20, 50, 999999};
    // Seven categories, two start dates and four bands make 56 rows. Category 5 has no tariff
    // here, so ligacoes must not hand it out; it uses 1, 2, 3, 6, 7 and 8.
    for (int categoria : {1, 2, 3, 4, 6, 7, 8})
        for (const QDate& inicio : {QDate(2006, 5, 1), kTarifaNova}) {
            // The newer version costs 8% more, so the two tariffs give different amounts for the
            // same consumption.
            const double ajuste = inicio == kTarifaNova ? 1.08 : 1.0;
            int de = 0;
            for (int faixa = 0; faixa < 4; ++faixa) {
                // The first band has its own, higher formula. For category 1 it gives 18 + 4 =
                // 22.00, while the second band gives 1.5 + 1.25 + 0.3 = 3.05; under the new tariff
                // these become 23.76 and 3.294. Sewage is 80% of water.
                const double agua =
                    (faixa == 0 ? 18.0 + categoria * 4 : 1.5 + faixa * 1.25 + categoria * 0.3) * ajuste;
                insert.add({kGrupo, data(kReferencia), categoria, data(inicio), de, limites[faixa], agua,
                            agua * 0.8, faixa + 1});
                // Each band starts one above the end of the last, which gives 0-10, 11-20, 21-50
                // and 51-999999 with no gap or overlap.
                de = limites[faixa] + 1;
            }
        }
    insert.finish();
}

void tabelasDoGrupo(data::Database& db)
{
    // Codes 2 and 32 are the ones ligacoes writes to cg_desconto, so a discounted connection finds
    // its row here. A new code there needs a row in this list.
    db.execute(
        QStringLiteral("insert into descontos (de_grupo, de_codigo, de_percentual, de_limite_inicial, "
                       "de_tipo_desconto) values (7, 2, 50, 0, 1), (7, 4, 40, 10, 2), (7, 32, 25, 20, 2)"));
    db.execute(QStringLiteral(
        "insert into impostos (ip_grupo, ip_referencia, ip_data_inicial, ip_ir, ip_csll, ip_pis, "
        "ip_cofins) values (7, '2007-05-01 00:00:00', '2007-01-01 00:00:00', 1.2, 1, 0.65, 3)"));
    // Codes 71 and 10 are the ones ligacoes gives the readings; 20 stays in the table without a
    // reading that uses it.
    db.execute(QStringLiteral(
        "insert into ocorrencias (oc_grupo, oc_referencia, oc_codigo, oc_descricao, oc_calculo, "
        "oc_mensagem) values (7, '2007-05-01 00:00:00', 71, 'LEITURA NORMAL', '6', 'N'), "
        "(7, '2007-05-01 00:00:00', 10, 'HIDROMETRO PARADO', '2', 'S'), "
        "(7, '2007-05-01 00:00:00', 20, 'IMOVEL FECHADO', '7', 'N')"));
    db.execute(QStringLiteral(
        "insert into mensagens (mg_grupo, mg_referencia, mg_data_inicial, mg_descricao1, "
        "mg_descricao2, mg_descricao3) values (7, '2007-05-01 00:00:00', '2007-05-01 00:00:00', "
        "'PAGUE EM DIA.', 'ECONOMIZE AGUA.', 'ATENDIMENTO 0800')"));
    db.execute(QStringLiteral(
        "insert into qualidades_agua (qa_grupo, qa_referencia, qa_data, qa_turbidez, qa_cloro, "
        "qa_coliformes_totais, qa_coliformes_termotolerantes, qa_ph, qa_cor, qa_fluoreto) values "
        "(7, '2007-05-01 00:00:00', '2007-04-15 00:00:00', '0,5 UT', '1,1', 'AUSENTE', "
        "'AUSENTE', '7,0', '3 UH', '0,7')"));
}

// The group's connections, their results, history and services, with the
// variety of a real group: mixed economies, large consumers, natures, sets of
// every kind, discounts, taxes, automatic debit, services and credits.
void ligacoes(data::Database& db, int total)
{
    // The fixed seed makes runs comparable: the standard defines the output of mt19937, and the
    // helpers below reduce it with a plain remainder instead of a library distribution, whose
    // results may differ between implementations. Adding, removing or moving a draw changes the
    // data of the connections that follow.
    std::mt19937 random(2007);
    // A draw from 0 to 99 is compared with the percentage, so chance(85) holds for 0 to 84.
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    // Both ends are included: entre(3, 6) adds 0 to 3 to 3. b must not be below a, or the divisor
    // could reach zero.
    const auto entre = [&](int a, int b) {
        return a + static_cast<int>(random() % static_cast<unsigned>(b - a + 1));
    };

    // Values are matched to columns by position, so this list and the one in carga.add below must
    // change together. The same holds for the other three inserts.
    data::BulkInsert carga(db, QStringLiteral("carga"),
                           {"cg_matricula",
                            "cg_matricula_pai",
                            "cg_referencia",
                            "cg_grupo",
                            "cg_setor",
                            "cg_rota",
                            "cg_sequencia",
                            "cg_endereco",
                            "cg_num_imovel",
                            "cg_nome",
                            "cg_numero_hd",
                            "cg_capacidade_hidrometro",
                            "cg_leitura_ant",
                            "cg_data_leit_ant",
                            "cg_consumo_medio",
                            "cg_economia_res",
                            "cg_economia_com",
                            "cg_economia_ind",
                            "cg_economia_pub",
                            "cg_economia_soc",
                            "cg_economia_ea",
                            "cg_categoria",
                            "cg_data_vencto",
                            "cg_mensagem1",
                            "cg_mensagem2",
                            "cg_codigo_banco",
                            "cg_agencia",
                            "cg_flag_troca",
                            "cg_natureza_ligacao",
                            "cg_desconto",
                            "cg_ident_consumidor",
                            "cg_flag_emite_conta",
                            "cg_flag_calcula_conta",
                            "cg_flag_calcula_imposto",
                            "cg_entrega_alternativa",
                            "cg_dias_bloqueio_tarifa_ant",
                            "cg_dias_bloqueio_tarifa_atual",
                            "cg_proxima_leitura"});
    data::BulkInsert descarga(db, QStringLiteral("descarga"),
                              {"dg_grupo",
                               "dg_setor",
                               "dg_rota",
                               "dg_referencia",
                               "dg_matricula",
                               "dg_leitura_real",
                               "dg_leitura_ajustada",
                               "dg_consumo_medido",
                               "dg_consumo_medido_esg",
                               "dg_consumo_ajustado",
                               "dg_consumo_ajustado_esg",
                               "dg_consumo_rateado",
                               "dg_consumo_rateado_esg",
                               "dg_dias_consumo",
                               "dg_ocorrencia",
                               "dg_flag_calculada",
                               "dg_flag_emitida",
                               "dg_flag_faturado",
                               "dg_flag_lido",
                               "dg_data_leitura",
                               "dg_vias",
                               "dg_status"});
    data::BulkInsert historico(db, QStringLiteral("historico_consumo"),
                               {"hc_matricula", "hc_grupo", "hc_referencia", "hc_consumo",
                                "hc_ocorrencia_leitura", "hc_ref_historico", "hc_sequencia"});
    data::BulkInsert servicos(db, QStringLiteral("servicos"),
                              {"sr_matricula", "sr_grupo", "sr_rota", "sr_referencia", "sr_sequencia",
                               "sr_descricao", "sr_valor", "sr_ind_credito"});

    // These three carry the open set from one pass of the loop to the next: its parent, how many
    // connections it still takes, and its code.
    int pai = 0, membrosRestantes = 0, identConjunto = 1;
    const int codigosDeConjunto[] = {2, 3, 8, 9, 4};
    for (int i = 0; i < total; ++i) {
        const int matricula = 100000 + i;
        const int rota = i / kPorRota + 1;
        // A set every 40 connections, never across a route: a parent and 2 to 5 members.
        if (membrosRestantes == 0 && i % 40 == 0 && (i % kPorRota) + 6 < kPorRota) {
            pai = matricula;
            membrosRestantes = entre(3, 6);
            // The code goes round the list by set number, without a draw: connection 0 gets 2, 40
            // gets 3, 80 gets 8, 120 gets 9, 160 gets 4, and 200 gets 2 again.
            identConjunto = codigosDeConjunto[(i / 40) % 5];
        }
        // Taken before the count goes down, so that the last member still belongs to the set.
        const bool noConjunto = membrosRestantes > 0;
        // The parent carries its own number as cg_matricula_pai and a connection outside a set
        // carries 0. cabecasDeConjunto relies on both.
        const int paiDaLigacao = noConjunto ? pai : 0;
        if (noConjunto)
            --membrosRestantes;

        // The positions follow the cg_economia columns: res, com, ind, pub, soc, ea. The default
        // is a single residential unit of category 1.
        std::array<int, 6> economias{1, 0, 0, 0, 0, 0};
        int categoria = 1;
        // The limits are cumulative, so each branch takes the difference from the one before: 1 to
        // 8 is 8% with 2 to 4 residential units, 9 to 13 is 5% mixed, 14 to 17 is 4% commercial.
        // From 23 up, 78% keep the default.
        const int perfil = entre(1, 100);
        if (perfil <= 8)
            economias[0] = entre(2, 4);
        else if (perfil <= 13)
            economias = {entre(1, 3), entre(1, 2), 0, 0, 0, 0};
        else if (perfil <= 17)
            economias = {0, 1, 0, 0, 0, 0}, categoria = 2;
        else if (perfil <= 18)
            economias = {entre(2, 6), entre(1, 3), 0, 0, 0, 0}, categoria = 7;
        else if (perfil <= 20)
            economias = {0, 0, 0, 0, 1, 0}, categoria = 6;
        else if (perfil <= 21)
            economias = {0, 0, 0, 0, 0, 1}, categoria = 8;
        else if (perfil <= 22)
            economias = {0, 0, 1, 0, 0, 0}, categoria = 3;
        // A parent gets at least 3 residential units whatever its profile, and this comes before
        // the consumption, which is scaled by them.
        if (noConjunto && matricula == pai)
            economias[0] = std::max(economias[0], 3);
        // The second draw splits the remaining 15%: about 85% get 2, 10% get 1 and 5% get 3.
        const int natureza = chance(85) ? 2 : (chance(66) ? 1 : 3);
        // Up to 60 for each residential or commercial unit, so two plus one can reach 180. The
        // minimum of 1 keeps connections that have neither from ending at zero each time.
        const int consumo = entre(0, 60) * std::max(1, economias[0] + economias[1]);
        // Drawn once and kept, so that bank and agency are either both filled or both zero.
        const bool banco = chance(10);

        // The draws inside the braces run from left to right, as the language guarantees for a
        // braced list, so the data does not depend on the compiler. The previous reading, 5000 + i
        // % 1000, is repeated in the descarga row below and must stay the same in both.
        carga.add({matricula,
                   paiDaLigacao,
                   data(kReferencia),
                   kGrupo,
                   rota,
                   rota,
                   i + 1,
                   QStringLiteral("RUA %1").arg(i / 25),
                   QString::number(i % 500),
                   QStringLiteral("CLIENTE %1").arg(i),
                   QStringLiteral("Y%1").arg(matricula),
                   5,
                   5000 + i % 1000,
                   data(kLeituraAnterior),
                   18,
                   economias[0],
                   economias[1],
                   economias[2],
                   economias[3],
                   economias[4],
                   economias[5],
                   categoria,
                   data(QDate(2007, 6, 20)),
                   chance(30) ? QStringLiteral("AVISO DE CORTE") : QStringLiteral(" "),
                   QString(),
                   banco ? 1 : 0,
                   banco ? 1234 : 0,
                   QStringLiteral("N"),
                   natureza,
                   chance(5) ? (chance(50) ? 2 : 32) : 0,
                   noConjunto ? identConjunto : 1,
                   chance(95) ? QStringLiteral("S") : QStringLiteral("N"),
                   chance(99) ? QStringLiteral("S") : QStringLiteral("N"),
                   chance(2) ? QStringLiteral("S") : QStringLiteral("N"),
                   QString(),
                   0,
                   chance(1) ? 3 : 0,
                   data(QDate(2007, 6, 20))});
        // The current reading is the previous one plus the consumption: connection 1234 with 30
        // goes from 5234 to 5264. Rows start as not calculated, not emitted and with status 1;
        // main later counts those that reached 5.
        descarga.add({kGrupo,
                      rota,
                      rota,
                      data(kReferencia),
                      matricula,
                      5000 + i % 1000 + consumo,
                      5000 + i % 1000 + consumo,
                      consumo,
                      consumo,
                      consumo,
                      consumo,
                      0,
                      0,
                      31,
                      chance(90) ? 71 : 10,
                      QStringLiteral("N"),
                      QStringLiteral("N"),
                      chance(99) ? QStringLiteral("S") : QStringLiteral("N"),
                      QStringLiteral("S"),
                      data(kLeitura),
                      0,
                      1});
        // hc_referencia stays at the current month while hc_ref_historico goes back from it: 1 is
        // April 2007 and 6 is November 2006. The default run writes 600,000 of these rows.
        for (int mes = 1; mes <= 6; ++mes)
            historico.add({matricula, kGrupo, data(kReferencia), entre(0, 40), QStringLiteral("71"),
                           data(kReferencia.addMonths(-mes)), mes});
        if (chance(10))
            for (int s = 1; s <= entre(1, 3); ++s)
                servicos.add({matricula, kGrupo, rota, data(kReferencia), s,
                              QStringLiteral("SERVIÇO %1").arg(s), entre(100, 5000) / 100.0,
                              QStringLiteral("N")});
        // Drawn apart from the services above, so a connection may have a credit alone. Sequence 9
        // stays clear of the services, which stop at 3.
        if (chance(2))
            servicos.add({matricula, kGrupo, rota, data(kReferencia), 9, QStringLiteral("CRÉDITO"),
                          entre(100, 9000) / 100.0, QStringLiteral("S")});
    }
    // The four inserts are filled side by side and finished here, before the caller commits.
    carga.finish();
    descarga.finish();
    historico.finish();
    servicos.finish();
}

// Every set once: from its parent, or from a connection that stands alone.
std::vector<std::pair<int, int>> cabecasDeConjunto(data::Database& db)
{
    // A set with parent 100000 and members up to 100003 yields one row, for 100000. Members are
    // left out because their parent is another connection.
    data::SqlQuery q(db, QStringLiteral("select cg_matricula, cg_rota from carga where cg_grupo = 7 "
                                        "and (cg_matricula_pai = 0 or cg_matricula_pai = cg_matricula) "
                                        "order by cg_rota, cg_sequencia"));
    q.exec();
    std::vector<std::pair<int, int>> cabecas;
    // The list is read to its end first, so the query is no longer being stepped through when the
    // billing starts to write.
    while (q.next())
        cabecas.emplace_back(q.toInt(0), q.toInt(1));
    return cabecas;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, so the run then bills a single
    // connection.
    const int total = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;

    // Declared before the session so that it is destroyed after it: the folder is removed once the
    // database in it is closed.
    QTemporaryDir pasta;
    app::Settings settings = app::Settings::load(pasta.path());
    // Backend and folder have to be set before the session is built from these settings.
    settings.connection.backend = data::Backend::Sqlite;
    settings.connection.dataFolder = pasta.path();
    app::Session session(settings, app::Session::Mode::CreateOrUpgrade);
    data::Database& db = session.db();
    app::InstalarDadosPadrao(db, settings);

    QElapsedTimer relogio;
    relogio.start();
    {
        // The block ends the transaction before the clock is read, so the time includes the
        // commit.
        data::Transaction t(db);
        tarifas(db);
        tabelasDoGrupo(db);
        ligacoes(db, total);
        t.commit();
    }
    const double carga = relogio.elapsed() / 1000.0;
    std::printf("bulk load of %d connections (carga, descarga, 6 months of history, services): %.2f s\n",
                total, carga);

    relogio.restart();
    int conjuntos = 0;
    {
        data::Transaction t(db);
        billing::BillingEngine engine(db);
        // The query for the heads runs once, inside the measured time.
        for (const auto& [matricula, rota] : cabecasDeConjunto(db)) {
            engine.RecalcularLigacao(matricula, kGrupo, rota);
            ++conjuntos;
        }
        t.commit();
    }
    const double faturamento = relogio.elapsed() / 1000.0;

    // The database is new, so these totals over whole tables belong to this run.
    data::SqlQuery contas(db, QStringLiteral("select count(*) from report_conta"));
    data::SqlQuery concluidas(db, QStringLiteral("select count(*) from descarga where dg_status = 5"));
    std::printf("billing of %d connections in %d sets: %.2f s, %d bills prepared, %d concluded\n", total,
                conjuntos, faturamento, contas.scalar().toInt(), concluidas.scalar().toInt());
    // The rate counts connections, not sets. With 4 s of load and 10 s of billing, 100,000
    // connections give 10,000 per second and 2.5 x.
    std::printf("%.0f connections per second (%.1f x the bulk load)\n", total / faturamento,
                faturamento / carga);
    return 0;
}
