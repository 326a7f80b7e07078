#pragma once

#include <QString>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::app {

inline const QString kNaturezaPadrao = QStringLiteral("826");
inline const QString kEmpresaPadrao = QStringLiteral("0122");
inline const QString kDiretorioPadrao = QStringLiteral("C:\\TARVELO\\VOREL");

// The installation parameters held for the whole run, after defaulting.
// Folders keep their stored Windows form; the path resolver makes them local.
struct InstallationParameters {
    QString natureza;
    QString empresa;
    QString diretorio; // the working folder

    QString logoPath() const { return diretorio + QStringLiteral("\\LOGO.BMP"); }
    QString loadFolder() const { return diretorio + QStringLiteral("\\Carga\\"); }
    QString returnFolder() const { return diretorio + QStringLiteral("\\Retorno\\"); }
};

// Reads `parametros`. An empty table gets one row with the defaults; a value
// that is blank after trimming takes its default for this run without the
// stored row changing; any other value is used as read, blanks included.
InstallationParameters LerParametros(data::Database& db);

} // namespace tarvelo::app
