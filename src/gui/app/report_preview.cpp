/*
 * Opens a modal print preview whose pages are drawn by a function passed in. The two list variants
 * only supply a title and that function.
 */
#include "report_preview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace tarvelo::gui {

void showPrintPreview(const QString& title, const std::function<void(QPrinter&)>& paint, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(title);
    // The preview emits this each time it needs the pages drawn again. The captures are
    // references, valid because exec() below blocks until the dialog closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* target) { paint(*target); });
    preview.exec();
}

void showReportPreview(const print::ListReport& report, QWidget* parent)
{
    showPrintPreview(
        report.title, [&report](QPrinter& printer) { print::paint(report, printer); }, parent);
}

void showListPreview(const reports::FonteLista& list, QWidget* parent)
{
    showPrintPreview(
        list.titulo,
        [&list](QPrinter& printer) {
            print::prepareListPage(list, printer);
            print::paint(list, printer);
        },
        parent);
}

} // namespace tarvelo::gui
