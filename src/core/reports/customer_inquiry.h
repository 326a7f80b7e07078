#pragma once

#include "support_list.h"

#include <QDate>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::reports {

// What the customer inquiry's search boxes hold.
struct BuscaCliente {
    QString grupo, rota, matricula, sequencia;
    QString codigoBarras; // a bill's barcode (44 digits) or typed line without blanks (48)
};

// A bill's barcode as the inquiry reads it: its digits, the connection and the month it bills.
struct CodigoLido {
    QString barra;
    int matricula = 0;
    QDate referencia;
};

// The barcode's checks in order: 44 digits (or a 48-character typed line,
// whose blocks lose their check digits), the general check digit, this
// installation's company code.
std::variant<CodigoLido, QString> LerCodigoBarras(const QString& texto, const QString& empresa);

// One set (or stand-alone connection) found: its parent's number and first sequence.
struct ConjuntoEncontrado {
    int grupo = 0, rota = 0;
    QDate referencia;
    int matricula = 0;
    int sequencia = 0;
};

struct ResultadoBusca {
    QString mensagem; // the refusal, or "Não foram encontrados ..." when nothing matched
    std::optional<CodigoLido> codigo;
    std::vector<ConjuntoEncontrado> conjuntos;
};
ResultadoBusca BuscarCliente(data::Database& db, const BuscaCliente& busca);

// The members of a set: the parent (or the connection alone) first, then its
// children by number, with their registration as label and value pairs.
struct MembroConjunto {
    int matricula = 0;
    QString papel; // "Principal" or "Filho"
    QDate referencia;
    std::vector<std::pair<QString, QString>> dados;
};
std::vector<MembroConjunto> MembrosDoConjunto(data::Database& db, const ConjuntoEncontrado& conjunto);

// After a barcode search, a member of another month than the barcode's shows
// no details: the message to show, or nothing when the details may be shown.
std::optional<QString> AvisoDeReferencia(const std::optional<CodigoLido>& codigo,
                                         const QDate& referenciaDoMembro);

// The five detail tabs of a member: history, services (with the totals of
// debits and credits as the list's closing line), documents, readings and values.
struct DetalhesCliente {
    FonteLista historico, servicos, documentos, leituras, valores;
};
DetalhesCliente DetalharCliente(data::Database& db, int grupo, int rota, int matricula);

} // namespace tarvelo::reports
