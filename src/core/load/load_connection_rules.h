#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace tarvelo::load {

// Dwelling units of a connection per category, in the order of the carga
// columns: res, com, ind, pub, soc, ea.
using Economias = std::array<qint64, 6>;

// Positions 136-175 of the "2" record: five slots of category code (2) +
// water units (3) + sewer units (3). Large consumers (7) and charitable
// entities (8) carry one slot with their total; other categories one slot
// per category in use.
QByteArray BlocoCategorias(std::optional<qint64> categoria, std::optional<qint64> natureza,
                           const Economias& economias);

// Positions 176-177: how the collector calculates the bill, by the
// calculation identifier ("B" or other) and the nature of the connection.
QByteArray CodigoCalculo(const QString& identCalculo, std::optional<qint64> natureza);

// What the bill code (position 215) is decided from.
struct DadosCodigoConta {
    QString flagEmiteConta;
    QString flagCalculaConta;
    QString flagCalculaImposto;
    bool temBanco = false;              // a bank code is stored
    bool temEntregaAlternativa = false; // the alternative delivery address is not empty
};
char CodigoConta(const DadosCodigoConta& dados);

// Whether a connection's services, second copies and debts go into the load:
// not for the parent of a set of type 2 or 9, nor for a member of a set of
// type 3 or 8 that is not its parent.
bool CarregaDadosDaLigacao(std::optional<qint64> identConsumidor, qint64 matricula,
                           std::optional<qint64> matriculaPai);

// Positions 35-36 of the "7" record: reading access and calculation rule of
// an occurrence.
QByteArray CodigoLeituraCalculo(std::optional<qint64> acesso, std::optional<qint64> calculo);

} // namespace tarvelo::load
