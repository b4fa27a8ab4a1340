#pragma once
// The key derivation of the data files' cipher (PBKDF2 with HMAC-SHA1), done here instead of by the engine.
// The engine's own runs every round through OpenSSL's generic digest layer and takes more than twice as
// long; each file the program opens pays it once, the first one before the first window shows.

#include <QByteArray>
#include <QByteArrayView>

namespace pl {

// PBKDF2-HMAC-SHA1 (RFC 8018) of the password and salt, length bytes long. The blocks of a key longer
// than one digest are independent, so they are worked out side by side.
QByteArray pbkdf2HmacSha1(QByteArrayView password, QByteArrayView salt, int iterations, int length);

} // namespace pl
