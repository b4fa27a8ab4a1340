#pragma once
// The program's picture shipped in Package.mdb: the sign-in window shows it beside the boxes.

#include <QPixmap>

namespace pagelark {

// The picture, or none when Package.mdb is not open or its Develop row cannot be read.
QPixmap shippedPicture();

} // namespace pagelark
