/*
 * Maps a stored Windows path to a local one in two stages: parse() works on the text alone, and
 * toLocal() then walks the components, asking matchEntry() for the spelling found on disk.
 * createPath() goes through toLocal(), so it reuses folders that differ only in case instead of
 * making a second one beside them.
 */
#include "path_resolver.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tarvelo::app {

QString matchEntry(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (!dir.exists() || dir.exists(name))
        return name;
    // Hidden and System are needed because the default filter leaves out dot files and broken
    // links, which would then not be matched.
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

PathResolver::PathResolver(QMap<QChar, QString> drives)
    : m_drives(std::move(drives))
{
}

PathResolver::Parsed PathResolver::parse(const QString& storedPath) const
{
    Parsed parsed;
    const QString path = storedPath.trimmed();
    if (path.startsWith(QLatin1Char('/'))) {
        parsed.posix = path;
        return parsed;
    }

    static const QRegularExpression drivePattern(QStringLiteral("^([A-Za-z]):"));
    const QRegularExpressionMatch m = drivePattern.match(path);
    const QChar drive = m.hasMatch() ? m.captured(1).at(0).toUpper() : QLatin1Char('C');
    // A drive with no folder of its own shares that of C: with C alone mapped, "D:\x" and "C:\x"
    // give the same local path.
    parsed.root = QDir::cleanPath(m_drives.value(drive, m_drives.value(QLatin1Char('C'))));
    // With C mapped to /srv/c, "c:\a\..\B" leaves the rest "\a\..\B", and the loop below ends with
    // the single component "B".
    const QString rest = m.hasMatch() ? path.mid(2) : path;

    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    for (const QString& part : rest.split(separators, Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // As on Windows, ".." at the drive's root stays at the root.
            if (!parsed.components.isEmpty())
                parsed.components.removeLast();
            continue;
        }
        parsed.components << part;
    }
    return parsed;
}

QString PathResolver::toLocal(const QString& storedPath) const
{
    const Parsed parsed = parse(storedPath);
    if (!parsed.posix.isEmpty())
        return parsed.posix;
    QString local = parsed.root;
    // Each part is looked up in the folder resolved so far, so the order matters. Once a part does
    // not exist, the lookups below it find no folder and return the names as written.
    for (const QString& part : parsed.components)
        local = QDir(local).filePath(matchEntry(local, part));
    return local;
}

bool PathResolver::createPath(const QString& storedPath) const
{
    const QString local = toLocal(storedPath);
    return QDir().mkpath(local);
}

} // namespace tarvelo::app
