#pragma once

#include <QString>

#include <variant>

namespace tarvelo::reports {

inline constexpr int kUltimaRotaPossivel = 999999;

// A route range as the selection windows give it: 0 to 999999 means every route.
struct FaixaRotas {
    int inicial = 0;
    int final = kUltimaRotaPossivel;
    bool todas() const { return inicial <= 0 && final >= kUltimaRotaPossivel; }
};

// What the operator typed or chose in a selection window's route boxes.
struct RotasEscolhidas {
    QString inicial;
    QString final;
    bool todas = false; // "Todos as rotas"
};

// The route checks every selection window makes, in their order: a route
// chosen unless "Todos as rotas" ("Selecionar a(s) rota(s)."), and the last
// not below the first ("Intervalo de Rotas inválido."). Returns the range or
// the message.
std::variant<FaixaRotas, QString> ValidarRotas(const RotasEscolhidas& rotas);

} // namespace tarvelo::reports
