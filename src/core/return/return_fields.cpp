/*
 * Cuts fields out of a fixed-width line and turns their bytes into numbers, amounts and dates. The
 * cut fields are views into the line's own buffer, so they hold only while that line lives
 * unchanged. The parsers report bad input as an empty optional or an invalid date and leave the
 * reaction to the caller.
 */
#include "return_fields.h"

#include <iterator>

namespace tarvelo::retorno {

namespace {

// Without the cast, bytes above 127, such as accented letters, would be negative where char is
// signed and would be stripped as blanks.
bool isBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

bool allDigits(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

QByteArrayView ReturnLine::raw(int position, int width) const
{
    const qsizetype start = position - 1;
    if (start >= m_text.size() || width <= 0)
        return {};
    // The width is cut to what is left: on a 10-byte line, position 8 with width 5 gives the last
    // 3 bytes.
    return QByteArrayView(m_text).sliced(start, std::min<qsizetype>(width, m_text.size() - start));
}

QByteArrayView ReturnLine::field(int position, int width) const
{
    QByteArrayView view = raw(position, width);
    while (!view.isEmpty() && isBlankOrControl(view.front()))
        view = view.sliced(1);
    while (!view.isEmpty() && isBlankOrControl(view.back()))
        view.chop(1);
    return view;
}

std::optional<qint64> parseDigits(QByteArrayView field)
{
    // Eighteen digits always fit; no field of the format is wider.
    if (!allDigits(field) || field.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (char c : field)
        value = value * 10 + (c - '0');
    return value;
}

std::optional<qint64> parseInteger(QByteArrayView field)
{
    // A lone "-" leaves no digits and is refused, as is a leading plus.
    if (field.startsWith('-')) {
        const std::optional<qint64> magnitude = parseDigits(field.sliced(1));
        return magnitude ? std::optional<qint64>(-*magnitude) : std::nullopt;
    }
    return parseDigits(field);
}

std::optional<double> parseMoney(QByteArrayView integerPart, QByteArrayView cents)
{
    const std::optional<qint64> whole = parseInteger(integerPart);
    const std::optional<qint64> fraction = parseDigits(cents);
    if (!whole || !fraction)
        return std::nullopt;
    // As one whole count of the last digit's unit (below 2^53) over an exact
    // power of ten, the division lands on the double nearest the decimal, as
    // reading its text does.
    static constexpr double kScale[] = {1e0, 1e1, 1e2};
    // For "12" and "34" this computes (12 * 100 + 34) / 100 = 12.34. The sign is taken from the
    // text because "-0" parses to 0 and would lose it: "-0" and "50" give -0.5.
    const qint64 magnitude = *whole < 0 ? -*whole : *whole;
    if (cents.size() < qsizetype(std::size(kScale)) && magnitude < 10'000'000'000'000) {
        const double scale = kScale[cents.size()];
        const double value =
            (static_cast<double>(magnitude) * scale + static_cast<double>(*fraction)) / scale;
        return integerPart.startsWith('-') ? -value : value;
    }
    // Longer cents or larger amounts are read from their text instead.
    bool ok = false;
    const double value = (integerPart.toByteArray() + '.' + cents.toByteArray()).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QDateTime parseDateTime(QByteArrayView date, QByteArrayView time)
{
    if (date.size() != 8 || time.size() != 6 || !allDigits(date) || !allDigits(time))
        return {};
    // Dereferencing is fine here because the digits and lengths were checked above.
    const auto number = [](QByteArrayView digits) { return static_cast<int>(*parseDigits(digits)); };
    const QDate d(number(date.sliced(0, 4)), number(date.sliced(4, 2)), number(date.sliced(6, 2)));
    const QTime t(number(time.sliced(0, 2)), number(time.sliced(2, 2)), number(time.sliced(4, 2)));
    if (!d.isValid() || !t.isValid() || d.year() < 1)
        return {};
    return QDateTime(d, t, Qt::UTC);
}

std::optional<QDate> parseReferenceMonth(QByteArrayView yyyymm)
{
    if (yyyymm.size() != 6 || !allDigits(yyyymm))
        return std::nullopt;
    const QDate month(static_cast<int>(*parseDigits(yyyymm.first(4))),
                      static_cast<int>(*parseDigits(yyyymm.sliced(4))), 1);
    if (!month.isValid() || month.year() < 1)
        return std::nullopt;
    return month;
}

} // namespace tarvelo::retorno
