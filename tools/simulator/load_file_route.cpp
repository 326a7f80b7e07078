/*
 * Turns a collector's load file into a LoadedRoute in one pass from top to bottom. readLoadFile
 * checks a line's ending and check digit before using it, then picks the record by its first
 * character and cuts the fields out at fixed positions. Order matters: the line number goes into
 * the check digit, and second-copy and debt-notice records belong to the connection read last
 * before them. Record kinds without a case are passed over.
 */
#include "load_file_route.h"

#include "core/load/line_check_digit.h"
#include "core/load/windows1252.h"

#include <QFile>

#include <stdexcept>

namespace tarvelo::simulator {

namespace {

// A field by 1-based position and width.
QByteArray field(const QByteArray& line, int position, int width)
{
    return line.mid(position - 1, width);
}

int number(const QByteArray& line, int position, int width)
{
    // Blank or non-numeric text converts to 0, and so does a field past the end of a short line,
    // so an absent number can't be told from a zero.
    return field(line, position, width).trimmed().toInt();
}

QDate date(const QByteArray& line, int position)
{
    // Text that is no calendar date gives an invalid QDate, not an error.
    return QDate::fromString(QString::fromLatin1(field(line, position, 8)), QStringLiteral("yyyyMMdd"));
}

int natureFromCalculationCode(const QByteArray& code)
{
    if (code == "14" || code == "34")
        return 1;
    if (code == "11" || code == "33")
        return 2;
    if (code == "41" || code == "43")
        return 3;
    return 0;
}

LoadedConnection connection(const QByteArray& line)
{
    LoadedConnection c;
    c.matricula = number(line, 11, 7);
    c.matriculaPai = number(line, 18, 7);
    c.capacidade = number(line, 132, 1);
    c.virtual_ = field(line, 133, 1) == "1";
    c.natureza = natureFromCalculationCode(field(line, 176, 2));
    c.leituraAnterior = number(line, 216, 7);
    c.consumoMedio = number(line, 319, 6);
    c.dataLeituraAnterior = date(line, 333);
    // Only an explicit 'N' turns these two flags off; a blank or a missing position leaves them
    // on.
    c.calculaConta = field(line, 474, 1) != "N";
    c.emiteConta = field(line, 475, 1) != "N";
    return c;
}

} // namespace

LoadedRoute readLoadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the load file " + path.toStdString());

    LoadedRoute route;
    qint64 lineNumber = 0;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        ++lineNumber;
        if (!line.endsWith("\r\n"))
            throw std::runtime_error("line " + std::to_string(lineNumber) +
                                     " of the load file does not end in CR LF");
        line.chop(2);
        // The number passed counts from 1 and includes the header. The isEmpty test has to come
        // first, since back() needs a character.
        if (line.isEmpty() || load::DigitoVerificador(line.chopped(1), lineNumber) != line.back())
            throw std::runtime_error("wrong check digit on line " + std::to_string(lineNumber) +
                                     " of the load file");
        line.chop(1);

        switch (line.at(0)) {
        case '1':
            route.grupo = number(line, 2, 2);
            route.referencia = field(line, 4, 6);
            route.rota = number(line, 10, 3);
            route.leituraPrevista = date(line, 21);
            break;
        case 'R':
            route.logradouros.append(field(line, 6, 48).trimmed());
            break;
        case 'L':
            route.agentes.append(number(line, 2, 3));
            break;
        case '2':
            route.ligacoes.append(connection(line));
            break;
        case 'D':
            // A 'D' or '5' record ahead of the first connection has no owner and is dropped.
            if (!route.ligacoes.isEmpty())
                route.ligacoes.last().segundasVias.append(field(line, 9, 6));
            break;
        case '5':
            if (!route.ligacoes.isEmpty())
                route.ligacoes.last().temAvisoDebito = true;
            break;
        case '7': {
            // Padding guarantees the two characters read below: a field cut short to "2" becomes
            // "20", access '2' and calculation '0'.
            const QByteArray code = field(line, 35, 2).leftJustified(2, '0');
            route.ocorrencias.append({number(line, 2, 2), code.at(0), code.at(1)});
            break;
        }
        default:
            break;
        }
    }
    // The reference is set by the '1' record alone, so an empty one means that record never came
    // or was too short.
    if (lineNumber == 0 || route.referencia.isEmpty())
        throw std::runtime_error("the load file has no header");
    return route;
}

} // namespace tarvelo::simulator
