#pragma once

#include "utility_letterhead.h"

namespace tarvelo::reports {
struct FaturaImpressa;
}

namespace tarvelo::print {

class FormPainter;

// Paints a bill or a second copy on the current page: an A4 form the
// customer keeps, with the payment stub and its barcode at the foot.
void PintarFatura(FormPainter& form, const reports::FaturaImpressa& fatura, const DadosEmpresa& empresa);

} // namespace tarvelo::print
