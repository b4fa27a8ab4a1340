/*
 * Registers two font substitutions with Qt, guarded by std::call_once so repeated or concurrent
 * calls register them once.
 */
#include "platform/widgets/Fonts.h"

#include <QFont>

#include <mutex>

namespace pl {

void substituteWindowsFonts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("Carlito"));
        QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    });
}

} // namespace pl
