#pragma once

#include <QFont>
#include <QString>

namespace tarvelo::gui {

// The look shared by every window: the navy title panel, its fonts and the
// window font. Fonts fall back to whatever the machine has closest.
QFont windowFont();        // Tahoma, 11 px
QFont titleFont();         // Comic Sans MS bold, 15 px
QFont versionFont();       // Comic Sans MS bold, 9 px
QString titlePanelStyle(); // navy, raised, white text

inline const QString kVersaoSistema = QStringLiteral("Versão 8.9.45 de 01/12/2009");
inline const QString kTituloAplicacao = QStringLiteral("Sistema de Gestão Operacional - Tecnologia Tarvelo");
inline const QString kTituloJanelaPrincipal = QStringLiteral("TARVELO - Sistema de Gestão Operacional");

} // namespace tarvelo::gui
