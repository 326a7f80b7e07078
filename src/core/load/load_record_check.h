#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarvelo::load {

// The size of a load record's text by its type (its first character), before
// the line count of the "9" record and the check digit; 0 for an unknown type.
int TamanhoRegistroCarga(char type);

// A record text after the checks made before it is written.
struct RegistroConferido {
    QByteArray text; // cleaned, when accepted
    QString recusa;  // the system's message, when refused
    bool aceito() const { return recusa.isEmpty(); }
};

// Cleans the text and checks that it is not blank and has its type's size:
// "Linha em branco.", "Tamanho Inválido para registro <type>" or
// "Registro '<type>' Inválido.". A missing text is a blank line.
RegistroConferido ConferirRegistroCarga(std::optional<QByteArray> text);

} // namespace tarvelo::load
