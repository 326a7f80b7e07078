#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace tarvelo::data {

// What the Qt drivers write as null: a null variant, or a null string, byte
// array or invalid date inside one. The paths that write around the driver
// (COPY, SQLite's own interface) take the same view, so a row is stored the
// same whichever path wrote it.
inline bool isSqlNull(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    default:
        return false;
    }
}

} // namespace tarvelo::data
