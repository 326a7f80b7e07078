/*
 * Reads a return file from its header to its end, turning each 'A', 'B' and '9' line into a record
 * and handing it to the handler at once. The header decides whether the lines carry check digits,
 * so it has to be read first. Any problem, at whatever depth, throws ReadingStopped, which
 * LerArquivoRetorno turns into a failed result. Records before the bad line have already reached
 * the handler by then, so whatever it did with them is for the caller to undo.
 */
#include "return_file_reader.h"

#include "return_fields.h"
#include "return_messages.h"

#include "core/load/line_check_digit.h"
#include "core/load/text_cleaning.h"
#include "core/load/windows1252.h"

#include <QIODevice>

namespace tarvelo::retorno {

using namespace Qt::StringLiterals;

namespace {

// Longer headers announce a check digit on every line.
constexpr int kHeaderWithoutDigits = 47;

// Ends the reading from any helper. The kind defaults to Record; only the header checks name
// another, so that the caller can tell a wrong file from a bad line.
struct ReadingStopped {
    QString message;
    ReturnFailure failure = ReturnFailure::Record;
};

QString text(QByteArrayView bytes)
{
    return load::fromWindows1252(bytes);
}

// A numeric field that must hold a number: otherwise the return stops, as
// the statement that stored it would have.
int integerField(const ReturnLine& line, int position, int width)
{
    // A blank field is refused too, since parseInteger finds no digits in it. The message quotes
    // the raw bytes, so blanks and stray characters stay visible.
    const QByteArrayView field = line.field(position, width);
    const std::optional<qint64> value = parseInteger(field);
    if (!value)
        throw ReadingStopped{
            erroNoArquivo(u"Valor numérico inválido na linha %1, posições %2 a %3: '%4'."_s.arg(line.number())
                              .arg(position)
                              .arg(position + width - 1)
                              .arg(text(line.raw(position, width))))};
    // The widest field read through here has 7 digits, so the value fits an int.
    return static_cast<int>(*value);
}

// A value the collector cannot have meant: the line, the field and its positions named.
[[noreturn]] void outOfRange(const ReturnLine& line, int position, int width, const QString& field)
{
    throw ReadingStopped{
        u"Erro em Registro A\rLinha %1, %2 (posições %3 a %4): valor '%5' fora do permitido."_s
            .arg(line.number())
            .arg(field)
            .arg(position)
            .arg(position + width - 1)
            .arg(text(line.field(position, width)))};
}

// Readings and billed consumptions are counts of a meter: never negative.
int countField(const ReturnLine& line, int position, int width, const QString& field)
{
    const int value = integerField(line, position, width);
    if (value < 0)
        outOfRange(line, position, width, field);
    return value;
}

// No single bill reaches a hundred million; the format's eleven integer
// digits are room, not meaning.
constexpr double kValorMaximo = 100'000'000.0;

// Covers 13 positions: 11 for the integer part and 2 for the cents. At position 63 these are 63 to
// 73 and 74 to 75. An unreadable amount and one outside the range stop the return with different
// messages.
double moneyField(const ReturnLine& line, int position, const QString& field)
{
    const std::optional<double> value = parseMoney(line.field(position, 11), line.field(position + 11, 2));
    if (!value)
        throw ReadingStopped{erroNoArquivo(
            u"Valor monetário inválido na linha %1, posições %2 a %3: '%4'."_s.arg(line.number())
                .arg(position)
                .arg(position + 12)
                .arg(text(line.raw(position, 13))))};
    if (*value < 0 || *value >= kValorMaximo)
        outOfRange(line, position, 13, field);
    return *value;
}

// Date parts of zeros or not numbers read 1 January 1900; a time out of
// range reads midnight.
QDateTime readingDateTime(const ReturnLine& line)
{
    // A part that is blank or not all digits counts as zero.
    const auto part = [&line](int position, int width) {
        return parseDigits(line.field(position, width)).value_or(0);
    };
    const qint64 year = part(195, 4), month = part(199, 2), day = part(201, 2);
    QDate date(1900, 1, 1);
    // One zero part is enough to fall back to 1900, so 20240015 does. Parts that are all nonzero
    // but form no real day, such as 20240231, stop the return instead.
    if (year != 0 && month != 0 && day != 0) {
        date = QDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
        if (!date.isValid())
            throw ReadingStopped{
                erroNoArquivo(u"Data de leitura inválida na linha %1: '%2'."_s.arg(line.number())
                                  .arg(text(line.raw(195, 8))))};
    }
    const qint64 hours = part(203, 2), minutes = part(205, 2), seconds = part(207, 2);
    QTime time(0, 0);
    // The parts stand or fall together: 24:10:05 becomes 00:00:00, not 00:10:05. A part that could
    // not be read is already 0 and leaves the other two as they are.
    if (hours <= 23 && minutes <= 59 && seconds <= 59)
        time = QTime(static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(seconds));
    return QDateTime(date, time, Qt::UTC);
}

// Fields are taken in line order for the most part, and the first bad one throws, so a line with
// several errors reports just one.
RegistroA parseA(const ReturnLine& line)
{
    RegistroA a;
    a.linha = line.number();
    a.matricula = integerField(line, 2, 7);
    a.matriculaTexto = text(line.field(2, 7));
    a.leituraAjustada = countField(line, 9, 7, u"leitura ajustada"_s);
    a.leituraReal = countField(line, 16, 7, u"leitura real"_s);
    a.consumoAjustado = countField(line, 23, 7, u"consumo ajustado de água"_s);
    a.consumoAjustadoEsg = countField(line, 30, 7, u"consumo ajustado de esgoto"_s);
    // These two may be negative, so they do not go through countField.
    a.consumoRateado = integerField(line, 37, 7);
    a.consumoRateadoEsg = integerField(line, 44, 7);
    a.situacaoConsumo = integerField(line, 51, 2);
    a.diasConsumo = integerField(line, 53, 3);
    a.ocorrencia = integerField(line, 56, 2);
    // Zero or less leaves the record's second occurrence unset, but the local value is still
    // needed for the fraud test near the end.
    const int ocorrencia2 = integerField(line, 58, 2);
    if (ocorrencia2 >= 1)
        a.ocorrencia2 = ocorrencia2;
    a.flagCalculada = text(line.field(60, 1));
    a.flagEmitida = text(line.field(61, 1));
    a.flagCortado = text(line.field(62, 1));
    // Pairs each amount with the name shown in its error message. The order is that of the line,
    // because the index gives the position: entry 2 starts at 63 + 26 = 89, and entry 9 ends at
    // 192, just before the next field. The loop count has to match this table.
    const std::pair<double*, const char16_t*> money[] = {{&a.valorAgua, u"valor de água"},
                                                         {&a.valorEsgoto, u"valor de esgoto"},
                                                         {&a.valorServico, u"valor de serviços"},
                                                         {&a.valorSaldoCredito, u"saldo de crédito"},
                                                         {&a.valorDevolucao, u"valor de devolução"},
                                                         {&a.valorSaldoDebito, u"saldo de débito"},
                                                         {&a.valorIr, u"valor de IR"},
                                                         {&a.valorCsll, u"valor de CSLL"},
                                                         {&a.valorPis, u"valor de PIS"},
                                                         {&a.valorCofins, u"valor de COFINS"}};
    for (int i = 0; i < 10; ++i)
        *money[i].first = moneyField(line, 63 + 13 * i, QString::fromUtf16(money[i].second));
    a.leituraAgente = integerField(line, 193, 1);
    a.formaEntrega = integerField(line, 194, 1);
    a.dataLeitura = readingDateTime(line);
    a.vias = integerField(line, 209, 1);
    a.aviso = line.field(210, 1) == "1";
    // Six slots of six characters, from 211 to 246. Only "000000" marks an unused slot; a blank
    // one is not a valid month and stops the return.
    for (int i = 0; i < 6; ++i) {
        const QByteArrayView reference = line.field(211 + 6 * i, 6);
        if (reference == "000000")
            continue;
        // Adding "01" makes the month a full date, so the parser's calendar check also rejects a
        // month such as 13.
        const QDateTime month = parseDateTime(reference.toByteArray() + "01", "000000");
        if (reference.size() != 6 || !month.isValid())
            throw ReadingStopped{
                erroNoArquivo(u"Referência de segunda via inválida na linha %1: '%2'."_s.arg(line.number())
                                  .arg(text(line.raw(211 + 6 * i, 6))))};
        a.segundasVias.append(month.date());
    }
    // The date is demanded only when there are second copies. A reading date of zeros, which
    // readingDateTime turns into 1900, therefore passes on a line without them and is refused on a
    // line with them.
    if (!a.segundasVias.isEmpty()) {
        // Issued when the reading was taken, as written (no correction here).
        a.emissaoSegundasVias = parseDateTime(line.field(195, 8), line.field(203, 6));
        if (!a.emissaoSegundasVias.isValid())
            throw ReadingStopped{erroNoArquivo(
                u"Data de emissão de segunda via inválida na linha %1: '%2'."_s.arg(line.number())
                    .arg(text(line.raw(195, 14))))};
    }
    a.motivoNaoFaturamento = integerField(line, 248, 1);
    a.agente = integerField(line, 250, 3);
    a.fraude = a.ocorrencia == 21 || ocorrencia2 == 21;
    // Only "0" means not read; a blank, or a line too short to reach this position, counts as
    // read.
    a.lido = line.field(271, 1) != "0";
    return a;
}

// Any field a "B" record cannot be stored with stops the return with the
// cadastral change message.
RegistroB parseB(const ReturnLine& rawLine)
{
    // Cleans a copy, since the caller's line is const, and takes all fields from the cleaned text.
    // The line number is carried over to the new line.
    QByteArray cleaned = rawLine.text();
    load::LimparTexto(cleaned);
    const ReturnLine line(cleaned, rawLine.number());
    // Unwraps a parsed value or stops the return, so one message serves every bad field of this
    // record.
    const auto require = [](auto value) {
        if (!value)
            throw ReadingStopped{kMsgAlteracaoCadastral};
        return *value;
    };

    RegistroB b;
    b.linha = line.number();
    b.matricula = static_cast<int>(require(parseInteger(line.field(2, 7))));
    for (int i = 0; i < 9; ++i) {
        const int start = 9 + 52 * i;
        const QByteArrayView type = line.field(start, 2);
        const QByteArrayView content = line.field(start + 2, 50);
        // A slot with either half empty is no change and is passed over, while a type that is
        // present but not a number stops the return.
        if (type.isEmpty() || content.isEmpty())
            continue;
        b.alteracoes.append({static_cast<int>(require(parseInteger(type))), text(content)});
    }
    // Agent and time are required only when there is a change to attribute to them; otherwise they
    // keep their initial values and bad content there goes unnoticed.
    if (!b.alteracoes.isEmpty()) {
        b.agente = static_cast<int>(require(parseInteger(line.field(464, 3))));
        const QDateTime when = parseDateTime(line.field(467, 8), line.field(475, 6));
        b.dataHora = require(when.isValid() ? std::optional<QDateTime>(when) : std::nullopt);
    }
    return b;
}

// Holds references to everything it is given, so those objects must outlive it. The result is
// filled as the reading goes, and its line count doubles as the current line number.
class ReturnFileReader {
public:
    ReturnFileReader(QIODevice& file, const ReturnExpectation& expected, ReturnRecordHandler& handler,
                     const ReturnReadOptions& options, ReturnReadResult& result)
        : m_file(file)
        , m_expected(expected)
        , m_handler(handler)
        , m_options(options)
        , m_result(result)
    {
    }

    void run()
    {
        // The header's own digit is checked only afterwards, because its length is what tells
        // whether there are digits. By then the handler has already received the header.
        ReturnLine header = readHeader();
        if (m_digits)
            checkDigit(header);
        while (std::optional<ReturnLine> line = nextLine()) {
            if (m_digits) {
                // The digit is checked on the complete line and then removed, so the record
                // parsers never see it as part of a field.
                checkDigit(*line);
                line->removeLastCharacter();
            }
            switch (line->type()) {
            case 'A':
                // Counted before parsing, so the totals include the record that stops the reading.
                ++m_result.registrosA;
                handled(m_handler.registroA(parseA(*line)));
                break;
            case 'B':
                ++m_result.registrosB;
                handled(m_handler.registroB(parseB(*line)));
                break;
            case '9':
                // This does not end the loop: later lines are still read, and a further '9' line
                // is checked against its own number.
                ++m_result.registros9;
                handled(m_handler.registro9(checkTotals(*line)));
                break;
            default:
                // Other types are counted and otherwise ignored, including an empty line, whose
                // type is '\0'. With check digits an empty line never gets here, as it has no
                // digit to verify.
                ++m_result.outros;
                break;
            }
        }
        // A file cut short at a line end reads cleanly up to the cut: only its
        // missing totals record tells.
        if (m_result.registros9 == 0)
            throw ReadingStopped{kMsgTotalizacao};
    }

private:
    std::optional<ReturnLine> nextLine()
    {
        if (m_file.atEnd())
            return std::nullopt;
        QByteArray text = m_file.readLine();
        if (text.endsWith('\n'))
            text.chop(1);
        // Removed after the line feed, so files with either "\r\n" or "\n" endings give the same
        // text.
        if (text.endsWith('\r'))
            text.chop(1);
        return ReturnLine(std::move(text), ++m_result.linhas);
    }

    ReturnLine readHeader()
    {
        std::optional<ReturnLine> line = nextLine();
        if (!line || line->type() != '1')
            throw ReadingStopped{kMsgHeaderNaoEncontrado, ReturnFailure::Header};
        // An unreadable number gives an empty optional, which differs from any group, so it is
        // refused like a wrong one.
        if (parseDigits(line->field(2, 2)) != m_expected.grupo)
            throw ReadingStopped{kMsgGrupoDiferente, ReturnFailure::Header};
        if (parseDigits(line->field(23, 3)) != m_expected.rota)
            throw ReadingStopped{kMsgRotaDiferente, ReturnFailure::Header};

        // The reference names the file's backup folder: anything but a real
        // "yyyyMM" keeps the file where it is.
        const std::optional<QDate> month = parseReferenceMonth(line->raw(4, 6));
        if (!month)
            throw ReadingStopped{kMsgReferenciaDiferente, ReturnFailure::Header};
        // Stored before the comparison, so the caller has the file's month even when it is not the
        // expected one.
        m_result.referencia = text(line->raw(4, 6));
        if (!m_expected.referencia.isValid() || month->year() != m_expected.referencia.year() ||
            month->month() != m_expected.referencia.month())
            throw ReadingStopped{kMsgReferenciaDiferente, ReturnFailure::Reference};

        // A header of 47 characters means no digits; 48 or more means every line has one.
        m_digits = line->text().size() > kHeaderWithoutDigits;
        ReturnHeader header;
        header.grupo = m_expected.grupo;
        header.rota = m_expected.rota;
        header.referencia = m_result.referencia;
        header.maleta = integerField(*line, 18, 5);
        header.digitosVerificadores = m_digits;
        // Called after all header checks, so the handler never sees a header of another group,
        // route or month.
        handled(m_handler.header(header));
        return *line;
    }

    void checkDigit(const ReturnLine& line)
    {
        const QByteArray& text = line.text();
        const char written = text.isEmpty() ? '\0' : text.back();
        if (written < '0' || written > '9')
            throw ReadingStopped{
                erroNoArquivo(u"A linha %1 não termina com um dígito verificador."_s.arg(line.number()))};
        // The line number enters the calculation along with the text before the digit, so a line
        // is checked for its place in the file as well as its content.
        const char expected = load::DigitoVerificador(QByteArrayView(text).chopped(1), line.number());
        if (written == expected)
            return;
        // The special user is told the expected digit, but the reading still stops.
        if (m_options.usuarioEspecial && m_options.prompter)
            m_options.prompter->information(diagnosticoDigito(line.number(), expected));
        throw ReadingStopped{erroDigitoVerificador(line.number())};
    }

    Registro9 checkTotals(const ReturnLine& line)
    {
        // The count includes the header and the totals line itself: a header, 3 records and the
        // totals give 5. An unreadable count becomes 0, which matches no line number.
        const qint64 count = parseInteger(line.field(2, 6)).value_or(0);
        if (count != line.number())
            throw ReadingStopped{kMsgTotalizacao};
        return {line.number(), count};
    }

    // Turns a handler's refusal into the same stop as a bad line, with the handler's own message
    // and the Record kind.
    static void handled(const data::OperationResult& result)
    {
        if (!result.ok)
            throw ReadingStopped{result.message};
    }

    QIODevice& m_file;
    const ReturnExpectation& m_expected;
    ReturnRecordHandler& m_handler;
    const ReturnReadOptions& m_options;
    ReturnReadResult& m_result;
    bool m_digits = false;
};

} // namespace

ReturnReadResult LerArquivoRetorno(QIODevice& file, const ReturnExpectation& expected,
                                   ReturnRecordHandler& handler, const ReturnReadOptions& options)
{
    // Declared outside the try, so the counts and the reference read before a stop are still
    // returned.
    ReturnReadResult result;
    try {
        ReturnFileReader(file, expected, handler, options, result).run();
    } catch (const ReadingStopped& stopped) {
        result.resultado = data::OperationResult::failure(stopped.message);
        result.falha = stopped.failure;
    }
    return result;
}

} // namespace tarvelo::retorno
