#pragma once

#include "connection.h"
#include "tariff.h"

#include <QLocale>

#include <array>
#include <optional>

namespace tarvelo::billing {

inline constexpr int kLinhasQuadro = 7;

// One row of the bill's tariff box; the rate and value are null where the
// first column is empty.
struct LinhaQuadro {
    QString faixa;
    QString consumo;
    std::optional<double> tarifa;
    std::optional<double> valor;
};

struct QuadroTarifario {
    std::array<QString, 4> titulos;
    std::array<LinhaQuadro, kLinhasQuadro> linhas;
};

// The tariff box of a bill. A connection of several categories (not a
// large consumer) shows each category's consumption and charge; any other
// shows the tiers its per-economy consumption reaches, with their rates,
// for all its economies. Sewer-only connections show sewer figures.
QuadroTarifario MontarQuadroTarifario(const Ligacao& ligacao, const TarifasVigentes& tarifas,
                                      const QLocale& locale = QLocale());

} // namespace tarvelo::billing
