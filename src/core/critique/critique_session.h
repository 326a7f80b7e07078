#pragma once

#include "core/app/login.h"
#include "core/data/operation.h"
#include "critique.h"

#include <functional>
#include <memory>
#include <optional>

namespace tarvelo::billing {
class BillingEngine;
}

namespace tarvelo::critique {

// The preview of a decision: the consumption it leads to, or why there is none.
struct ResultadoPrevia {
    std::optional<billing::ConsumoMedido> valores;
    Recusa recusa = Recusa::Nenhuma;
    QString mensagem;
};

// What a critique did: stored (with the route concluded or not) or refused.
struct ResultadoCritica {
    data::OperationResult resultado; // the operator's message either way
    Recusa recusa = Recusa::Nenhuma;
    std::optional<Critica> critica; // what was stored, or would have been
    bool roteiroConcluido = false;
};

// What the operator is asked while a critique is made, in this order, after
// the decision's checks and before anything is written. Either may be left
// empty: no date is then asked, and the critique is taken as confirmed.
struct PerguntasCritica {
    std::function<QDate()> dataLeitura;                    // only for a connection without one
    std::function<bool(const Critica& critica)> confirmar; // "Crítica de consumo: ... Confirma crítica?"
};

// The critique of connections as an operator works through them: one core
// command for the window, the command line and the cycle tool. It owns the
// billing engine and decides its caching: group data is read once, and
// renewed after each stored critique, since the critique changed the rows
// the engine reads sets from.
class SessaoCritica {
public:
    SessaoCritica(data::Database& db, app::Operador operador);
    ~SessaoCritica();
    SessaoCritica(const SessaoCritica&) = delete;
    SessaoCritica& operator=(const SessaoCritica&) = delete;

    ResultadoPrevia previa(const LigacaoCritica& ligacao, const Decisao& decisao);

    // Checks the decision, asks the questions, then stores the critique, its
    // audit row and the recalculated bill in one transaction, and concludes
    // the route when nothing is left in it.
    ResultadoCritica criticar(const LigacaoCritica& ligacao, const Decisao& decisao,
                              const PerguntasCritica& perguntas = {});

private:
    data::Database& m_db;
    app::Operador m_operador;
    std::unique_ptr<billing::BillingEngine> m_engine;
};

// The batch mode: every connection of the route (or of the group's routes in
// critique) whose initial proposal needs no operator is critiqued as
// proposed; those that need a new reading typed are left for the operator.
// Each route commits whole, a few routes at a time; the counts are of the
// committed routes, so after a failure they tell what stays done.
struct ResultadoLote {
    data::OperationResult resultado;
    int gravadas = 0;
    int deixadas = 0;           // left for the operator
    int roteirosConcluidos = 0; // routes that went to 4
};
ResultadoLote CriticarLote(data::Database& db, const app::Operador& operador, int grupo,
                           std::optional<int> rota = {}, data::ProgressSink* progress = nullptr);

// "Processamento em lote: 12 críticas gravadas, 2 deixadas para o operador, 1 roteiro concluído."
QString ResumoLote(const ResultadoLote& lote);

} // namespace tarvelo::critique
