/*
 * Hashes and checks passwords in libsodium's Argon2 string form after upper-casing them and
 * encoding them as UTF-8, so passwords that differ only in letter case give the same result.
 */
#include "platform/data/PasswordHash.h"

#include "platform/data/RuntimeError.h"

#include <sodium.h>

namespace pl {

namespace {

void ensureSodium()
{
    // The static runs sodium_init once per process. A failure is kept, and every later call throws
    // it again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw RuntimeError(ErrorNumber::OutOfMemory, QStringLiteral("The password library could not start"));
}

QByteArray normalised(const QString &password)
{
    return password.toUpper().toUtf8();
}

} // namespace

QString PasswordHash::hash(const QString &password)
{
    ensureSodium();
    const QByteArray text = normalised(password);
    char out[crypto_pwhash_STRBYTES];
    // The interactive limits set the work and memory that hashing uses. Any nonzero result is
    // reported as out of memory.
    if (crypto_pwhash_str(out, text.constData(), static_cast<unsigned long long>(text.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw RuntimeError(ErrorNumber::OutOfMemory, QStringLiteral("Out of memory"));
    return QString::fromLatin1(out);
}

bool PasswordHash::looksLikeHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool PasswordHash::verify(const QString &password, const QString &storedHash)
{
    // A stored value without the Argon2 prefix fails here, before the library is called.
    if (!looksLikeHash(storedHash))
        return false;
    ensureSodium();
    const QByteArray hashText = storedHash.toLatin1();
    const QByteArray text = normalised(password);
    return crypto_pwhash_str_verify(hashText.constData(), text.constData(),
                                    static_cast<unsigned long long>(text.size()))
           == 0;
}

} // namespace pl
