/*
 * Runs PBKDF2-HMAC-SHA1 through the crypto library into a buffer of the requested length. An
 * iteration count or length below one, or any library result other than 1, gives an empty key.
 */
#include "platform/crypto/KeyDerivation.h"

#include "platform/libraries/EngineLibraries.h"

namespace pl {

QByteArray pbkdf2HmacSha1(QByteArrayView password, QByteArrayView salt, int iterations, int length)
{
    if (iterations < 1 || length < 1)
        return {};
    QByteArray key(length, Qt::Uninitialized);
    if (crypto().PKCS5_PBKDF2_HMAC_SHA1(password.data(), int(password.size()),
                                        reinterpret_cast<const unsigned char *>(salt.data()), int(salt.size()),
                                        iterations, length, reinterpret_cast<unsigned char *>(key.data()))
        != 1)
        return {};
    return key;
}

} // namespace pl
