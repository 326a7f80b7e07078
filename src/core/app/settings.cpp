/*
 * Reads and writes `tarvelo.ini` through QSettings, with one table of defaults serving both
 * directions. load() and writeDefaults() first put a file in use through checkFile(), which tests
 * the raw text and then the keys the connection depends on. An absent or empty file skips those
 * checks and is treated as a first run. Problems surface as SettingsError, before load() returns
 * any settings and before writeDefaults() changes the file.
 */
#include "settings.h"

#include "core/data/private_files.h"
#include "settings_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace tarvelo::app {

namespace {

// A key in QSettings' "section/key" form and the value it takes when the file leaves it out.
struct Default {
    const char* key;
    const char* value;
};

// The drive letters a site may map; C defaults to <data folder>/C.
constexpr char kDrives[] = "CDEFGHIJKLMNOPQRSTUVWXYZ";

// load() falls back on these values and writeDefaults() copies them into the file. Drive C is not
// listed because its default depends on the data folder.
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
    {"utility/name", "SERVIÇO MUNICIPAL DE ÁGUA E ESGOTO"},
    {"utility/service_counter", "Rua Quinze de Novembro, 100 - Centro"},
    {"utility/state", "SP"},
    {"online/inquiry_user", ""},
    {"online/inquiry_password", ""},
};

// Drive keys are lower case in the file, while the map in Settings uses upper case: 'D' is read
// from "paths/drive_d".
QString driveKey(QChar letter)
{
    return QStringLiteral("paths/drive_%1").arg(letter.toLower());
}

// The key a file must carry is the backend; a port, when given, must be one.
void requireKeys(const QString& path, const QSettings& ini)
{
    const auto missing = [&path](const char* key) {
        return SettingsError(
            QStringLiteral("Arquivo de configuração %1: falta a chave %2.").arg(path, QLatin1String(key)));
    };
    const auto wrong = [&path](const char* key, const QString& value, const QString& expected) {
        const QString k = QLatin1String(key);
        // The last three texts go in through a single arg() call, so a "%5" inside the site's
        // value stays as typed instead of being taken for a placeholder. The section() calls split
        // "database/port" into "database" and "port" for lineOfKey().
        return SettingsError(
            QStringLiteral("Arquivo de configuração %1, linha %2: a chave %3 tem o valor "
                           "\"%4\"; %5.")
                .arg(path)
                .arg(lineOfKey(path, k.section(QLatin1Char('/'), 0, 0), k.section(QLatin1Char('/'), 1)))
                .arg(k, value, expected));
    };
    if (!ini.contains(QStringLiteral("database/backend")))
        throw missing("database/backend");
    const QString backend = ini.value(QStringLiteral("database/backend")).toString().trimmed().toLower();
    // Returning here leaves the port unchecked for sqlite, so an odd port value does not stop such
    // a site from starting.
    if (backend == QLatin1String("sqlite"))
        return;
    if (backend != QLatin1String("postgresql"))
        throw wrong("database/backend", ini.value(QStringLiteral("database/backend")).toString(),
                    QStringLiteral("use sqlite ou postgresql"));
    if (ini.contains(QStringLiteral("database/port"))) {
        bool number = false;
        // Both tests are needed: "abc" clears `number`, while "70000" converts well and fails on
        // the range.
        const int port = ini.value(QStringLiteral("database/port")).toString().toInt(&number);
        if (!number || port < 1 || port > 65535)
            throw wrong("database/port", ini.value(QStringLiteral("database/port")).toString(),
                        QStringLiteral("use um número de porta de 1 a 65535"));
    }
}

// An empty file is what a first run interrupted before its first write leaves: no settings yet.
bool inUse(const QString& path)
{
    const QFileInfo info(path);
    // Something other than a regular file, such as a folder with this name, counts as in use
    // whatever its size, so that checkFile() reports it instead of load() falling back on
    // defaults.
    return info.exists() && (info.size() > 0 || !info.isFile());
}

// The file as load() accepts it; throws SettingsError otherwise.
void checkFile(const QString& path, const QSettings& ini)
{
    // The raw text goes first, so a damaged line is reported by its number rather than as a
    // missing key.
    if (const std::optional<QString> problem = checkSettingsFile(path))
        throw SettingsError(*problem);
    requireKeys(path, ini);
}

} // namespace

QString Settings::fileName(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("tarvelo.ini"));
}

QString Settings::resolveDataFolder(const QString& option)
{
    // A relative option is resolved against the current directory at this moment, so a later
    // change of directory does not move the data folder.
    if (!option.isEmpty())
        return QDir(option).absolutePath();
    // A variable that is set but empty counts as not set.
    const QString fromEnvironment = qEnvironmentVariable("TARVELO_DATA");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    return QDir(QDir::homePath()).filePath(QStringLiteral(".local/share/tarvelo"));
}

Settings Settings::load(const QString& dataFolder)
{
    const QString path = fileName(dataFolder);
    const QSettings ini(path, QSettings::IniFormat);
    if (inUse(path))
        checkFile(path, ini);
    // A key present with an empty value keeps that empty value; the default applies only when the
    // key is absent. A key missing from the table too gives an empty string.
    auto value = [&ini](const char* key) {
        for (const Default& d : kDefaults)
            if (qstrcmp(d.key, key) == 0)
                return ini.value(QLatin1String(key), QString::fromUtf8(d.value)).toString();
        return ini.value(QLatin1String(key)).toString();
    };

    Settings s;
    s.dataFolder = dataFolder;
    s.connection.dataFolder = dataFolder;
    // For a file in use, requireKeys() has already limited the backend to two names, so the other
    // branch means sqlite; a first run gets there through the default.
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
    s.utilityName = value("utility/name");
    s.serviceCounterAddress = value("utility/service_counter");
    s.utilityState = value("utility/state");
    s.inquiryUser = value("online/inquiry_user");
    s.inquiryPassword = value("online/inquiry_password");
    // The loop ends at the string's terminating zero. A drive with an empty folder is left out of
    // the map, as if its key were absent.
    for (const char* d = kDrives; *d; ++d) {
        const QChar letter = QLatin1Char(*d);
        const QString folder = ini.value(driveKey(letter)).toString();
        if (!folder.isEmpty())
            s.drives.insert(letter, folder);
    }
    // PathResolver sends relative paths and unmapped drives to C, so the map must hold an entry
    // for it.
    if (!s.drives.contains(QLatin1Char('C')))
        s.drives.insert(QLatin1Char('C'), QDir(dataFolder).filePath(QStringLiteral("C")));
    return s;
}

void Settings::writeDefaults(const QString& dataFolder)
{
    const QString path = fileName(dataFolder);
    // An unusable file must be refused before the permissions and keys below are touched.
    if (inUse(path))
        checkFile(path, QSettings(path, QSettings::IniFormat));
    // Created owner-only before anything is written: the file holds the database password.
    if (!data::createPrivateFile(path) ||
        !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw SettingsError(QStringLiteral("Não foi possível criar o arquivo de configuração %1.").arg(path));
    QSettings ini(path, QSettings::IniFormat);
    // The test is for presence, not content, so a value the site left empty on purpose is not
    // replaced by its default.
    for (const Default& d : kDefaults)
        if (!ini.contains(QLatin1String(d.key)))
            ini.setValue(QLatin1String(d.key), QString::fromUtf8(d.value));
    if (!ini.contains(driveKey(QLatin1Char('C'))))
        ini.setValue(driveKey(QLatin1Char('C')), QDir(dataFolder).filePath(QStringLiteral("C")));
    // setValue() only changes the copy in memory. sync() writes it out, and status() then tells
    // whether that worked.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw SettingsError(
            QStringLiteral("Não foi possível gravar o arquivo de configuração %1.").arg(path));
}

} // namespace tarvelo::app
