/*
 * Makes the Brazilian locale the default for locale objects created afterwards and loads Qt's
 * matching base translation, which is installed only if its file loads; otherwise Qt's texts stay
 * as they were.
 */
#include "localization.h"

#include "core/app/brazilian_locale.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tarvelo::gui {

void instalarPortugues(QApplication& application)
{
    const QLocale brasil = app::localidadeBrasileira();
    QLocale::setDefault(brasil);
    auto* translator = new QTranslator(&application);
    if (translator->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace tarvelo::gui
