#pragma once

#include "core/billing/billing_engine.h"
#include "critique_lists.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::critique {

// A route as the batch critique takes it: its critique list with the
// connections (LigacoesParaCriticaDaRota) and, when read ahead and no
// listed set nests in another, what the billing engine reads of it
// (billing::LerRotaEmCritica).
struct RotaParaCritica {
    CriticaDaRota critica;
    std::optional<billing::RotaLida> doMotor;
};

// The batch critique's routes, handed out in order.
//
// On PostgreSQL those reads are mostly the server's time, which the batch
// would spend waiting. So a second session of the same database reads the
// next route while the batch works on this one. It reads one route ahead
// at most, outside the batch's transaction: what it reads of a route
// depends on no other route's rows, and the batch's store already finds a
// connection critiqued meanwhile elsewhere. If that session cannot be
// opened or its read fails, the batch's own session reads the lists from
// then on, and the engine its routes, so a failure is reported as it would
// be without it.
//
// On SQLite the batch's session reads each route itself: a second
// connection's read would hold the shared lock the batch's commit must wait
// for, and the read is the same process's work anyway.
class LeituraAntecipada {
public:
    LeituraAntecipada(data::Database& db, int grupo, std::vector<int> rotas);
    ~LeituraAntecipada();
    LeituraAntecipada(const LeituraAntecipada&) = delete;
    LeituraAntecipada& operator=(const LeituraAntecipada&) = delete;

    // The next route; call once for each route given.
    RotaParaCritica proxima();

private:
    void lerAdiante();

    data::Database& m_db;
    const int m_grupo;
    const std::vector<int> m_rotas;

    std::mutex m_mutex;
    std::condition_variable m_mudou;
    std::size_t m_entregues = 0;          // routes handed out
    std::optional<RotaParaCritica> m_lida; // the route m_entregues, read ahead
    bool m_sozinha = true;                // the batch's session reads: no helper, or it failed
    bool m_parar = false;
    std::thread m_leitor;
};

} // namespace tarvelo::critique
