/*
 * Turns the two typed route bounds into a numeric range or a message for the operator.
 */
#include "route_range.h"

namespace tarvelo::reports {

std::variant<FaixaRotas, QString> ValidarRotas(const RotasEscolhidas& rotas)
{
    if (rotas.todas)
        return FaixaRotas{};
    const QString inicial = rotas.inicial.trimmed(), final = rotas.final.trimmed();
    if (inicial.isEmpty() && final.isEmpty())
        return QStringLiteral("Selecionar a(s) rota(s).");
    FaixaRotas faixa;
    // An empty box keeps its default, so "12" and "" give 12 to 999999. A first bound that fails
    // to parse skips the second, which would otherwise overwrite `ok`.
    bool ok = true;
    if (!inicial.isEmpty())
        faixa.inicial = inicial.toInt(&ok);
    if (ok && !final.isEmpty())
        faixa.final = final.toInt(&ok);
    if (!ok || faixa.final < faixa.inicial)
        return QStringLiteral("Intervalo de Rotas inválido.");
    return faixa;
}

} // namespace tarvelo::reports
