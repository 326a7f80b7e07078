#pragma once

#include "core/data/operation.h"
#include "core/data/route_summary.h"

#include <QDate>

#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::exchange {

// Finalized routes ready to go back to the commercial system, and
// transmitted routes the commercial system has not processed yet; by
// reference, group and route.
std::vector<data::RouteKey> RotasParaTransmissao(data::Database& db);
std::vector<data::RouteKey> RotasParaDesfazerTransmissao(data::Database& db);

// Writes a finalized route's results into the commercial return tables
// (readings, service log, route, cadastral changes and new connections),
// fills the productivity rows and the history copies, moves the route to 5
// and, with the group's last route, closes the group on the commercial side.
// One transaction: a failure leaves nothing of the route in the return
// tables and the route at 4.
data::OperationResult Transmitir(data::Database& db, int grupo, int rota,
                                 data::ProgressSink* progress = nullptr);

// Takes a transmitted route back to 4 while the commercial system has not
// processed it, and reopens the group.
data::OperationResult DesfazerTransmissao(data::Database& db, int grupo, int rota);

namespace inTransaction {
// Removes what a transmission of the route wrote (history copies, productivity
// rows, return-table rows); the route's status is the caller's. Throws DatabaseError.
void RemoverTransmissao(data::Database& db, int grupo, int rota, const QDate& referencia);
} // namespace inTransaction

inline const QString kMsgTransmissaoNaoLiberada =
    QStringLiteral("Este roteiro não está liberado para ser feita a transmissão");
// What the operator reads after a route's transmission failed.
inline const QString kMsgTransmissaoTentarNovamente =
    QStringLiteral("Não Foi Possível Fazer Transmissão para este Roteiro.\rTentar Novamente.");
inline const QString kMsgDesfazTransmissaoNaoLiberada =
    QStringLiteral("Este roteiro não está liberado para ser desfeita a transmissão");
inline const QString kOndeTransmissao = QStringLiteral(" ao fazer Transmissão dos Dados.");
inline const QString kOndeDesfazTransmissao = QStringLiteral(" ao Desfazer Transmissão dos Dados.");
inline QString msgNumeroImovelInvalido(int matricula, const QString& numero)
{
    return QStringLiteral("O número de imóvel \"%1\" informado em campo para a ligação %2 não é numérico.\r"
                          "Corrija a alteração cadastral antes de transmitir o roteiro.")
        .arg(numero)
        .arg(matricula);
}

} // namespace tarvelo::exchange
