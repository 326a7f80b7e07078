#include "critique.h"

#include "core/app/messages.h"
#include "core/billing/billing_engine.h"
#include "core/billing/meter_rollover.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/list_items.h"
#include "core/data/sql_query.h"
#include "core/data/status_codes.h"
#include "core/data/transaction.h"

namespace tarvelo::critique {

using data::SqlQuery;

Proposta PropostaInicial(const LigacaoCritica& l)
{
    Proposta p;
    p.ajustarVisivel = l.diasConsumo > 30;
    p.decisao.ajustar = p.ajustarVisivel;
    if (l.leituraReal && !l.lido) {
        p.confirmarHabilitado = false;
        if (l.ocorrencia > 0) {
            p.decisao.opcao = Opcao::Anormalidade;
            p.decisao.anormalidade = QString::number(l.ocorrencia) + data::kSeparadorItem +
                                     l.ocorrenciaDescricao + data::kSeparadorItem + l.ocorrenciaCalculo;
        } else {
            p.decisao.opcao = Opcao::NovaLeitura;
        }
    }
    return p;
}

QString TextoVariacaoConsumo(const LigacaoCritica& l, const QLocale& locale)
{
    const qint64 base = l.trocaMedidor ? l.leituraInicial : l.leituraAnterior;
    const qint64 consumo = l.consumoMedido
                               ? *l.consumoMedido
                               : billing::ConsumoEntreLeituras(l.leituraReal.value_or(0), base, l.capacidade);
    QLocale grouped = locale;
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const auto number = [&grouped](double v) { return grouped.toString(v, 'f', 0); };
    if (l.consumoMedio <= 0)
        return QStringLiteral("Média igual a ZERO e Consumo igual a ") + number(double(consumo));
    if (consumo == 0)
        return QStringLiteral("Consumo igual a ZERO");
    const double variacao = double(consumo - l.consumoMedio) * 100.0 / l.consumoMedio;
    return (variacao > 0 ? QStringLiteral("Acréscimo de consumo de ")
                         : QStringLiteral("Decréscimo de consumo de ")) +
           number(variacao) + QLatin1Char('%');
}

std::variant<billing::ConsumoMedido, QString> Previa(billing::BillingEngine& engine, const LigacaoCritica& l,
                                                     const Decisao& d)
{
    int ocorrencia = 0;
    qint64 leitura = -1;
    switch (d.opcao) {
    case Opcao::ConfirmarLeitura:
        leitura = l.leituraReal.value_or(0);
        ocorrencia = data::kOcorrenciaLeituraNormal;
        break;
    case Opcao::NovaLeitura: {
        bool ok = false;
        leitura = d.novaLeitura.trimmed().toLongLong(&ok);
        if (!ok || leitura < 0)
            return kMsgLeituraIncorreta;
        ocorrencia = data::kOcorrenciaLeituraNormal;
        break;
    }
    case Opcao::Anormalidade:
        ocorrencia = d.anormalidade.isEmpty() ? 0 : data::CodigoDoItem(d.anormalidade);
        leitura = d.manterLeitura ? l.leituraReal.value_or(0) : -1;
        break;
    }
    return engine.CalcularConsumoMedido(l.matricula, l.grupo, l.rota, d.ajustar, l.referencia, ocorrencia,
                                        leitura);
}

QString Critica::pergunta() const
{
    return QStringLiteral("Crítica de consumo:\r") + primeiraLinha + QLatin1Char('\r') + segundaLinha +
           QStringLiteral("\r\rConfirma crítica?");
}

std::variant<Critica, QString> MontarCritica(const LigacaoCritica&, const Decisao& d,
                                             const billing::ConsumoMedido& previa)
{
    Critica c;
    c.valores = previa;
    c.primeiraLinha = QStringLiteral("MANTER LEITURA DO CAMPO.");
    c.segundaLinha = QStringLiteral("Consumo ajustado: ") + QString::number(previa.consumoAjustado);
    c.flagFaturado = QStringLiteral("S");
    if (d.naoFaturar) {
        c.primeiraLinha = QStringLiteral("N Ã O  F A T U R A R");
        c.segundaLinha.clear();
        c.flagFaturado = QStringLiteral("N");
    } else if (d.opcao == Opcao::Anormalidade) {
        if (d.anormalidade.isEmpty())
            return kMsgSelecionarAnormalidade;
        c.primeiraLinha = QStringLiteral("Atribuída anormalidade: \r") + d.anormalidade;
        c.flagLido = QStringLiteral("N");
        if (d.manterLeitura) {
            c.primeiraLinha += QStringLiteral("\rE mantida leitura de campo.");
            c.flagLido = QStringLiteral("S");
        }
    } else if (d.opcao == Opcao::NovaLeitura) {
        if (d.novaLeitura.trimmed().isEmpty())
            return kMsgInformarNovaLeitura;
        c.primeiraLinha = QStringLiteral("Entrada NOVA LEITURA.");
        c.flagLido = QStringLiteral("S");
    }
    return c;
}

bool ConcluirRoteiro(data::Database& db, int grupo, int rota)
{
    SqlQuery statuses(
        db, QStringLiteral("select distinct dg_status from descarga where dg_grupo = :g and dg_rota = :r"));
    statuses.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":r"), rota).exec();
    std::vector<int> found;
    while (statuses.next())
        found.push_back(statuses.toInt(0));
    if (found.size() != 1 || found.front() != data::ConnectionStatus::Concluida)
        return false;
    SqlQuery conclude(
        db, QStringLiteral("update roteiros set rt_ind_leitura = 4 where rt_grupo = :g and rt_rota = :r "
                           "and rt_data_descarga is not null and rt_data_transmissao is null "
                           "and rt_ind_leitura in (3, 4) and rt_referencia = (select max(G.Referencia) "
                           "from pentora.IDA_GRUPOS G where G.Grupo = :g and G.Data_Retorno is null)"));
    conclude.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":r"), rota).exec();
    return conclude.rowsAffected() == 1;
}

data::OperationResult GravarCritica(billing::BillingEngine& engine, data::Database& db,
                                    const LigacaoCritica& l, const Critica& c, const QDate& dataLeitura)
{
    const auto bind = [&l](SqlQuery& q) {
        q.bind(QStringLiteral(":m"), l.matricula)
            .bind(QStringLiteral(":g"), l.grupo)
            .bind(QStringLiteral(":r"), l.rota);
    };
    const data::Dialect& d = db.dialect();
    const QString leituraAnterior =
        QStringLiteral("(select max(cg_data_leit_ant) from carga where cg_matricula = :m "
                       "and cg_grupo = :g)");
    try {
        data::Transaction transaction(db);
        // The critique is stored only while the connection is still in critique.
        SqlQuery still(
            db, QStringLiteral("select dg_status from descarga where dg_matricula = :m and dg_grupo = :g "
                               "and dg_rota = :r%1")
                    .arg(d.forUpdate()));
        bind(still);
        still.exec();
        if (!still.next() || still.toInt(0) != data::ConnectionStatus::EmCritica)
            return data::OperationResult::failure(
                QStringLiteral("A ligação %1 não está mais em crítica.").arg(l.matricula));
        still.raw().finish();

        if (!l.dataLeitura.isValid() && dataLeitura.isValid()) {
            SqlQuery date(
                db, QStringLiteral("update descarga set dg_data_leitura = %1, dg_dias_consumo = %2 "
                                   "where dg_matricula = :m and dg_grupo = :g and dg_rota = :r")
                        .arg(d.timestampParameter(QStringLiteral(":data")),
                             d.dayDiff(leituraAnterior, d.timestampParameter(QStringLiteral(":data")))));
            bind(date);
            date.bind(QStringLiteral(":data"), dataLeitura).exec();
        }

        // Sewer follows water for natures 2 and 3; sewer-only keeps no water.
        qint64 medido = c.valores.consumoMedido, ajustado = c.valores.consumoAjustado;
        qint64 medidoEsg = 0, ajustadoEsg = 0;
        if (l.natureza >= data::Natureza::AguaEsgoto) {
            medidoEsg = medido;
            ajustadoEsg = ajustado;
            if (l.natureza == data::Natureza::Esgoto)
                medido = ajustado = 0;
        }
        SqlQuery store(
            db, QStringLiteral("update descarga set dg_status = 1, dg_dias_consumo = %1, "
                               "dg_consumo_medido = :medido, dg_consumo_ajustado = :ajustado, "
                               "dg_consumo_medido_esg = :medidoEsg, dg_consumo_ajustado_esg = :ajustadoEsg, "
                               "dg_leitura_real = :real, dg_leitura_ajustada = :leitura, "
                               "dg_ocorrencia = :ocorrencia, dg_flag_faturado = :faturado%2 "
                               "where dg_matricula = :m and dg_grupo = :g and dg_rota = :r")
                    .arg(d.dayDiff(leituraAnterior, QStringLiteral("dg_data_leitura")),
                         c.flagLido ? QStringLiteral(", dg_flag_lido = :lido") : QString()));
        bind(store);
        store.bind(QStringLiteral(":medido"), QVariant(medido))
            .bind(QStringLiteral(":ajustado"), QVariant(ajustado))
            .bind(QStringLiteral(":medidoEsg"), QVariant(medidoEsg))
            .bind(QStringLiteral(":ajustadoEsg"), QVariant(ajustadoEsg))
            .bind(QStringLiteral(":real"), QVariant(c.valores.leituraReal))
            .bind(QStringLiteral(":leitura"), QVariant(c.valores.leituraAjustada))
            .bind(QStringLiteral(":ocorrencia"), c.valores.ocorrencia)
            .bind(QStringLiteral(":faturado"), c.flagFaturado);
        if (c.flagLido)
            store.bind(QStringLiteral(":lido"), *c.flagLido);
        store.exec();

        engine.RecalcularLigacao(l.matricula, l.grupo, l.rota);
        const bool concluded = ConcluirRoteiro(db, l.grupo, l.rota);
        transaction.commit();
        return data::OperationResult::success(concluded ? kMsgRoteiroConcluido : QString());
    } catch (const data::DatabaseError& e) {
        return data::OperationResult::failure(app::unexpectedError(kOndeCritica, e));
    }
}

} // namespace tarvelo::critique
