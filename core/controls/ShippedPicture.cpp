/*
 * Reads the splash picture from the Develop row of the package database, giving a null pixmap when
 * no row exists or reading fails.
 */
#include "core/controls/ShippedPicture.h"

#include "core/controls/GuardedAction.h"
#include "core/session/DevelopRow.h"
#include "core/session/ProgramState.h"
#include "platform/widgets/PictureBytes.h"

namespace pagelark {

QPixmap shippedPicture()
{
    QPixmap pixmap;
    const pl::DatabasePtr &package = program().PackageDb;
    // With no package database open, read stays true and the still-empty pixmap is returned;
    // otherwise read is whatever attempted reports for the read.
    const bool read = !package || attempted([&package, &pixmap] {
        if (const auto develop = DevelopRow::read(*package))
            pixmap = pl::pixmapFromBytes(develop->splashPicture);
    });
    // A failed attempt returns a fresh null pixmap, dropping anything filled in before the
    // failure.
    return read ? pixmap : QPixmap();
}

} // namespace pagelark
