/*
 * Reduces a record's copy count and four yes/no flags to one connection status through a chain of
 * early returns, so the order of the tests decides overlapping cases.
 */
#include "connection_status_rule.h"

#include "core/lifecycle/status_codes.h"

namespace tarvelo::retorno {

using namespace data;

int connectionStatusFromReturn(int vias, const QString& calculada, const QString& emitida,
                               const QString& calculaConta, const QString& emiteConta)
{
    using namespace ConnectionStatus;
    const bool calc = calculada == QLatin1String(kSim);
    const bool emit = emitida == QLatin1String(kSim);
    // Tested ahead of the flags, so a record sent for analysis stays in critique even when it came
    // back calculated and emitted.
    if (vias == Vias::EnviadaParaAnalise)
        return EmCritica;
    if (vias == Vias::CalcularNoEscritorio)
        return ACalcular;
    if (emit && calc)
        return Concluida;
    if (calculada == QLatin1String(kNao) && calculaConta == QLatin1String(kNao))
        return Concluida;
    if (calc && emitida == QLatin1String(kNao) && emiteConta == QLatin1String(kNao))
        return Concluida;
    if (calc && emitida == QLatin1String(kNao) && emiteConta == QLatin1String(kSim))
        return AEmitir;
    if (vias == Vias::EmitirNoEscritorio)
        return AEmitir;
    return ACalcular;
}

} // namespace tarvelo::retorno
