#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::reports {

// One route of a group's reading-cycle control list.
struct LinhaResumoRota {
    int rota = 0;
    int maleta = 0;
    QDate referencia;
    int agente = 0;
    QString nomeAgente;
    QString chuva;
    int ligacoes = 0;
    int sequenciaInicial = 0;
    int sequenciaFinal = 0;
};

// The group's routes with their connections and sequence range, by route.
std::vector<LinhaResumoRota> ResumoRotas(data::Database& db, int grupo);

} // namespace tarvelo::reports
