#pragma once

#include <QDate>
#include <QString>

#include <array>

namespace tarvelo::print {

class FormPainter;

// The printable width of an A4 page with 10 mm margins, in millimetres.
inline constexpr double kLarguraFormulario = 190;

// The head every document shares: the utility's name, the document's own
// line under it, and the connection number in the "Nº" box.
void PintarCabecalho(FormPainter& f, const QString& empresa, const QString& subtitulo, int matricula);

// Who the document is for and its dates, as fields without captions.
struct Destinatario {
    QString nome, endereco, numImovel, complemento, linhaExtra, inscricao, numeroHd, natureza;
    std::array<int, 6> economias{};
    QDate referencia, vencimento, emissao;
};
void PintarDestinatario(FormPainter& f, const Destinatario& d);

// The stub below the cut line: utility, connection, month, due date, amount,
// typed line (when the document has one) and the barcode.
struct Canhoto {
    QString empresa;
    int matricula = 0;
    QDate referencia, vencimento;
    double total = 0;
    QString linhaDigitavel, barra;
};
void PintarCanhoto(FormPainter& f, const Canhoto& c);

QString TextoData(const QDate& d);
QString TextoMes(const QDate& d);
QString TextoValor(double valor);

} // namespace tarvelo::print
