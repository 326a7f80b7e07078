#pragma once

#include <QString>

namespace tarvelo::print {

// What the printed documents say of the utility itself: installation data.
struct DadosEmpresa {
    QString nome;
    QString enderecoAtendimento; // the service counter's street address
};

} // namespace tarvelo::print
