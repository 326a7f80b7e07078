#include "barcode.h"

#include "core/data/list_items.h"
#include "rounding.h"

namespace tarvelo::billing {

namespace {

int digito(const QString& texto, qsizetype i)
{
    return i < texto.size() && texto.at(i).isDigit() ? texto.at(i).digitValue() : 0;
}

int modulo10(int soma)
{
    return soma % 10 == 0 ? 0 : 10 - soma % 10;
}

int reduzido(int produto)
{
    return produto >= 10 ? produto - 9 : produto;
}

QString zerosAEsquerda(const QString& texto, int largura)
{
    return texto.size() < largura ? QString(largura - texto.size(), QLatin1Char('0')) + texto : texto;
}

} // namespace

int DigitoModulo10(const QString& texto)
{
    int soma = 0;
    for (qsizetype i = texto.size() - 1; i >= 0; --i) {
        if (!texto.at(i).isDigit())
            continue;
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
    const QString base = campoLivre.left(15);
    const int digito1 = DigitoCampoLivre(base, 1);
    const int digito2 = DigitoCampoLivre(base + QString::number(digito1), 2);
    campoLivre += QString::number(digito1) + QString::number(digito2);

    const QString empresaTrim = empresa.trimmed();
    const QString semDigito =
        zerosAEsquerda(natureza, 3) + zerosAEsquerda(QString::number(Arredondar(valor * 100)), 11) +
        (empresaTrim.size() < 4 ? zerosAEsquerda(empresaTrim, 4) : empresa) + campoLivre;

    CodigoBarras codigo;
    codigo.barra = semDigito.left(3) + QString::number(DigitoModulo10(semDigito)) + semDigito.mid(3);
    QStringList blocos;
    for (int i = 0; i < 4; ++i) {
        const QString bloco = codigo.barra.mid(i * 11, 11);
        blocos << bloco + QString::number(DigitoModulo10(bloco));
    }
    codigo.linhaDigitavel = blocos.join(QLatin1Char(' '));
    return codigo;
}

} // namespace tarvelo::billing
