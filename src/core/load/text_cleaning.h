#pragma once

#include <QByteArray>
#include <QString>

namespace tarvelo::load {

// The clean-up of collector file text: single and double quotes become
// blanks and Ç ç É é Ã ã Õ õ lose their accents. Nothing else changes (so Ê
// and á stay), and the length never does.
void LimparTexto(QByteArray& windows1252Text);
QString LimparTexto(const QString& text);

} // namespace tarvelo::load
