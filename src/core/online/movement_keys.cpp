/*
 * Converts between office values and the keys of the movement database, in both directions: route
 * key, reference month and change type. The functions hold no state, and the two halves of a pair
 * share one format, so they have to change together.
 */
#include "movement_keys.h"

#include <array>
#include <utility>

namespace tarvelo::online {

namespace {

constexpr std::array<std::pair<int, const char*>, 8> kDadosAlterados{
    {{1, "HD"}, {2, "NI"}, {3, "LG"}, {4, "CP"}, {7, "NM"}, {10, "DG"}, {11, "LH"}, {30, "CT"}}};

} // namespace

int ChaveRoteiro(int grupo, int rota)
{
    // Both parts are reduced modulo 1000, so group 1005 would give the same key as group 5.
    return 1000000 + grupo % 1000 * 1000 + rota % 1000;
}

int GrupoDaChave(int seqRoteiro)
{
    return seqRoteiro / 1000 % 1000;
}

int RotaDaChave(int seqRoteiro)
{
    return seqRoteiro % 1000;
}

QString CodigoReferencia(const QDate& referencia)
{
    return referencia.toString(QStringLiteral("yyyy.MM"));
}

QDate MesDoCodigo(const QString& codigo)
{
    return QDate::fromString(codigo.trimmed() + QStringLiteral(".01"), QStringLiteral("yyyy.MM.dd"));
}

QString CodigoDadoAlterado(int tipo)
{
    for (const auto& [numero, codigo] : kDadosAlterados)
        if (numero == tipo)
            return QString::fromLatin1(codigo);
    // TipoDoDadoAlterado reads this form back as a number: 5 becomes "05" and returns as 5.
    return QString::number(tipo).rightJustified(2, QLatin1Char('0'));
}

int TipoDoDadoAlterado(const QString& codigo)
{
    for (const auto& [numero, texto] : kDadosAlterados)
        if (codigo.trimmed() == QLatin1String(texto))
            return numero;
    return codigo.trimmed().toInt();
}

} // namespace tarvelo::online
