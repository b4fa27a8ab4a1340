#pragma once
// User passwords are kept only as salted hashes of their upper-case form, so the sign-in stays
// case-insensitive while nothing readable is stored.

#include <QString>

namespace pl {

class PasswordHash
{
public:
    // A new hash of the password (a different salt every call).
    static QString hash(const QString &password);
    // True when the password (in any case) matches the stored hash. A stored text that is not
    // a hash never matches.
    static bool verify(const QString &password, const QString &storedHash);
    static bool looksLikeHash(const QString &stored);
};

} // namespace pl
