#pragma once

#include <QtGlobal>

#include <array>

namespace tarvelo::billing {

// The six consumption categories, in the order of their economy columns
// (`_res`, `_com`, `_ind`, `_pub`, `_soc`, `_ea`).
inline constexpr int kCategorias = 6;
enum Categoria { kResidencial, kComercial, kIndustrial, kPublica, kSocial, kEntidadeAssistencial };

using Economias = std::array<int, kCategorias>;
// The connection's economy columns in `carga`, in the categories' order.
inline constexpr std::array<const char*, kCategorias> kColunasEconomia = {
    "cg_economia_res", "cg_economia_com", "cg_economia_ind",
    "cg_economia_pub", "cg_economia_soc", "cg_economia_ea"};
using ConsumoPorCategoria = std::array<qint64, kCategorias>;

// Tariff code of each category; 7 prices a connection as a whole.
inline constexpr std::array<int, kCategorias> kCodigoTarifa = {1, 2, 3, 4, 6, 8};
inline constexpr int kGrandeConsumidor = 7;

inline int totalEconomias(const Economias& economias)
{
    int total = 0;
    for (int e : economias)
        total += e;
    return total;
}

// How many categories have economies (more than one: a mixed connection).
inline int categoriasComEconomias(const Economias& economias)
{
    int count = 0;
    for (int e : economias)
        count += e > 0 ? 1 : 0;
    return count;
}

} // namespace tarvelo::billing
