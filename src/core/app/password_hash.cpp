/*
 * Hashes and verifies passwords through libsodium, which both functions initialise first. Each
 * upper-cases the text and encodes it as UTF-8 before use; changing that in one of them alone
 * would make stored hashes stop matching.
 */
#include "password_hash.h"

#include <sodium.h>

#include <stdexcept>

namespace tarvelo::app {

namespace {
void ensureSodium()
{
    // sodium_init() returns 1 when the library was already initialised, so only a negative result
    // is a failure. The static keeps the first result for later calls.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString hashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray plain = password.toUpper().toUtf8();
    char hashed[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hashed, plain.constData(), static_cast<unsigned long long>(plain.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(hashed);
}

bool verifyPassword(const QString& storedHash, const QString& typed)
{
    ensureSodium();
    const QByteArray hash = storedHash.trimmed().toLatin1();
    const QByteArray plain = typed.toUpper().toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), plain.constData(),
                                    static_cast<unsigned long long>(plain.size())) == 0;
}

} // namespace tarvelo::app
