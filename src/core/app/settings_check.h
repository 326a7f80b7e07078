#pragma once

#include <QString>

#include <optional>

namespace tarvelo::app {

// What is wrong with a settings file, worded for whoever keeps it: the file,
// the line and the key. Nothing when the file reads cleanly. A file that is
// damaged must stop the program rather than be read as defaults: a site on a
// shared PostgreSQL server would silently start a local database of its own.
std::optional<QString> checkSettingsFile(const QString& path);

// The 1-based line of `section`/`key` in the file, or 0 when it is not there.
int lineOfKey(const QString& path, const QString& section, const QString& key);

} // namespace tarvelo::app
