#pragma once

#include "core/data/connection_settings.h"

#include <QMap>
#include <QString>

namespace tarvelo::app {

// What a site configures, kept in `tarvelo.ini` in the data folder. Every
// secret the system once carried in its code lives here, with that old value
// as the default, so a site can change it without a new build.
struct Settings {
    QString dataFolder;
    data::ConnectionSettings connection;
    QString defaultPassword; // given to new user keys
    QString specialUser;     // key that unlocks the diagnostic modes
    QString batchCode; // password that, with the special user, enables the critique batch mode; empty = off
    QMap<QChar, QString> drives; // local folder of each Windows drive letter (upper case)

    // The data folder: the --data option, else $TARVELO_DATA, else ~/.local/share/tarvelo.
    static QString resolveDataFolder(const QString& option);

    // Reads the settings file of `dataFolder`; missing keys (or a missing file) take their defaults.
    static Settings load(const QString& dataFolder);

    // Creates the settings file with every key at its default, keeping the
    // values a site already set.
    static void writeDefaults(const QString& dataFolder);

    static QString fileName(const QString& dataFolder);
};

} // namespace tarvelo::app
