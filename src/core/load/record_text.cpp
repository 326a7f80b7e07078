/*
 * Builds a fixed-width record by appending to one byte buffer: the constructor writes the type
 * letter, and the writers turn database values into bytes, mostly passed through field(), which
 * enforces the width. A missing required value only sets m_missing, which is not cleared again, so
 * a chain of calls runs to its end and text() then returns nothing. The free functions give all
 * writers one notion of missing.
 */
#include "record_text.h"

#include "windows1252.h"

#include "core/billing/rounding.h"
#include "core/data/routines.h"
#include "core/data/sql_date.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tarvelo::load {

bool isMissing(const QVariant& value)
{
    return value.isNull() || !value.isValid();
}

bool isBlank(const QVariant& value)
{
    return isMissing(value) || value.toString().trimmed().isEmpty();
}

QString trimmedText(const QVariant& value)
{
    return isMissing(value) ? QString() : value.toString().trimmed();
}

qint64 integerOr(const QVariant& value, qint64 fallback)
{
    if (isMissing(value))
        return fallback;
    // Doubles are cut towards zero, 12.9 giving 12 and -12.9 giving -12; the text "12.9" does not
    // parse below and gives the fallback.
    if (value.metaType().id() == QMetaType::Double)
        return static_cast<qint64>(std::trunc(value.toDouble()));
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? number : fallback;
}

namespace {

// A whole number's digits, written in `buffer`: ASCII, the same in the
// file's character set, so they skip the conversion and the heap.
QByteArrayView integerDigits(qint64 number, std::array<char, 24>& buffer)
{
    // The longest qint64 takes 20 characters with its sign, so 24 always suffice. The view points
    // into the caller's buffer, which must outlive it.
    const char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number).ptr;
    return QByteArrayView(buffer.data(), end - buffer.data());
}

std::optional<double> numberOf(const QVariant& value)
{
    // Checked first because a null of a numeric type could otherwise convert to a valid 0.
    if (isMissing(value))
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// "yyyyMM", or "yyyyMMdd" with the day, written digit by digit: Qt's date
// formatter, going through the locale and the calendar, cost as much as
// the rest of the connection's record. Years of other than four digits go
// through it still.
QByteArray dateDigits(const QDate& d, bool withDay)
{
    const QString format = withDay ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyyMM");
    if (d.year() < 1000 || d.year() > 9999)
        return toWindows1252(d.toString(format));
    QByteArray digits(format.size(), '0');
    // Fills from the last digit backwards, so short values get leading zeros: month 3 in width 2
    // gives "03".
    const auto put = [&digits](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            digits[at + i] = static_cast<char>('0' + value % 10);
    };
    put(0, d.year(), 4);
    put(4, d.month(), 2);
    if (withDay)
        put(6, d.day(), 2);
    return digits;
}

} // namespace

RecordText::RecordText(char type)
    : m_text(1, type)
{
}

// The cut keeps the leftmost bytes for numbers too: 12345 in width 3 becomes "123".
RecordText& RecordText::field(QByteArrayView bytes, int width, char pad, bool padLeft)
{
    // In place: no padding or cut copy made for every field.
    if (bytes.size() >= width)
        m_text.append(bytes.first(width));
    else if (padLeft)
        m_text.append(width - bytes.size(), pad).append(bytes);
    else
        m_text.append(bytes).append(width - bytes.size(), pad);
    return *this;
}

RecordText& RecordText::literal(const QString& text)
{
    m_text.append(toWindows1252(text));
    return *this;
}

RecordText& RecordText::raw(const QByteArray& windows1252Text)
{
    m_text.append(windows1252Text);
    return *this;
}

// The digits FC_COMPLETA_ZEROS writes for a value.
RecordText& RecordText::zeros(const QVariant& value, int width)
{
    if (isMissing(value))
        return field({}, width, '0', true);
    const int type = value.metaType().id();
    // Text is not parsed, so its own zeros and any letters survive: "007" in width 5 gives
    // "00007".
    if (type == QMetaType::QString)
        return field(toWindows1252(value.toString().trimmed()), width, '0', true);
    const qint64 number = type == QMetaType::Double || type == QMetaType::Float
                              ? static_cast<qint64>(std::trunc(value.toDouble()))
                              : value.toLongLong();
    std::array<char, 24> buffer;
    return field(integerDigits(number, buffer), width, '0', true);
}

RecordText& RecordText::blanks(const QVariant& value, int width)
{
    return field(isMissing(value) ? QByteArray() : toWindows1252(value.toString()), width, ' ', false);
}

RecordText& RecordText::stored(const QVariant& value, int width)
{
    // The blanks are still appended, but text() will discard the whole record.
    if (isMissing(value))
        m_missing = true;
    return blanks(value, width);
}

RecordText& RecordText::date(const QVariant& value)
{
    const QDate d = data::dateFromSql(value);
    return raw(d.isValid() ? dateDigits(d, true) : QByteArrayLiteral("00000000"));
}

RecordText& RecordText::month(const QVariant& value)
{
    const QDate d = data::dateFromSql(value);
    return raw(d.isValid() ? dateDigits(d, false) : QByteArrayLiteral("000000"));
}

RecordText& RecordText::decimal(const QVariant& value, int integerDigits, int decimalDigits)
{
    // Text that is not a number counts as missing here, just like a null.
    const std::optional<double> number = numberOf(value);
    if (!number)
        m_missing = true;
    return decimalOrZeros(value, integerDigits, decimalDigits);
}

RecordText& RecordText::decimalOrZeros(const QVariant& value, int integerDigits, int decimalDigits)
{
    const int width = integerDigits + decimalDigits;
    // Passing the digits through field() holds the width even if the text comes back shorter or
    // longer; no text at all gives a full field of zeros.
    const std::optional<QString> digits =
        billing::FC_FLOAT_TO_STR(numberOf(value), integerDigits, decimalDigits);
    return field(digits ? digits->toLatin1() : QByteArray(width, '0'), width, '0', true);
}

RecordText& RecordText::missing()
{
    m_missing = true;
    return *this;
}

std::optional<QByteArray> RecordText::text() const
{
    if (m_missing)
        return std::nullopt;
    return m_text;
}

} // namespace tarvelo::load
