#pragma once
// The key derivation of the data files' cipher (PBKDF2 with HMAC-SHA1), done once per file and run instead of
// by the engine at every connection.

#include <QByteArray>
#include <QByteArrayView>

namespace pl {

// PBKDF2-HMAC-SHA1 (RFC 8018) of the password and salt, length bytes long; empty when it cannot be worked out.
QByteArray pbkdf2HmacSha1(QByteArrayView password, QByteArrayView salt, int iterations, int length);

} // namespace pl
