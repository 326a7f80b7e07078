/*
 * Helpers shared by the critique widgets: they build read-only fields, colour their text and turn
 * dates into display text, empty for an invalid date.
 */
#include "critique_fields.h"

#include "core/critique/critique_lists.h"
#include "core/lifecycle/status_codes.h"

#include <QPalette>

namespace tarvelo::gui {

QLineEdit* campoSomenteLeitura(const QString& nome, QWidget* parent)
{
    auto* campo = new QLineEdit(parent);
    campo->setObjectName(nome);
    campo->setReadOnly(true);
    campo->setFocusPolicy(Qt::NoFocus);
    return campo;
}

void pintar(QLineEdit* campo, const QColor& cor)
{
    // Changing a copy of the field's own palette leaves its other colours as they are.
    QPalette palette = campo->palette();
    palette.setColor(QPalette::Text, cor);
    campo->setPalette(palette);
}

QString textoData(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString textoData(const QDateTime& data)
{
    return textoData(data.date());
}

QColor corDaLigacao(const critique::LigacaoCritica& ligacao)
{
    // Tested first, so a concluded connection that can still be critiqued shows red, not green.
    if (ligacao.criticavel())
        return Qt::red;
    if (ligacao.status == data::ConnectionStatus::Concluida)
        return QColor(0, 128, 0);
    return Qt::blue;
}

} // namespace tarvelo::gui
