#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::reports {

// One finding of a group's reception checks.
struct ReceptionFinding {
    int grupo;
    QDate referencia;
    QString tabela;
    std::optional<int> matricula;
    QString descricao;
};

// The group's findings, as the checks recorded them.
std::vector<ReceptionFinding> OcorrenciasRecepcao(data::Database& db, int grupo);

} // namespace tarvelo::reports
