#pragma once

#include "core/data/operation.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::planning {

// A collection password and from when it is in force; who saved it and when.
struct SenhaColeta {
    QDate vigencia;
    QString senha;
    QString chave;
    QDateTime atualizacao;
};

// Every password row, the latest in force first.
std::vector<SenhaColeta> ListarSenhasColeta(data::Database& db);

// Saves the password in force from `vigencia` (a row of that date is
// changed, else one is added), upper-cased, with the operator's key and the
// time of the save. Refuses an invalid date and an empty or too long password.
data::OperationResult GravarSenhaColeta(data::Database& db, const QString& chave, const QDate& vigencia,
                                        const QString& senha);

} // namespace tarvelo::planning
