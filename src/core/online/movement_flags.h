#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::online {

// A route's control flags in ACQ_GRUPO_FATURA_CRONOGRAMA, each 'S' or 'N':
// sent to the collector, results obtained, taken into the local database,
// processed in the office.
struct IndicadoresRoteiro {
    int seqRoteiro = 0;
    QString codReferencia;
    QString enviado;
    QString obtido;
    QString validado;
    QString processado;
    int rota() const;
};

// The group's routes at its latest reference of the movement database, or
// at `codReferencia` when given; by route.
QList<IndicadoresRoteiro> IndicadoresDoGrupo(data::Database& db, int grupo,
                                             const std::optional<QString>& codReferencia = std::nullopt);

// Routes whose results came back and wait to be taken into the office.
QList<IndicadoresRoteiro> RotasObtidas(data::Database& db, int grupo, const QString& codReferencia);

// Flags to set; an empty one stays as it is.
struct AlteracaoIndicadores {
    std::optional<bool> enviado;
    std::optional<bool> obtido;
    std::optional<bool> validado;
    std::optional<bool> processado;
};

// Returns the rows changed (0 when the route is not in the movement database).
int AlterarIndicadores(data::Database& db, int seqRoteiro, const QString& codReferencia,
                       const AlteracaoIndicadores& alteracao);

} // namespace tarvelo::online
