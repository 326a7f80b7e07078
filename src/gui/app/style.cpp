/*
 * Builds the shared fonts through one helper and supplies the title panel's style sheet.
 */
#include "style.h"

namespace tarvelo::gui {

namespace {
QFont pixelFont(const QString& family, int pixels, bool bold)
{
    QFont font(family);
    // Steers Qt to a sans-serif substitute when the family is not installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
} // namespace

QFont windowFont()
{
    return pixelFont(QStringLiteral("Tahoma"), 11, false);
}

QFont titleFont()
{
    return pixelFont(QStringLiteral("Comic Sans MS"), 15, true);
}

QFont versionFont()
{
    return pixelFont(QStringLiteral("Comic Sans MS"), 9, true);
}

QString titlePanelStyle()
{
    // The rules match by object name, so the frame must be called titlePanel.
    return QStringLiteral("QFrame#titlePanel { background-color: navy; border: 2px outset #3a3ac0; }"
                          "QFrame#titlePanel QLabel { color: white; background: transparent; }");
}

} // namespace tarvelo::gui
