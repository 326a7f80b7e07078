#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace tarvelo::data {

class Database;

// The routines the system's statements once asked of the database server,
// done in the program so that both backends share them. Those that are
// billing rules live with the billing engine (calcular_consumo in
// meter_rollover.h, FC_FLOAT_TO_STR in rounding.h).

// The integer's decimal digits left-padded with '0' to `width` characters;
// a longer number is returned whole (callers cut fields to width).
QString FC_COMPLETA_ZEROS(qint64 value, int width);

// The text right-padded with blanks to `width` (60 by default, the widest
// field it feeds); a longer text is returned whole.
QString FC_COMPLETA_BRANCOS(const QString& text, int width = 60);

// The first word of a name.
QString FC_PRIMEIRO_NOME(const QString& name);

// The collection password in force on `date` (the row with the latest
// effective date on or before it; the latest change among equal dates),
// blank-padded to 10 characters; nothing when no password is in force.
std::optional<QString> fc_busca_senha_coleta(Database& db, const QDateTime& date);

} // namespace tarvelo::data
