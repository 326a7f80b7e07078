#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvelo::load {

// The text of one fixed-width record, assembled field by field in
// Windows-1252. Every field is made exactly its width: padded, and cut on the
// right when the value is wider. A value that is missing where the record
// gives it no default makes the whole text missing, as a concatenation with
// a null did in the database; the record check then refuses it.
class RecordText {
public:
    explicit RecordText(char type);

    // Fixed text, written as it is.
    RecordText& literal(const QString& text);
    RecordText& raw(const QByteArray& windows1252Text);
    // The value's digits (a number's integer part, or a text as stored,
    // trimmed) left-padded with zeros; missing gives zeros.
    RecordText& zeros(const QVariant& value, int width);
    // The value as stored, right-padded with blanks; missing gives blanks.
    RecordText& blanks(const QVariant& value, int width);
    // The value as stored, right-padded with blanks; missing makes the
    // record missing ("as stored" flags).
    RecordText& stored(const QVariant& value, int width = 1);
    // "yyyyMMdd" / "yyyyMM" of a date; zeros when missing.
    RecordText& date(const QVariant& value);
    RecordText& month(const QVariant& value);
    // `integerDigits` + `decimalDigits` digits with the point implied, the
    // value rounded to its last place; missing makes the record missing.
    RecordText& decimal(const QVariant& value, int integerDigits, int decimalDigits);
    // The same, zeros when missing.
    RecordText& decimalOrZeros(const QVariant& value, int integerDigits, int decimalDigits);
    // Marks the record missing.
    RecordText& missing();

    std::optional<QByteArray> text() const;

private:
    RecordText& field(QByteArrayView bytes, int width, char pad, bool padLeft);

    QByteArray m_text;
    bool m_missing = false;
};

// A database value is missing when it is null (or empty from the driver).
bool isMissing(const QVariant& value);
// A stored text that is missing or blank after trimming.
bool isBlank(const QVariant& value);
// The stored text, trimmed; empty when missing.
QString trimmedText(const QVariant& value);
// An integer value; `fallback` when missing or not a number.
qint64 integerOr(const QVariant& value, qint64 fallback);

} // namespace tarvelo::load
