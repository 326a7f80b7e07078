#pragma once

#include <QString>

namespace tarvelo::retorno {

// Status of a connection record read from the return, from its number of
// copies, its calculated and emitted flags and the connection's own
// calculate and emit flags (first matching rule wins).
int connectionStatusFromReturn(int vias, const QString& calculada, const QString& emitida,
                               const QString& calculaConta, const QString& emiteConta);

} // namespace tarvelo::retorno
