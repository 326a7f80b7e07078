#include "postgres_text.h"

#include <QDateTime>

namespace tarvelo::data {

std::optional<QByteArray> postgresText(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QByteArray:
        return std::nullopt;
    case QMetaType::Bool:
        return QByteArray(value.toBool() ? "t" : "f");
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
    default:
        return value.toString().toUtf8();
    }
}

} // namespace tarvelo::data
