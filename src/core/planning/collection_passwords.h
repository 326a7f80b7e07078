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

// Saves the password in force from `vigencia`, upper-cased, with the
// operator's key and the time of the save: the row of date `alterando` when
// one is being changed, else the row of that date, else a new row. Refuses
// an invalid date and an empty or too long password.
data::OperationResult GravarSenhaColeta(data::Database& db, const QString& chave, const QDate& vigencia,
                                        const QString& senha, const QDate& alterando = {});

} // namespace tarvelo::planning
