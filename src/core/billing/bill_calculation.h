#pragma once

#include "connection.h"
#include "tariff.h"

#include <optional>
#include <vector>

namespace tarvelo::billing {

// A charge of `servicos` whose `sr_ind_credito` is 'N' or null: a bill line.
struct ServicoCobrado {
    QString descricao;
    double valor = 0;
};

// A connection's services and credits (`servicos`).
struct ServicosLigacao {
    double servicos = 0; // rows not marked as credit
    double creditos = 0; // rows marked 'S'
    std::vector<ServicoCobrado> cobrados;
};

// A discount by property classification (`descontos`).
struct Desconto {
    double percentual = 0;
    int limiteInicial = 0; // cubic metres
    int tipo = 0;          // 1 on the excess over the limit, 2 on the total billed
};

// Withheld-tax rates in percent (`impostos`).
struct AliquotasImposto {
    double ir = 0;
    double csll = 0;
    double pis = 0;
    double cofins = 0;
};

// The discount on a charge of `valorFaturado` (water + sewer) for
// `consumoAgua` cubic metres, rounded to cents; 0 when it does not apply.
// Type 1 takes the percentage of what the charge exceeds the charge of one
// cubic metre below the limit.
double CalcularDesconto(const TarifasVigentes& tarifas, const Desconto& desconto, bool grandeConsumidor,
                        const Economias& economias, int natureza, qint64 consumoAgua, double valorFaturado,
                        const PeriodoConsumo& periodo);

// Whether a member of a set whose parent has identification code
// `identConjunto` gets a bill: under 2 and 9 the children not yet
// calculated, under 3 and 8 the parent while billed and not yet calculated,
// under 1 and 4 everyone; never a connection marked not to be calculated.
bool DeveCalcular(int identConjunto, const Ligacao& membro);

// The bill of one member as the calculation writes it.
struct ContaCalculada {
    ValoresConta valores;
    ConsumoFaturado faturado;
};
ContaCalculada CalcularValoresConta(const Ligacao& ligacao, const TarifasVigentes& tarifas,
                                    const ServicosLigacao& servicos, const std::optional<Desconto>& desconto,
                                    const std::optional<AliquotasImposto>& aliquotas);

} // namespace tarvelo::billing
