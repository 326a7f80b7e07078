#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QPagedPaintDevice;

namespace tarvelo::print {

struct ReportColumn {
    QString caption;
    int weight = 1;       // share of the page width
    bool numeric = false; // right-aligned
};

// A list report: a title, a header of captions with their values, and one
// detail line per row under titled columns; "Página:" and the number on every page.
struct ListReport {
    QString title;
    std::vector<std::pair<QString, QString>> header;
    std::vector<ReportColumn> columns;
    std::vector<QStringList> rows;
    QString closing; // a line after the last row, such as a total
};

// Lays the report out on the device's pages (a PDF writer or a printer).
void paint(const ListReport& report, QPagedPaintDevice& device);

// Writes the report to a PDF file; false (with the reason) when the file cannot be written.
bool writePdf(const ListReport& report, const QString& file, QString* error);

} // namespace tarvelo::print
