#pragma once

#include <QString>

namespace tarvelo::app {

// Passwords are compared in upper case, so the upper-cased text is what gets
// hashed (Argon2id, libsodium's interactive limits). The stored string holds
// its own salt and parameters.
QString hashPassword(const QString& password);

// Whether `typed` (any case) matches a stored hash.
bool verifyPassword(const QString& storedHash, const QString& typed);

} // namespace tarvelo::app
