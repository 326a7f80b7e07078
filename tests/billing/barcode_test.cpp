/*
 * Checks the 44-digit barcode of a bill, its 51-character typed line and the check digits both
 * depend on. The two digit functions are tested first on plain strings, then GerarCodigoBarras on
 * whole codes that contain such digits. ProblemaCodigoBarras is tested last, on a generated code
 * that is damaged in one place at a time.
 */
#include "core/billing/barcode.h"

#include <gtest/gtest.h>

namespace tarvelo::billing {
namespace {

// In 001905009 the digits 0, 1, 0, 0 and 9 are doubled and add up to 0 + 2 + 0 + 0 + 9 = 11, as a
// doubled 9 gives 18 and counts 1 + 8. The others add 14, and 25 needs 5 to reach the next ten. A
// sum already at a multiple of ten gives 0, not 10.
TEST(DigitoModulo10, WeighsFromTheRightAndKeepsThePositionOfNonDigits)
{
    EXPECT_EQ(DigitoModulo10("001905009"), 5); // the first field of a well-known bank slip
    EXPECT_EQ(DigitoModulo10("0"), 0);
    EXPECT_EQ(DigitoModulo10("5"), 9); // 10 - 1: a doubled 5 counts 1
    // The dot is skipped but holds its place: positions 1, 3, 7, 9 are doubled.
    EXPECT_EQ(DigitoModulo10("0019.05009"), 9);
}

TEST(DigitoCampoLivre, ModeOneIsModulo11AndModeTwoModulo10FromTheLeft)
{
    // 0x16 + 1x15 + 8x14 + ... + 7x2 = 321; 321 mod 11 = 2.
    EXPECT_EQ(DigitoCampoLivre("018012345052007", 1), 9);
    // The input is the 15 digits above plus their own mode 1 digit, 9. Doubling from the first
    // digit on gives 22, the rest add 18, and 40 leaves 0. The barcode's free field ends with the
    // same pair, 9 and 0.
    EXPECT_EQ(DigitoCampoLivre("0180123450520079", 2), 0);
    EXPECT_EQ(DigitoCampoLivre("018123456122007", 1), 1);
    EXPECT_EQ(DigitoCampoLivre("0181234561220071", 2), 5);
    // Remainders 0 and 1 give 0.
    EXPECT_EQ(DigitoCampoLivre("000000000000000", 1), 0);
    EXPECT_EQ(DigitoCampoLivre("000000000000006", 1), 0); // 12 mod 11 = 1
    EXPECT_EQ(DigitoCampoLivre("000000000000005", 1), 1); // 10 mod 11 = 10
}

struct BarraCase {
    const char* natureza;
    const char* empresa;
    int matricula;
    double valor;
    QDate vencimento;
    QDate referencia;
    const char* barra;
    const char* linha;
};

class GerarCodigoBarrasTest : public ::testing::TestWithParam<BarraCase> {};

// The typed line cuts the 44 digits into four blocks of 11, adds a modulo 10 digit to each and
// joins them with spaces: 4 x 12 + 3 = 51.
TEST_P(GerarCodigoBarrasTest, BuildsTheBarcodeAndItsTypedLine)
{
    const BarraCase& c = GetParam();
    const CodigoBarras codigo =
        GerarCodigoBarras(c.natureza, c.empresa, c.matricula, c.valor, c.vencimento, c.referencia);
    EXPECT_EQ(codigo.barra, QString::fromLatin1(c.barra));
    EXPECT_EQ(codigo.linhaDigitavel, QString::fromLatin1(c.linha));
    EXPECT_EQ(codigo.barra.size(), 44);
    EXPECT_EQ(codigo.linhaDigitavel.size(), 51);
}

INSTANTIATE_TEST_SUITE_P(Cases, GerarCodigoBarrasTest,
                         ::testing::Values(
                             // 123.45 in positions 5-15; free field 018 012345 052007 20062007 9 0.
                             BarraCase{"826", "0122", 12345, 123.45, QDate(2007, 6, 20), QDate(2007, 5, 1),
                                       "82680000001234501220180123450520072006200790",
                                       "826800000018 234501220185 012345052000 720062007904"},
                             // A seven-digit connection keeps its first six digits.
                             BarraCase{"826", "0122", 1234567, 50.0, QDate(2008, 1, 10), QDate(2007, 12, 1),
                                       "82620000000500001220181234561220071001200815",
                                       "826200000006 500001220184 123456122001 710012008151"},
                             // Short installation codes are padded with zeros.
                             BarraCase{"8", "22", 7, 0.1, QDate(2008, 2, 1), QDate(2008, 1, 1),
                                       "00890000000001000220180000070120080102200851",
                                       "008900000004 001000220184 000007012008 801022008511"}));

// mid(4, 11) is the value field, right after the general check digit. 2.675 lies just below its
// decimal value in binary, but its product with 100 comes out as 267.5 and so rounds up to 268.
TEST(GerarCodigoBarras, RoundsTheValueToCentsHalfUp)
{
    const QDate vencimento(2007, 6, 20), referencia(2007, 5, 1);
    EXPECT_EQ(GerarCodigoBarras("826", "0122", 1, 0.125, vencimento, referencia).barra.mid(4, 11),
              "00000000013");
    EXPECT_EQ(GerarCodigoBarras("826", "0122", 1, 2.675, vencimento, referencia).barra.mid(4, 11),
              "00000000268");
    // 1.005 x 100 is 100.4999... in binary: below the half.
    EXPECT_EQ(GerarCodigoBarras("826", "0122", 1, 1.005, vencimento, referencia).barra.mid(4, 11),
              "00000000100");
}

// A sound bill code and its typed line, then each fault the print check must catch.
TEST(ProblemaCodigoBarras, AcceptsASoundCodeAndNamesEachFault)
{
    const CodigoBarras bom =
        GerarCodigoBarras("826", "0122", 12345, 123.45, QDate(2007, 6, 20), QDate(2007, 5, 1));
    EXPECT_EQ(ProblemaCodigoBarras(bom.barra, bom.linhaDigitavel, "0122"), std::nullopt);
    EXPECT_EQ(ProblemaCodigoBarras(bom.barra, QString(), "122"),
              std::nullopt); // no typed line; short code padded

    // Each damaged copy swaps one digit for 9, or for 0 where it already is 9, so the copy is sure
    // to differ from the original.
    QString digitoGeral = bom.barra;
    digitoGeral[3] = QLatin1Char(digitoGeral[3] == QLatin1Char('9') ? '0' : '9');
    QString valor = bom.barra;
    valor[10] = QLatin1Char(valor[10] == QLatin1Char('9') ? '0' : '9'); // the check digit no longer agrees
    QString linhaBloco2 = bom.linhaDigitavel;
    linhaBloco2[24] = QLatin1Char(linhaBloco2[24] == QLatin1Char('9') ? '0' : '9'); // block 2's own digit
    // The order of the checks shows in the expected texts. Forty-four zeros pass the general
    // digit, since their sum is 0, and fail only at the company code. A 9 at index 13 breaks both
    // the content of block 2 and its digit, and the mismatch with the barcode is what gets
    // reported.
    const struct {
        QString barra, linha, empresa, motivo;
    } casos[] = {
        {QString(), QString(), "0122", "código de barras com 0 caractere(s), não 44 dígitos"},
        {bom.barra.left(43) + "x", QString(), "0122", "código de barras com 44 caractere(s), não 44 dígitos"},
        {digitoGeral, QString(), "0122", "dígito verificador geral do código de barras inválido"},
        {valor, QString(), "0122", "dígito verificador geral do código de barras inválido"},
        {QString(44, QLatin1Char('0')), QString(), "0122",
         "código da empresa 0000 no código de barras, esperado 0122"},
        {bom.barra, bom.linhaDigitavel, "0123", "código da empresa 0122 no código de barras, esperado 0123"},
        {bom.barra, linhaBloco2, "0122", "dígito do bloco 2 da linha digitável inválido"},
        {bom.barra, bom.linhaDigitavel.left(38), "0122", "linha digitável sem os quatro blocos"},
        {bom.barra, bom.linhaDigitavel.left(13) + "9" + bom.linhaDigitavel.mid(14), "0122",
         "bloco 2 da linha digitável não confere com o código de barras"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ProblemaCodigoBarras(c.barra, c.linha, c.empresa).value_or("nenhum"), c.motivo)
            << c.barra.toStdString() << " / " << c.linha.toStdString();
}

} // namespace
} // namespace tarvelo::billing
