/*
 * Hashes and checks user passwords with libsodium's crypto_pwhash string functions, fetched
 * through sodium(). Both hash() and verify() upper-case the password and take its UTF-8 bytes, so
 * "secret" checks true against a hash made from "Secret". verify() rejects any stored text that
 * does not start with "$argon2" before the library is reached.
 */
#include "platform/crypto/PasswordHash.h"

#include "platform/errors/RuntimeError.h"
#include "platform/libraries/LoadedLibrary.h"

#include <sodium.h>

namespace pl {

namespace {

// libsodium, opened at the first sign-in or new password rather than at the start.
struct Sodium
{
    Sodium()
    {
        const LoadedLibrary library(PAGELARK_SODIUM_SONAME);
        PL_LIBRARY_FUNCTION(library, *this, init, sodium_init);
        PL_LIBRARY_FUNCTION(library, *this, pwhash_str, crypto_pwhash_str);
        PL_LIBRARY_FUNCTION(library, *this, pwhash_str_verify, crypto_pwhash_str_verify);
        // sodium_init returns a negative number only on failure, and returns 1 when it has already
        // run, so both 0 and 1 go on.
        if (init() < 0)
            throw RuntimeError(ErrorNumber::OutOfMemory, QStringLiteral("The password library could not start"));
    }

    decltype(&::sodium_init) init = nullptr;
    decltype(&::crypto_pwhash_str) pwhash_str = nullptr;
    decltype(&::crypto_pwhash_str_verify) pwhash_str_verify = nullptr;
};

const Sodium &sodium()
{
    return loadedOnce<Sodium>();
}

QByteArray normalised(const QString &password)
{
    return password.toUpper().toUtf8();
}

} // namespace

QString PasswordHash::hash(const QString &password)
{
    const Sodium &library = sodium();
    const QByteArray text = normalised(password);
    // The buffer holds the whole encoded hash with its salt, limits and closing zero, and
    // fromLatin1 reads the text up to that zero.
    char out[crypto_pwhash_STRBYTES];
    // The interactive limits keep a sign-in quick, and any nonzero result is reported as running
    // out of memory.
    if (library.pwhash_str(out, text.constData(), static_cast<unsigned long long>(text.size()),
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
    if (!looksLikeHash(storedHash))
        return false;
    const Sodium &library = sodium();
    // The stored hash is passed as its Latin-1 bytes, and the library reads the salt and limits
    // from that text.
    const QByteArray hashText = storedHash.toLatin1();
    const QByteArray text = normalised(password);
    return library.pwhash_str_verify(hashText.constData(), text.constData(),
                                     static_cast<unsigned long long>(text.size()))
           == 0;
}

} // namespace pl
