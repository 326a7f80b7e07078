/*
 * Draws the parts that bills and debt letters have in common and turns dates and amounts into
 * text. The parts stand at fixed millimetre positions, so a document's main content goes between
 * the recipient block, which ends at 46, and the cut line at 241.5. Invalid dates and empty
 * strings leave their field blank.
 */
#include "document_parts.h"

#include "barcode_drawing.h"
#include "core/app/brazilian_locale.h"
#include "core/billing/number_format.h"
#include "form_painter.h"

#include <QStringList>

namespace tarvelo::print {

// An invalid date gives empty text; the bill relies on this to leave off its issue date.
QString TextoData(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString TextoMes(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("MM/yyyy")) : QString();
}

QString TextoValor(double valor)
{
    return billing::FormatarValor(valor, app::localidadeBrasileira());
}

void PintarCabecalho(FormPainter& f, const QString& empresa, const QString& subtitulo, int matricula)
{
    f.fonte(13, true);
    f.texto(0, 0, 130, 8, empresa);
    f.fonte(12, true);
    f.texto(0, 9, 130, 7, subtitulo);
    f.caixa(140, 0, 50, 16);
    f.fonte(8);
    f.texto(142, 1, 10, 5, QStringLiteral("Nº"));
    f.fonte(14, true);
    f.texto(142, 5, 46, 10, QString::number(matricula), Qt::AlignCenter);
}

void PintarDestinatario(FormPainter& f, const Destinatario& d)
{
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    f.caixa(0, 20, kLarguraFormulario, 26);
    f.fonte(10, true);
    f.texto(2, 21, 130, 6, d.nome);
    f.fonte(9);
    // Number and complement are added only when not blank: "Rua A", "12" and "Casa 2" become "Rua
    // A, 12 - Casa 2".
    QString endereco = d.endereco.trimmed();
    if (!d.numImovel.trimmed().isEmpty())
        endereco += QStringLiteral(", ") + d.numImovel.trimmed();
    if (!d.complemento.trimmed().isEmpty())
        endereco += QStringLiteral(" - ") + d.complemento.trimmed();
    f.texto(2, 27, 130, 5, endereco);
    f.texto(2, 32, 130, 5, d.linhaExtra);
    // All six numbers print, zeros included, as in "1 / 0 / 0 / 0 / 0 / 0".
    QStringList economias;
    for (int e : d.economias)
        economias << QString::number(e);
    f.texto(2, 38, 50, 5, d.inscricao);
    f.texto(54, 38, 30, 5, d.numeroHd);
    f.texto(86, 38, 30, 5, economias.join(QStringLiteral(" / ")));
    f.texto(118, 38, 30, 5, d.natureza);
    f.fonte(11, true);
    f.texto(140, 22, 48, 7, TextoMes(d.referencia), direita);
    f.texto(140, 30, 48, 7, TextoData(d.vencimento), direita);
    f.fonte(9);
    f.texto(140, 38, 48, 6, TextoData(d.emissao), direita);
}

void PintarCanhoto(FormPainter& f, const Canhoto& c)
{
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    f.linha(0, 241.5, kLarguraFormulario, 241.5, Qt::DashLine);
    f.fonte(9, true);
    f.texto(0, 253, 100, 5, c.empresa);
    f.texto(100, 253, 28, 5, QString::number(c.matricula), direita);
    f.texto(128, 253, 20, 5, TextoMes(c.referencia), direita);
    f.texto(150, 253, 40, 5, TextoData(c.vencimento), direita);
    f.fonte(10, true);
    f.texto(0, 258, 148, 5.5, c.linhaDigitavel);
    f.texto(150, 258, 40, 5.5, TextoValor(c.total), direita);
    // The quiet zone is part of the symbol, so the symbol starts at the left edge and its bars 5
    // mm further in. Its 13 mm of height end at 277, the full printable height of A4 with 10 mm
    // margins.
    if (!c.barra.isEmpty())
        DesenharCodigoBarras(f.painter(), f.ponto(0, 264), f.unidadesPorMm(), c.barra);
}

} // namespace tarvelo::print
