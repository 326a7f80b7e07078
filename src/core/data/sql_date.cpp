#include "sql_date.h"

namespace tarvelo::data {

namespace {
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
} // namespace

QString dateTimeText(const QDateTime& value)
{
    return value.toString(kDateTimeFormat);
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
