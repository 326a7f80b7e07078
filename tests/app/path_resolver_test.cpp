/*
 * Tests the mapping of Windows-style paths to local folders, and the creation of folders through
 * it. The resolver gets a map from drive letter to folder, here two subfolders of a temporary
 * folder that is removed with the fixture. The result depends on what is on disk, so the tests on
 * existing spellings create their folders before they call the resolver.
 */
#include "core/app/path_resolver.h"
#include "core/app/startup_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvelo::app {
namespace {

class PathResolverTest : public ::testing::Test {
protected:
    // Must stay declared before resolver, whose initializer calls folder.filePath(): members are
    // constructed in order of declaration.
    QTemporaryDir folder;
    QString driveC() const { return folder.filePath("C"); }
    QString driveD() const { return folder.filePath("D"); }
    PathResolver resolver{
        {{QLatin1Char('C'), folder.filePath("C")}, {QLatin1Char('D'), folder.filePath("D")}}};
};

TEST_F(PathResolverTest, MapsDrivesAndKeepsTheWrittenSpellingOfMissingFolders)
{
    // Neither drive folder exists yet, so there is no spelling on disk to match and the written
    // one is kept.
    EXPECT_EQ(resolver.toLocal("C:\\TARVELO\\VOREL"), driveC() + "/TARVELO/VOREL");
    EXPECT_EQ(resolver.toLocal("d:/Dados/Carga\\"), driveD() + "/Dados/Carga");
    EXPECT_EQ(resolver.toLocal("C:\\TARVELO\\VOREL\\Carga\\"), driveC() + "/TARVELO/VOREL/Carga");
    // A drive nobody mapped falls back to drive C's folder.
    EXPECT_EQ(resolver.toLocal("Q:\\x"), driveC() + "/x");
    // As on Windows, ".." stops at the drive's root.
    EXPECT_EQ(resolver.toLocal("C:\\..\\..\\TARVELO\\.\\VOREL"), driveC() + "/TARVELO/VOREL");
    EXPECT_EQ(resolver.toLocal("C:\\"), driveC());
}

TEST_F(PathResolverTest, MatchesExistingComponentsWithoutRegardToCase)
{
    ASSERT_TRUE(QDir().mkpath(driveC() + "/Tarvelo/VOREL"));
    // Only existing components take the spelling on disk: vorel becomes VOREL, while LOGO.BMP,
    // which is not there, stays as written.
    EXPECT_EQ(resolver.toLocal("C:\\TARVELO\\vorel\\LOGO.BMP"), driveC() + "/Tarvelo/VOREL/LOGO.BMP");
    // An exact match wins over another spelling of the same name.
    ASSERT_TRUE(QDir().mkpath(driveC() + "/TARVELO"));
    EXPECT_EQ(resolver.toLocal("C:\\TARVELO\\x"), driveC() + "/TARVELO/x");
}

TEST_F(PathResolverTest, UsesPosixAbsolutePathsAsTheyAre)
{
    EXPECT_EQ(resolver.toLocal("/var/lib/Tarvelo/Carga"), "/var/lib/Tarvelo/Carga");
}

TEST_F(PathResolverTest, CreatesMissingLevelsThroughTheMatchedSpelling)
{
    ASSERT_TRUE(QDir().mkpath(driveC() + "/tarvelo"));
    EXPECT_TRUE(resolver.createPath("C:\\TARVELO\\VOREL\\Carga"));
    EXPECT_TRUE(QFileInfo(driveC() + "/tarvelo/VOREL/Carga").isDir());
    // A second folder spelled TARVELO would win later lookups as the exact match and hide what is
    // under tarvelo.
    EXPECT_FALSE(QFileInfo::exists(driveC() + "/TARVELO"));
    EXPECT_TRUE(resolver.createPath("D:\\a\\b\\c"));
    EXPECT_TRUE(QFileInfo(driveD() + "/a/b/c").isDir());
}

TEST_F(PathResolverTest, StartupFoldersAreCreatedInOrderAndABlockedParentStopsItsChildren)
{
    CriarPastasIniciais(resolver);
    for (const char* f : {"Tarvelo/Fotos", "Tarvelo/VOREL/Carga", "Tarvelo/VOREL/Retorno",
                          "Tarvelo/VOREL/On-line/Carga", "Tarvelo/VOREL/On-line/Retorno"})
        EXPECT_TRUE(QFileInfo(driveC() + "/" + f).isDir()) << f;

    // A file where "On-line" should be: it cannot be created, nor anything under it.
    QTemporaryDir other;
    PathResolver blocked{{{QLatin1Char('C'), other.path()}}};
    ASSERT_TRUE(QDir().mkpath(other.path() + "/Tarvelo/VOREL"));
    QFile file(other.path() + "/Tarvelo/VOREL/On-line");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CriarPastasIniciais(blocked);
    // Retorno lies beside the blocked folder, not under it, so one failure must not stop the
    // remaining folders.
    EXPECT_TRUE(QFileInfo(other.path() + "/Tarvelo/VOREL/Retorno").isDir());
    EXPECT_FALSE(QFileInfo::exists(other.path() + "/Tarvelo/VOREL/On-line/Carga"));
}

} // namespace
} // namespace tarvelo::app
