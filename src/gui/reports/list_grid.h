#pragma once

#include "core/reports/support_list.h"

class QTableWidget;

namespace tarvelo::gui {

// Fills a read-only grid with a list's columns and rows, numbers right-aligned,
// and its closing line (a total) under them.
void preencherGrade(QTableWidget& grade, const reports::FonteLista& lista);

} // namespace tarvelo::gui
