#include "core/controls/ShippedPicture.h"

#include "core/controls/GuardedAction.h"
#include "core/session/ProgramState.h"

namespace pagelark {

QPixmap shippedPicture()
{
    QPixmap pixmap;
    const pl::DatabasePtr &package = program().PackageDb;
    const bool read = !package || attempted([&package, &pixmap] {
        pl::Recordset rs = package->query(QStringLiteral("SELECT SplashPicture FROM Develop"));
        if (rs.next())
            pixmap.loadFromData(rs.value(0).toByteArray());
    });
    return read ? pixmap : QPixmap();
}

} // namespace pagelark
