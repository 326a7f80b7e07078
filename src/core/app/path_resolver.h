#pragma once

#include <QChar>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tarvelo::app {

// The existing entry of `folder` whose name equals `name` without regard to
// case, as Windows finds it; an exact match wins; `name` itself when none exists.
QString matchEntry(const QString& folder, const QString& name);

// Turns the Windows paths stored in the database ("C:\TARVELO\VOREL") into
// local ones. `X:\a\b` lives under the folder mapped to drive X; each
// component is matched without regard to case against what exists, as
// Windows does, so "C:\Tarvelo\VOREL" and "C:\TARVELO\VOREL" are one folder.
// Components that do not exist yet keep their written spelling. A POSIX
// absolute path is used as it is; a relative one is taken from drive C.
class PathResolver {
public:
    explicit PathResolver(QMap<QChar, QString> drives);

    QString toLocal(const QString& storedPath) const;

    // Creates the folder of a stored path one level at a time; a level that
    // cannot be created (a file stands in its way, no permission) stops the
    // levels below it. Returns whether the folder exists afterwards.
    bool createPath(const QString& storedPath) const;

private:
    struct Parsed {
        QString posix; // set for a POSIX absolute path, used as it is
        QString root;  // local folder of the drive
        QStringList components;
    };
    Parsed parse(const QString& storedPath) const;

    QMap<QChar, QString> m_drives;
};

} // namespace tarvelo::app
