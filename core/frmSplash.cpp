/*
 * Draws a frameless, fixed-size splash window: the constructor records the program version and
 * tries to load the shipped picture, and paintEvent draws that picture or a plain fill.
 */
#include "frmSplash.h"

#include "Geometry.h"
#include "ProgramState.h"

#include <QPainter>

namespace pagelark {

frmSplash::frmSplash(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // The size is 9765 by 6105 twips, converted to pixels.
    setFixedSize(pl::twipsToPixels(QSize(9765, 6105)));
    program().ProgramVersion = ProgramVersionNumber;
    // Only pl::DbError is caught here; any other exception leaves the constructor.
    try {
        TestLoadPicture();
    } catch (const pl::DbError &) {
        // Without the shipped picture the window stays plain.
    }
}

void frmSplash::TestLoadPicture()
{
    const pl::DatabasePtr &package = program().PackageDb;
    if (!package)
        return;
    pl::Recordset rs = package->query(QStringLiteral("SELECT SplashPicture FROM Develop"));
    // With no Develop row the picture is left as it was and no repaint is asked for.
    if (!rs.next())
        return;
    QPixmap pixmap;
    // Bytes that do not decode keep the previous picture, but the window is still repainted.
    if (pixmap.loadFromData(rs.value(0).toByteArray()))
        m_picture = pixmap;
    update();
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_picture.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawPixmap(rect(), m_picture);
}

} // namespace pagelark
