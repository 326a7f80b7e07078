// The return file reader: header checks in their order, check digits by the
// header's length, typed "A", "B" and "9" records, and the messages that
// stop a return.

#include "core/load/line_check_digit.h"
#include "core/return/return_fields.h"
#include "core/return/return_file_reader.h"
#include "core/return/return_messages.h"
#include "support/qt_printers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

namespace tarvelo::retorno {
namespace {

// A damaged file is a data problem, said as such rather than as an unexpected error.
const QString kDamaged = QStringLiteral("Arquivo de retorno com erro.\r");
// Matches the defaults of headerText, group 05, route 012 and month 200903, so a header built
// without those arguments passes the checks.
const ReturnExpectation kRoute{5, 12, QDate(2009, 3, 1)};

// Collects what the reader hands on; refuses the connection `refused`.
class RecordingHandler : public ReturnRecordHandler {
public:
    data::OperationResult header(const ReturnHeader& h) override
    {
        headers.append(h);
        return data::OperationResult::success();
    }
    data::OperationResult registroA(const RegistroA& a) override
    {
        // The refusal comes before the append, so the list holds accepted connections only. The
        // message quotes the number's text as the reader passes it.
        if (a.matricula == refused)
            return data::OperationResult::failure(erroMatriculaForaDoRoteiro(a.matriculaTexto));
        as.append(a);
        return data::OperationResult::success();
    }
    data::OperationResult registroB(const RegistroB& b) override
    {
        bs.append(b);
        return data::OperationResult::success();
    }
    data::OperationResult registro9(const Registro9& t) override
    {
        totals.append(t);
        return data::OperationResult::success();
    }

    // Compared with the record's number; -1 matches none of the connections these tests use.
    int refused = -1;
    QList<ReturnHeader> headers;
    QList<RegistroA> as;
    QList<RegistroB> bs;
    QList<Registro9> totals;
};

class RecordingPrompter : public data::Prompter {
public:
    // Keeps the text alone, as the kind of box plays no part in the checks. The two methods below
    // answer at once, so a question cannot hold up a test.
    void show(Box, const QString& message) override { shown.append(message); }
    bool confirm(const QString&) override { return true; }
    int choose(const QString&, const QStringList&) override { return -1; }
    QStringList shown;
};

// A header of `length` characters (check digit included when digits are on).
QByteArray headerText(int length, const char* group = "05", const char* reference = "200903",
                      const char* route = "012")
{
    // The written part takes 25 characters: type, group, month, a date, a five-digit number and
    // the route. Zeros fill the rest, so the caller sets the length, on which the use of check
    // digits depends.
    QByteArray text = QByteArray("1") + group + reference + "20090312" + "00042" + route;
    return text + QByteArray(length - text.size(), '0');
}

// A valid "A" record of 271 characters; fields are changed by position.
struct ARecord {
    QByteArray text;

    // Numbers are right-justified with zeros at fixed positions: connection from 2, readings from
    // 9 and 16, consumption from 23, occurrences at 56 and 58, flags from 60.
    explicit ARecord(int matricula)
    {
        text = "A" + QByteArray::number(matricula).rightJustified(7, '0') + "0004540" + "0004540" +
               "0000019" + "0000019" + "0000000" + "0000000" + "01" + "028" + "71" + "00" + "SSN";
        // Ten money fields of 13 characters fill positions 63 to 192: eleven for the whole part
        // and two for the cents, here 12.50 each.
        for (int i = 0; i < 10; ++i)
            text += "00000000012"
                    "50";
        // Positions the tests change here: date 195, time 203, copies code 209, six second-copy
        // months from 211, agent 250 and the read flag at 271.
        text += QByteArray("1") + "1" + "20090310" + "083015" + "1" + "0" + QByteArray(36, '0') + "0" + "0" +
                "0" + "101" + QByteArray(18, '0') + "1";
    }
    // Positions count from 1, hence the minus one. The value overwrites as many characters as it
    // has, so a value that fits keeps the record's length and leaves the later fields in place.
    ARecord& set(int position, const QByteArray& value)
    {
        text.replace(position - 1, value.size(), value);
        return *this;
    }
    // Lets a record stand directly in the line lists given to fileOf.
    operator QByteArray() const { return text; }
};

// A "B" record: connection, pairs (type, content) from pair 1, agent, date and time.
QByteArray bRecord(const QByteArray& matricula, const QList<QPair<QByteArray, QByteArray>>& pairs,
                   const QByteArray& agent = "101", const QByteArray& when = "20090310083200")
{
    // Eight pairs are written whatever the caller gives, blank when missing. With a
    // seven-character connection that makes 1 + 7 + 8 x 52 = 424 characters; blanks then reach
    // 463, so the agent starts at 464 and the date at 467.
    QByteArray text = "B" + matricula;
    for (int i = 0; i < 8; ++i) {
        const auto pair = i < pairs.size() ? pairs[i] : QPair<QByteArray, QByteArray>();
        // Content over 50 characters is cut, as a longer one would push the following pairs out of
        // position.
        text += pair.first.rightJustified(2, ' ') + pair.second.leftJustified(50, ' ', true);
    }
    return text.leftJustified(463, ' ') + agent + when;
}

// A totals record counting `lines` lines.
QByteArray totals(int lines)
{
    // The count includes the totals line itself: a header, one record and the totals make 3.
    return "9" + QByteArray::number(lines).rightJustified(6, '0');
}

// The bytes of a file: each line closed by its check digit when `digits`;
// a file that carries no totals record of its own is closed by one.
QByteArray fileOf(QList<QByteArray> lines, bool digits = true, const char* ending = "\r\n")
{
    // The added record counts one more than the lines so far, for itself. An empty list stays
    // empty, and a list with its own totals is left alone so that tests can give wrong ones.
    if (!lines.isEmpty() && std::none_of(lines.cbegin(), lines.cend(),
                                         [](const QByteArray& line) { return line.startsWith('9'); }))
        lines << totals(static_cast<int>(lines.size()) + 1);
    QByteArray bytes;
    for (int i = 0; i < lines.size(); ++i) {
        bytes += lines[i];
        // The digit is computed from the text and the line's number, counted from 1, so moving a
        // line means computing its digit again. The line ending takes no part in it.
        if (digits)
            bytes += load::DigitoVerificador(lines[i], i + 1);
        bytes += ending;
    }
    return bytes;
}

class ReturnFileReaderTest : public ::testing::Test {
protected:
    // The bytes are taken by value because QBuffer works on the array it is pointed at. The
    // handler is shared by the reads of a test and keeps adding, so it has to be reset before
    // records are counted again.
    ReturnReadResult read(QByteArray bytes, const ReturnReadOptions& options = {})
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return LerArquivoRetorno(buffer, kRoute, handler, options);
    }

    RecordingHandler handler;
};

TEST_F(ReturnFileReaderTest, ReadsTheSampleFile)
{
    // The sample lies beside this source, found through the compiler's path for it rather than the
    // working directory.
    QFile file(
        QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("data/DES05012.mcp")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ReturnReadResult result = LerArquivoRetorno(file, kRoute, handler);
    ASSERT_TRUE(result.resultado.ok) << result.resultado.message.toStdString();
    // One header, three A, two B, one totals and one other record add up to 8, the number the
    // totals record carries too.
    EXPECT_EQ(result.linhas, 8);
    EXPECT_EQ(result.registrosA, 3);
    EXPECT_EQ(result.registrosB, 2);
    EXPECT_EQ(result.registros9, 1);
    EXPECT_EQ(result.outros, 1);
    EXPECT_EQ(result.referencia, "200903");

    ASSERT_EQ(handler.headers.size(), 1);
    EXPECT_EQ(handler.headers[0].maleta, 42);
    EXPECT_TRUE(handler.headers[0].digitosVerificadores);

    ASSERT_EQ(handler.as.size(), 3);
    const RegistroA& a = handler.as[0];
    EXPECT_EQ(a.linha, 2);
    EXPECT_EQ(a.matricula, 1001);
    EXPECT_EQ(a.leituraAjustada, 4540);
    EXPECT_EQ(a.leituraReal, 4540);
    EXPECT_EQ(a.consumoAjustado, 19);
    EXPECT_EQ(a.consumoAjustadoEsg, 19);
    EXPECT_EQ(a.situacaoConsumo, 1);
    EXPECT_EQ(a.diasConsumo, 28);
    EXPECT_EQ(a.ocorrencia, 71);
    EXPECT_FALSE(a.ocorrencia2.has_value());
    EXPECT_EQ(a.flagCalculada, "S");
    EXPECT_EQ(a.flagEmitida, "S");
    EXPECT_EQ(a.flagCortado, "N");
    EXPECT_DOUBLE_EQ(a.valorAgua, 12.5);
    EXPECT_DOUBLE_EQ(a.valorEsgoto, 10.0);
    EXPECT_DOUBLE_EQ(a.valorServico, 25.5);
    EXPECT_EQ(a.leituraAgente, 1);
    EXPECT_EQ(a.formaEntrega, 1);
    // Dates are compared in UTC, so the machine's time zone cannot shift them.
    EXPECT_EQ(a.dataLeitura, QDateTime(QDate(2009, 3, 10), QTime(8, 30, 15), Qt::UTC));
    EXPECT_EQ(a.vias, 1);
    EXPECT_TRUE(a.aviso);
    EXPECT_EQ(a.segundasVias, (QList<QDate>{QDate(2009, 1, 1), QDate(2008, 12, 1)}));
    EXPECT_EQ(a.emissaoSegundasVias, a.dataLeitura);
    EXPECT_EQ(a.agente, 101);
    EXPECT_TRUE(a.lido);
    EXPECT_FALSE(a.fraude);

    const RegistroA& estimated = handler.as[1];
    EXPECT_EQ(estimated.dataLeitura, QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC)); // zeros, 25 o'clock
    EXPECT_EQ(estimated.ocorrencia2, 21);
    EXPECT_TRUE(estimated.fraude);
    EXPECT_FALSE(estimated.lido);
    EXPECT_EQ(estimated.vias, 3);

    EXPECT_EQ(handler.as[2].leituraReal, 9999999);
    EXPECT_DOUBLE_EQ(handler.as[2].valorEsgoto, 1234.56);
    EXPECT_DOUBLE_EQ(handler.as[2].valorSaldoCredito, 3.21);

    ASSERT_EQ(handler.bs.size(), 2);
    EXPECT_EQ(handler.bs[0].matricula, 1001);
    ASSERT_EQ(handler.bs[0].alteracoes.size(), 2); // the pair without a type is skipped
    EXPECT_EQ(handler.bs[0].alteracoes[0].tipo, 7);
    EXPECT_EQ(handler.bs[0].alteracoes[0].descricao, QStringLiteral("JOAO D ÁVILA")); // cleaned
    EXPECT_EQ(handler.bs[0].alteracoes[1].tipo, 8);
    EXPECT_EQ(handler.bs[0].alteracoes[1].descricao, QStringLiteral("CAO BRAVO"));
    EXPECT_EQ(handler.bs[0].agente, 101);
    EXPECT_EQ(handler.bs[0].dataHora, QDateTime(QDate(2009, 3, 10), QTime(8, 32), Qt::UTC));
    EXPECT_EQ(handler.bs[1].matricula, 0); // found in the field
    EXPECT_EQ(handler.bs[1].alteracoes.size(), 3);

    ASSERT_EQ(handler.totals.size(), 1);
    EXPECT_EQ(handler.totals[0].contagem, 8);
}

struct HeaderCase {
    const char* what;
    QByteArray file;
    QString message;
    ReturnFailure failure;
    // The month the result reports: filled when the header names a real month other than the
    // expected one, empty in the other refusals.
    QString reference;
};

TEST_F(ReturnFileReaderTest, HeaderChecksInTheirOrder)
{
    const QString header = QStringLiteral("Primeira linha do arquivo não é um registro Header.");
    const QString group =
        QStringLiteral("Grupo indicado no header do arquivo é diferente do grupo esperado.");
    const QString route = QStringLiteral("Rota indicada no header do arquivo é diferente da rota esperada.");
    const QString reference =
        QStringLiteral("Referência indicada no header do arquivo é diferente da referência esperada.");
    // The header with group 06 and route 013 has two faults and must be refused for the group,
    // which shows the order. A real but different month fails as Reference; text that is no month
    // fails as Header with the same message.
    const HeaderCase cases[] = {
        {"empty file", "", header, ReturnFailure::Header, {}},
        {"empty first line", "\r\n" + headerText(50), header, ReturnFailure::Header, {}},
        {"first line of another type",
         fileOf({"2" + headerText(50).mid(1)}),
         header,
         ReturnFailure::Header,
         {}},
        {"other group", fileOf({headerText(50, "06")}), group, ReturnFailure::Header, {}},
        {"group not a number", fileOf({headerText(50, "A5")}), group, ReturnFailure::Header, {}},
        {"group before route",
         fileOf({headerText(50, "06", "200903", "013")}),
         group,
         ReturnFailure::Header,
         {}},
        {"other route", fileOf({headerText(50, "05", "200903", "013")}), route, ReturnFailure::Header, {}},
        {"other month", fileOf({headerText(50, "05", "200904")}), reference, ReturnFailure::Reference,
         "200904"},
        {"other year", fileOf({headerText(50, "05", "200803")}), reference, ReturnFailure::Reference,
         "200803"},
        // What is no "yyyyMM" cannot name a backup folder: the file stays where it is.
        {"reference not a number",
         fileOf({headerText(50, "05", "2009AB")}),
         reference,
         ReturnFailure::Header,
         {}},
        {"reference not a month",
         fileOf({headerText(50, "05", "200913")}),
         reference,
         ReturnFailure::Header,
         {}},
        {"reference leaving the folder",
         fileOf({headerText(50, "05", "/../..")}),
         reference,
         ReturnFailure::Header,
         {}},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        handler.headers.clear();
        const ReturnReadResult result = read(c.file);
        EXPECT_FALSE(result.resultado.ok);
        EXPECT_EQ(result.resultado.message, c.message);
        EXPECT_EQ(result.falha, c.failure);
        EXPECT_EQ(result.referencia, c.reference);
        EXPECT_TRUE(handler.headers.isEmpty());
    }
}

// No digits are added to this file, and a reader that still cut off the last character would lose
// the flag set to 0 at position 271. The total of 4 takes in the line CX, which is neither A, B
// nor 9.
TEST_F(ReturnFileReaderTest, AHeaderOf47CharactersTurnsCheckDigitsOff)
{
    // The last character of each line is data: the "A" record ends with its read flag.
    const ReturnReadResult result =
        read(fileOf({headerText(47), ARecord(1001).set(271, "0"), "CX", totals(4)}, false));
    ASSERT_TRUE(result.resultado.ok) << result.resultado.message.toStdString();
    EXPECT_FALSE(handler.headers[0].digitosVerificadores);
    ASSERT_EQ(handler.as.size(), 1);
    EXPECT_FALSE(handler.as[0].lido);
}

TEST_F(ReturnFileReaderTest, AHeaderOf48CharactersChecksEveryLine)
{
    // With its digit added the header has 48 characters, which is what turns the checks on.
    const QList<QByteArray> lines = {headerText(47), ARecord(1001), ARecord(1002), totals(4)};
    ASSERT_TRUE(read(fileOf(lines)).resultado.ok);
    EXPECT_TRUE(handler.headers[0].digitosVerificadores);

    // The same lines without their digits fail at the header's own digit.
    handler = RecordingHandler();
    // This header has 48 characters without a digit, so its last character is taken for one and
    // fails. The failure is of the Record kind because the header's own checks had already passed.
    const ReturnReadResult undigited = read(fileOf({headerText(48), ARecord(1001), totals(3)}, false));
    EXPECT_FALSE(undigited.resultado.ok);
    EXPECT_EQ(undigited.falha, ReturnFailure::Record);
    EXPECT_EQ(handler.headers.size(), 1); // the header had passed
    EXPECT_TRUE(handler.as.isEmpty());
}

// The file of a header and two "A" records, the third line's digit replaced.
QByteArray fileWithWrongDigitOnLine3()
{
    const QList<QByteArray> lines = {headerText(50), ARecord(1001), ARecord(1002), totals(4)};
    QByteArray bytes = fileOf(lines);
    // Finds the line ending after the second A record; the character before it is the digit.
    // Swapping 0 for 1 and anything else for 0 makes it differ from the right one whichever that
    // was.
    const qsizetype end = bytes.indexOf("\r\n", bytes.indexOf(ARecord(1002).text)) - 1;
    bytes[end] = bytes[end] == '0' ? '1' : '0';
    return bytes;
}

TEST_F(ReturnFileReaderTest, AWrongCheckDigitStopsTheReturnAndTellsTheSpecialUserWhy)
{
    const char correct = load::DigitoVerificador(ARecord(1002).text, 3);
    RecordingPrompter prompter;
    const ReturnReadResult result = read(fileWithWrongDigitOnLine3(), {true, &prompter});
    EXPECT_FALSE(result.resultado.ok);
    EXPECT_EQ(result.resultado.message,
              kDamaged + "Erro na validação do Registro: o dígito verificador da linha 3 não confere.");
    EXPECT_EQ(result.falha, ReturnFailure::Record);
    EXPECT_EQ(handler.as.size(), 1); // the line before it was handed on
    EXPECT_EQ(prompter.shown,
              QStringList{QStringLiteral("Dígito verificador da linha 3, inválido. Correto:") +
                          QLatin1Char(correct)});

    // The same file read without the special user flag is refused as well, but the prompter gets
    // no message with the correct digit.
    RecordingPrompter other;
    handler = RecordingHandler();
    EXPECT_FALSE(read(fileWithWrongDigitOnLine3(), {false, &other}).resultado.ok);
    EXPECT_TRUE(other.shown.isEmpty());
}

TEST_F(ReturnFileReaderTest, ACheckDigitThatIsNoDigitIsADamagedFile)
{
    QByteArray bytes = fileOf({headerText(50), ARecord(1001)});
    // The inner search finds the header's ending; the outer one, started two characters later,
    // finds the ending of the A record.
    bytes[bytes.indexOf("\r\n", bytes.indexOf("\r\n") + 2) - 1] = 'X'; // the "A" record's digit
    const ReturnReadResult result = read(bytes);
    EXPECT_FALSE(result.resultado.ok);
    EXPECT_TRUE(result.resultado.message.startsWith(kDamaged)) << result.resultado.message.toStdString();
    EXPECT_TRUE(handler.as.isEmpty());
}

struct DateCase {
    QByteArray date;
    QByteArray time;
    QDateTime reading; // invalid: the return stops
};

TEST_F(ReturnFileReaderTest, ReadingDateAndTimeCorrections)
{
    const QDate zero(1900, 1, 1);
    // Three treatments: a date with a zero part or letters becomes 1 January 1900 and keeps its
    // time; an impossible time becomes midnight and keeps its date; a numeric date that is not in
    // the calendar, month 13 or 30 February, stops the return.
    const DateCase cases[] = {
        {"20090310", "083015", QDateTime(QDate(2009, 3, 10), QTime(8, 30, 15), Qt::UTC)},
        {"00000000", "101010", QDateTime(zero, QTime(10, 10, 10), Qt::UTC)},
        {"20090300", "101010", QDateTime(zero, QTime(10, 10, 10), Qt::UTC)},
        {"00000310", "101010", QDateTime(zero, QTime(10, 10, 10), Qt::UTC)},
        {"2009AB10", "101010", QDateTime(zero, QTime(10, 10, 10), Qt::UTC)},
        {"20090310", "250000", QDateTime(QDate(2009, 3, 10), QTime(0, 0), Qt::UTC)},
        {"20090310", "126100", QDateTime(QDate(2009, 3, 10), QTime(0, 0), Qt::UTC)},
        {"20090310", "125961", QDateTime(QDate(2009, 3, 10), QTime(0, 0), Qt::UTC)},
        {"20090310", "235959", QDateTime(QDate(2009, 3, 10), QTime(23, 59, 59), Qt::UTC)},
        {"20091310", "101010", {}},
        {"20090230", "101010", {}},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.date.toStdString() + " " + c.time.toStdString());
        handler = RecordingHandler();
        const ReturnReadResult result =
            read(fileOf({headerText(50), ARecord(1001).set(195, c.date).set(203, c.time)}));
        if (!c.reading.isValid()) {
            EXPECT_FALSE(result.resultado.ok);
            EXPECT_TRUE(result.resultado.message.startsWith(kDamaged));
            continue;
        }
        ASSERT_TRUE(result.resultado.ok) << result.resultado.message.toStdString();
        EXPECT_EQ(handler.as[0].dataLeitura, c.reading);
    }
}

TEST_F(ReturnFileReaderTest, SecondCopiesAndTheirIssue)
{
    ASSERT_TRUE(
        read(fileOf({headerText(50), ARecord(1001).set(211, "200905" + QByteArray(30, '0'))})).resultado.ok);
    // 200905 fills the first of six month slots; the five slots of zeros are passed over.
    EXPECT_EQ(handler.as[0].segundasVias, QList<QDate>{QDate(2009, 5, 1)});
    EXPECT_EQ(handler.as[0].emissaoSegundasVias, QDateTime(QDate(2009, 3, 10), QTime(8, 30, 15), Qt::UTC));

    // A month that does not exist, and an issue date the database could not read, stop the return.
    for (const ARecord& record :
         {ARecord(1001).set(217, "200913"), ARecord(1001).set(211, "200905").set(195, "00000000")}) {
        // The first record has month 13 in its second slot. In the second, a zeroed date is
        // tolerated for the reading itself, but not once a second copy takes it as its issue date.
        const ReturnReadResult result = read(fileOf({headerText(50), record}));
        EXPECT_FALSE(result.resultado.ok);
        EXPECT_TRUE(result.resultado.message.startsWith(kDamaged));
    }
}

TEST_F(ReturnFileReaderTest, FraudMarkAndNoSecondOccurrence)
{
    // Occurrence 21 marks fraud in either position: first with 00 after it, or second after 71. A
    // second occurrence of 00 means none.
    ASSERT_TRUE(read(fileOf({headerText(50), ARecord(1001).set(56, "2100"), ARecord(1002).set(56, "7121"),
                             ARecord(1003).set(56, "7100")}))
                    .resultado.ok);
    EXPECT_TRUE(handler.as[0].fraude);
    EXPECT_FALSE(handler.as[0].ocorrencia2.has_value());
    EXPECT_TRUE(handler.as[1].fraude);
    EXPECT_EQ(handler.as[1].ocorrencia2, 21);
    EXPECT_FALSE(handler.as[2].fraude);
}

TEST_F(ReturnFileReaderTest, ABlankOrNonNumericFieldStopsTheReturnWithItsLine)
{
    const ARecord cases[] = {
        ARecord(1001).set(2, "       "),            // connection number
        ARecord(1001).set(23, "00001A9"),           // consumption
        ARecord(1001).set(63, QByteArray(11, ' ')), // integer part of a money field
        ARecord(1001).set(74, "  "),                // cents
        ARecord(1001).set(209, "X"),                // copies code
        ARecord(1001).set(250, "1 1"),              // agent
    };
    for (const ARecord& record : cases) {
        handler = RecordingHandler();
        const ReturnReadResult result = read(fileOf({headerText(50), ARecord(1000), record}));
        EXPECT_FALSE(result.resultado.ok);
        EXPECT_TRUE(result.resultado.message.startsWith(kDamaged));
        EXPECT_TRUE(result.resultado.message.contains(QStringLiteral("linha 3")))
            << result.resultado.message.toStdString();
        EXPECT_EQ(handler.as.size(), 1);
    }
    // Blanks around a number are not part of it.
    EXPECT_TRUE(
        read(fileOf({headerText(50), ARecord(1001).set(63, "   00000012").set(2, "  1001 ")})).resultado.ok);
}

TEST_F(ReturnFileReaderTest, CadastralChangePairs)
{
    const QByteArray record = bRecord("0001001", {{"1", "HD999"},
                                                  {"2", "120"},
                                                  {"", "NO TYPE"},
                                                  {"4", "FUNDOS"},
                                                  {"7", ""},
                                                  {"8", "C\xC3O \"BRAVO\""}});
    ASSERT_TRUE(read(fileOf({headerText(50), record})).resultado.ok);
    ASSERT_EQ(handler.bs.size(), 1);
    QList<int> types;
    for (const AlteracaoCadastral& change : handler.bs[0].alteracoes)
        types << change.tipo;
    EXPECT_EQ(types,
              (QList<int>{1, 2, 4, 8})); // the pair without a type and the one without content are skipped
    // The accented letter, sent as a Latin-1 byte, becomes A and both quotes become blanks: the
    // opening one leaves two blanks in the middle, the closing one is trimmed.
    EXPECT_EQ(handler.bs[0].alteracoes.last().descricao,
              QStringLiteral("CAO  BRAVO")); // the closing quote became a trailing blank
}

TEST_F(ReturnFileReaderTest, ACadastralChangeThatCannotBeStoredStopsTheReturn)
{
    const QString message = QStringLiteral("Erro no processamento do registro de Alteração Cadastral");
    // One fault each: connection number, change type, agent, and month 13 in the date. They share
    // one message, which does not say which field failed.
    const QByteArray cases[] = {
        bRecord("   ABC ", {{"1", "HD999"}}),
        bRecord("0001001", {{"X", "HD999"}}),
        bRecord("0001001", {{"1", "HD999"}}, "   "),
        bRecord("0001001", {{"1", "HD999"}}, "101", "20091310083200"),
    };
    for (const QByteArray& record : cases) {
        const ReturnReadResult result = read(fileOf({headerText(50), record}));
        EXPECT_FALSE(result.resultado.ok);
        EXPECT_EQ(result.resultado.message, message);
    }
    // Without changes the agent and the date are never needed.
    EXPECT_TRUE(read(fileOf({headerText(50), bRecord("0000000", {}, "   ", "        ")})).resultado.ok);
}

TEST_F(ReturnFileReaderTest, TotalsCountEveryLineUpToThemselves)
{
    QList<QByteArray> lines{headerText(50)};
    for (int i = 1; i <= 120; ++i)
        lines << ARecord(1000 + i);
    for (int i = 1; i <= 3; ++i)
        lines << bRecord("0000000", {{"7", "NOVO"}});
    // 1 + 120 + 3 lines and the totals line itself make 125.
    lines << totals(125);
    const ReturnReadResult result = read(fileOf(lines));
    ASSERT_TRUE(result.resultado.ok) << result.resultado.message.toStdString();
    EXPECT_EQ(handler.totals.size(), 1);
    EXPECT_EQ(handler.totals[0].contagem, 125);

    // The right count here is 3, so one too many, one too few and text that is not a number are
    // refused alike.
    for (const QByteArray& wrong : {totals(4), totals(2), QByteArray("9ABCDEF")}) {
        const ReturnReadResult refused = read(fileOf({headerText(50), ARecord(1001), wrong}));
        EXPECT_FALSE(refused.resultado.ok);
        EXPECT_EQ(refused.resultado.message,
                  QStringLiteral("Erro em Registro 9\rTotalização dos registros."));
    }
}

TEST_F(ReturnFileReaderTest, OtherRecordTypesAreCountedAndLinesAfterTheTotalsAreRead)
{
    const ReturnReadResult result = read(
        fileOf({headerText(50), "C whatever", ARecord(1001), totals(4), ARecord(1002), "", "Z"}, true, "\n"));
    ASSERT_TRUE(result.resultado.ok) << result.resultado.message.toStdString();
    EXPECT_EQ(result.outros, 3);
    EXPECT_EQ(result.linhas, 7);
    EXPECT_EQ(handler.as.size(), 2);
}

TEST_F(ReturnFileReaderTest, TheHandlerCanStopTheReturn)
{
    handler.refused = 1002;
    // The number is padded with blanks, yet the message quotes it trimmed. Record 1003 is not
    // reached, which leaves the one accepted before the refusal.
    const ReturnReadResult result =
        read(fileOf({headerText(50), ARecord(1001), ARecord(1002).set(2, "   1002"), ARecord(1003)}));
    EXPECT_FALSE(result.resultado.ok);
    EXPECT_EQ(result.resultado.message,
              QStringLiteral("Erro em Registro A\rMatricula 1002 não pertence a este roteiro."));
    EXPECT_EQ(handler.as.size(), 1);
}

// Money is read as the text "<integer part>.<cents>" would be: the very same
// double, the sign of a negative zero included.
TEST(ParseMoney, GivesTheDoubleItsTextReadsAs)
{
    // -0000000000 with 50 must give -0.5, though the whole part as an integer is plain 0, so the
    // sign has to come from the text. One and three cent digits are read as written: 1.5 and
    // 123.456.
    std::vector<std::pair<QByteArray, QByteArray>> fields = {
        {"00000000000", "00"}, {"-0000000000", "00"}, {"-0000000000", "50"},
        {"00000000002", "67"}, {"00000000001", "5"},  {"99999999999", "99"},
        {"-9999999999", "99"}, {"00000000000", "01"}, {"123", "456"}};
    // The fixed seed repeats the same fields from run to run, so a failure can be found again. The
    // range below is what eleven characters can hold, the minus sign included.
    std::mt19937_64 random(20261214);
    std::uniform_int_distribution<qint64> whole(-9'999'999'999, 99'999'999'999);
    std::uniform_int_distribution<int> cents(0, 99);
    for (int i = 0; i < 20'000; ++i)
        fields.emplace_back(QByteArray::number(whole(random)),
                            QByteArray::number(cents(random)).rightJustified(2, '0'));
    for (const auto& [integerPart, cents] : fields) {
        const std::optional<double> value = parseMoney(integerPart, cents);
        ASSERT_TRUE(value) << integerPart.constData() << "." << cents.constData();
        const double text = (integerPart + '.' + cents).toDouble();
        // The bytes are compared because == holds 0.0 and -0.0 equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&*value, &text, sizeof text), 0)
            << integerPart.constData() << "." << cents.constData() << ": " << *value;
    }
    // A letter, signed cents and an empty whole part give no value rather than a partial one.
    EXPECT_FALSE(parseMoney("12a", "00"));
    EXPECT_FALSE(parseMoney("12", "-1"));
    EXPECT_FALSE(parseMoney("", "00"));
}

} // namespace
} // namespace tarvelo::retorno
