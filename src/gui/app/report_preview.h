#pragma once

#include "print/list_report.h"

#include <functional>

class QPrinter;
class QWidget;

namespace tarvelo::gui {

// Shows pages in the print preview, from where the operator prints them or
// saves them as PDF; `paint` lays them out on the printer it is given.
void showPrintPreview(const QString& title, const std::function<void(QPrinter&)>& paint, QWidget* parent);

// The same for a list report, and for a streamed list.
void showReportPreview(const print::ListReport& report, QWidget* parent);
void showListPreview(const reports::FonteLista& list, QWidget* parent);

} // namespace tarvelo::gui
