#pragma once

#include <QStringList>

namespace tarvelo::app {

class PathResolver;

// Folders every workstation needs, created at start in this order. They are
// fixed: they do not follow the working folder of `parametros`.
inline const QStringList kPastasIniciais = {
    QStringLiteral("C:\\Tarvelo\\Fotos"),
    QStringLiteral("C:\\Tarvelo\\VOREL"),
    QStringLiteral("C:\\Tarvelo\\VOREL\\Carga"),
    QStringLiteral("C:\\Tarvelo\\VOREL\\Retorno"),
    QStringLiteral("C:\\Tarvelo\\VOREL\\On-line"),
    QStringLiteral("C:\\Tarvelo\\VOREL\\On-line\\Carga"),
    QStringLiteral("C:\\Tarvelo\\VOREL\\On-line\\Retorno"),
};

// Base of the on-line collection files, fixed like the folders above.
inline const QString kPastaOnLine = QStringLiteral("C:\\Tarvelo\\VOREL\\On-line");

// The on-line collection system's loader tool, and the photos the movement
// inquiry shows while it is open.
inline const QString kLoaderOnLine = QStringLiteral("C:\\Tarvelo\\VOREL\\On-line\\TarveloLoader.exe");
inline const QString kPastaFotos = QStringLiteral("C:\\Tarvelo\\Fotos");

// The site's copy script, started after a group's load files are written.
inline const QString kScriptCopia = QStringLiteral("C:\\Tarvelo\\VOREL\\Carga\\Copiar.bat");

// Creates each missing folder, level by level; a folder that cannot be
// created is passed over in silence, and so are the folders below it.
void CriarPastasIniciais(const PathResolver& paths);

} // namespace tarvelo::app
