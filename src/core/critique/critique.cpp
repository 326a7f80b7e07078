/*
 * Turns a decision about a doubtful meter reading into the values and texts to be stored, and
 * closes a route once nothing in it is left to decide. PropostaInicial supplies a starting
 * Decisao, Previa has the billing engine compute the consumption it leads to, and MontarCritica
 * joins the two into a Critica whose pergunta() is the confirmation text. These steps report a
 * refusal as a Recusa value and write no rows themselves. ConcluirRoteiro does change rows, and it
 * belongs inside the caller's transaction.
 */
#include "critique.h"

#include "core/app/messages.h"
#include "core/billing/billing_engine.h"
#include "core/billing/meter_rollover.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/list_items.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "core/lifecycle/route_lifecycle.h"
#include "core/lifecycle/status_codes.h"

namespace tarvelo::critique {

using data::SqlQuery;

Proposta PropostaInicial(const LigacaoCritica& l)
{
    Proposta p;
    p.ajustarVisivel = l.diasConsumo > 30;
    p.decisao.ajustar = p.ajustarVisivel;
    // Confirming is ruled out only when a reading exists but is not flagged as read. With
    // ocorrencia 12 the proposal is that occurrence; with 0 it is a new reading whose text is
    // still empty, which Previa refuses until one is typed.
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
    // After a meter change the previous reading belongs to another meter, so consumption is
    // counted from leituraInicial instead.
    const qint64 base = l.trocaMedidor ? l.leituraInicial : l.leituraAnterior;
    const qint64 consumo = l.consumoMedido
                               ? *l.consumoMedido
                               : billing::ConsumoEntreLeituras(l.leituraReal.value_or(0), base, l.capacidade);
    QLocale grouped = locale;
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const auto number = [&grouped](double v) { return grouped.toString(v, 'f', 0); };
    // The average is the divisor further down, so zero or less has to leave here.
    if (l.consumoMedio <= 0)
        return QStringLiteral("Média igual a ZERO e Consumo igual a ") + number(double(consumo));
    if (consumo == 0)
        return QStringLiteral("Consumo igual a ZERO");
    // Consumption 26 against an average of 20 gives (26 - 20) * 100.0 / 20 = 30, an increase of
    // 30%. The 100.0 keeps the division in floating point.
    const double variacao = double(consumo - l.consumoMedio) * 100.0 / l.consumoMedio;
    return (variacao > 0 ? QStringLiteral("Acréscimo de consumo de ")
                         : QStringLiteral("Decréscimo de consumo de ")) +
           number(variacao) + QLatin1Char('%');
}

QString MensagemRecusa(Recusa recusa)
{
    switch (recusa) {
    case Recusa::LeituraIncorreta:
        return kMsgLeituraIncorreta;
    case Recusa::InformarNovaLeitura:
        return kMsgInformarNovaLeitura;
    case Recusa::SelecionarAnormalidade:
        return kMsgSelecionarAnormalidade;
    default:
        return {};
    }
}

std::variant<billing::ConsumoMedido, Recusa> Previa(billing::BillingEngine& engine, const LigacaoCritica& l,
                                                    const Decisao& d)
{
    int ocorrencia = 0;
    // -1 tells the engine that there is no reading. It is what an occurrence passes when the field
    // reading is not kept; typed text cannot produce it, since negatives are refused below.
    qint64 leitura = -1;
    switch (d.opcao) {
    case Opcao::ConfirmarLeitura:
        leitura = l.leituraReal.value_or(0);
        ocorrencia = data::kOcorrenciaLeituraNormal;
        break;
    case Opcao::NovaLeitura: {
        bool ok = false;
        leitura = d.novaLeitura.trimmed().toLongLong(&ok);
        // Blank text, letters and a number too large for 64 bits all fail the conversion and end
        // here with the negatives; 0 is accepted.
        if (!ok || leitura < 0)
            return Recusa::LeituraIncorreta;
        ocorrencia = data::kOcorrenciaLeituraNormal;
        break;
    }
    case Opcao::Anormalidade:
        // With no occurrence picked yet the preview still runs, with code 0; it is MontarCritica
        // that refuses the empty choice.
        ocorrencia = d.anormalidade.isEmpty() ? 0 : data::CodigoDoItem(d.anormalidade);
        leitura = d.manterLeitura ? l.leituraReal.value_or(0) : -1;
        break;
    }
    return engine.CalcularConsumoMedido(l.dadosMedicao(), l.grupo, d.ajustar, l.referencia, ocorrencia,
                                        leitura);
}

QString Critica::pergunta() const
{
    return QStringLiteral("Crítica de consumo:\r") + primeiraLinha + QLatin1Char('\r') + segundaLinha +
           QStringLiteral("\r\rConfirma crítica?");
}

std::variant<Critica, Recusa> MontarCritica(const LigacaoCritica&, const Decisao& d,
                                            const billing::ConsumoMedido& previa)
{
    Critica c;
    c.valores = previa;
    c.primeiraLinha = QStringLiteral("MANTER LEITURA DO CAMPO.");
    c.segundaLinha = QStringLiteral("Consumo ajustado: ") + QString::number(previa.consumoAjustado);
    c.flagFaturado = QStringLiteral("S");
    // Not billing outranks the chosen option: the texts and the billed flag are replaced, and
    // flagLido stays unset, as it does for a plain confirmation.
    if (d.naoFaturar) {
        c.primeiraLinha = QStringLiteral("N Ã O  F A T U R A R");
        c.segundaLinha.clear();
        c.flagFaturado = QStringLiteral("N");
    } else if (d.opcao == Opcao::Anormalidade) {
        if (d.anormalidade.isEmpty())
            return Recusa::SelecionarAnormalidade;
        c.primeiraLinha = QStringLiteral("Atribuída anormalidade: \r") + d.anormalidade;
        c.flagLido = QStringLiteral("N");
        if (d.manterLeitura) {
            c.primeiraLinha += QStringLiteral("\rE mantida leitura de campo.");
            c.flagLido = QStringLiteral("S");
        }
    } else if (d.opcao == Opcao::NovaLeitura) {
        if (d.novaLeitura.trimmed().isEmpty())
            return Recusa::InformarNovaLeitura;
        c.primeiraLinha = QStringLiteral("Entrada NOVA LEITURA.");
        c.flagLido = QStringLiteral("S");
    }
    return c;
}

bool inTransaction::ConcluirRoteiro(data::Database& db, int grupo, int rota)
{
    // The route is taken only when it has results and every one is
    // concluded: asked by the same statement that locks it.
    static const QString todasConcluidas =
        QStringLiteral(
            "exists (select 1 from descarga D where D.dg_grupo = R.rt_grupo and D.dg_rota = R.rt_rota) "
            "and not exists (select 1 from descarga D where D.dg_grupo = R.rt_grupo "
            "and D.dg_rota = R.rt_rota and (D.dg_status <> %1 or D.dg_status is null))")
            .arg(data::ConnectionStatus::Concluida);
    using data::RouteOperation;
    // The test for a null status is needed because null <> %1 is not true in SQL, so such a row
    // would otherwise not hold the route back. When the lock finds no matching route, locked is
    // empty and moveRoute is not called.
    const auto locked = data::lockRoute(db, grupo, rota, RouteOperation::ConclusaoCritica,
                                        data::kRotaDoCicloAberto + QStringLiteral(" and ") + todasConcluidas);
    return locked && data::moveRoute(db, grupo, rota, RouteOperation::ConclusaoCritica, locked->status,
                                     data::RouteStatus::Finalizado);
}

} // namespace tarvelo::critique
