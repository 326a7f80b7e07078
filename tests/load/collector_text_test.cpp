// The pieces of the collector file format that need no database: the line
// check digit, the text cleaning, the character set, the record checks, the
// file names, the date fields and the coded fields of the connection and
// occurrence records.

#include "core/load/collector_file_names.h"
#include "core/load/line_check_digit.h"
#include "core/load/load_connection_rules.h"
#include "core/load/load_record_check.h"
#include "core/load/record_text.h"
#include "core/load/text_cleaning.h"
#include "core/load/windows1252.h"
#include "support/qt_printers.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace tarvelo::load {
namespace {

// One line of text, the number it has in the file, and the digit expected for that pair; the same
// text gets another digit on another line.
struct DigitCase {
    QByteArray text;
    qint64 line;
    char digit;
};

// Dates as the collector reads them: year, month and day in fixed digits,
// zeros for none; a year of other than four digits as Qt writes it.
TEST(RecordDates, AreWrittenAsFixedDigitsAndZerosWhenMissing)
{
    // In these cases the month field is the first six digits of the date. The time of day plays no
    // part: 23:59 on 2 January still gives 20260102. The year 987 is filled up to 0987, which
    // keeps the field at eight digits.
    const struct {
        QVariant value;
        QByteArray date, month;
    } cases[] = {
        {QDate(2026, 3, 7), "20260307", "202603"},
        {QDate(1999, 12, 31), "19991231", "199912"},
        {QDateTime(QDate(2026, 1, 2), QTime(23, 59), Qt::UTC), "20260102", "202601"},
        {QDate(987, 6, 5), "09870605", "098706"},
        {QVariant(), "00000000", "000000"},
    };
    for (const auto& c : cases) {
        // The X is the record type that opens the text; the date is appended after it.
        EXPECT_EQ(RecordText('X').date(c.value).text(), "X" + c.date) << c.date.constData();
        EXPECT_EQ(RecordText('X').month(c.value).text(), "X" + c.month) << c.month.constData();
    }
}

// The sum starts at the line number and adds each character's weight times its position counted
// from 1. Its digits are then added up until one is left.
TEST(LineCheckDigit, WeighsEachCharacterByItsPositionPlusTheLineNumber)
{
    const DigitCase cases[] = {
        {"abc", 1, '2'}, // 1 + 9 + 16 + 21 = 47 -> 11 -> 2
        {"abc", 2, '3'},
        {"a   ", 1, '1'}, // trailing blanks weigh nothing
        {"   a", 1, '1'}, // nor do leading ones: positions count from the first other character
        {"\x01"
         "a\t",
         1, '1'},            // control characters are stripped like blanks
        {"H", 1, '3'},       // capital H weighs 2
        {"h", 1, '2'},       // small h weighs 1
        {"I i R r", 4, '5'}, // letters outside the table and blanks inside the text weigh 1
        {"jsbktclumdvnewofxpgyqz2", 3, '9'},
        {"1234567890", 12, '9'},
        {"\xC1GUA", 9, '1'}, // an accented letter weighs 1
        {"", 1, '1'},
        {"0", 5, '5'},
    };
    for (const DigitCase& c : cases)
        EXPECT_EQ(DigitoVerificador(c.text, c.line), c.digit) << c.text.toStdString() << " line " << c.line;
}

// Each character is replaced by exactly one other, so field widths stay as they were. É and Ã lose
// their accents while Á, Ê and Í keep theirs. The byte version changes its argument in place; the
// QString version returns the result.
TEST(TextCleaning, QuotesBecomeBlanksAndOnlyTheListedLettersLoseTheirAccents)
{
    QByteArray bytes("D'\"\xC7\xE7\xC9\xE9\xC3\xE3\xD5\xF5|\xC1\xE1\xCA\xEA\xCD");
    LimparTexto(bytes);
    EXPECT_EQ(bytes, QByteArray("D  CcEeAaOo|\xC1\xE1\xCA\xEA\xCD"));

    EXPECT_EQ(LimparTexto(QStringLiteral("JOÃO D'ÁVILA \"SÃO\" OUTRAS REFERÊNCIAS")),
              QStringLiteral("JOAO D ÁVILA  SAO  OUTRAS REFERÊNCIAS"));
}

// A character outside the set becomes one question mark, even U+1F600, which takes two UTF-16
// units in the QString. The five bytes without a character of their own map to the control code of
// the same number, so they survive the way there and back.
TEST(Windows1252, OneBytePerCharacterBothWays)
{
    EXPECT_EQ(toWindows1252(QStringLiteral("ÁGUA É € ok")), QByteArray("\xC1GUA \xC9 \x80 ok"));
    EXPECT_EQ(toWindows1252(QStringLiteral("a\u0151b\U0001F600c")), QByteArray("a?b?c")); // not in the set
    EXPECT_EQ(fromWindows1252("\xC1GUA \x80 \x81"), QStringLiteral("ÁGUA € \u0081"));
    EXPECT_EQ(toWindows1252(fromWindows1252("\x81\x8D\x8F\x90\x9D")), QByteArray("\x81\x8D\x8F\x90\x9D"));
}

// A missing text and one of only blanks and control characters get the same refusal. The size
// depends on the record type: an L record of nine characters is refused and one of eight is
// accepted. An unknown type is refused by name.
TEST(LoadRecordCheck, RefusesBlankMisSizedAndUnknownRecords)
{
    const auto refusal = [](std::optional<QByteArray> text) {
        return ConferirRegistroCarga(std::move(text)).recusa;
    };
    EXPECT_EQ(refusal(std::nullopt), "Linha em branco.");
    EXPECT_EQ(refusal(QByteArray(" \t\r\x01  ")), "Linha em branco.");
    EXPECT_EQ(refusal("2" + QByteArray(504, '0')), "Tamanho Inválido para registro 2");
    EXPECT_EQ(refusal("L00012345"), "Tamanho Inválido para registro L");
    EXPECT_EQ(refusal("X1234567"), "Registro 'X' Inválido.");

    // The literal is split because the digits after \xE3 would otherwise be read as part of the
    // hexadecimal escape. The accepted text comes back cleaned: the quote is a blank and the
    // accented letter a plain a.
    const RegistroConferido accepted = ConferirRegistroCarga(QByteArray("L'0\xE3"
                                                                        "0001"));
    EXPECT_TRUE(accepted.aceito());
    EXPECT_EQ(accepted.text, QByteArray("L 0a0001"));
}

// The group takes two digits and the route three: 5 and 12 give 05012, while 123 and 4567 are cut
// to 12 and 456.
TEST(CollectorFileNames, GroupAndRouteAreZeroPaddedAndCut)
{
    EXPECT_EQ(NomeArquivoCarga(5, 12), "CAR05012.mcp");
    EXPECT_EQ(NomeArquivoRetorno(7, 12), "DES07012.mcp");
    EXPECT_EQ(NomeArquivoCarga(123, 4567), "CAR12456.mcp"); // a wider number keeps its leading digits
}

// A missing category or nature is part of the input, hence the optionals. The unit counts are
// given in slot order, with "ea" last.
struct CategoryCase {
    std::optional<qint64> categoria;
    std::optional<qint64> natureza;
    Economias economias;
    QByteArray block;
};

// The block is 40 characters: five slots of two digits for the category, three for the water units
// and three for the sewer units. Nature 1 fills only the water count, 3 only the sewer count and 2
// both.
TEST(ConnectionRecordCodes, CategoryBlock)
{
    // A slot without units has a blank category but zero counts, unlike the rest of a block for
    // category 7 or 8, which is all zeros.
    const QByteArray empty = "  000000";
    // The fifth count is written under category 06, not 05. Category 7 adds the first five counts
    // into one slot, 3 + 2 + 1 = 6, and category 8 takes only "ea". A missing or unknown nature
    // gives 40 zeros whatever the units are, and 1234 units keep their leading digits, 123.
    const CategoryCase cases[] = {
        {1, 1, {2, 0, 0, 0, 0, 0}, "01002000" + empty + empty + empty + empty},
        {1, 2, {2, 1, 3, 4, 5, 9}, "0100200202001001030030030400400406005005"}, // "ea" has no slot
        {2, 3, {0, 0, 0, 0, 7, 0}, empty + empty + empty + empty + "06000007"},
        {7, 1, {3, 2, 1, 0, 0, 4}, "07006000" + QByteArray(32, '0')}, // "ea" is not a large consumer's unit
        {7, 2, {3, 2, 1, 0, 0, 0}, "07006006" + QByteArray(32, '0')},
        {8, 3, {1, 1, 0, 0, 0, 4}, "08000004" + QByteArray(32, '0')},
        {1, 4, {1, 0, 0, 0, 0, 0}, QByteArray(40, '0')},
        {7, std::nullopt, {1, 0, 0, 0, 0, 0}, QByteArray(40, '0')},
        {std::nullopt, 1, {0, 0, 0, 0, 0, 0}, empty + empty + empty + empty + empty},
        {1, 1, {1234, 0, 0, 0, 0, 0}, "01123000" + empty + empty + empty + empty},
    };
    for (const CategoryCase& c : cases)
        EXPECT_EQ(BlocoCategorias(c.categoria, c.natureza, c.economias), c.block)
            << c.categoria.value_or(-1) << "/" << c.natureza.value_or(-1);
}

// The first digit is for water and the second for sewer, with 4 for a service the connection does
// not have. B gives 3, A and an empty code give 1: B with water only is 34, with both 33, with
// sewer only 43.
TEST(ConnectionRecordCodes, CalculationCode)
{
    EXPECT_EQ(CodigoCalculo("B", 1), "34");
    EXPECT_EQ(CodigoCalculo("B", 2), "33");
    EXPECT_EQ(CodigoCalculo("B", 3), "43");
    EXPECT_EQ(CodigoCalculo("B", 5), "44");
    EXPECT_EQ(CodigoCalculo("A", 1), "14");
    EXPECT_EQ(CodigoCalculo("", 2), "11");
    EXPECT_EQ(CodigoCalculo("", 3), "41");
    EXPECT_EQ(CodigoCalculo("", std::nullopt), "44");
}

// The flags overlap on purpose, so the order of the rules decides. Both flags are true in the
// first four cases and still lose to codes 7, 6, 4 and 5; they count only once the three texts are
// S, S, N.
TEST(ConnectionRecordCodes, BillCodeTakesTheFirstRuleThatHolds)
{
    struct Case {
        DadosCodigoConta dados;
        char code;
    };
    const Case cases[] = {
        {{"N", "N", "S", true, true}, '7'},   {{"N", "S", "S", true, true}, '6'},
        {{"S", "S", "S", true, true}, '4'},   {{"S", "N", "N", true, true}, '5'},
        {{"S", "S", "N", true, false}, '1'},  {{"S", "S", "N", false, true}, '2'},
        {{"S", "S", "N", false, false}, '0'}, {{"", "", "", false, false}, '0'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodigoConta(c.dados), c.code) << c.code;
}

// Identifiers 2 and 9 keep out the connection that is its own parent and load the others; 3 and 8
// do the opposite. Any other identifier tested loads the data, and a missing parent does not count
// as equal to the connection's number.
TEST(ConnectionRecordCodes, WhoseDataIsLoaded)
{
    struct Case {
        std::optional<qint64> ident;
        qint64 matricula;
        std::optional<qint64> pai;
        bool loaded;
    };
    const Case cases[] = {
        {1, 10, 0, true},  {2, 10, 10, false}, {9, 10, 10, false},           {2, 11, 10, true},
        {9, 11, 10, true}, {3, 11, 10, false}, {8, 11, 10, false},           {3, 10, 10, true},
        {8, 10, 10, true}, {4, 11, 10, true},  {std::nullopt, 10, 10, true}, {2, 10, std::nullopt, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CarregaDadosDaLigacao(c.ident, c.matricula, c.pai), c.loaded)
            << c.ident.value_or(-1) << " " << c.matricula << " " << c.pai.value_or(-1);
}

// Calculation 6 gives 00, the code of a normal reading. For calculation 2 the access sets the
// first digit: 1 gives 41, 2 gives 21 and 3 gives 01. Calculations 7 and 8 have their own codes
// under access 1 and 2, and missing values fall back to 41.
TEST(OccurrenceRecordCodes, ReadingAccessAndCalculation)
{
    struct Case {
        std::optional<qint64> acesso;
        std::optional<qint64> calculo;
        QByteArray code;
    };
    const Case cases[] = {
        {1, 6, "00"},
        {2, 6, "00"},
        {1, 2, "41"},
        {2, 2, "21"},
        {3, 2, "01"},
        {1, 7, "48"},
        {1, 8, "49"},
        {2, 7, "21"},
        {2, 8, "22"},
        {3, 7, "00"},
        {3, 8, "00"},
        {4, 7, "41"},
        {std::nullopt, std::nullopt, "41"},
        {1, std::nullopt, "41"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodigoLeituraCalculo(c.acesso, c.calculo), c.code)
            << c.acesso.value_or(-1) << "/" << c.calculo.value_or(-1);
}

} // namespace
} // namespace tarvelo::load
