/*
 * Derives the coded fields of the connection and occurrence records from raw column values, with
 * no state and no database access. The nature of the connection decides both the split between
 * water and sewer units and the calculation code. A missing category, nature, consumer type or
 * access counts as 0 and so takes the fallback branch of its function.
 */
#include "load_connection_rules.h"

#include "core/data/list_items.h"
#include "core/lifecycle/status_codes.h"

namespace tarvelo::load {

namespace {

QByteArray units(qint64 count)
{
    return data::PreencherZeros(QString::number(count), 3).toLatin1();
}

// Water units + sewer units by nature; empty for a nature other than 1 to 3.
QByteArray unitsByNature(qint64 count, std::optional<qint64> natureza)
{
    switch (natureza.value_or(0)) {
    case data::Natureza::Agua:
        return units(count) + "000";
    case data::Natureza::AguaEsgoto:
        return units(count) + units(count);
    case data::Natureza::Esgoto:
        return "000" + units(count);
    default:
        return {};
    }
}

} // namespace

QByteArray BlocoCategorias(std::optional<qint64> categoria, std::optional<qint64> natureza,
                           const Economias& e)
{
    // The call with a count of 0 only tests whether the nature is 1 to 3. For another nature the
    // block is 40 zeros, the width of five slots of eight.
    if (unitsByNature(0, natureza).isEmpty())
        return QByteArray(40, '0');

    const qint64 category = categoria.value_or(0);
    if (category == 7 || category == 8) {
        // Category 7 adds the first five counts and leaves e[5] out, while 8 takes e[5] alone.
        // Category 7 with nature 2 and a total of 12 gives 07012012 and then 32 zeros.
        const qint64 total = category == 7 ? e[0] + e[1] + e[2] + e[3] + e[4] : e[5];
        return (category == 7 ? "07" : "08") + unitsByNature(total, natureza) + QByteArray(32, '0');
    }

    struct Slot {
        const char* code;
        qint64 count;
    };
    // The codes do not follow the index: e[4] goes out as 06, and e[5] has no slot here. An unused
    // slot has two blanks for its code; a count of 2 in e[0] with nature 1 gives 01002000.
    const Slot slots[] = {{"01", e[0]}, {"02", e[1]}, {"03", e[2]}, {"04", e[3]}, {"06", e[4]}};
    QByteArray block;
    for (const Slot& s : slots)
        block += s.count == 0 ? QByteArray("  000000") : s.code + unitsByNature(s.count, natureza);
    return block;
}

QByteArray CodigoCalculo(const QString& identCalculo, std::optional<qint64> natureza)
{
    const bool byBlock = identCalculo.trimmed() == QLatin1String("B");
    switch (natureza.value_or(0)) {
    case data::Natureza::Agua:
        return byBlock ? "34" : "14";
    case data::Natureza::AguaEsgoto:
        return byBlock ? "33" : "11";
    case data::Natureza::Esgoto:
        return byBlock ? "43" : "41";
    default:
        return "44";
    }
}

char CodigoConta(const DadosCodigoConta& d)
{
    const auto is = [](const QString& flag, const char* value) {
        return flag.trimmed() == QLatin1String(value);
    };
    // The first match wins: codes 7 and 6 hide the tax flag, and the tax flag hides the bank and
    // the delivery address.
    if (is(d.flagEmiteConta, data::kNao) && is(d.flagCalculaConta, data::kNao))
        return '7';
    if (is(d.flagEmiteConta, data::kNao) && is(d.flagCalculaConta, data::kSim))
        return '6';
    if (is(d.flagCalculaImposto, data::kSim))
        return '4';
    if (d.temBanco)
        return d.temEntregaAlternativa ? '5' : '1';
    return d.temEntregaAlternativa ? '2' : '0';
}

bool CarregaDadosDaLigacao(std::optional<qint64> identConsumidor, qint64 matricula,
                           std::optional<qint64> matriculaPai)
{
    // Without a parent this is false, so types 2 and 9 load the data and types 3 and 8 do not.
    const bool ownParent = matriculaPai && *matriculaPai == matricula;
    switch (identConsumidor.value_or(0)) {
    case 2:
    case 9:
        return !ownParent;
    case 3:
    case 8:
        return ownParent;
    default:
        return true;
    }
}

QByteArray CodigoLeituraCalculo(std::optional<qint64> acesso, std::optional<qint64> calculo)
{
    if (calculo == 6)
        return "00";
    const qint64 access = acesso.value_or(0);
    char reading = '4';
    if (access == 2)
        reading = '2';
    else if (access == 3)
        reading = '0';

    // Calculations 7 and 8 have an effect only with access 1 to 3: access 1 with 8 gives 49,
    // access 2 with 8 gives 22, and access 3 with either gives 00.
    char rule = '1';
    if (calculo == 2)
        rule = '1';
    else if (access == 1 && calculo == 7)
        rule = '8';
    else if (access == 1 && calculo == 8)
        rule = '9';
    else if (access == 2 && calculo == 7)
        rule = '1';
    else if (access == 2 && calculo == 8)
        rule = '2';
    else if (access == 3 && (calculo == 7 || calculo == 8))
        rule = '0';
    // Starting from a QByteArray makes + append the second character; two plain chars would be
    // added as numbers.
    return QByteArray(1, reading) + rule;
}

} // namespace tarvelo::load
