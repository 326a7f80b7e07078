#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>

#include <optional>

namespace tarvelo::retorno {

// One line of a return file (without its line end), its fields taken by
// 1-based position and width and stripped of blanks and control characters
// on both sides; a field beyond the end of a short line is empty.
class ReturnLine {
public:
    ReturnLine(QByteArray text, qint64 number)
        : m_text(std::move(text))
        , m_number(number)
    {
    }

    const QByteArray& text() const { return m_text; }
    qint64 number() const { return m_number; }
    // The record type; '\0' for an empty line.
    char type() const { return m_text.isEmpty() ? '\0' : m_text.at(0); }
    QByteArrayView field(int position, int width) const;
    // The bytes at a position as they stand, not stripped.
    QByteArrayView raw(int position, int width) const;

    void removeLastCharacter() { m_text.chop(1); }

private:
    QByteArray m_text;
    qint64 m_number;
};

// A decimal integer as SQL would take it: an optional minus and digits.
std::optional<qint64> parseInteger(QByteArrayView field);
// Digits only.
std::optional<qint64> parseDigits(QByteArrayView field);
// A money field: integer part (optional minus, digits) and cents (digits),
// read as "<integer part>.<cents>".
std::optional<double> parseMoney(QByteArrayView integerPart, QByteArrayView cents);
// "yyyyMMdd" and "hhmmss" as a valid date and time, or nothing.
QDateTime parseDateTime(QByteArrayView date, QByteArrayView time);
// A reference month "yyyyMM" (six digits, a real month) as its first day, or nothing.
std::optional<QDate> parseReferenceMonth(QByteArrayView yyyymm);

} // namespace tarvelo::retorno
