#pragma once

// The sample route of tests/load/data (group 5, route 12, March 2009) and the
// reading of a written collector file; shared by the load and tools tests.

#include "core/data/database.h"
#include "core/load/load_file_writer.h"
#include "support/test_database.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <stdexcept>

namespace tarvelo::test {

inline constexpr int kFixtureGroup = 5;
inline constexpr int kFixtureRoute = 12;
// The moment the sample load is generated: a Thursday morning of March 2009.
inline const QDateTime kFixtureGeneration(QDate(2009, 3, 5), QTime(9, 30), Qt::UTC);

inline QString loadTestData(const QString& name)
{
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("data/") + name);
}

// Runs the statements of a sample SQL file (each ends with ";" at the end of
// a line; lines starting with "--" are comments).
inline void runSqlFile(data::Database& db, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QString statement;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            db.execute(statement.trimmed().chopped(1));
            statement.clear();
        }
    }
}

inline void loadRouteFixture(data::Database& db)
{
    runSqlFile(db, loadTestData(QStringLiteral("route_05_012.sql")));
}

// A database test that starts from the sample route.
class RouteFixtureTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadRouteFixture(db());
    }
};

inline load::LoadFileRequest fixtureRequest(const QString& path, bool collectionOnly = false)
{
    load::LoadFileRequest request;
    request.grupo = kFixtureGroup;
    request.rota = kFixtureRoute;
    request.arquivo = path;
    request.apenasColeta = collectionOnly;
    request.geradoEm = kFixtureGeneration;
    return request;
}

// The lines of a collector file, without their CR LF; throws when a line
// does not end in CR LF.
inline QList<QByteArray> readCrLfLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return {};
    if (!bytes.endsWith("\r\n"))
        throw std::runtime_error("file does not end with CR LF");
    QList<QByteArray> lines = bytes.chopped(2).split('\n');
    for (QByteArray& line : lines) {
        if (!line.endsWith('\r') && &line != &lines.back())
            throw std::runtime_error("line without CR: " + line.toStdString());
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

} // namespace tarvelo::test
