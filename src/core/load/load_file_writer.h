#pragma once

#include "core/data/operation.h"

#include <QDateTime>
#include <QString>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::load {

struct LoadFileRequest {
    int grupo = 0;
    int rota = 0;
    QString arquivo;           // local path of the file to write (NomeArquivoCarga names it)
    bool apenasColeta = false; // collection only: no second copies ("D") and no debt notices ("5")
    QDateTime geradoEm;        // moment of generation; invalid = the database server's clock
};

// Writes one route's load file from the local tables: the header, the tariff
// tables, streets, agents, taxes, water quality, each connection with its
// services, second copies and debt notices, the occurrences and the bill
// messages, each line checked, closed by its check digit and CR LF, in
// Windows-1252. Reads only; the route's status is the caller's business.
//
// Fails with the record check's message ("Linha em branco.", "Tamanho
// Inválido para registro 2", ...), the database's error text, or a file
// error. A failed file is removed, as is an older file of the same name.
//
// Progress: connections + 12 steps.
data::OperationResult EscreverArquivoCarga(data::Database& db, const LoadFileRequest& request,
                                           data::ProgressSink* progress = nullptr);

} // namespace tarvelo::load
