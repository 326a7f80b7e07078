#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::critique {

// One stored critique, as the audit log keeps it. The log is an audit trail:
// no undo (of a return, a reception, a transmission) removes its rows, and
// each row names its group, route and reference month.
struct RegistroCritica {
    QDateTime data; // the database server's clock
    QString operador;
    int grupo = 0;
    int rota = 0;
    QDate referencia;
    int matricula = 0;
    std::optional<qint64> leituraAntes;
    int ocorrenciaAntes = 0;
    qint64 leituraDepois = 0;
    int ocorrenciaDepois = 0;
    QString decisao; // "confirmar", "nova leitura", "ocorrência", "ocorrência e leitura"
    bool ajustar = false;
    bool naoFaturar = false;
    bool contaCalculada = false;
    std::optional<double> valorConta; // the bill after the critique, when one was prepared
};

namespace inTransaction {
// Appends the row of a critique just stored: the bill's state is read from
// the connection's rows as the caller's transaction left them.
void RegistrarCritica(data::Database& db, const RegistroCritica& registro);
// Appends the rows of critiques stored earlier in the caller's transaction,
// together, with the bill's state each carries (its `data` is not used: the
// rows are dated now, by the database server's clock).
void RegistrarCriticas(data::Database& db, const std::vector<RegistroCritica>& registros);
} // namespace inTransaction

// The log of a group, or of one of its routes, or of one connection, oldest first.
std::vector<RegistroCritica> LerRegistrosCritica(data::Database& db, int grupo, std::optional<int> rota = {},
                                                 std::optional<int> matricula = {});

// One line for the command line: when, who, where, before -> after, decision, bill.
QString LinhaRegistro(const RegistroCritica& registro);

} // namespace tarvelo::critique
