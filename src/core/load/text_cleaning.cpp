#include "text_cleaning.h"

namespace tarvelo::load {

namespace {

// The characters concerned lie below 0x100, where Windows-1252 and Unicode
// agree, so one table serves bytes and characters.
char16_t cleaned(char16_t c)
{
    switch (c) {
    case u'\'':
    case u'"':
        return u' ';
    case u'Ç':
        return u'C';
    case u'ç':
        return u'c';
    case u'É':
        return u'E';
    case u'é':
        return u'e';
    case u'Ã':
        return u'A';
    case u'ã':
        return u'a';
    case u'Õ':
        return u'O';
    case u'õ':
        return u'o';
    default:
        return c;
    }
}

} // namespace

void LimparTexto(QByteArray& windows1252Text)
{
    for (char& b : windows1252Text)
        b = static_cast<char>(cleaned(static_cast<unsigned char>(b)));
}

QString LimparTexto(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = QChar(cleaned(c.unicode()));
    return out;
}

} // namespace tarvelo::load
