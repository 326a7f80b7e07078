#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace tarvelo::billing {

// Modulo-10 check digit: from the last character to the first, digits in odd
// positions (counted from 1 at the left) doubled, products of two digits
// reduced by 9; characters that are not digits are skipped in place.
int DigitoModulo10(const QString& texto);

// Check digits of the barcode's free field: mode 1 weights characters 1 to
// 15 by 16 down to 2, modulo 11; mode 2 weights characters 1 to 16 by 2, 1,
// 2, ... from the left, modulo 10. A character that is not a digit counts 0.
int DigitoCampoLivre(const QString& texto, int modo);

struct CodigoBarras {
    QString barra;          // 44 digits
    QString linhaDigitavel; // 51 characters: four blocks, each with its check digit
};

// The collection barcode of a utility bill (44 digits, modulo-10 variant):
// `natureza` (product, segment, value type), the general check digit, the
// value in cents, `empresa`, and a free field with the connection, the
// reference month, the due date and two check digits.
CodigoBarras GerarCodigoBarras(const QString& natureza, const QString& empresa, int matricula, double valor,
                               const QDate& vencimento, const QDate& referencia);

// The typed line of a barcode: its four blocks of eleven digits, each with
// its modulo-10 check digit, separated by blanks.
QString LinhaDigitavel(const QString& barra);

// Why a document's barcode must not be printed, or nothing when it is sound:
// 44 digits, the general check digit, the company code and, when the document
// has one, a typed line whose blocks are the barcode's with their check digits.
std::optional<QString> ProblemaCodigoBarras(const QString& barra, const QString& linhaDigitavel,
                                            const QString& empresa);

} // namespace tarvelo::billing
