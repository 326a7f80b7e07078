/*
 * Tests the settings file and the password hash. The tests that read or write settings work in a
 * temporary folder: they leave the file missing or write one, call Settings::load or
 * Settings::writeDefaults, then check the values or the SettingsError. A value in the file wins, a
 * missing one falls back to its default, and a damaged file is refused as a whole. The last test
 * covers hashPassword and verifyPassword, which need no file.
 */
#include "core/app/password_hash.h"
#include "core/app/settings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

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
        // The inner scope ends this object before writeDefaults runs; its destructor writes the
        // pending values to disk, and without that the file might not hold them yet.
        QSettings ini(Settings::fileName(folder.path()), QSettings::IniFormat);
        ini.setValue("database/backend", "postgresql");
        ini.setValue("security/default_password", "OUTRA");
        ini.setValue("paths/drive_d", "/srv/d");
    }
    Settings::writeDefaults(folder.path());
    const Settings s = Settings::load(folder.path());
    EXPECT_EQ(s.connection.backend, data::Backend::Postgres);
    EXPECT_EQ(s.defaultPassword, "OUTRA");
    // Not set in the file above, so this one comes from the defaults while its neighbours keep the
    // site's values.
    EXPECT_EQ(s.connection.user, "voreltarvelo");
    EXPECT_EQ(s.drives.value(QLatin1Char('D')), "/srv/d");
    // The mask keeps only the read bits of group and others; comparing with an empty set requires
    // both to be off, whatever the owner's bits are.
    EXPECT_EQ(QFile::permissions(Settings::fileName(folder.path())) &
                  (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
}

// A damaged file must stop the program, naming the file, the line and the key:
// read as defaults it would turn a site on a shared server into a local one.
TEST(Settings, ADamagedFileIsRefusedNamingTheLineAndTheKey)
{
    const struct {
        const char* what;
        QByteArray text;
        const char* message; // after "Arquivo de configuração <file>"
    } cases[] = {
        {"random bytes", QByteArray("\x93\x01\xfe[zz\x00\x7f", 9), ", linha 1: caracteres inválidos."},
        {"unterminated section", "[database\nbackend=postgresql\n",
         ", linha 1: seção sem \"]\" de fechamento."},
        {"line without a key", "[database]\nbackend=sqlite\nport 5432\n",
         ", linha 3: linha fora do formato chave=valor."},
        {"unknown backend", "[database]\nhost=db\nbackend=postgress\n",
         ", linha 3: a chave database/backend tem o valor \"postgress\"; use sqlite ou postgresql."},
        {"backend under another section", "[datbase]\nbackend=postgresql\n",
         ": falta a chave database/backend."},
        {"port that is no port", "[database]\nbackend=postgresql\nport=54x2\n",
         ", linha 3: a chave database/port tem o valor \"54x2\"; use um número de porta de 1 a 65535."},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        const QString path = Settings::fileName(folder.path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        const QString expected = "Arquivo de configuração " + path + QString::fromUtf8(c.message);
        // Loading and writing defaults must both refuse the file with the same message. Each
        // lambda has its own type, so both are wrapped in std::function to share one list.
        for (const auto& step : {std::function<void()>([&] { Settings::load(folder.path()); }),
                                 std::function<void()>([&] { Settings::writeDefaults(folder.path()); })}) {
            try {
                step();
                // ADD_FAILURE records the failure and goes on, so the other step and the remaining
                // cases still run.
                ADD_FAILURE() << c.what << ": accepted";
            } catch (const SettingsError& e) {
                EXPECT_EQ(e.message(), expected) << c.what;
            }
        }
        // Read back after both steps, so a change made by either of them would show.
        file.open(QIODevice::ReadOnly);
        EXPECT_EQ(file.readAll(), c.text) << c.what << ": a refused file is never rewritten";
    }
}

TEST(Settings, AFirstRunOrAnEmptyFileTakesTheDefaults)
{
    QTemporaryDir folder;
    EXPECT_EQ(Settings::load(folder.path()).connection.backend, data::Backend::Sqlite);
    // Opening for writing creates the file with no content, and the temporary QFile closes it at
    // the end of the statement.
    QFile(Settings::fileName(folder.path())).open(QIODevice::WriteOnly); // cut before its first write
    EXPECT_EQ(Settings::load(folder.path()).connection.backend, data::Backend::Sqlite);
    Settings::writeDefaults(folder.path());
    EXPECT_EQ(Settings::load(folder.path()).connection.user, "voreltarvelo");
}

TEST(Settings, DataFolderComesFromTheOptionThenTheEnvironment)
{
    qputenv("TARVELO_DATA", "/tmp/from-environment");
    EXPECT_EQ(Settings::resolveDataFolder("/tmp/from-option"), "/tmp/from-option");
    EXPECT_EQ(Settings::resolveDataFolder({}), "/tmp/from-environment");
    // The variable belongs to the whole process. Removing it lets the next check reach the
    // fallback folder and keeps it from later tests.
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
    // Hashing the same password twice gives different texts, so a stored hash can only be checked
    // through verifyPassword, not by comparing strings.
    EXPECT_NE(hashPassword("KWIRD"), stored);       // salted
}

} // namespace
} // namespace tarvelo::app
