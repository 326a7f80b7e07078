#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvelo::data {

// A value that is not null (isSqlNull) in PostgreSQL's text input form, as
// COPY and array literals take it: numbers as QVariant writes them (the
// shortest exact form), dates in ISO form, text as it is. Nothing for binary
// data, which has no such form here.
std::optional<QByteArray> postgresText(const QVariant& value);

// An array literal built value by value ({"a","b",NULL}): a column of many
// rows bound as one parameter, so one statement serves them all.
class PostgresArray {
public:
    // False, appending nothing, for a value without a text form.
    bool append(const QVariant& value);
    QString literal() const { return QString::fromUtf8(m_text + '}'); }

private:
    QByteArray m_text{"{"};
};

} // namespace tarvelo::data
