/*
 * Writes variants as PostgreSQL input text and strings them together into an array literal. The
 * value's type picks the form; the array adds the commas, quotes and escapes of its own syntax.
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
    default:
        return value.toString().toUtf8();
    }
}

bool PostgresArray::append(const QVariant& value)
{
    std::optional<QByteArray> text;
    if (!isSqlNull(value) && !(text = postgresText(value)))
        return false;
    // The text starts as "{", so anything longer already holds an element.
    if (m_text.size() > 1)
        m_text += ',';
    if (!text) {
        m_text += "NULL";
        return true;
    }
    // Quotes keep an empty text, a comma or the word NULL from being read as array syntax.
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
