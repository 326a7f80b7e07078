/*
 * Turns variants into the text PostgreSQL reads, one by one or gathered into an array literal,
 * whose append() puts quotes and escapes around what postgresText() gives.
 */
#include "postgres_text.h"

#include <QDateTime>

#include "sql_null.h"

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
    // The commonest values written straight, not through a QString.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QByteArray::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return QByteArray::number(value.toULongLong());
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->toUtf8();
    default:
        return value.toString().toUtf8();
    }
}

bool PostgresArray::append(const QVariant& value)
{
    // Stays empty for a null, which is then written as a bare NULL; a value without a text form
    // returns before m_text is touched.
    std::optional<QByteArray> text;
    if (!isSqlNull(value) && !(text = postgresText(value)))
        return false;
    // The text starts as "{", so a longer one already holds an element.
    if (m_text.size() > 1)
        m_text += ',';
    if (!text) {
        m_text += "NULL";
        return true;
    }
    // Quoting each value keeps commas, braces, empty strings and the word NULL as plain data; a"b
    // is written "a\"b".
    m_text += '"';
    for (const char c : *text) {
        if (c == '"' || c == '\\')
            m_text += '\\';
        m_text += c;
    }
    m_text += '"';
    return true;
}

} // namespace tarvelo::data
