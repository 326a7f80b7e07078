/*
 * Checks bills printed in the field against the office's billing engine and lists the differences.
 * For each selected route the stored values are read, the engine recalculates the same connections
 * inside a transaction, the values are read again, and the transaction is rolled back. The two
 * readings are then compared bill by bill. ListaConciliacao works from the finished results alone
 * and needs no database.
 */
#include "field_bill_reconciliation.h"

#include "core/app/brazilian_locale.h"
#include "core/billing/billing_engine.h"
#include "core/billing/number_format.h"
#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"

#include <cmath>
#include <map>

namespace tarvelo::reports {

namespace {

// A bill's lines in the order the bill lists them, and its net value.
struct ValoresConta {
    // The position is the contract: index i is query column i + 1 in lerValores and entry i of
    // kLinhas, and total() adds the first three and subtracts the last three.
    double linhas[6] = {}; // water, sewer, services, credits, reduction, withheld taxes
    // For example, water 50, sewer 40, services 10, credits 5, reduction 0 and taxes 2 give 93.
    double total() const { return linhas[0] + linhas[1] + linhas[2] - linhas[3] - linhas[4] - linhas[5]; }
};
const char* const kLinhas[] = {"Água", "Esgoto", "Serviços", "Créditos", "Redução", "Impostos"};

// The bill values of the route's connections: those calculated and printed in
// the field, or every connection of the route.
std::map<int, ValoresConta> lerValores(data::Database& db, int grupo, int rota, bool soImpressasEmCampo)
{
    // Nulls become 0 so that sums and comparisons work. The optional filter starts with a space
    // because it lands right after :r and would otherwise run into the parameter's name.
    data::SqlQuery q(
        db, QStringLiteral(
                "select D.dg_matricula, coalesce(D.dg_valor_agua, 0), coalesce(D.dg_valor_esgoto, 0), "
                "coalesce(D.dg_valor_servico, 0), coalesce(D.dg_valor_credito, 0), "
                "coalesce(D.dg_valor_devolucao, 0), coalesce(D.dg_valor_ir, 0) + "
                "coalesce(D.dg_valor_csll, 0) + coalesce(D.dg_valor_pis, 0) + "
                "coalesce(D.dg_valor_cofins, 0), "
                "case when C.cg_matricula_pai > 0 then C.cg_matricula_pai else D.dg_matricula end "
                "from descarga D left join carga C on C.cg_grupo = D.dg_grupo and C.cg_rota = D.dg_rota "
                "and C.cg_matricula = D.dg_matricula where D.dg_grupo = :g and D.dg_rota = :r%1")
                .arg(soImpressasEmCampo
                         ? QStringLiteral(" and D.dg_flag_calculada = 'S' and D.dg_flag_emitida = 'S'")
                         : QString()));
    q.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":r"), rota).exec();
    std::map<int, ValoresConta> valores;
    while (q.next()) {
        ValoresConta v;
        for (int i = 0; i < 6; ++i)
            v.linhas[i] = q.toDouble(i + 1);
        // emplace keeps the first row if the join yields a connection more than once.
        valores.emplace(q.toInt(0), v);
    }
    return valores;
}

bool difere(double a, double b)
{
    // Rounding to whole cents first absorbs floating-point noise: 10.00 against 10.01 gives 1 and
    // passes, against 10.02 gives 2 and differs.
    return std::llround(std::abs(a - b) * 100) > 1; // more than one cent
}

RotaConciliada conciliar(data::Database& db, billing::BillingEngine& engine, int grupo, int rota)
{
    RotaConciliada r;
    r.rota = rota;
    // Must be read before the recalculation, since both readings take the same descarga columns.
    const std::map<int, ValoresConta> campo = lerValores(db, grupo, rota, true);
    std::map<int, ValoresConta> escritorio;
    {
        data::Transaction recalculo(db);
        for (const auto& [matricula, valores] : campo)
            engine.CalcularConta(matricula, grupo, rota);
        // Read inside the transaction: the office's values exist only until it rolls back.
        escritorio = lerValores(db, grupo, rota, false);
        recalculo.rollback();
    }
    for (const auto& [matricula, valores] : campo) {
        // A connection absent from the second reading gets six zeros from operator[], so its bill
        // compares against 0.
        const ValoresConta& oficial = escritorio[matricula];
        ++r.conferidas;
        r.totalCampo += valores.total();
        r.totalEscritorio += oficial.total();
        // The net values decide. Line differences that cancel out, such as water 1.00 up and sewer
        // 1.00 down, don't make a bill divergent, though matching bills still count in the route's
        // totals.
        if (!difere(valores.total(), oficial.total()))
            continue;
        // primeiraLinha starts empty and can stay so: three lines each one cent higher put the
        // total 3 cents away, yet no single line passes difere().
        ContaDivergente d{rota, matricula, valores.total(), oficial.total(), {}};
        for (int i = 0; i < 6; ++i)
            if (difere(valores.linhas[i], oficial.linhas[i])) {
                d.primeiraLinha = QString::fromUtf8(kLinhas[i]);
                break;
            }
        r.divergentes.push_back(d);
    }
    return r;
}

} // namespace

std::vector<RotaConciliada> ConciliarContasDeCampo(data::Database& db, int grupo, const FaixaRotas& faixa)
{
    std::vector<int> rotas;
    // The route order set here is also the order of the results and of the printed list.
    data::SqlQuery q(
        db, QStringLiteral("select rt_rota from roteiros where rt_grupo = :g and rt_ind_leitura >= 3 "
                           "and rt_rota >= :r1 and rt_rota <= :r2 order by rt_rota"));
    q.bind(QStringLiteral(":g"), grupo)
        .bind(QStringLiteral(":r1"), faixa.inicial)
        .bind(QStringLiteral(":r2"), faixa.final)
        .exec();
    while (q.next())
        rotas.push_back(q.toInt(0));
    billing::BillingEngine engine(db);
    std::vector<RotaConciliada> resultado;
    for (int r : rotas)
        resultado.push_back(conciliar(db, engine, grupo, r));
    return resultado;
}

FonteLista ListaConciliacao(const std::vector<RotaConciliada>& rotas, int grupo)
{
    FonteLista l;
    l.titulo = QStringLiteral("Conciliação das Contas Emitidas em Campo");
    l.cabecalho = {{QStringLiteral("Grupo:"), QString::number(grupo)}};
    l.colunas = {
        {QStringLiteral("Rota"), 1, true},           {QStringLiteral("CDC"), 2},
        {QStringLiteral("Valor em Campo"), 2, true}, {QStringLiteral("Valor no Escritório"), 2, true},
        {QStringLiteral("Diferença"), 2, true},      {QStringLiteral("Primeira Linha Diferente"), 3}};
    l.quebra = 0;
    // Captures the results by copy, so the list stays valid after the caller's vector is gone.
    l.linhas = [rotas](const FonteLista::Destino& destino) {
        const QLocale br = app::localidadeBrasileira();
        const auto valor = [&br](double v) { return billing::FormatarValor(v, br); };
        int n = 0;
        for (const RotaConciliada& r : rotas) {
            for (const ContaDivergente& d : r.divergentes) {
                // The difference is office minus field: 100.00 in the field and 103.00 in the
                // office show 3.00, a positive value meaning the field billed too little.
                destino({QString::number(r.rota), QString::number(d.matricula), valor(d.valorCampo),
                         valor(d.valorEscritorio), valor(d.valorEscritorio - d.valorCampo), d.primeiraLinha});
                ++n;
            }
            // Written for every route, even one without differences, and counted as a row: a route
            // with two divergent bills adds 3 to n.
            destino(
                {QString::number(r.rota), QStringLiteral("Total da rota"), valor(r.totalCampo),
                 valor(r.totalEscritorio), valor(r.totalEscritorio - r.totalCampo),
                 QStringLiteral("%1 de %2 conta(s) diferem").arg(r.divergentes.size()).arg(r.conferidas)});
            ++n;
        }
        return n;
    };
    return l;
}

} // namespace tarvelo::reports
