/*
 * Reads the splash picture from the Develop row of the open package database.
 */
#include "core/windows/controls/ShippedPicture.h"

#include "core/rules/session/DevelopRow.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/GuardedAction.h"
#include "platform/widgets/PictureBytes.h"

namespace pagelark {

QPixmap shippedPicture()
{
    QPixmap pixmap;
    const pl::DatabasePtr &package = program().PackageDb;
    // With no package database, read is true and the pixmap stays empty, so an absent database and
    // a failed read both give an empty pixmap.
    const bool read = !package || attempted([&package, &pixmap] {
        if (const auto develop = DevelopRow::read(*package))
            pixmap = pl::pixmapFromBytes(develop->splashPicture);
    });
    return read ? pixmap : QPixmap();
}

} // namespace pagelark
