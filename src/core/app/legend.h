#pragma once

#include <QString>

#include <optional>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::app {

// The legend text of a table's codes from `tabelas`: per friendly column
// name a heading "Name:", then one line per code, right-aligned in three
// characters, " - " and its description. Nothing when the table has no rows.
std::optional<QString> TextoLegenda(data::Database& db, const QString& tabela);

// "<friendly name>" não possue legendas cadastradas.
QString semLegendas(const QString& tabelaAmigavel);

} // namespace tarvelo::app
