/*
 * Fills the base window's client area with a scaled picture above the version text; the picture
 * takes the spare height.
 */
#include "about_window.h"

#include "splash_picture.h"
#include "style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarvelo::gui {

TfrmSobre::TfrmSobre(Workstation& workstation, QWidget* parent)
    : TfrmBaseClient(workstation, QStringLiteral("frmSobre"), parent)
{
    auto* picture = new QLabel(this);
    picture->setPixmap(splashPicture(QSize(320, 243)));
    picture->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(kVersaoSistema, this);
    version->setObjectName(QStringLiteral("lblVersao"));
    version->setAlignment(Qt::AlignCenter);
    clientLayout()->addWidget(picture, 1);
    clientLayout()->addWidget(version);
}

bool TfrmSobre::Prepara()
{
    // Set before the base Prepara(), which is what copies non-empty captions into the title panel.
    setCaptionPanelTop(QStringLiteral("Informações"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    return TfrmBaseClient::Prepara();
}

} // namespace tarvelo::gui
