#pragma once

#include <QString>

namespace tarvelo::data {

// The data folder holds names, addresses, bills and password hashes: what
// the program creates there is readable by its owner only from the first
// moment, not tightened afterwards.

// Creates `path` (and missing parents) with the last level owner-only;
// true when it exists afterwards.
bool createPrivateFolder(const QString& path);

// Creates an empty owner-only file when none exists; an existing file is
// left as it is. True when the file exists afterwards.
bool createPrivateFile(const QString& path);

} // namespace tarvelo::data
