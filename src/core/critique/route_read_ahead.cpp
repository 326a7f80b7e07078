#include "route_read_ahead.h"

#include "core/data/database.h"
#include "core/data/generic_plans.h"

#include <utility>

namespace tarvelo::critique {

LeituraAntecipada::LeituraAntecipada(data::Database& db, int grupo, std::vector<int> rotas)
    : m_db(db)
    , m_grupo(grupo)
    , m_rotas(std::move(rotas))
{
    if (db.backend() == data::Backend::Postgres && m_rotas.size() > 1) {
        m_sozinha = false;
        m_leitor = std::thread([this] { lerAdiante(); });
    }
}

LeituraAntecipada::~LeituraAntecipada()
{
    if (!m_leitor.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_parar = true;
    }
    m_mudou.notify_all();
    m_leitor.join();
}

RotaParaCritica LeituraAntecipada::proxima()
{
    std::unique_lock lock(m_mutex);
    const int rota = m_rotas.at(m_entregues);
    m_mudou.wait(lock, [this] { return m_sozinha || m_lida; });
    std::optional<RotaParaCritica> lida = std::exchange(m_lida, std::nullopt);
    ++m_entregues;
    lock.unlock();
    m_mudou.notify_all();
    return lida ? std::move(*lida) : RotaParaCritica{LigacoesParaCriticaDaRota(m_db, m_grupo, rota), {}};
}

void LeituraAntecipada::lerAdiante()
{
    const auto desistir = [this] {
        {
            const std::lock_guard lock(m_mutex);
            m_sozinha = true;
        }
        m_mudou.notify_all();
    };
    try {
        // Its own session, opened in this thread, which alone may use it.
        data::Database sessao(m_db.settings());
        const data::GenericPlans planos(sessao);
        for (std::size_t i = 0; i < m_rotas.size(); ++i) {
            {
                // Route i once route i - 1 is handed out: one ahead at most.
                std::unique_lock lock(m_mutex);
                m_mudou.wait(lock, [&] { return m_parar || m_entregues == i; });
                if (m_parar)
                    return;
            }
            RotaParaCritica lida{LigacoesParaCriticaDaRota(sessao, m_grupo, m_rotas[i]), {}};
            if (!lida.critica.aninhados) // else the batch reads item by item, after each critique
                lida.doMotor = billing::LerRotaEmCritica(sessao, m_grupo, m_rotas[i]);
            {
                const std::lock_guard lock(m_mutex);
                m_lida = std::move(lida);
            }
            m_mudou.notify_all();
        }
    } catch (...) {
        desistir(); // the batch's session reads, and meets the failure itself if it lasts
    }
}

} // namespace tarvelo::critique
