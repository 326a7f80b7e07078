#pragma once

#include <QString>

namespace tarvelo::app {

// Writes the installation's logo (a 24-bit BMP) at `localPath` when no file
// is there yet; a site replaces it with its own. Returns whether a logo exists afterwards.
bool InstalarLogotipo(const QString& localPath);

} // namespace tarvelo::app
