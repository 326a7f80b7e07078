/*
 * Builds the 44-digit collection barcode with its typed line, and checks a given pair of them.
 * GerarCodigoBarras works from the inside out: the free field gets its two digits first, the
 * general digit is then taken over everything else, and LinhaDigitavel cuts the finished code into
 * blocks. ProblemaCodigoBarras recomputes the general and block digits with the same
 * DigitoModulo10 and relies on the same field positions, so both sides must change together.
 */
#include "barcode.h"

#include "core/data/list_items.h"
#include "rounding.h"

#include <algorithm>

namespace tarvelo::billing {

namespace {

int digito(const QString& texto, qsizetype i)
{
    return i < texto.size() && texto.at(i).isDigit() ? texto.at(i).digitValue() : 0;
}

int modulo10(int soma)
{
    // A sum already on a multiple of ten gives 0, not 10; 27 gives 3.
    return soma % 10 == 0 ? 0 : 10 - soma % 10;
}

int reduzido(int produto)
{
    // For products from 10 to 18 this equals adding the two digits: 14 becomes 5.
    return produto >= 10 ? produto - 9 : produto;
}

QString zerosAEsquerda(const QString& texto, int largura)
{
    // Longer text is returned uncut, which would shift every field after it.
    return texto.size() < largura ? QString(largura - texto.size(), QLatin1Char('0')) + texto : texto;
}

} // namespace

int DigitoModulo10(const QString& texto)
{
    int soma = 0;
    for (qsizetype i = texto.size() - 1; i >= 0; --i) {
        if (!texto.at(i).isDigit())
            continue;
        // The weight follows the place in the text, even past skipped characters: "124" sums 8 + 2
        // + 2 = 12 and gives 8.
        const bool posicaoImpar = (i + 1) % 2 == 1;
        soma += reduzido(texto.at(i).digitValue() * (posicaoImpar ? 2 : 1));
    }
    return modulo10(soma);
}

int DigitoCampoLivre(const QString& texto, int modo)
{
    int soma = 0;
    if (modo == 1) {
        for (int i = 0; i < 15; ++i)
            soma += digito(texto, i) * (16 - i);
        const int resto = soma % 11;
        // Remainders 0 and 1 would give 11 and 10, which do not fit one digit, so both become 0;
        // remainder 4 gives 7.
        return resto <= 1 ? 0 : 11 - resto;
    }
    for (int i = 0; i < 16; ++i)
        soma += reduzido(digito(texto, i) * (i % 2 == 0 ? 2 : 1));
    return modulo10(soma);
}

CodigoBarras GerarCodigoBarras(const QString& natureza, const QString& empresa, int matricula, double valor,
                               const QDate& vencimento, const QDate& referencia)
{
    QString campoLivre = QStringLiteral("018") + data::PreencherZeros(QString::number(matricula), 6) +
                         referencia.toString(QStringLiteral("MMyyyy")) +
                         vencimento.toString(QStringLiteral("ddMMyyyy"));
    // With a six-digit connection these 15 characters end at the reference month, so neither check
    // digit covers the due date.
    const QString base = campoLivre.left(15);
    const int digito1 = DigitoCampoLivre(base, 1);
    const int digito2 = DigitoCampoLivre(base + QString::number(digito1), 2);
    campoLivre += QString::number(digito1) + QString::number(digito2);

    const QString empresaTrim = empresa.trimmed();
    // 3 + 11 + 4 + 25 characters make 43; a value of 12.34 enters as 00000001234.
    const QString semDigito =
        zerosAEsquerda(natureza, 3) + zerosAEsquerda(QString::number(Arredondar(valor * 100)), 11) +
        (empresaTrim.size() < 4 ? zerosAEsquerda(empresaTrim, 4) : empresa) + campoLivre;

    CodigoBarras codigo;
    // The general digit lands at index 3, where ProblemaCodigoBarras cuts it out again.
    codigo.barra = semDigito.left(3) + QString::number(DigitoModulo10(semDigito)) + semDigito.mid(3);
    codigo.linhaDigitavel = LinhaDigitavel(codigo.barra);
    return codigo;
}

QString LinhaDigitavel(const QString& barra)
{
    QStringList blocos;
    for (int i = 0; i < 4; ++i) {
        const QString bloco = barra.mid(i * 11, 11);
        blocos << bloco + QString::number(DigitoModulo10(bloco));
    }
    return blocos.join(QLatin1Char(' '));
}

std::optional<QString> ProblemaCodigoBarras(const QString& barra, const QString& linhaDigitavel,
                                            const QString& empresa)
{
    // Comes first because the checks below index into the code by fixed places.
    if (barra.size() != 44 || !std::all_of(barra.begin(), barra.end(), [](QChar c) { return c.isDigit(); }))
        return QStringLiteral("código de barras com %1 caractere(s), não 44 dígitos").arg(barra.size());
    if (DigitoModulo10(barra.left(3) + barra.mid(4)) != barra.at(3).digitValue())
        return QStringLiteral("dígito verificador geral do código de barras inválido");
    const QString esperada = zerosAEsquerda(empresa.trimmed(), 4);
    // Index 15 follows 3 leading digits, the general digit and 11 digits of value.
    if (barra.mid(15, 4) != esperada)
        return QStringLiteral("código da empresa %1 no código de barras, esperado %2")
            .arg(barra.mid(15, 4), esperada);
    if (linhaDigitavel.trimmed().isEmpty())
        return std::nullopt;
    const QStringList blocos = linhaDigitavel.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (blocos.size() != 4)
        return QStringLiteral("linha digitável sem os quatro blocos");
    for (int i = 0; i < 4; ++i) {
        const QString& bloco = blocos[i];
        // The length test also guards at(11) below.
        if (bloco.size() != 12 || bloco.left(11) != barra.mid(i * 11, 11))
            return QStringLiteral("bloco %1 da linha digitável não confere com o código de barras")
                .arg(i + 1);
        if (DigitoModulo10(bloco.left(11)) != bloco.at(11).digitValue())
            return QStringLiteral("dígito do bloco %1 da linha digitável inválido").arg(i + 1);
    }
    return std::nullopt;
}

} // namespace tarvelo::billing
