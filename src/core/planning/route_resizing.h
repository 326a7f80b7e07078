#pragma once

#include "core/data/operation.h"
#include "route_balancing.h"

#include <optional>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::planning {

// One route of a group as it stands: its number, sequence range and size.
struct RotaDoGrupo {
    int rota = 0;
    int primeiraSequencia = 0;
    int ultimaSequencia = 0;
    int ligacoes = 0;
};

// What a rebuild of a group's routes did: the routes before and after.
struct ResultadoRedimensionamento {
    data::OperationResult resultado;
    std::vector<RotaDoGrupo> antes;
    std::vector<RotaDoGrupo> depois;
};

inline const QString kMsgRedimensionamentoNaoPermitido = QStringLiteral("Redimensionamento não permitido.");
inline const QString kMsgSemDadosParaRedimensionar =
    QStringLiteral("Não existem dados a serem redimensionados.");
inline const QString kMsgMaisRotasQueLigacoes =
    QStringLiteral("Existem mais rotas que quantidade de ligações.");
inline const QString kMsgQuantidadeSuperiorA1 =
    QStringLiteral("A quantidade informada deverá ser superior a 1");
inline const QString kMsgRegistrosInferiorA1 =
    QStringLiteral("A quantidade de registros não poderá ser inferior a 1 registro.");
inline const QString kMsgSequenciaInicialSuperior =
    QStringLiteral("Sequência inicial da rota superior a final.");
inline const QString kMsgSequenciaInvalida = QStringLiteral("Sequência desejada inválida.");
QString msgRotaInexistente(int grupo, int rota);
QString msgGrupoAlemDaRecepcao(int grupo);

// The group's routes, in route order, from its connections.
std::vector<RotaDoGrupo> RotasDoGrupo(data::Database& db, int grupo);

// "N rota(s), a maior com X ligações".
QString TamanhoDasRotas(const std::vector<RotaDoGrupo>& rotas);
// "Antes: ….\rDepois: ….": what a rebuild changed.
QString ResumoRedimensionamento(const ResultadoRedimensionamento& r);

// Every rebuild runs in one transaction: the connections and their debts,
// second copies and services take their new route numbers, and the group's
// routes are made again at status 1 with the dates of its first route
// (agents, collectors and rain flags start empty). Each needs the key's
// resizing right and every route of the group at 1 (received, none further).

// Re-cuts the group by EquilibrarRotas: the fewest even routes of at most `maximo`.
ResultadoRedimensionamento EquilibrarGrupo(data::Database& db, const QString& chave, int grupo,
                                           int maximo = kMaximoLigacoesPorRota);

// Splits the group, in sequence order, into `rotas` routes of the rounded
// average size, the last taking what is left (fewer when they run out).
ResultadoRedimensionamento RedimensionarGrupo(data::Database& db, const QString& chave, int grupo, int rotas);

// Splits one route into `pedacos` new routes numbered after the group's highest.
ResultadoRedimensionamento DividirRota(data::Database& db, const QString& chave, int grupo, int rota,
                                       int pedacos);

// What "Alterar" changes on one route; absent values stay as they are.
struct AlteracaoRota {
    std::optional<int> agente;
    std::optional<int> maleta; // collector; taken only above 0
    std::optional<bool> chuva; // rain
    std::optional<int> primeiraSequencia;
    std::optional<int> ultimaSequencia;
};

// Changes a route's agent, collector and rain flag; a new sequence range
// (the right and the whole group at 1 needed) also moves the next route's
// start and the connections, with their dependents, to the routes whose
// ranges now hold them. One transaction.
data::OperationResult AlterarRota(data::Database& db, const QString& chave, int grupo, int rota,
                                  const AlteracaoRota& alteracao);

} // namespace tarvelo::planning
