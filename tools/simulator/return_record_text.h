#pragma once

#include "core/return/return_records.h"

#include <QByteArray>
#include <QDateTime>

namespace tarvelo::simulator {

// The texts a collector writes into a return file, without check digits:
// the inverse of what the return reader takes from each position.

// "1": group, reference "yyyyMM", collector number and route; fifty
// characters, so that every line of the file carries its check digit.
QByteArray TextoCabecalhoRetorno(int grupo, const QByteArray& referencia, int maleta, int rota,
                                 const QDateTime& descarga);
QByteArray TextoRegistroA(const retorno::RegistroA& registro); // 271 characters
QByteArray TextoRegistroB(const retorno::RegistroB& registro); // 480 characters, at most eight pairs
QByteArray TextoRegistro9(qint64 linhas);

} // namespace tarvelo::simulator
