#pragma once

#include <QtGlobal>

#include <cstddef>
#include <initializer_list>
#include <random>

namespace tarvelo::demo {

// A seeded generator with its own simple mappings. The standard
// distributions are left out on purpose: their output differs between
// library implementations, and the demo must give the same rows everywhere.
// Each part of the offer draws from its own stream, so a change to one table
// does not reshuffle the others.
class DemoRandom {
public:
    DemoRandom(quint32 seed, quint32 stream)
    {
        std::seed_seq sequence{seed, stream};
        m_engine.seed(sequence);
    }

    // 0 .. n-1 (0 when n < 2).
    int below(int n) { return n < 2 ? 0 : static_cast<int>(m_engine() % static_cast<quint32>(n)); }
    // lo .. hi inclusive.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool percent(int p) { return below(100) < p; }
    bool perMille(int p) { return below(1000) < p; }

    template <typename T, std::size_t N> const T& pick(const T (&items)[N])
    {
        return items[below(static_cast<int>(N))];
    }

    // Index of the weight chosen, in proportion to the weights.
    int weighted(std::initializer_list<int> weights)
    {
        int total = 0;
        for (int w : weights)
            total += w;
        int draw = below(total);
        int index = 0;
        for (int w : weights) {
            if (draw < w)
                return index;
            draw -= w;
            ++index;
        }
        return index - 1;
    }

private:
    std::mt19937 m_engine;
};

// Streams of the offer's parts.
enum DemoStream : quint32 {
    kCalendarStream = 1,
    kConnectionStream,
    kConsumptionStream,
    kAccountStream,
    kTariffStream,
    kAgentStream,
    kWaterQualityStream,
};

} // namespace tarvelo::demo
