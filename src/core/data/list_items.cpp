/*
 * Reads the numeric code out of a list line and pads text to a fixed width. Both code readers trim
 * the line, look for the first middle dot and hand one side of it to the same digit collector,
 * which skips every other character.
 */
#include "list_items.h"

#include <stdexcept>

namespace tarvelo::data {

namespace {

const QChar kMiddleDot(0x00B7);

int digitsAsInteger(QStringView part)
{
    // The leading zero makes a text without digits read as 0 instead of failing; "12a3" becomes
    // "0123" and so 123.
    QString digits = QStringLiteral("0");
    for (QChar c : part)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (!ok)
        throw std::out_of_range("'" + digits.toStdString() + "' is not a valid integer value");
    return value;
}

QString padLeft(const QString& text, int width, QChar fill)
{
    return text.rightJustified(width, fill, true);
}

} // namespace

int CodigoDoItem(const QString& item)
{
    const QString text = item.trimmed();
    const qsizetype dot = text.indexOf(kMiddleDot);
    return digitsAsInteger(dot < 0 ? QStringView(text) : QStringView(text).left(dot + 1));
}

int CodigoAposSeparador(const QString& item)
{
    const QString text = item.trimmed();
    const qsizetype dot = text.indexOf(kMiddleDot);
    return digitsAsInteger(QStringView(text).mid(dot < 0 ? 0 : dot));
}

QString PreencherZeros(const QString& text, int width)
{
    return padLeft(text, width, QLatin1Char('0'));
}

QString PreencherBrancos(const QString& text, int width)
{
    return padLeft(text, width, QLatin1Char(' '));
}

} // namespace tarvelo::data
