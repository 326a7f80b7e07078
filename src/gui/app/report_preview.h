#pragma once

#include "print/list_report.h"

class QWidget;

namespace tarvelo::gui {

// Shows a report in the print preview, from where the operator prints it or saves it as PDF.
void showReportPreview(const print::ListReport& report, QWidget* parent);

} // namespace tarvelo::gui
