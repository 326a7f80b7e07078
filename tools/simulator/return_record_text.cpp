/*
 * Builds the fixed-width lines of a return file, one function per record kind. Small helpers turn
 * numbers, amounts, flags and times into text of a set width, and the record functions join them
 * in column order, so a change of one width shifts the columns after it. Numbers that don't fit
 * throw std::invalid_argument, while flags and descriptions are cut to size.
 */
#include "return_record_text.h"

#include "core/load/windows1252.h"

#include <cmath>
#include <stdexcept>

namespace tarvelo::simulator {

namespace {

QByteArray digits(qint64 value, int width)
{
    // rightJustified pads but doesn't cut, so an oversized number stays visible to the check
    // below: 7 in width 3 gives "007", 1000 throws.
    const QByteArray text = QByteArray::number(value).rightJustified(width, '0');
    if (value < 0 || text.size() > width)
        throw std::invalid_argument("value " + std::to_string(value) + " does not fit " +
                                    std::to_string(width));
    return text;
}

QByteArray money(double value)
{
    // Rounding is needed because 0.29 * 100 falls just under 29 and would be cut to 28. A negative
    // amount throws even below one unit: -0.50 leaves 0 and -50, and digits rejects the second.
    const qint64 cents = std::llround(value * 100);
    return digits(cents / 100, 11) + digits(cents % 100, 2);
}

QByteArray flag(const QString& value)
{
    return load::toWindows1252(value).leftJustified(1, ' ', true);
}

QByteArray dateTime(const QDateTime& when)
{
    if (!when.isValid())
        return QByteArray(14, '0');
    return when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
}

} // namespace

QByteArray TextoCabecalhoRetorno(int grupo, const QByteArray& referencia, int maleta, int rota,
                                 const QDateTime& descarga)
{
    // These fields take 39 characters; eleven zeros fill the line to fifty.
    const QByteArray text = "1" + digits(grupo, 2) + referencia.leftJustified(6, '0', true) +
                            dateTime(descarga).left(8) + digits(maleta, 5) + digits(rota, 3) +
                            dateTime(descarga);
    return text.leftJustified(50, '0');
}

QByteArray TextoRegistroA(const retorno::RegistroA& a)
{
    QByteArray text = "A";
    for (int value : {a.matricula, a.leituraAjustada, a.leituraReal, a.consumoAjustado, a.consumoAjustadoEsg,
                      a.consumoRateado, a.consumoRateadoEsg})
        text += digits(value, 7);
    text += digits(a.situacaoConsumo, 2) + digits(a.diasConsumo, 3) + digits(a.ocorrencia, 2) +
            digits(a.ocorrencia2.value_or(0), 2) + flag(a.flagCalculada) + flag(a.flagEmitida) +
            flag(a.flagCortado);
    for (double value : {a.valorAgua, a.valorEsgoto, a.valorServico, a.valorSaldoCredito, a.valorDevolucao,
                         a.valorSaldoDebito, a.valorIr, a.valorCsll, a.valorPis, a.valorCofins})
        text += money(value);
    text += digits(a.leituraAgente, 1) + digits(a.formaEntrega, 1) + dateTime(a.dataLeitura) +
            digits(a.vias, 1) + (a.aviso ? "1" : "0");
    // Six slots are always written, unused ones as zeros; copies past the sixth are not written.
    for (int i = 0; i < 6; ++i)
        text += i < a.segundasVias.size() ? a.segundasVias[i].toString(QStringLiteral("yyyyMM")).toLatin1()
                                          : QByteArray("000000");
    text += "0" + digits(a.motivoNaoFaturamento, 1) + "0" + digits(a.agente, 3) + QByteArray(18, '0') +
            (a.lido ? "1" : "0");
    // Catches what the helpers let through, such as an invalid second-copy date, whose empty text
    // would leave the record six characters short.
    if (text.size() != 271)
        throw std::invalid_argument("a connection result does not fit its record");
    return text;
}

QByteArray TextoRegistroB(const retorno::RegistroB& b)
{
    if (b.alteracoes.size() > 8)
        throw std::invalid_argument("a cadastral change record holds eight pairs");
    QByteArray text = "B" + digits(b.matricula, 7);
    for (int i = 0; i < 8; ++i) {
        if (i < b.alteracoes.size())
            text += digits(b.alteracoes[i].tipo, 2) +
                    load::toWindows1252(b.alteracoes[i].descricao).leftJustified(50, ' ', true);
        else
            text += QByteArray(52, ' ');
    }
    // The ninth pair's type stays blank: its content would overlap agent and date.
    return text.leftJustified(463, ' ') + digits(b.agente, 3) + dateTime(b.dataHora);
}

QByteArray TextoRegistro9(qint64 linhas)
{
    // Six digits limit the count to 999999; a larger one throws.
    return "9" + digits(linhas, 6);
}

} // namespace tarvelo::simulator
