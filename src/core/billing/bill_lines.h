#pragma once

#include "bill_calculation.h"
#include "connection.h"

#include <array>
#include <span>

namespace tarvelo::billing {

inline constexpr int kLinhasConta = 9;

// One numbered line of a printed bill; an unused line has no text and 0.
struct LinhaConta {
    QString texto;
    double valor = 0;
};

// The bill's lines: water, sewer, reduction, credit, withheld taxes, then
// each charged service, each only when above 0 and deductions with their
// positive amount. What does not fit folds into the ninth line, which then
// reads "SERVIÇOS DIVERSOS" and carries the sum.
std::array<LinhaConta, kLinhasConta> LinhasConta(const ValoresConta& valores,
                                                 std::span<const ServicoCobrado> servicos);

} // namespace tarvelo::billing
