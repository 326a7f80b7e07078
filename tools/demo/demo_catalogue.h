#pragma once

#include <span>

namespace tarvelo::demo {

// Fixed code tables of the demo utility. The connections and their history
// draw from the same tables that the offer sends, so every code they carry is
// one the group defines.

struct DemoOccurrence {
    int code;
    const char* description;
    char calculation; // '2' average, '6' by the reading, '7' average without a reading, '8' minimum without
                      // one
    char message;
    int access; // 1 with or without reading, 2 without, 3 with
};
std::span<const DemoOccurrence> demoOccurrences();
inline constexpr int kNormalReading = 71;
inline constexpr int kConfirmedReading = 72;

struct DemoDiscount {
    int code;
    double percent;
    int initialLimit;
    int kind; // indicativo_desconto
};
std::span<const DemoDiscount> demoDiscounts();

struct DemoTariff {
    int category;
    int limits[5];     // upper consumption of each tier; 0 ends the list
    int waterCents[5]; // tier 1: flat amount per economy; then per cubic metre
};
std::span<const DemoTariff> demoTariffs();
// Sewer price as a share of the water price, in per mille.
inline constexpr int kSewerPerMille = 800;

struct DemoConsumerRole {
    int code;
    const char* description;
};
std::span<const DemoConsumerRole> demoConsumerRoles();

} // namespace tarvelo::demo
