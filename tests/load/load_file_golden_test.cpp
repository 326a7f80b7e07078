// Byte-exact lines of the sample route's load file (tests/load/data), each
// built here field by field from the record layouts.

#include "route_fixture.h"
#include "support/test_database.h"

#include "core/load/load_file_writer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvelo::load {
namespace {

QByteArray blanks(int n)
{
    return QByteArray(n, ' ');
}

QByteArray zeros(int n)
{
    return QByteArray(n, '0');
}

// Fills on the right, counting bytes, so an accented letter written as one escape takes one place.
// A text wider than the field comes back uncut, which shows up as a wrong line length.
QByteArray padded(const QByteArray& text, int width)
{
    return text + blanks(width - static_cast<int>(text.size()));
}

QByteArray repeated(const QByteArray& text, int times)
{
    return text.repeated(times);
}

// An empty debt line and an empty service slot of the "4" and "D" records.
const QByteArray kNoDebt = blanks(37) + zeros(9);
// 31 bytes: description, four digits, a six-digit value and the credit mark. These constants are
// built when the program starts, in the order they stand, so they must stay above the lines that
// use them.
const QByteArray kNoService = blanks(20) + "0000" + "000000" + "N";
// In the D record the value has nine digits, and an unused slot is marked S.
const QByteArray kNoSecondCopyService = blanks(20) + "0000" + "000000000" + "S";
// Only the tenth slot differs: when unused it is marked N, so a record with free slots ends its
// list with this one.
const QByteArray kTenthSecondCopyService = blanks(20) + "0000" + "000000000" + "N";

// The line number counts from 1 and is also part of the check digit, so a record added to the
// sample route changes the number and the digit of the lines after it. The digit stands apart from
// the text so that each can fail by itself.
struct GoldenLine {
    const char* what;
    int lineNumber;
    QByteArray text; // without the check digit
    char digit;
};

// Writes the whole file once for the test and hands back its lines. The records depend on each
// other through the line numbers and the final count, so they are checked in a complete file
// rather than one at a time.
class LoadFileGoldenTest : public test::DatabaseTest {
protected:
    // Uses EXPECT because the function returns a value; a failed write is reported here with the
    // writer's own message, and the reading goes on. The lines come back without their line ends,
    // so the last byte is the check digit.
    QList<QByteArray> writeSampleRoute()
    {
        test::loadRouteFixture(db());
        const QString path = m_folder.filePath(QStringLiteral("CAR05012.mcp"));
        const data::OperationResult result = EscreverArquivoCarga(db(), test::fixtureRequest(path));
        EXPECT_TRUE(result.ok) << result.message.toStdString();
        return test::readCrLfLines(path);
    }

    // The folder is deleted with the fixture, so the lines are read into memory before the test
    // ends.
    QTemporaryDir m_folder;
};

const QByteArray kConnection1001 =
    QByteArray("2") + "0123" + "00045" + "0001001" + "0000000" + "S" + padded("CAIXA POSTAL 12", 60) +
    padded("JOAO D \xC1VILA", 35) // the quote becomes a blank, \xC3 loses its accent, \xC1 stays
    + padded("A12B345678", 11) + "5" + "0" + "01" + "01002002" + "02001001" + "  000000" + "  000000" +
    "  000000" + "33" + "007" + padded("01.02.003.0004", 16) + "00000010" + padded("APTO 3", 10) +
    "5" // automatic debit and alternative delivery
    + "0004521" + "200902" + "000019" + "71" + "00" + "200901" + "000016" + "71" + "00" + "200812" +
    "000000" + "00" + "00" + "200811" + "000022" + "05" + "00" + zeros(16) // entry 5 is missing
    + "200809" + "000000" + "71" + "00" + "000018" + "0" + "000017" + "0" + "20090210" + "01" + "20090325" +
    "341" + "1234" + zeros(15) + "000000" + "000000" + "00000000" + "1" + "000010" + "1" + "01250" + "01250" +
    padded("DEBITO AUTOM\xC1TICO", 30) + blanks(30) + "00" + "N" + "S" + "S" + "000" + "000" + "00000000" +
    "0000000" + "001" + "000" + "008" + "N";

const QByteArray kConnection1002 =
    QByteArray("2") + "0123" + "12345" // a house number wider than its field keeps its leading digits
    + "0001002" + "0000000" + " " + blanks(60) + padded("MERCADO CENTRAL LTDA", 35) + blanks(11) + " " + "0" +
    "01" + "07005000" + zeros(32) // large consumer, water only: all five units in one slot
    + "14" + "007" + blanks(16) + "00000020" + blanks(10) + "4" // withheld taxes
    + "0000000" + zeros(96) + "000250" + "5" + "000240" + "0" + "20090210" + "01" + "20090325" + "000" +
    "0000" + zeros(15) + "000000" + "000000" + "20090115" + "1" + "000000" + "0" + "00000" + "00000" +
    blanks(30) + padded("CONSUMO ELEVADO", 30) + "02" + "S" + "S" + "S" + "005" + "012" + "20090201" +
    "0000000" + "001" + "000" + "006" + "S";

const QByteArray kConnection1003 =
    QByteArray("2") + "0045" + "00S/N" + "0001003" + "0000000" + "N" + padded("RUA X", 60) +
    padded("ASSOCIACAO BENEFICENTE", 35) + blanks(11) + "6" + "0" + "01" + "08000004" +
    zeros(32)                                                        // charitable entity, sewer only
    + "43" + "008" + padded("9", 16) + "00000030" + blanks(10) + "5" // a stored bank code 0 is a bank code
    + "9999999" + zeros(16) + "200901" + "000030" + "12" + "00" + zeros(64) + "123456" + "0" + "000000" +
    "0" + "00000000" + "01" + "00000000" + "000" + "0000" + zeros(15) + "000000" +
    "000010" // no meter, with sewer
    + "00000000" + "1" + "000000" + "2" + "10000" + "10000" + blanks(30) + blanks(30) + "00" + "N" + "S" +
    "S" + "000" + "000" + "00000000" + "0000000" + "001" + "000" + "003" + "N";

// The parent carries its own number in the parent field, where a connection outside a set has
// zeros. The two metered ones are 2000 and 2002, since 2001 has a blank meter field; the two
// children are 2001 and 2002.
const QByteArray kConnection2000 =
    QByteArray("2") + "0123" + "00010" + "0002000" + "0002000" + "N" + blanks(60) +
    padded("CONDOMINIO ED. SOL", 35) + padded("HD2000", 11) + "4" + "0" + "02" + "01000001" + "  000000" +
    "03000002" + "  000000" + "  000000" + "41" + "007" + padded("X", 16) + "00000040" +
    padded("BLOCO A", 10) + "7" + "0000100" + zeros(96) + "000050" + "0" + "000045" + "0" + "20090210" +
    "01" + "20090325" + "000" + "0000" + zeros(15) + "000000" + "000000" + "00000000" + "1" + "000000" + "0" +
    "00000" + "00000" + blanks(30) + blanks(30) + "00" + "N" + "N" + "N" + "000" + "000" + "00000000" +
    "0000000" + "002" + "002" // two members with meters; two children
    + "000" + "N";

// The count of metered members, 002, is repeated on each member, while the count of children is
// 000 for a child. Its units are of the fourth category, so the slots before it stay empty instead
// of being closed up. No meter together with sewer gives 000010.
const QByteArray kConnection2001 =
    QByteArray("2") + "0123" + "00010" + "0002001" + "0002000" + "N" + blanks(60) +
    padded("MORADOR 101", 35) + blanks(11) + " " + "1" // virtual
    + "02" + "  000000" + "  000000" + "  000000" + "04001001" + "  000000" + "11" + "007" + padded("X", 16) +
    "00000041" + padded("APTO 101", 10) + "6" + "0000000" + zeros(96) + "000010" + "0" + "000009" + "0" +
    "20090210" + "01" + "20090325" + "000" + "0000" + zeros(15) + "000000" + "000010" + "00000000" + "1" +
    "000000" + "0" + "00000" + "00000" + blanks(30) + blanks(30) + "00" + "N" + "S" + "N" + "000" + "000" +
    "00000000" + "0000000" + "002" + "000" + "000" + "N";

// Without a known nature the category block is 40 zeros and the calculation code is 44, as neither
// service is supplied. No service, second copy or debt line follows it: the next line of the file
// is already the first occurrence.
const QByteArray kConnection2002 =
    QByteArray("2") + "0007" + "00002" + "0002002" + "0002000" + "N" + blanks(60) + padded("LOJA 2", 35) +
    padded("HD2002", 11) + "5" + "0" + "03" + zeros(40) // no known nature
    + "44" + "007" + padded("X", 16) + "00000042" + blanks(10) + "0" + "0000300" + zeros(96) + "000020" +
    "0" + "000021" + "0" + "20090210" + "01" + "20090325" + "000" + "0000" + zeros(15) + "000000" + "000000" +
    "00000000" + "1" + "000000" + "0" + "00000" + "00000" + blanks(30) + blanks(30) + "00" + "N" + "S" + "S" +
    "000" + "000" + "00000000" + "0000000" + "002" + "000" + "000" + "N";

// The figures agree with each other: 10 December to 10 January is 31 days, 4502 - 4486 = 16, and
// 4530 + 3624 - 500 = 7654, the total that closes the record. Four services, five unused slots and
// the special tenth make ten. The history has six entries of 12 digits, two of them filled. A
// service of value zero is marked S like a credit.
const QByteArray kSecondCopy200901 =
    QByteArray("D") + "0001001" + "200901" + "20090110" + "20081210" + "20090125" + "031" + "004502" +
    "004486" + "000016" + "000018" + padded("A12B345678", 12) + padded("\xC1GUA", 20) + "0000" + "000004530" +
    "N" + padded("ESGOTO", 20) + "0000" + "000003624" + "N" + padded("DESCONTO", 20) + "0000" + "000000500" +
    "S" // a credit is written negated and marked
    + padded("ZERO", 20) + "0000" + "000000000" + "S" + repeated(kNoSecondCopyService, 5) +
    kTenthSecondCopyService + "200812" + "000016" + "200811" + "000022" + zeros(48) + "71" +
    padded("82600000000765401220090125001001", 44) + "0000000007654";

const GoldenLine kGoldenLines[] = {
    GoldenLine{"header", 1,
               QByteArray("1") + "05" + "200903" + "012" + "20090220" + "20090310" + "20090409" + "826" +
                   "0122" + "0006" + zeros(20) + "S" + "000004" + "ABC123    ",
               '9'},
    GoldenLine{"tariff of the latest start date, three tiers", 2,
               QByteArray("T") + "01" + padded("RESIDENCIAL", 30) + "20090101" + "00000001234" +
                   "00000002500" + "00000010125" + zeros(77) + "000010" + "000020" + "999999" + zeros(42) +
                   "00000000987" + "00000002000" + "00000008100" + zeros(77) + "000010" + "000020" +
                   "999999" + zeros(42),
               '8'},
    GoldenLine{"tariff of another category", 3,
               QByteArray("T") + "02" + padded("COMERCIAL", 30) + "20090101" + "00000004750" + zeros(99) +
                   "999999" + zeros(54) + "00000003800" + zeros(99) + "999999" + zeros(54),
               '1'},
    GoldenLine{"tariff of the start date before", 4,
               QByteArray("T") + "01" + padded("RESIDENCIAL", 30) + "20080701" + "00000001100" +
                   "00000002200" + zeros(88) + "000010" + "999999" + zeros(48) + "00000000900" +
                   "00000001800" + zeros(88) + "000010" + "999999" + zeros(48),
               '6'},
    GoldenLine{"street with accents", 5, QByteArray("R") + "0007" + padded("TRAVESSA SAO JOAO", 48), '9'},
    GoldenLine{"street", 7, QByteArray("R") + "0123" + padded("RUA DAS FLORES", 48), '8'},
    GoldenLine{"agent with a password wider than its field", 8, "L0071234", '5'},
    GoldenLine{"agent without password", 10, "L1020000", '9'},
    GoldenLine{"taxes", 11, QByteArray("I") + "00150" + "00100" + "00065" + "00300", '7'},
    GoldenLine{"water quality", 12,
               QByteArray("Q") + "20090201" + "0.5    " + "2.5 uH " + "1.2    " + "0.7    " + "7.1    " +
                   "AUSENTE" + "AUSENTE",
               '5'},
    GoldenLine{"connection with mixed economies", 13, kConnection1001, '2'},
    GoldenLine{"services", 14,
               QByteArray("4") + "0001001" + padded("TAXA DE RELIGACAO", 20) + "0000" + "002550" + "N" +
                   padded("CREDITO CONSUMO", 20) + "0000" + "001000" + "S" + repeated(kNoService, 8),
               '1'},
    GoldenLine{"second copy without data", 15,
               QByteArray("D") + "0001001" + "200812" + zeros(24) + "000" + zeros(24) +
                   padded("A12B345678", 12) + repeated(kNoSecondCopyService, 9) + kTenthSecondCopyService +
                   zeros(72) + "00" + blanks(44) + zeros(13),
               '2'},
    GoldenLine{"second copy", 16, kSecondCopy200901, '5'},
    GoldenLine{"debt notice of more than six debts", 17,
               QByteArray("5") + "0001001" + "20090305" + "20090320" + "1" + "1" +
                   padded("TOTALIZANDO 008 DEBITOS", 37) + "000034567" + repeated(kNoDebt, 5) +
                   padded("8260000000034567", 44),
               '3'},
    GoldenLine{"large consumer", 18, kConnection1002, '1'},
    GoldenLine{"notification of exactly six debts", 19,
               QByteArray("5") + "0001002" + "20090305" + "20090321" + "3" + "0" +
                   padded("REFERENCIA 09/2008", 37) + "000001010" + padded("REFERENCIA 10/2008", 37) +
                   "000002020" + padded("REFERENCIA 11/2008", 37) + "000003030" +
                   padded("REFERENCIA 12/2008", 37) + "000004040" + padded("REFERENCIA 01/2009", 37) +
                   "000005050" + padded("OUTRAS REFER\xCANCIAS", 37) + "000006060" + blanks(44),
               '9'},
    GoldenLine{"charitable entity", 20, kConnection1003, '2'},
    GoldenLine{"debt notice whose first item has no month", 21,
               QByteArray("5") + "0001003" + "20090305" + "20090322" + "1" + "0" +
                   padded("TOTAL DE 3 DEBITOS EM ABERTO", 37) + "000015075" +
                   padded("REFERENCIA 11/2008", 37) + "000005025" + repeated(kNoDebt, 4) + blanks(44),
               '1'},
    GoldenLine{"parent of a set", 22, kConnection2000, '3'},
    GoldenLine{"member of a set without a meter", 23, kConnection2001, '9'},
    GoldenLine{"services of a member", 24,
               QByteArray("4") + "0002001" + repeated(kNoService, 2) + padded("MULTA", 20) + "0000" +
                   "000000" + "N" + repeated(kNoService, 7),
               '2'},
    GoldenLine{"member whose data stays out", 25, kConnection2002, '4'},
    GoldenLine{"occurrence by the average", 26,
               QByteArray("7") + "05" + padded("CONSUMO PELA MEDIA", 30) + "A" + "01" + "S", '6'},
    GoldenLine{"occurrence by the average without reading", 27,
               QByteArray("7") + "12" + padded("CASA FECHADA", 30) + "A" + "48" + "0", '3'},
    GoldenLine{"occurrence by the minimum without reading", 28,
               QByteArray("7") + "21" +
                   padded("IND\xCD"
                          "CIO DE FRAUDE",
                          30) +
                   "A" + "22" + "1",
               '4'},
    GoldenLine{"normal reading", 29, QByteArray("7") + "71" + padded("LEITURA NORMAL", 30) + "A" + "00" + "0",
               '6'},
    GoldenLine{"bill messages and the line count", 30,
               QByteArray("9") + padded("PAGUE EM DIA.  OBRIGADO ", 60) + padded("\xC1GUA E VIDA", 60) +
                   blanks(60) + "000030",
               '2'},
};

// Compares text and check digit separately: a wrong text usually spoils the digit too, while a
// wrong digit under a right text points to the digit's calculation or the line number.
TEST_F(LoadFileGoldenTest, EveryRecordTypeIsWrittenToTheByte)
{
    const QList<QByteArray> lines = writeSampleRoute();
    // Has to stop the test when it fails, since the loop indexes the list by fixed line numbers up
    // to 30.
    ASSERT_EQ(lines.size(), 30);
    for (const GoldenLine& golden : kGoldenLines) {
        // Adds the record's description to a failure message, which otherwise would not tell which
        // line of the table failed.
        SCOPED_TRACE(golden.what);
        const QByteArray& line = lines[golden.lineNumber - 1];
        // Takes the check digit off the end. Both sides become std::string so that a mismatch is
        // printed as text.
        EXPECT_EQ(line.chopped(1).toStdString(), golden.text.toStdString());
        EXPECT_EQ(line.back(), golden.digit);
    }
}

} // namespace
} // namespace tarvelo::load
