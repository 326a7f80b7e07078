#pragma once

#include "utility_letterhead.h"

namespace tarvelo::reports {
struct CartaDebito;
}

namespace tarvelo::print {

class FormPainter;

// Paints a debt notice or notification letter on the current page.
void PintarCartaDebito(FormPainter& form, const reports::CartaDebito& carta, const DadosEmpresa& empresa);

} // namespace tarvelo::print
