#pragma once

#include "core/data/connection_settings.h"

#include <QMap>
#include <QString>

#include <stdexcept>

namespace tarvelo::app {

// A settings file that cannot be used as it stands; the message names the
// file, the line and the key.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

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
    // The utility as its debt letters name it, and the street address of its service counter.
    QString utilityName;
    QString serviceCounterAddress;
    QString utilityState; // two letters, written with the client addresses of the on-line load
    // The database account of the field-movement inquiry; empty = the session's own connection.
    QString inquiryUser;
    QString inquiryPassword;

    bool isSpecialUser(const QString& userKey) const { return userKey == specialUser; }
    // The critique batch mode: the special user who typed the batch code, when the site set one.
    bool unlocksBatch(const QString& userKey, const QString& typedPassword) const
    {
        return !batchCode.isEmpty() && isSpecialUser(userKey) && typedPassword == batchCode;
    }

    // The data folder: the --data option, else $TARVELO_DATA, else ~/.local/share/tarvelo.
    static QString resolveDataFolder(const QString& option);

    // Reads the settings file of `dataFolder`. With no file at all every key
    // takes its default (a first run); a file that exists must be readable,
    // name a known backend and, if it gives one, a usable port: else SettingsError.
    // Other keys a file leaves out take their defaults.
    static Settings load(const QString& dataFolder);

    // Creates the settings file (owner-only from the start) with every key at
    // its default, keeping the values a site already set. Throws SettingsError
    // for a file that load() would refuse: it is never rewritten blindly.
    static void writeDefaults(const QString& dataFolder);

    static QString fileName(const QString& dataFolder);
};

} // namespace tarvelo::app
