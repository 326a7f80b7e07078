/*
 * Prints a table of any length over as many pages as it needs, to a paged device or a PDF file.
 * The column layout is worked out once; rows are then pushed by the list's own linhas function and
 * painted as they arrive, with a running y that starts a new page when space runs out. A
 * ListReport, which holds its rows in memory, is first wrapped as a FonteLista so that both kinds
 * share one painting path. The device needs prepareListPage before paint, which leaves the page
 * set-up alone.
 */
#include "list_report.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace tarvelo::print {

namespace {

// Decides both the orientation and the font size, so the page set-up and the painting must ask the
// same question. Twelve columns still print in portrait at 9 points; thirteen turn to landscape at
// 6.5.
bool wide(const reports::FonteLista& list)
{
    return list.colunas.size() > 12;
}

struct Layout {
    QRect page;
    int lineHeight;
    std::vector<int> columnX; // left edge of each column, plus the right edge
};

// Measures with the painter's current font, so the body font must be set before this call.
Layout layoutOf(const reports::FonteLista& list, QPainter& painter, const QRect& page)
{
    Layout l{page, QFontMetrics(painter.font()).height() + 4, {}};
    int totalWeight = 0;
    for (const reports::ColunaLista& c : list.colunas)
        totalWeight += c.peso;
    int x = page.left();
    // Each width is the column's share of the weights, rounded down. On a page 1000 units wide,
    // weights 1, 2 and 3 start at 0, 166 and 499. The max keeps a total weight of zero from
    // dividing by zero.
    for (const reports::ColunaLista& c : list.colunas) {
        l.columnX.push_back(x);
        x += page.width() * c.peso / std::max(1, totalWeight);
    }
    // Closing with the page edge gives the last column the units lost to rounding, and lets
    // cellRect read column + 1 for it too.
    l.columnX.push_back(page.right());
    return l;
}

// A column's cell on one line, with a small gap before the next column.
QRect cellRect(const Layout& l, std::size_t column, int y)
{
    // The gap is taken from the cell's right side, so a right-aligned number does not touch the
    // next column. A line height of 30 leaves 10 units.
    const int gap = l.lineHeight / 3;
    return QRect(l.columnX[column], y, l.columnX[column + 1] - l.columnX[column] - gap, l.lineHeight);
}

// Title, header fields and column captions; returns the y where rows start.
int paintPageHead(const reports::FonteLista& list, QPainter& painter, const Layout& l, int pageNumber)
{
    // The font found on entry is taken as the body font: the title and captions derive from it and
    // it is put back before returning. Calling this with a bold font set would turn the following
    // rows bold.
    const QFont body = painter.font();
    QFont title = body;
    title.setPointSizeF(body.pointSizeF() * 1.5);
    title.setBold(true);
    int y = l.page.top();
    painter.setFont(title);
    const int titleHeight = QFontMetrics(title).height();
    painter.drawText(QRect(l.page.left(), y, l.page.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     list.titulo);
    painter.setFont(body);
    painter.drawText(QRect(l.page.left(), y, l.page.width(), titleHeight), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Página: %1").arg(pageNumber));
    y += titleHeight + l.lineHeight / 2;

    QStringList header;
    for (const auto& [caption, value] : list.cabecalho)
        header << caption + QLatin1Char(' ') + value;
    painter.drawText(QRect(l.page.left(), y, l.page.width(), l.lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     header.join(QStringLiteral("     ")));
    y += l.lineHeight * 3 / 2;

    QFont bold = body;
    bold.setBold(true);
    painter.setFont(bold);
    for (std::size_t i = 0; i < list.colunas.size(); ++i) {
        const reports::ColunaLista& c = list.colunas[i];
        const QRect cell = cellRect(l, i, y);
        painter.drawText(cell, (c.numerica ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(c.titulo, Qt::ElideRight, cell.width()));
    }
    painter.setFont(body);
    y += l.lineHeight;
    painter.drawLine(l.page.left(), y, l.page.right(), y);
    return y + 4;
}

// The row function captures the report by reference, so the result must not outlive it. Both
// callers use it up within their own call.
reports::FonteLista listOf(const ListReport& report)
{
    reports::FonteLista list;
    list.titulo = report.title;
    list.cabecalho = report.header;
    for (const ReportColumn& c : report.columns)
        list.colunas.push_back({c.caption, c.weight, c.numeric});
    list.fechamento = report.closing;
    list.linhas = [&report](const reports::FonteLista::Destino& destino) {
        for (const QStringList& row : report.rows)
            destino(row);
        return static_cast<int>(report.rows.size());
    };
    return list;
}

} // namespace

// Call this before painting starts, because paint measures the page when it opens its painter.
void prepareListPage(const reports::FonteLista& list, QPagedPaintDevice& device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     wide(list) ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
}

void paint(const reports::FonteLista& list, QPagedPaintDevice& device)
{
    QPainter painter(&device);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(wide(list) ? 6.5 : 9);
    painter.setFont(font);
    const QRect page = painter.viewport();
    const Layout l = layoutOf(list, painter, page);

    int pageNumber = 1;
    // The first head is painted before any row arrives, so an empty list still gives a page with
    // title and captions.
    int y = paintPageHead(list, painter, l, pageNumber);
    // Starts a new page unless the given number of lines fits. With a bottom of 999 and lines of
    // 40, a row at y = 960 would end at 1000 and so moves to the next page.
    const auto room = [&](int lines) {
        if (y + lines * l.lineHeight > page.bottom()) {
            device.newPage();
            y = paintPageHead(list, painter, l, ++pageNumber);
        }
    };
    QString section;
    bool first = true;
    list.linhas([&](const QStringList& row) {
        const std::size_t breakColumn = static_cast<std::size_t>(list.quebra);
        // A section starts when the value differs from the previous row's, so A, A, B, A gives
        // three headings and rows must come grouped to get one each. The first flag gives an
        // opening row with an empty value its heading too. A negative quebra turns sections off,
        // and is tested before the converted index is used.
        if (list.quebra >= 0 && static_cast<qsizetype>(breakColumn) < row.size() &&
            (first || row[static_cast<qsizetype>(breakColumn)] != section)) {
            section = row[static_cast<qsizetype>(breakColumn)];
            // Room for two lines keeps a heading from standing alone at the foot of a page. It
            // must come before the font turns bold, since a new page head takes the current font
            // as the body font.
            room(2);
            QFont bold = painter.font();
            bold.setBold(true);
            painter.setFont(bold);
            painter.drawText(QRect(l.page.left(), y, l.page.width(), l.lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             list.colunas[breakColumn].titulo + QStringLiteral(": ") + section);
            bold.setBold(false);
            painter.setFont(bold);
            y += l.lineHeight;
        }
        first = false;
        room(1);
        // Stops at the shorter of columns and row: a short row leaves its last cells blank, and
        // surplus values are ignored.
        for (std::size_t i = 0; i < list.colunas.size() && i < static_cast<std::size_t>(row.size()); ++i) {
            const QRect cell = cellRect(l, i, y);
            const QString text = painter.fontMetrics().elidedText(row[static_cast<qsizetype>(i)],
                                                                  Qt::ElideRight, cell.width());
            painter.drawText(
                cell, (list.colunas[i].numerica ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
        }
        y += l.lineHeight;
    });
    if (!list.fechamento.isEmpty()) {
        // Two lines cover the closing text and the few units of offset for the rule above it.
        room(2);
        painter.drawLine(l.page.left(), y + 2, l.page.right(), y + 2);
        painter.drawText(QRect(l.page.left(), y + 4, l.page.width(), l.lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, list.fechamento);
    }
}

void paint(const ListReport& report, QPagedPaintDevice& device)
{
    paint(listOf(report), device);
}

bool writePdf(const reports::FonteLista& list, const QString& file, QString* error)
{
    {
        // The writer is destroyed at the end of this block, so the file is finished before its
        // size is checked.
        QPdfWriter writer(file);
        writer.setTitle(list.titulo);
        writer.setCreator(QStringLiteral("Tarvelo"));
        writer.setResolution(300);
        prepareListPage(list, writer);
        paint(list, writer);
    }
    // A missing or empty file counts as failure; error may be null.
    if (!QFileInfo(file).isFile() || QFileInfo(file).size() == 0) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(file);
        return false;
    }
    return true;
}

bool writePdf(const ListReport& report, const QString& file, QString* error)
{
    // The temporary list lives until the inner call returns, so its reference to report stays
    // valid throughout.
    return writePdf(listOf(report), file, error);
}

} // namespace tarvelo::print
