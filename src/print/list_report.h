#pragma once

#include "core/reports/support_list.h"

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

// A list report held whole: a title, a header of captions with their values,
// and one detail line per row under titled columns.
struct ListReport {
    QString title;
    std::vector<std::pair<QString, QString>> header;
    std::vector<ReportColumn> columns;
    std::vector<QStringList> rows;
    QString closing; // a line after the last row, such as a total
};

// Lays a list out on the device's pages (a PDF writer or a printer) as its
// rows come: the title, the header and "Página:" with the number on every
// page, the column captions, a section line where the break column changes.
// A list too wide for a portrait page is laid out on a landscape one.
void paint(const reports::FonteLista& list, QPagedPaintDevice& device);
void paint(const ListReport& report, QPagedPaintDevice& device);

// The page set-up a list is laid out for (A4, portrait or landscape).
void prepareListPage(const reports::FonteLista& list, QPagedPaintDevice& device);

// Writes the list to a PDF file; false (with the reason) when the file cannot be written.
bool writePdf(const reports::FonteLista& list, const QString& file, QString* error);
bool writePdf(const ListReport& report, const QString& file, QString* error);

} // namespace tarvelo::print
