#include "demo_barcode.h"

namespace tarvelo::demo {

namespace {

int modulo10(const QString& digits)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int product = digits.at(i).digitValue() * weight;
        if (product >= 10)
            product -= 9;
        sum += product;
        weight = weight == 2 ? 1 : 2;
    }
    return sum % 10 == 0 ? 0 : 10 - sum % 10;
}

// Check digit one of the free field: weights 16 down to 2, modulo 11.
int freeFieldDigit1(const QString& digits)
{
    int sum = 0;
    for (int i = 0; i < 15; ++i)
        sum += digits.at(i).digitValue() * (16 - i);
    const int r = sum % 11;
    return r <= 1 ? 0 : 11 - r;
}

// Check digit two: weights 2, 1, 2, ... from the left, modulo 10.
int freeFieldDigit2(const QString& digits)
{
    int sum = 0;
    for (int i = 0; i < 16; ++i) {
        int product = digits.at(i).digitValue() * (i % 2 == 0 ? 2 : 1);
        if (product >= 10)
            product -= 9;
        sum += product;
    }
    return sum % 10 == 0 ? 0 : 10 - sum % 10;
}

} // namespace

QString collectionBarcode(int cdc, qint64 cents, const QDate& due, const QDate& month)
{
    QString free = QStringLiteral("018") + QStringLiteral("%1").arg(cdc, 6, 10, QLatin1Char('0')).left(6) +
                   month.toString(QStringLiteral("MMyyyy")) + due.toString(QStringLiteral("ddMMyyyy"));
    const QString first15 = free.left(15);
    const int d1 = freeFieldDigit1(first15);
    const int d2 = freeFieldDigit2(first15 + QString::number(d1));
    free += QString::number(d1) + QString::number(d2);

    const QString value = QStringLiteral("%1").arg(cents, 11, 10, QLatin1Char('0'));
    const QString withoutCheck = QStringLiteral("826") + value + QStringLiteral("0122") + free;
    return withoutCheck.left(3) + QString::number(modulo10(withoutCheck)) + withoutCheck.mid(3);
}

} // namespace tarvelo::demo
