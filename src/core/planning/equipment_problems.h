#pragma once

#include "core/data/operation.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::planning {

// A problem of a handheld collector, noted to the minute.
struct ProblemaEquipamento {
    int agente = 0;
    QString nomeAgente;
    int maleta = 0; // collector
    int grupo = 0;
    int rota = 0;
    QDateTime data;
    QString descricao;
};

// Every noted problem, the latest first.
std::vector<ProblemaEquipamento> ListarProblemasEquipamento(data::Database& db);

// Notes a problem (seconds dropped); refuses an agent the installation does
// not know, an invalid date and a description over 100 characters.
data::OperationResult IncluirProblemaEquipamento(data::Database& db, const ProblemaEquipamento& problema);

// Replaces the problem noted at `data` for collector `maleta` by `novo`, in
// one transaction, with the checks of a new one.
data::OperationResult AlterarProblemaEquipamento(data::Database& db, const QDateTime& data, int maleta,
                                                 const ProblemaEquipamento& novo);

// An agent as the problem's agent list shows it.
struct AgenteDaLista {
    int codigo = 0;
    QString nome;
};

// Every agent of every group, once per code, by code; or a group's agents by name.
std::vector<AgenteDaLista> ListarAgentes(data::Database& db, std::optional<int> grupo = std::nullopt);

// Removes the problems of a collector noted at that minute; refuses when there is none.
data::OperationResult ExcluirProblemaEquipamento(data::Database& db, const QDateTime& data, int maleta);

} // namespace tarvelo::planning
