#pragma once

#include "categories.h"
#include "measured_consumption.h"
#include "tariff.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvelo::billing {

// The eleven amounts of a bill (`dg_valor_*`).
struct ValoresConta {
    double agua = 0;
    double esgoto = 0;
    double servico = 0;
    double credito = 0;
    double devolucao = 0; // the discount ("REDUÇÃO")
    double saldoDebito = 0;
    double saldoCredito = 0;
    double ir = 0;
    double csll = 0;
    double pis = 0;
    double cofins = 0;

    double impostos() const { return ir + csll + pis + cofins; }
    // What the customer pays.
    double liquido() const
    {
        return agua + esgoto + servico - (credito + devolucao + ir + csll + pis + cofins);
    }
};

// Consumption billed per category (`dg_consumo_faturado_*`, `dg_consumo_faturado_esg_*`).
struct ConsumoFaturado {
    ConsumoPorCategoria agua{};
    ConsumoPorCategoria esgoto{};
};

// One connection of a returned route: its `carga` row joined to its
// `descarga` row. Null numbers read as 0 except where a null is kept.
struct Ligacao {
    // carga: key, set and billing rules
    int grupo = 0;
    int rota = 0;
    int matricula = 0;
    int matriculaPai = 0;
    std::optional<qint64> setor;
    std::optional<qint64> sequencia;
    QDate referencia;
    int identConsumidor = 0;
    int categoria = 0;
    int natureza = 0;
    int desconto = 0;
    Economias economias{};
    QString flagCalculaConta;
    QString flagCalculaImposto;
    QString flagEmiteConta;
    int diasBloqueioAnterior = 0;
    int diasBloqueioAtual = 0;

    // carga: meter and readings
    QString numeroHidrometro;
    int capacidadeHidrometro = 0;
    std::optional<qint64> leituraAnterior;
    QDate dataLeituraAnterior;
    std::optional<qint64> consumoMedio;
    bool trocaHidrometro = false;
    qint64 leituraInicial = 0;
    QDate dataInstalacao;
    QDate proximaLeitura;

    // carga: what the bill shows of the customer
    QString nome;
    QString endereco;
    QString numImovel;
    QString complemento;
    QString inscricao;
    QString entregaAlternativa;
    QString mensagem1;
    QString mensagem2;
    QDate dataVencimento;
    int codigoBanco = 0;
    int agencia = 0;

    // descarga
    QDate referenciaDescarga;
    QDateTime dataLeitura;
    std::optional<qint64> diasConsumo;
    int status = 0;
    qint64 consumoMedido = 0;
    qint64 consumoMedidoEsg = 0;
    qint64 consumoAjustado = 0;
    qint64 consumoAjustadoEsg = 0;
    qint64 consumoRateado = 0;
    qint64 consumoRateadoEsg = 0;
    std::optional<qint64> leituraReal;
    std::optional<qint64> leituraAjustada;
    std::optional<qint64> ocorrencia;
    QString flagCalculada;
    QString flagEmitida;
    QString flagFaturado;
    QString flagLido;
    ValoresConta valores;
    ConsumoFaturado faturado;
    std::optional<qint64> vias;

    // The parent of a set ("CDC Principal").
    bool principal() const { return matricula == matriculaPai; }
    // Its bill, when billed, is emitted (a bill document is prepared).
    bool emiteConta() const { return flagEmiteConta.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0; }
    // Consumption to bill: adjusted plus apportioned.
    qint64 consumoAgua() const { return consumoAjustado + consumoRateado; }
    qint64 consumoEsgoto() const { return consumoAjustadoEsg + consumoRateadoEsg; }
    PeriodoConsumo periodo() const
    {
        return {static_cast<int>(diasConsumo.value_or(0)), diasBloqueioAnterior, diasBloqueioAtual,
                dataLeituraAnterior, dataLeitura.date()};
    }
};

} // namespace tarvelo::billing
