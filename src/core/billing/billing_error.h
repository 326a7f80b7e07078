#pragma once

#include "core/data/database_error.h"

namespace tarvelo::billing {

// An error raised by a billing routine, worded with the routine's name
// ("ERRO FUNÇÃO: CalcularConta - VALOR: 5"). It travels like a database
// error, so every operation's error bracket reports it in the system's words
// and rolls its transaction back.
class ErroFuncao : public data::DatabaseError {
public:
    ErroFuncao(const QString& funcao, const QString& valor)
        : data::DatabaseError(QStringLiteral("ERRO FUNÇÃO: %1 - VALOR: %2").arg(funcao, valor))
    {
    }
};

} // namespace tarvelo::billing
