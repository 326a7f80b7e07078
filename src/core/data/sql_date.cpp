#include "sql_date.h"

#include <optional>

namespace tarvelo::data {

namespace {
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The digits of text[from, from + count) as a number; -1 when one is not a digit.
int digits(QStringView text, qsizetype from, int count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS' read digit by digit: every date of a
// billing run passes here, and Qt's general format parser costs more than
// the query that fetched the value. Anything else is left to that parser.
std::optional<QDateTime> fixedFormat(QStringView text)
{
    if ((text.size() != 10 && text.size() != 19) || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    if (!date.isValid())
        return std::nullopt;
    if (text.size() == 10)
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    if (text[10] != u' ' || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    const QTime time(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

// Writes `value` as `count` digits, zero-padded, ending before `end`.
void writeDigits(char16_t* end, int value, int count)
{
    for (int i = 0; i < count; ++i, value /= 10)
        *--end = char16_t(u'0' + value % 10);
}

// 'YYYY-MM-DD HH:MM:SS' written digit by digit, for the same reason as
// fixedFormat: a general formatter costs more than binding the value.
QString fixedText(const QDate& date, const QTime& time)
{
    char16_t text[] = u"0000-00-00 00:00:00";
    writeDigits(text + 4, date.year(), 4);
    writeDigits(text + 7, date.month(), 2);
    writeDigits(text + 10, date.day(), 2);
    writeDigits(text + 13, time.hour(), 2);
    writeDigits(text + 16, time.minute(), 2);
    writeDigits(text + 19, time.second(), 2);
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

} // namespace

QString dateTimeText(const QDateTime& value)
{
    const QDate date = value.date();
    if (!value.isValid() || date.year() < 1 || date.year() > 9999)
        return value.toString(kDateTimeFormat);
    return fixedText(date, value.time());
}

QVariant dateTimeToSql(const QDateTime& value)
{
    if (!value.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return dateTimeText(value);
}

QVariant dateToSql(const QDate& value)
{
    if (!value.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return dateTimeText(QDateTime(value, QTime(0, 0), Qt::UTC));
}

QDateTime dateTimeFromSql(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: {
        // Take the fields as the server wrote them, whatever zone Qt assumed.
        const QDateTime dt = value.toDateTime();
        return QDateTime(dt.date(), dt.time(), Qt::UTC);
    }
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
    default:
        break;
    }
    // Date and time parsed apart: a whole-string parse would go through the
    // local zone and could move a time that falls in a daylight-saving gap.
    const QString text = value.toString().trimmed();
    if (const std::optional<QDateTime> fixed = fixedFormat(text))
        return *fixed;
    const QDate date = QDate::fromString(text.left(10), kDateFormat);
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    if (text.size() > 10) {
        time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            return {};
    }
    return QDateTime(date, time, Qt::UTC);
}

QDate dateFromSql(const QVariant& value)
{
    return dateTimeFromSql(value).date();
}

} // namespace tarvelo::data
