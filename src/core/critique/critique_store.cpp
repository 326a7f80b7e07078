#include "critique_store.h"

#include "core/billing/billing_engine.h"
#include "core/billing/connection_query.h"
#include "core/data/database.h"
#include "core/data/postgres_text.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/status_codes.h"

#include <QStringList>

#include <array>
#include <iterator>

namespace tarvelo::critique::inTransaction {

using data::SqlQuery;

namespace {

// The values a critique stores from its decision: each column with the
// parameter that carries it and the array type it travels in, many rows at a
// time. The read flag is stored only when the decision sets it.
struct ValorGravado {
    const char* coluna;
    const char* parametro;
    const char* tipo;
};
constexpr ValorGravado kValores[] = {
    {"dg_consumo_medido", "medido", "integer"},
    {"dg_consumo_ajustado", "ajustado", "integer"},
    {"dg_consumo_medido_esg", "medido_esg", "integer"},
    {"dg_consumo_ajustado_esg", "ajustado_esg", "integer"},
    {"dg_leitura_real", "leitura_real", "integer"},
    {"dg_leitura_ajustada", "leitura", "integer"},
    {"dg_ocorrencia", "ocorrencia", "integer"},
    {"dg_flag_faturado", "faturado", "text"},
};
constexpr std::size_t kQuantosValores = std::size(kValores);

// The values of `kValores` for a critique: sewer follows water for natures 2
// and 3; sewer-only keeps no water.
std::array<QVariant, kQuantosValores> valoresDe(const LigacaoCritica& l, const Critica& c)
{
    qint64 medido = c.valores.consumoMedido, ajustado = c.valores.consumoAjustado;
    qint64 medidoEsg = 0, ajustadoEsg = 0;
    if (l.natureza >= data::Natureza::AguaEsgoto) {
        medidoEsg = medido;
        ajustadoEsg = ajustado;
        if (l.natureza == data::Natureza::Esgoto)
            medido = ajustado = 0;
    }
    return {medido,
            ajustado,
            medidoEsg,
            ajustadoEsg,
            c.valores.leituraReal,
            c.valores.leituraAjustada,
            c.valores.ocorrencia,
            c.flagFaturado};
}

// The placeholders of `kValores` (":medido", ...), made once: the single
// store binds them for every critique.
const std::array<QString, kQuantosValores>& marcadores()
{
    static const std::array<QString, kQuantosValores> nomes = [] {
        std::array<QString, kQuantosValores> r;
        for (std::size_t i = 0; i < kQuantosValores; ++i)
            r[i] = QStringLiteral(":%1").arg(QLatin1String(kValores[i].parametro));
        return r;
    }();
    return nomes;
}

// "dg_consumo_medido = <prefixo>medido, ...": the values' assignments, each
// from its parameter (":") or from its column of the arrays ("v.").
QString atribuicoes(const QString& prefixo)
{
    QStringList list;
    for (const ValorGravado& v : kValores)
        list << QStringLiteral("%1 = %2%3").arg(QLatin1String(v.coluna), prefixo, QLatin1String(v.parametro));
    return list.join(QStringLiteral(", "));
}

// The reading date the days of consumption count from, for the connection `numero`.
QString leituraAnterior(const QString& numero)
{
    return QStringLiteral(
               "(select max(cg_data_leit_ant) from carga where cg_matricula = %1 and cg_grupo = :g)")
        .arg(numero);
}

// The critique is stored only while the connection is still in critique:
// each update checks the status and locks the row, so a connection
// critiqued meanwhile on another workstation changes no row here. The
// status is checked on the row found by its number (`+`): SQLite, left to
// choose, walked the route's whole index of connections in critique.
const QString kEnquantoEmCritica =
    QStringLiteral(" where dg_matricula = :m and dg_grupo = :g and dg_rota = :r and +dg_status = :emCritica");

// One critique's store, returning the row it leaves; made once per backend,
// with and without the read flag.
const QString& sqlGravarCritica(const data::Dialect& dialect, bool comLido)
{
    const auto texto = [](data::Backend backend, bool lido) {
        const data::Dialect d(backend);
        return QStringLiteral("update descarga set dg_status = :calcular, dg_dias_consumo = %1, %2%3")
                   .arg(d.dayDiff(leituraAnterior(QStringLiteral(":m")), QStringLiteral("dg_data_leitura")),
                        atribuicoes(QStringLiteral(":")),
                        lido ? QStringLiteral(", dg_flag_lido = :lido") : QString()) +
               kEnquantoEmCritica + QStringLiteral(" returning ") + billing::colunasDescarga();
    };
    static const QString textos[2][2] = {
        {texto(data::Backend::Sqlite, false), texto(data::Backend::Sqlite, true)},
        {texto(data::Backend::Postgres, false), texto(data::Backend::Postgres, true)}};
    return textos[dialect.isSqlite() ? 0 : 1][comLido ? 1 : 0];
}

// The route's critiques in one update, each row's values taken from arrays
// by its position; the rows stored come back in the critiques' order.
QString sqlGravarCriticas(const data::Dialect& d)
{
    QStringList arrays{QStringLiteral("cast(:m as integer[])")}, nomes{QStringLiteral("m")};
    for (const ValorGravado& v : kValores) {
        arrays << QStringLiteral("cast(:%1 as %2[])").arg(QLatin1String(v.parametro), QLatin1String(v.tipo));
        nomes << QLatin1String(v.parametro);
    }
    arrays << QStringLiteral("cast(:lido as text[])");
    nomes << QStringLiteral("lido") << QStringLiteral("ordem");
    return QStringLiteral(
               "with gravadas as (update descarga set dg_status = :calcular, dg_dias_consumo = %1, %2, "
               "dg_flag_lido = coalesce(v.lido, dg_flag_lido) "
               "from unnest(%3) with ordinality as v (%4) "
               "where dg_matricula = v.m and dg_grupo = :g and dg_rota = :r and dg_status = :emCritica "
               "returning v.ordem, %5) select * from gravadas order by ordem")
        .arg(d.dayDiff(leituraAnterior(QStringLiteral("v.m")), QStringLiteral("dg_data_leitura")),
             atribuicoes(QStringLiteral("v.")), arrays.join(QStringLiteral(", ")),
             nomes.join(QStringLiteral(", ")), billing::colunasDescarga());
}

void gravarJuntas(billing::BillingEngine& engine, data::Database& db,
                  const std::vector<CriticaDecidida>& criticas,
                  const std::function<void(const CriticaDecidida&)>& gravada)
{
    data::PostgresArray matriculas, lidos;
    std::array<data::PostgresArray, kQuantosValores> valores;
    for (const CriticaDecidida& d : criticas) {
        const LigacaoCritica& l = *d.ligacao;
        engine.GravarLigacao(l.matricula); // what the engine keeps of it goes first
        matriculas.append(l.matricula);
        const auto daCritica = valoresDe(l, d.critica);
        for (std::size_t i = 0; i < kQuantosValores; ++i)
            valores[i].append(daCritica[i]);
        lidos.append(d.critica.flagLido ? QVariant(*d.critica.flagLido) : QVariant());
    }
    const LigacaoCritica& primeira = *criticas.front().ligacao;
    static const QString sql = sqlGravarCriticas(db.dialect()); // PostgreSQL's alone
    SqlQuery store(db, sql);
    store.bind(QStringLiteral(":g"), primeira.grupo)
        .bind(QStringLiteral(":r"), primeira.rota)
        .bind(QStringLiteral(":calcular"), data::ConnectionStatus::ACalcular)
        .bind(QStringLiteral(":emCritica"), data::ConnectionStatus::EmCritica)
        .bind(QStringLiteral(":m"), matriculas.literal())
        .bind(QStringLiteral(":lido"), lidos.literal());
    for (std::size_t i = 0; i < kQuantosValores; ++i)
        store.bind(marcadores()[i], valores[i].literal());
    store.exec();
    // A critique missing from the rows was made meanwhile on another workstation.
    bool linha = store.next();
    for (std::size_t i = 0; i < criticas.size() && linha; ++i) {
        if (store.toInt64("ordem") != qint64(i) + 1)
            continue;
        const LigacaoCritica& l = *criticas[i].ligacao;
        engine.LigacaoGravada(l.matricula, store);
        engine.RecalcularLigacao(l.matricula, l.grupo, l.rota);
        gravada(criticas[i]);
        linha = store.next();
    }
}

} // namespace

Recusa GravarCritica(billing::BillingEngine& engine, data::Database& db, const LigacaoCritica& l,
                     const Critica& c, const QDate& dataLeitura)
{
    engine.GravarLigacao(l.matricula); // what the engine keeps of it goes first
    const auto bind = [&l](SqlQuery& q) {
        q.bind(QStringLiteral(":m"), l.matricula)
            .bind(QStringLiteral(":g"), l.grupo)
            .bind(QStringLiteral(":r"), l.rota);
    };
    const data::Dialect& d = db.dialect();
    const auto run = [&](SqlQuery& q) -> SqlQuery& {
        bind(q);
        return q.bind(QStringLiteral(":emCritica"), data::ConnectionStatus::EmCritica).exec();
    };

    if (!l.dataLeitura.isValid() && dataLeitura.isValid()) {
        SqlQuery date(db, QStringLiteral("update descarga set dg_data_leitura = %1, dg_dias_consumo = %2")
                                  .arg(d.timestampParameter(QStringLiteral(":data")),
                                       d.dayDiff(leituraAnterior(QStringLiteral(":m")),
                                                 d.timestampParameter(QStringLiteral(":data")))) +
                              kEnquantoEmCritica);
        date.bind(QStringLiteral(":data"), dataLeitura);
        if (run(date).rowsAffected() == 0)
            return Recusa::NaoMaisEmCritica;
    }

    SqlQuery store(db, sqlGravarCritica(d, c.flagLido.has_value()));
    store.bind(QStringLiteral(":calcular"), data::ConnectionStatus::ACalcular);
    const auto valores = valoresDe(l, c);
    for (std::size_t i = 0; i < kQuantosValores; ++i)
        store.bind(marcadores()[i], valores[i]);
    if (c.flagLido)
        store.bind(QStringLiteral(":lido"), *c.flagLido);
    // The row stored comes back, so the engine need not read it again.
    if (!run(store).next())
        return Recusa::NaoMaisEmCritica;
    engine.LigacaoGravada(l.matricula, store);
    store.finish();

    engine.RecalcularLigacao(l.matricula, l.grupo, l.rota);
    return Recusa::Nenhuma;
}

void GravarCriticas(billing::BillingEngine& engine, data::Database& db,
                    const std::vector<CriticaDecidida>& criticas,
                    const std::function<void(const CriticaDecidida&)>& gravada)
{
    if (criticas.empty())
        return;
    if (db.backend() == data::Backend::Postgres) {
        gravarJuntas(engine, db, criticas, gravada);
        return;
    }
    // On SQLite a statement costs no round trip: each row by itself.
    for (const CriticaDecidida& d : criticas)
        if (GravarCritica(engine, db, *d.ligacao, d.critica, {}) == Recusa::Nenhuma)
            gravada(d);
}

} // namespace tarvelo::critique::inTransaction
