#include "core/app/password_hash.h"
#include "core/app/settings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvelo::app {
namespace {

TEST(Settings, DefaultsCarryTheFormerBuiltInValues)
{
    QTemporaryDir folder;
    const Settings s = Settings::load(folder.path());
    EXPECT_EQ(s.connection.backend, data::Backend::Sqlite);
    EXPECT_EQ(s.connection.user, "voreltarvelo");
    EXPECT_EQ(s.connection.password, "kebrulow");
    EXPECT_EQ(s.defaultPassword, "KWIRD");
    EXPECT_EQ(s.specialUser, "TORVANE");
    EXPECT_TRUE(s.batchCode.isEmpty());
    EXPECT_EQ(s.drives.value(QLatin1Char('C')), folder.filePath("C"));
}

TEST(Settings, WritingDefaultsKeepsWhatTheSiteSetAndHidesTheFile)
{
    QTemporaryDir folder;
    {
        QSettings ini(Settings::fileName(folder.path()), QSettings::IniFormat);
        ini.setValue("database/backend", "postgresql");
        ini.setValue("security/default_password", "OUTRA");
        ini.setValue("paths/drive_d", "/srv/d");
    }
    Settings::writeDefaults(folder.path());
    const Settings s = Settings::load(folder.path());
    EXPECT_EQ(s.connection.backend, data::Backend::Postgres);
    EXPECT_EQ(s.defaultPassword, "OUTRA");
    EXPECT_EQ(s.connection.user, "voreltarvelo");
    EXPECT_EQ(s.drives.value(QLatin1Char('D')), "/srv/d");
    EXPECT_EQ(QFile::permissions(Settings::fileName(folder.path())) &
                  (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
}

TEST(Settings, DataFolderComesFromTheOptionThenTheEnvironment)
{
    qputenv("TARVELO_DATA", "/tmp/from-environment");
    EXPECT_EQ(Settings::resolveDataFolder("/tmp/from-option"), "/tmp/from-option");
    EXPECT_EQ(Settings::resolveDataFolder({}), "/tmp/from-environment");
    qunsetenv("TARVELO_DATA");
    EXPECT_TRUE(Settings::resolveDataFolder({}).endsWith(".local/share/tarvelo"));
}

TEST(PasswordHash, StoresNoPlainTextAndComparesInUpperCase)
{
    const QString stored = hashPassword("kwird");
    EXPECT_FALSE(stored.contains("KWIRD", Qt::CaseInsensitive));
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_LE(stored.size(), 128);
    EXPECT_TRUE(verifyPassword(stored, "KWIRD"));
    EXPECT_TRUE(verifyPassword(stored, "kwird"));
    EXPECT_FALSE(verifyPassword(stored, "KWIRDX"));
    EXPECT_FALSE(verifyPassword("KWIRD", "KWIRD")); // a plain stored value never matches
    EXPECT_NE(hashPassword("KWIRD"), stored);       // salted
}

} // namespace
} // namespace tarvelo::app
