#pragma once

#include <QVariant>

#include <optional>

namespace tarvelo::billing {

// Typed nulls, so both drivers bind a missing number as the column expects.
inline QVariant valorSql(const std::optional<qint64>& v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::LongLong));
}

inline QVariant valorSql(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double));
}

} // namespace tarvelo::billing
