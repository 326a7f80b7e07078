#include "critique_store.h"

#include "core/billing/billing_engine.h"
#include "core/billing/connection_query.h"
#include "core/data/database.h"
#include "core/data/postgres_text.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/status_codes.h"

namespace tarvelo::critique::inTransaction {

using data::SqlQuery;

namespace {

// The consumption columns a critique writes: sewer follows water for natures
// 2 and 3; sewer-only keeps no water.
struct Consumos {
    qint64 medido = 0, ajustado = 0, medidoEsg = 0, ajustadoEsg = 0;
};
Consumos consumosDe(const LigacaoCritica& l, const Critica& c)
{
    Consumos r{c.valores.consumoMedido, c.valores.consumoAjustado, 0, 0};
    if (l.natureza >= data::Natureza::AguaEsgoto) {
        r.medidoEsg = r.medido;
        r.ajustadoEsg = r.ajustado;
        if (l.natureza == data::Natureza::Esgoto)
            r.medido = r.ajustado = 0;
    }
    return r;
}

// The reading date the days of consumption count from, for the connection `numero`.
QString leituraAnterior(const QString& numero)
{
    return QStringLiteral(
               "(select max(cg_data_leit_ant) from carga where cg_matricula = %1 and cg_grupo = :g)")
        .arg(numero);
}

// The route's critiques in one update, each row's values taken from arrays
// by its position; the rows stored come back in the critiques' order.
QString sqlGravarCriticas(const data::Dialect& d)
{
    return QStringLiteral(
               "with gravadas as (update descarga set dg_status = :calcular, dg_dias_consumo = %1, "
               "dg_consumo_medido = v.medido, dg_consumo_ajustado = v.ajustado, "
               "dg_consumo_medido_esg = v.medido_esg, dg_consumo_ajustado_esg = v.ajustado_esg, "
               "dg_leitura_real = v.leitura_real, dg_leitura_ajustada = v.leitura, "
               "dg_ocorrencia = v.ocorrencia, dg_flag_faturado = v.faturado, "
               "dg_flag_lido = coalesce(v.lido, dg_flag_lido) "
               "from unnest(cast(:m as integer[]), cast(:medido as integer[]), cast(:ajustado as integer[]), "
               "cast(:medidoEsg as integer[]), cast(:ajustadoEsg as integer[]), cast(:real as integer[]), "
               "cast(:leitura as integer[]), cast(:ocorrencia as integer[]), cast(:faturado as text[]), "
               "cast(:lido as text[])) with ordinality as v (m, medido, ajustado, medido_esg, ajustado_esg, "
               "leitura_real, leitura, ocorrencia, faturado, lido, ordem) "
               "where dg_matricula = v.m and dg_grupo = :g and dg_rota = :r and dg_status = :emCritica "
               "returning v.ordem, %2) select * from gravadas order by ordem")
        .arg(d.dayDiff(leituraAnterior(QStringLiteral("v.m")), QStringLiteral("dg_data_leitura")),
             billing::colunasDescarga());
}

void gravarJuntas(billing::BillingEngine& engine, data::Database& db,
                  const std::vector<CriticaDecidida>& criticas,
                  const std::function<void(const CriticaDecidida&)>& gravada)
{
    enum Coluna {
        M,
        Medido,
        Ajustado,
        MedidoEsg,
        AjustadoEsg,
        Real,
        Leitura,
        Ocorrencia,
        Faturado,
        Lido,
        Colunas
    };
    std::vector<data::PostgresArray> colunas(Colunas);
    for (const CriticaDecidida& d : criticas) {
        const LigacaoCritica& l = *d.ligacao;
        const Consumos consumos = consumosDe(l, d.critica);
        engine.GravarLigacao(l.matricula); // what the engine keeps of it goes first
        colunas[M].append(l.matricula);
        colunas[Medido].append(consumos.medido);
        colunas[Ajustado].append(consumos.ajustado);
        colunas[MedidoEsg].append(consumos.medidoEsg);
        colunas[AjustadoEsg].append(consumos.ajustadoEsg);
        colunas[Real].append(d.critica.valores.leituraReal);
        colunas[Leitura].append(d.critica.valores.leituraAjustada);
        colunas[Ocorrencia].append(d.critica.valores.ocorrencia);
        colunas[Faturado].append(d.critica.flagFaturado);
        colunas[Lido].append(d.critica.flagLido ? QVariant(*d.critica.flagLido) : QVariant());
    }
    const LigacaoCritica& primeira = *criticas.front().ligacao;
    SqlQuery store(db, sqlGravarCriticas(db.dialect()));
    store.bind(QStringLiteral(":g"), primeira.grupo)
        .bind(QStringLiteral(":r"), primeira.rota)
        .bind(QStringLiteral(":calcular"), data::ConnectionStatus::ACalcular)
        .bind(QStringLiteral(":emCritica"), data::ConnectionStatus::EmCritica);
    const char* const nomes[Colunas] = {":m",    ":medido",  ":ajustado",   ":medidoEsg", ":ajustadoEsg",
                                        ":real", ":leitura", ":ocorrencia", ":faturado",  ":lido"};
    for (int c = 0; c < Colunas; ++c)
        store.bind(QLatin1String(nomes[c]), colunas[c].literal());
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
    // The critique is stored only while the connection is still in critique:
    // each update checks the status and locks the row, so a connection
    // critiqued meanwhile on another workstation changes no row here. The
    // status is checked on the row found by its number (`+`): SQLite, left to
    // choose, walked the route's whole index of connections in critique.
    const QString enquantoEmCritica = QStringLiteral(
        " where dg_matricula = :m and dg_grupo = :g and dg_rota = :r and +dg_status = :emCritica");
    const auto run = [&](SqlQuery& q) -> SqlQuery& {
        bind(q);
        return q.bind(QStringLiteral(":emCritica"), data::ConnectionStatus::EmCritica).exec();
    };

    if (!l.dataLeitura.isValid() && dataLeitura.isValid()) {
        SqlQuery date(db, QStringLiteral("update descarga set dg_data_leitura = %1, dg_dias_consumo = %2")
                                  .arg(d.timestampParameter(QStringLiteral(":data")),
                                       d.dayDiff(leituraAnterior(QStringLiteral(":m")),
                                                 d.timestampParameter(QStringLiteral(":data")))) +
                              enquantoEmCritica);
        date.bind(QStringLiteral(":data"), dataLeitura);
        if (run(date).rowsAffected() == 0)
            return Recusa::NaoMaisEmCritica;
    }

    const Consumos consumos = consumosDe(l, c);
    SqlQuery store(
        db, QStringLiteral("update descarga set dg_status = :calcular, dg_dias_consumo = %1, "
                           "dg_consumo_medido = :medido, dg_consumo_ajustado = :ajustado, "
                           "dg_consumo_medido_esg = :medidoEsg, dg_consumo_ajustado_esg = :ajustadoEsg, "
                           "dg_leitura_real = :real, dg_leitura_ajustada = :leitura, "
                           "dg_ocorrencia = :ocorrencia, dg_flag_faturado = :faturado%2")
                    .arg(d.dayDiff(leituraAnterior(QStringLiteral(":m")), QStringLiteral("dg_data_leitura")),
                         c.flagLido ? QStringLiteral(", dg_flag_lido = :lido") : QString()) +
                enquantoEmCritica + QStringLiteral(" returning ") + billing::colunasDescarga());
    store.bind(QStringLiteral(":calcular"), data::ConnectionStatus::ACalcular)
        .bind(QStringLiteral(":medido"), QVariant(consumos.medido))
        .bind(QStringLiteral(":ajustado"), QVariant(consumos.ajustado))
        .bind(QStringLiteral(":medidoEsg"), QVariant(consumos.medidoEsg))
        .bind(QStringLiteral(":ajustadoEsg"), QVariant(consumos.ajustadoEsg))
        .bind(QStringLiteral(":real"), QVariant(c.valores.leituraReal))
        .bind(QStringLiteral(":leitura"), QVariant(c.valores.leituraAjustada))
        .bind(QStringLiteral(":ocorrencia"), c.valores.ocorrencia)
        .bind(QStringLiteral(":faturado"), c.flagFaturado);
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
