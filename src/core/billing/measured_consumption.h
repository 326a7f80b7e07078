#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace tarvelo::billing {

// What the measured consumption of a connection depends on (`carga` and
// `descarga` through the connection query).
struct DadosMedicao {
    int capacidade = 0; // digits of the meter register
    qint64 consumoMedio = 0;
    int diasConsumo = 0;
    bool trocaHidrometro = false;
    qint64 leituraInicial = 0; // of the meter installed at the exchange
    QDate dataInstalacao;
    qint64 leituraAnterior = 0;
    QDate dataLeitura;
    int identConsumidor = 0;
    QString numeroHidrometro;
    int diasBloqueioAnterior = 0;
    int diasBloqueioAtual = 0;
};

struct ConsumoMedido {
    int ocorrencia = 0;
    qint64 leituraAjustada = 0;
    qint64 leituraReal = 0;
    qint64 consumoAjustado = 0;
    qint64 consumoMedido = 0;
};

// Readings and consumption of a connection from a reading (-1: none) or an
// occurrence. `calculoOcorrencia` is the occurrence's `oc_calculo` when the
// group defines it; occurrences 71 and 72 always compute from the reading.
// `ajustar` normalises the consumption to a standard period.
ConsumoMedido CalcularConsumoMedido(const DadosMedicao& dados, bool ajustar, const QDate& referencia,
                                    int ocorrencia, qint64 leitura,
                                    const std::optional<QString>& calculoOcorrencia);

} // namespace tarvelo::billing
