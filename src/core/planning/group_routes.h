#pragma once

#include "core/data/operation.h"

#include <QDate>
#include <QString>

#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::planning {

// A route as the planning grid shows it.
struct RotaPlanejamento {
    int rota = 0;
    int maleta = 0; // collector
    int agente = 0;
    QString nomeAgente;
    QString chuva; // "S" or "N"
    int sequenciaInicial = 0;
    int sequenciaFinal = 0;
    int ligacoes = 0;
    // Connections of the group in other routes whose set's parent lies in this one.
    int divergencia = 0;
};

std::vector<RotaPlanejamento> RotasParaPlanejamento(data::Database& db, int grupo);

// The two texts of the group's check: sets spread over routes and routes
// above 350 connections. Both empty when there is no divergence.
struct ValidacaoGrupo {
    QString resumo;   // at most 25 parents, each with its lowest and highest sequence
    QString completo; // every connection of every divergent set
    bool divergente() const { return !resumo.isEmpty() || !completo.isEmpty(); }
};

ValidacaoGrupo ValidarGrupo(data::Database& db, int grupo);
QString msgPerguntaDivergencias(int grupo);
QString msgSemDivergencias(int grupo);

// Gives the group's free agents (no route of the group has them) to its
// routes without an agent, in route order, in one transaction.
struct ResultadoAgentes {
    data::OperationResult resultado;
    int incluidos = 0; // routes that received an agent
};
ResultadoAgentes IncluirAgentes(data::Database& db, int grupo);

// Every group with routes, in order.
std::vector<int> GruposComRotas(data::Database& db);

// The groups whose routes may still be planned: some route between 1 and 4.
std::vector<int> GruposParaRedimensionamento(data::Database& db);

// The highest status among the group's routes (1: all received, none further).
int StatusMaisAvancado(data::Database& db, int grupo);

// One row per route and due date of the group, with its connections.
struct VencimentoRota {
    int rota = 0;
    QDate referencia;
    QDate vencimento;
    int ligacoes = 0;
};

std::vector<VencimentoRota> VencimentosDoGrupo(data::Database& db, int grupo);

} // namespace tarvelo::planning
