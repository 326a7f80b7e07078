#include "report_preview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace tarvelo::gui {

void showReportPreview(const print::ListReport& report, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(report.title);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&report](QPrinter* target) { print::paint(report, *target); });
    preview.exec();
}

} // namespace tarvelo::gui
