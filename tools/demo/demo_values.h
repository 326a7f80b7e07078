#pragma once

#include "core/data/connection_settings.h"
#include "core/data/sql_date.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace tarvelo::demo {

// Column values for BulkInsert rows. Nulls carry their type so both drivers
// bind them as the column expects.
inline QVariant nullInteger()
{
    return QVariant(QMetaType(QMetaType::Int));
}

inline QVariant nullMoney()
{
    return QVariant(QMetaType(QMetaType::Double));
}

inline QVariant text(const QString& value)
{
    return value.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(value);
}

inline QVariant date(const QDate& value)
{
    return data::dateToSql(value); // invalid = null
}

// Amounts are planned in cents so that totals add up exactly.
inline QVariant money(qint64 cents)
{
    return static_cast<double>(cents) / 100.0;
}

// An exchange table as SQL text names it: "pentora.IDA_LIGACOES".
inline QString commercialTable(const char* name)
{
    return QString::fromLatin1(data::kCommercialSchema) + QLatin1Char('.') + QString::fromLatin1(name);
}

// "S" or "N".
inline QString flag(bool value)
{
    return value ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace tarvelo::demo
