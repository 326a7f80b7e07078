#pragma once

#include <QColor>
#include <QDateTime>
#include <QLineEdit>
#include <QString>

namespace tarvelo::critique {
struct LigacaoCritica;
}

namespace tarvelo::gui {

// A field that only shows a value.
QLineEdit* campoSomenteLeitura(const QString& nome, QWidget* parent);

// A field's text in a given colour (the connection colours below).
void pintar(QLineEdit* campo, const QColor& cor);

QString textoData(const QDate& data);
QString textoData(const QDateTime& data);

// How a connection's texts are coloured: red while the operator may
// critique it, green once concluded, blue otherwise.
QColor corDaLigacao(const critique::LigacaoCritica& ligacao);

} // namespace tarvelo::gui
