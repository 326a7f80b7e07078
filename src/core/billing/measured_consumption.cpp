/*
 * Turns a reading or an occurrence code into measured and adjusted consumption, with the readings
 * that go with them. It first settles the base reading, register capacity and period limits, then
 * takes the consumption from the reading or from the connection's average. Both directions,
 * reading to consumption and back, use the same base and capacity, so a turned-over register is
 * treated alike.
 */
#include "measured_consumption.h"

#include "core/lifecycle/status_codes.h"

#include "meter_rollover.h"
#include "rounding.h"

#include <algorithm>

namespace tarvelo::billing {

namespace {

// Normalisation of long periods to a standard month, which changed in March 2007.
struct LimitesNormalizacao {
    int inferior;
    int superior;
};
LimitesNormalizacao limitesPara(const QDate& referencia)
{
    // Up to and including this date, a period over 30 days is scaled to 30; after it, or with an
    // invalid date, only 32 to 40 days are scaled, to 31.
    if (referencia.isValid() && referencia <= QDate(2007, 3, 1))
        return {30, 999999};
    return {31, 40};
}

int capacidadeDoRegistro(int capacidade, qint64 base)
{
    // A digit count outside 4 to 7 is replaced by one deduced from the base, so 12345 gives 5.
    if (capacidade >= 4 && capacidade <= 7)
        return capacidade;
    if (base > 999999)
        return 7;
    if (base > 99999)
        return 6;
    if (base > 9999)
        return 5;
    return 4;
}

int codigoCalculo(const std::optional<QString>& calculo)
{
    bool ok = false;
    const int code = calculo ? calculo->trimmed().toInt(&ok) : 0;
    return ok ? code : 0;
}

} // namespace

ConsumoMedido CalcularConsumoMedido(const DadosMedicao& dados, bool ajustar, const QDate& referencia,
                                    int ocorrencia, qint64 leitura,
                                    const std::optional<QString>& calculoOcorrencia)
{
    ConsumoMedido r;
    r.ocorrencia = ocorrencia;
    if (ocorrencia <= 0)
        return r;

    const LimitesNormalizacao limites = limitesPara(referencia);
    int dias = dados.diasConsumo;
    const int dias30 = std::min(dias, 30);
    qint64 base = dados.leituraAnterior;
    qint64 diasInstalacao = 0;
    if (dados.trocaHidrometro) {
        base = dados.leituraInicial;
        diasInstalacao = dados.dataLeitura.isValid() && dados.dataInstalacao.isValid()
                             ? std::max<qint64>(0, dados.dataInstalacao.daysTo(dados.dataLeitura))
                             : 0;
    }
    const int capacidade = capacidadeDoRegistro(dados.capacidade, base);
    // At 30 days the period exceeds neither lower limit, so pelaLeitura does not normalise it.
    if (dias > 30 && ajustar && (dados.identConsumidor == 6 || dados.numeroHidrometro.trimmed().isEmpty()))
        dias = 30;
    const int bloqueio = dados.diasBloqueioAnterior + dados.diasBloqueioAtual;

    const auto pelaLeitura = [&] {
        r.leituraReal = leitura;
        r.consumoMedido = ConsumoEntreLeituras(leitura, base, capacidade);
        r.consumoAjustado = r.consumoMedido;
        // After an exchange the new meter's days are projected: 12 units in 10 days become 36 over
        // 30, even when ajustar is false.
        if (dados.trocaHidrometro && diasInstalacao > 0)
            r.consumoAjustado = Arredondar(static_cast<double>(r.consumoAjustado) /
                                           static_cast<double>(diasInstalacao) * dias30);
        else if (dias > limites.inferior && dias <= limites.superior && bloqueio == 0 && ajustar)
            r.consumoAjustado = Arredondar(static_cast<double>(r.consumoAjustado) / dias * limites.inferior);
        r.leituraAjustada = LeituraPorConsumo(r.consumoAjustado, base, capacidade);
    };

    if (ocorrencia == data::kOcorrenciaLeituraNormal || ocorrencia == data::kOcorrenciaLeituraConfirmada) {
        pelaLeitura();
        return r;
    }

    const int calculo = codigoCalculo(calculoOcorrencia);
    const bool comLeitura = leitura >= 0;
    // Code 2 takes the average even with a reading, code 7 only without one; other codes without a
    // reading leave the consumption at 0.
    if (calculo == 2 || (calculo == 7 && !comLeitura)) {
        r.consumoMedido = r.consumoAjustado = dados.consumoMedio;
    } else if (comLeitura) {
        pelaLeitura();
    }
    // A given reading replaces the adjusted one pelaLeitura derived; otherwise both are worked out
    // from the consumption.
    if (comLeitura) {
        r.leituraReal = r.leituraAjustada = leitura;
    } else {
        r.leituraReal = LeituraPorConsumo(r.consumoMedido, base, capacidade);
        r.leituraAjustada = LeituraPorConsumo(r.consumoAjustado, base, capacidade);
    }
    return r;
}

} // namespace tarvelo::billing
