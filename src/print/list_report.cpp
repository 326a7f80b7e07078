#include "list_report.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace tarvelo::print {

namespace {

struct Layout {
    QRect page;
    int lineHeight;
    std::vector<int> columnX; // left edge of each column, plus the right edge
};

Layout layoutOf(const ListReport& report, QPainter& painter, const QRect& page)
{
    Layout l{page, QFontMetrics(painter.font()).height() + 4, {}};
    int totalWeight = 0;
    for (const ReportColumn& c : report.columns)
        totalWeight += c.weight;
    int x = page.left();
    for (const ReportColumn& c : report.columns) {
        l.columnX.push_back(x);
        x += page.width() * c.weight / std::max(1, totalWeight);
    }
    l.columnX.push_back(page.right());
    return l;
}

// A column's cell on one line, with a gap before the next column.
QRect cellRect(const Layout& l, std::size_t column, int y)
{
    const int gap = l.lineHeight;
    return QRect(l.columnX[column], y, l.columnX[column + 1] - l.columnX[column] - gap, l.lineHeight);
}

// Title, header fields and column captions; returns the y where rows start.
int paintPageHead(const ListReport& report, QPainter& painter, const Layout& l, int pageNumber)
{
    const QFont body = painter.font();
    QFont title = body;
    title.setPointSizeF(body.pointSizeF() * 1.5);
    title.setBold(true);
    int y = l.page.top();
    painter.setFont(title);
    const int titleHeight = QFontMetrics(title).height();
    painter.drawText(QRect(l.page.left(), y, l.page.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     report.title);
    painter.setFont(body);
    painter.drawText(QRect(l.page.left(), y, l.page.width(), titleHeight), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Página: %1").arg(pageNumber));
    y += titleHeight + l.lineHeight / 2;

    QStringList header;
    for (const auto& [caption, value] : report.header)
        header << caption + QLatin1Char(' ') + value;
    painter.drawText(QRect(l.page.left(), y, l.page.width(), l.lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     header.join(QStringLiteral("     ")));
    y += l.lineHeight * 3 / 2;

    QFont bold = body;
    bold.setBold(true);
    painter.setFont(bold);
    for (std::size_t i = 0; i < report.columns.size(); ++i) {
        const ReportColumn& c = report.columns[i];
        painter.drawText(cellRect(l, i, y), (c.numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                         c.caption);
    }
    painter.setFont(body);
    y += l.lineHeight;
    painter.drawLine(l.page.left(), y, l.page.right(), y);
    return y + 4;
}

} // namespace

void paint(const ListReport& report, QPagedPaintDevice& device)
{
    QPainter painter(&device);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    painter.setFont(font);
    const QRect page = painter.viewport();
    const Layout l = layoutOf(report, painter, page);

    int pageNumber = 1;
    int y = paintPageHead(report, painter, l, pageNumber);
    for (const QStringList& row : report.rows) {
        if (y + l.lineHeight > page.bottom()) {
            device.newPage();
            y = paintPageHead(report, painter, l, ++pageNumber);
        }
        for (std::size_t i = 0; i < report.columns.size() && i < static_cast<std::size_t>(row.size()); ++i) {
            const QRect cell = cellRect(l, i, y);
            const QString text = painter.fontMetrics().elidedText(row[static_cast<qsizetype>(i)],
                                                                  Qt::ElideRight, cell.width());
            painter.drawText(
                cell, (report.columns[i].numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
        }
        y += l.lineHeight;
    }
    if (!report.closing.isEmpty()) {
        if (y + 2 * l.lineHeight > page.bottom()) {
            device.newPage();
            y = paintPageHead(report, painter, l, ++pageNumber);
        }
        painter.drawLine(l.page.left(), y + 2, l.page.right(), y + 2);
        painter.drawText(QRect(l.page.left(), y + 4, l.page.width(), l.lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, report.closing);
    }
}

bool writePdf(const ListReport& report, const QString& file, QString* error)
{
    QPdfWriter writer(file);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("Tarvelo"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(300);
    paint(report, writer);
    if (!QFileInfo(file).isFile() || QFileInfo(file).size() == 0) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(file);
        return false;
    }
    return true;
}

} // namespace tarvelo::print
