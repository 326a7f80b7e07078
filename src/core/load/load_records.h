#pragma once

#include "query_columns.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace tarvelo::load {

// The text of each load record from the row of its statement (LoadQueries),
// without the line count and the check digit. Missing text: a value the
// record cannot do without was missing.

// "1": `senhaColeta` is the collection password in force, missing when none.
std::optional<QByteArray> RegistroCabecalho(const QueryColumns& row,
                                            const std::optional<QString>& senhaColeta);

// One tariff table: a category from one start date, with tiers 1 to 10.
struct TabelaTarifa {
    QVariant categoria;
    QVariant dataInicial;
    QVariant descricao;
    std::array<QVariant, 10> agua;
    std::array<QVariant, 10> esgoto;
    std::array<QVariant, 10> faixaFinal;
};
std::optional<QByteArray> RegistroTarifa(const TabelaTarifa& tabela); // "T"

std::optional<QByteArray> RegistroLogradouro(const QueryColumns& row); // "R"
std::optional<QByteArray> RegistroAgente(const QueryColumns& row);     // "L"
std::optional<QByteArray> RegistroImpostos(const QueryColumns& row);   // "I"
std::optional<QByteArray> RegistroQualidade(const QueryColumns& row);  // "Q"
std::optional<QByteArray> RegistroLigacao(const QueryColumns& row);    // "2"

// One service slot of a connection ("4"); a slot without a row is empty.
struct Servico {
    QVariant descricao;
    QVariant valor;
    QVariant indCredito;
};
std::optional<QByteArray> RegistroServicos(const QVariant& matricula,
                                           const std::array<Servico, 10>& servicos);

std::optional<QByteArray> RegistroSegundaVia(const QueryColumns& row); // "D"
// "5": `emissao` is the date of generation.
std::optional<QByteArray> RegistroDebito(const QueryColumns& row, const QDate& emissao);
std::optional<QByteArray> RegistroOcorrencia(const QueryColumns& row); // "7"
std::optional<QByteArray> RegistroMensagens(const QueryColumns& row);  // "9", without the line count

// A stored number, or nothing when missing or not a number.
std::optional<qint64> optionalInteger(const QVariant& value);

} // namespace tarvelo::load
