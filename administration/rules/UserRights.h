#pragma once
// Who may change users, positions and rights: the reserved position "SUPER USER" and the signed-in user.

#include "core/rules/records/Refusal.h"

#include <QString>

namespace pagelark {

// The position of every company's first user. It needs no Position row and can be neither made nor
// renamed in the positions window.
inline const QString SuperUserPosition = QStringLiteral("SUPER USER");

// The user at the keyboard, as the sign-in left it.
struct SignedInUser
{
    qint64 userId = 0;
    QString position;

    // Only the exact name counts: a position spelt in another letter case grants nothing.
    bool isSuperUser() const { return position == SuperUserPosition; }
};

// The signed-in user of the program's state.
SignedInUser signedInUser();

// "SUPER USER" in any letter case and with any blanks around or between its words: no position may take that name.
bool isReservedPositionName(const QString &name);

} // namespace pagelark
