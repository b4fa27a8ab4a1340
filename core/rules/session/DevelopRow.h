#pragma once
// The product row of table Develop in Package.mdb: the program's picture, the support and social links and
// the partner number the vendor's services are asked with. The splash, the sign-in window, the home screen
// and the help-video list all read it here.

#include "platform/data/Database.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace pagelark {

struct DevelopRow
{
    QByteArray splashPicture;           // raw bytes of a picture file
    QString website;                    // OM2
    QString liveChat;                   // OM3
    std::array<QString, 3> socialLinks; // OM6, OM7, OM8: the sign-in window's links
    QString product;
    QString partnerNumber; // ON10 as text, "0" when it is null

    // The first row; none when the table is empty. Throws pl::DbError when the table cannot be read.
    static std::optional<DevelopRow> read(pl::Database &package);
};

} // namespace pagelark
