#include "settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace tarvelo::app {

namespace {

struct Default {
    const char* key;
    const char* value;
};

// The drive letters a site may map; C defaults to <data folder>/C.
constexpr char kDrives[] = "CDEFGHIJKLMNOPQRSTUVWXYZ";

const Default kDefaults[] = {
    {"database/backend", "sqlite"},
    {"database/host", "localhost"},
    {"database/port", "5432"},
    {"database/name", "tarvelo"},
    {"database/user", "voreltarvelo"},
    {"database/password", "kebrulow"},
    {"security/default_password", "KWIRD"},
    {"security/special_user", "TORVANE"},
    {"security/batch_code", ""},
};

QString driveKey(QChar letter)
{
    return QStringLiteral("paths/drive_%1").arg(letter.toLower());
}

} // namespace

QString Settings::fileName(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("tarvelo.ini"));
}

QString Settings::resolveDataFolder(const QString& option)
{
    if (!option.isEmpty())
        return QDir(option).absolutePath();
    const QString fromEnvironment = qEnvironmentVariable("TARVELO_DATA");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    return QDir(QDir::homePath()).filePath(QStringLiteral(".local/share/tarvelo"));
}

Settings Settings::load(const QString& dataFolder)
{
    const QSettings ini(fileName(dataFolder), QSettings::IniFormat);
    auto value = [&ini](const char* key) {
        for (const Default& d : kDefaults)
            if (qstrcmp(d.key, key) == 0)
                return ini.value(QLatin1String(key), QString::fromUtf8(d.value)).toString();
        return ini.value(QLatin1String(key)).toString();
    };

    Settings s;
    s.dataFolder = dataFolder;
    s.connection.dataFolder = dataFolder;
    s.connection.backend = value("database/backend").trimmed().toLower() == QLatin1String("postgresql")
                               ? data::Backend::Postgres
                               : data::Backend::Sqlite;
    s.connection.host = value("database/host");
    s.connection.port = value("database/port").toInt();
    s.connection.databaseName = value("database/name");
    s.connection.user = value("database/user");
    s.connection.password = value("database/password");
    s.defaultPassword = value("security/default_password");
    s.specialUser = value("security/special_user");
    s.batchCode = value("security/batch_code");
    for (const char* d = kDrives; *d; ++d) {
        const QChar letter = QLatin1Char(*d);
        const QString folder = ini.value(driveKey(letter)).toString();
        if (!folder.isEmpty())
            s.drives.insert(letter, folder);
    }
    if (!s.drives.contains(QLatin1Char('C')))
        s.drives.insert(QLatin1Char('C'), QDir(dataFolder).filePath(QStringLiteral("C")));
    return s;
}

void Settings::writeDefaults(const QString& dataFolder)
{
    QSettings ini(fileName(dataFolder), QSettings::IniFormat);
    for (const Default& d : kDefaults)
        if (!ini.contains(QLatin1String(d.key)))
            ini.setValue(QLatin1String(d.key), QString::fromUtf8(d.value));
    if (!ini.contains(driveKey(QLatin1Char('C'))))
        ini.setValue(driveKey(QLatin1Char('C')), QDir(dataFolder).filePath(QStringLiteral("C")));
    ini.sync();
    // The file holds the database password.
    QFile::setPermissions(fileName(dataFolder), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace tarvelo::app
