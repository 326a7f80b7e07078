/*
 * Gathers what a printed bill shows from a connection already calculated, its tariffs and the data
 * in fonte. The net value decides the layout: one that does not round to zero cents gets a
 * barcode, and a zero bill gets messages in its place. The bill's values are read as stored and
 * not calculated again.
 */
#include "bill_document.h"

#include "number_format.h"
#include "rounding.h"

namespace tarvelo::billing {

namespace {

QString descricaoNatureza(int natureza)
{
    switch (natureza) {
    case 1:
        return QStringLiteral("A");
    case 2:
        return QStringLiteral("A/E");
    case 3:
        return QStringLiteral("E");
    default:
        return {};
    }
}

} // namespace

DadosConta MontarDadosConta(const Ligacao& ligacao, const TarifasVigentes& tarifas,
                            const FonteDadosConta& fonte, const QLocale& locale)
{
    DadosConta d;
    const ValoresConta& v = ligacao.valores;

    // A blank mensagem1 hands all the messages over to fonte, even if mensagem2 has text.
    if (ligacao.mensagem1.trimmed().isEmpty() && fonte.mensagens)
        d.mensagens = fonte.mensagens->descricoes;
    else
        d.mensagens = {ligacao.mensagem1, ligacao.mensagem2, QString()};

    d.descNatureza = descricaoNatureza(ligacao.natureza);
    // A/E shows the water consumption; only E shows sewer.
    d.consumo = d.descNatureza == QLatin1String("E") ? ligacao.consumoEsgoto() : ligacao.consumoAgua();
    if (fonte.ocorrencia && fonte.ocorrencia->mensagem == QLatin1String("S"))
        d.descOcorrencia = fonte.ocorrencia->descricao;

    d.linhas = LinhasConta(v, fonte.servicos);
    d.valorTotal = v.liquido();
    d.entregaAlternativa = ligacao.entregaAlternativa;
    // A bill that rounds to no cent is a zero bill, whatever float dust the sum leaves.
    if (Arredondar(d.valorTotal * 100) != 0) {
        // Replaces the alternative delivery text only in this branch, so a zero bill keeps it.
        if (ligacao.codigoBanco > 0 && ligacao.agencia > 0)
            d.entregaAlternativa = QStringLiteral("Débito Automático - Banco: %1 - Agência: %2")
                                       .arg(ligacao.codigoBanco)
                                       .arg(ligacao.agencia);
        d.codigo = GerarCodigoBarras(fonte.natureza, fonte.empresa, ligacao.matricula, d.valorTotal,
                                     ligacao.dataVencimento, ligacao.referencia);
    } else {
        // Each message has its own slot, so a missing one leaves a gap and does not move the
        // others.
        d.mensagensBarra[0] = QStringLiteral("Conta com valor zero.");
        if (v.credito > 0)
            d.mensagensBarra[0] += QStringLiteral(" Devido a crédito.");
        if (v.saldoDebito > 0)
            d.mensagensBarra[1] = QStringLiteral("Saldo devedor de ") + FormatarValor(v.saldoDebito, locale);
        if (v.saldoCredito > 0)
            d.mensagensBarra[2] = QStringLiteral("Saldo crédito de ") + FormatarValor(v.saldoCredito, locale);
    }

    // Sequences count from 1, so 3 goes to index 2; those out of range are dropped, and months
    // without a row keep their default.
    for (const HistoricoConsumo& h : fonte.historico)
        if (h.sequencia >= 1 && h.sequencia <= kMesesHistorico)
            d.historico[static_cast<std::size_t>(h.sequencia - 1)] = h;

    d.quadro = MontarQuadroTarifario(ligacao, tarifas, locale);
    d.qualidade = fonte.qualidade;
    return d;
}

} // namespace tarvelo::billing
