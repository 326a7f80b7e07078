#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

namespace tarvelo::data {

// A value that is not null (isSqlNull) in PostgreSQL's text input form, as
// COPY and array literals take it: numbers as QVariant writes them (the
// shortest exact form), dates in ISO form, text as it is. Nothing for binary
// data, which has no such form here.
std::optional<QByteArray> postgresText(const QVariant& value);

} // namespace tarvelo::data
