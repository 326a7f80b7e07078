/*
 * Decides whether a record's text may be written: it cleans the text, then tests for blanks, for a
 * known type and for the type's length, and the first failed test supplies the message. Lengths
 * are in bytes, which equal characters because the text is Windows-1252.
 */
#include "load_record_check.h"

#include "text_cleaning.h"
#include "windows1252.h"

namespace tarvelo::load {

namespace {

// Nothing but blanks and control characters.
bool onlyBlanks(const QByteArray& text)
{
    // Without the cast, accented letters would be negative where char is signed and would pass for
    // blanks.
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ')
            return false;
    return true;
}

} // namespace

// The type character is included: an "L" record is 1 + 3 + 4 = 8.
int TamanhoRegistroCarga(char type)
{
    switch (type) {
    case '1':
        return 84;
    case 'T':
        return 381;
    case 'R':
        return 53;
    case 'L':
        return 8;
    case 'I':
        return 21;
    case 'Q':
        return 58;
    case '2':
        return 506;
    case '4':
        return 318;
    case 'D':
        return 548;
    case '5':
        return 346;
    case '7':
        return 37;
    case '9':
        return 181;
    default:
        return 0;
    }
}

RegistroConferido ConferirRegistroCarga(std::optional<QByteArray> text)
{
    if (!text)
        return {{}, QStringLiteral("Linha em branco.")};
    // Cleaned first, so that the tests see the text as it will be written.
    LimparTexto(*text);
    if (onlyBlanks(*text))
        return {{}, QStringLiteral("Linha em branco.")};
    // There is a first byte to read, because an empty text was refused as blank above.
    const char type = text->at(0);
    const QString typeText = fromWindows1252(QByteArrayView(text->constData(), 1));
    const int size = TamanhoRegistroCarga(type);
    if (size == 0)
        return {{},
                QStringLiteral("Registro '") + typeText + QStringLiteral("'") + QStringLiteral(" Inválido.")};
    if (text->size() != size)
        return {{}, QStringLiteral("Tamanho Inválido para registro ") + typeText};
    return {std::move(*text), {}};
}

} // namespace tarvelo::load
