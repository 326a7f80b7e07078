#pragma once

#include "critique.h"

#include <QDate>

#include <functional>
#include <vector>

namespace tarvelo::billing {
class BillingEngine;
}

namespace tarvelo::critique {

// A critique decided in a batch, waiting to be stored with the rest of its route.
struct CriticaDecidida {
    const LigacaoCritica* ligacao = nullptr;
    Decisao decisao;
    Critica critica;
};

namespace inTransaction {

// Stores a critique inside the caller's transaction: the reading date when
// the connection had none, the decision's values (status 1) and the bill
// recalculated. The caller writes the audit row and concludes the route.
// Refuses, writing nothing, a connection no longer in critique.
Recusa GravarCritica(billing::BillingEngine& engine, data::Database& db, const LigacaoCritica& ligacao,
                     const Critica& critica, const QDate& dataLeitura);

// Stores a route's critiques (no reading dates) as GravarCritica would one
// after the other, and calls `gravada` for each one stored, in their order,
// once the engine has recalculated it. On PostgreSQL the rows are written by
// one statement instead of a round trip each; the engine still takes them
// one at a time, so a set's bill is calculated when its last member is, as
// before.
void GravarCriticas(billing::BillingEngine& engine, data::Database& db,
                    const std::vector<CriticaDecidida>& criticas,
                    const std::function<void(const CriticaDecidida&)>& gravada);

} // namespace inTransaction

} // namespace tarvelo::critique
