/*
 * Paints the splash picture at any size: a diagonal gradient background, a soft glow, a dark shelf
 * with a bright edge at 80% of the height, a row of book spines with one leaning book, a bird
 * shape and three lines of text. Every position and font size is a fraction of the picture's width
 * or height, so the layout scales with the size.
 */
#include "tools/SplashArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// The area is split into sixths, and each of the five spines takes 90% of one sixth and stands on
// the area's bottom at its listed fraction of the height. For example, an area 300 wide gives
// 50-wide slots and 45-wide spines, and the leaning book goes in the sixth slot.
void drawBookStack(QPainter &p, const QRectF &area)
{
    const QColor spines[] = {QColor(0xE8, 0xB0, 0x4A), QColor(0xD9, 0x5D, 0x39), QColor(0x4F, 0x9D, 0x8F),
                             QColor(0xF2, 0xE8, 0xCF), QColor(0x7A, 0x8F, 0xC9)};
    const double heights[] = {0.86, 0.72, 0.94, 0.80, 0.66};
    const double width = area.width() / 6.0;
    double x = area.left();
    for (int i = 0; i < 5; ++i) {
        const double h = area.height() * heights[i];
        QRectF spine(x, area.bottom() - h, width * 0.9, h);
        p.setPen(Qt::NoPen);
        p.setBrush(spines[i]);
        p.drawRoundedRect(spine, 3, 3);
        // Two translucent white bands, inset 4 pixels on each side and 3 high, sit 15% below the
        // top and 18% above the bottom of each spine.
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawRect(QRectF(spine.left() + 4, spine.top() + h * 0.15, spine.width() - 8, 3));
        p.drawRect(QRectF(spine.left() + 4, spine.bottom() - h * 0.18, spine.width() - 8, 3));
        x += width;
    }
    // One book leaning on the stack.
    p.save();
    // The origin moves to the book's bottom-left corner, so rotating by -14 degrees tips the book
    // counter-clockwise about that corner; save and restore keep the transform away from later
    // drawing.
    p.translate(x + width * 0.2, area.bottom());
    p.rotate(-14);
    p.setBrush(QColor(0xC7, 0x3E, 0x5A));
    p.drawRoundedRect(QRectF(0, -area.height() * 0.78, width * 0.9, area.height() * 0.78), 3, 3);
    p.restore();
}

// The body is two cubic curves from at to a point 110 units to the right and back, and the wing is
// a separate, less opaque path above it. Every offset is multiplied by scale, so at scale 1 the
// bird spans about 120 units.
void drawLark(QPainter &p, const QPointF &at, double scale)
{
    QPainterPath body;
    body.moveTo(at);
    body.cubicTo(at + QPointF(30, -28) * scale, at + QPointF(80, -30) * scale, at + QPointF(110, -8) * scale);
    body.cubicTo(at + QPointF(80, -4) * scale, at + QPointF(40, 10) * scale, at);
    QPainterPath wing;
    wing.moveTo(at + QPointF(40, -14) * scale);
    wing.cubicTo(at + QPointF(55, -70) * scale, at + QPointF(95, -80) * scale, at + QPointF(120, -62) * scale);
    wing.cubicTo(at + QPointF(90, -50) * scale, at + QPointF(72, -30) * scale, at + QPointF(62, -16) * scale);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawPath(body);
    p.setBrush(QColor(255, 255, 255, 190));
    p.drawPath(wing);
}

} // namespace

QImage drawSplashPicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0.0, QColor(0x0F, 0x3D, 0x5C));
    sky.setColorAt(1.0, QColor(0x13, 0x6F, 0x73));
    p.fillRect(image.rect(), sky);

    QRadialGradient glow(QPointF(size.width() * 0.78, size.height() * 0.22), size.width() * 0.45);
    glow.setColorAt(0.0, QColor(255, 214, 140, 90));
    glow.setColorAt(1.0, QColor(255, 214, 140, 0));
    p.fillRect(image.rect(), glow);

    const double shelfY = size.height() * 0.80;
    p.fillRect(QRectF(0, shelfY, size.width(), size.height() - shelfY), QColor(0x0B, 0x2A, 0x40));
    p.fillRect(QRectF(0, shelfY, size.width(), 4), QColor(0xE8, 0xB0, 0x4A));

    drawBookStack(p, QRectF(size.width() * 0.60, size.height() * 0.36, size.width() * 0.30,
                            shelfY - size.height() * 0.36));
    // The bird's scale is width/650, so a picture 650 pixels wide draws its offsets in pixels.
    drawLark(p, QPointF(size.width() * 0.62, size.height() * 0.26), size.width() / 650.0);

    QFont title(QStringLiteral("DejaVu Sans"));
    // Font sizes follow the height: a picture 400 pixels high gets a 64-pixel title, a 20-pixel
    // subtitle and a 14-pixel footer.
    title.setPixelSize(int(size.height() * 0.16));
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(size.width() * 0.07, size.height() * 0.24, size.width() * 0.6, size.height() * 0.2),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pagelark"));

    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(int(size.height() * 0.05));
    p.setFont(subtitle);
    p.setPen(QColor(0xDD, 0xEE, 0xF0));
    p.drawText(QRectF(size.width() * 0.075, size.height() * 0.44, size.width() * 0.55, size.height() * 0.16),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Library management for schools and colleges"));

    QFont footer(QStringLiteral("DejaVu Sans"));
    footer.setPixelSize(int(size.height() * 0.035));
    p.setFont(footer);
    p.setPen(QColor(0xA9, 0xC6, 0xCC));
    // The footer box starts 10 pixels below the shelf edge and ends 4 pixels above the bottom.
    p.drawText(QRectF(size.width() * 0.075, shelfY + 10, size.width() * 0.85, size.height() - shelfY - 14),
               Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Catalogue  \u00B7  Members  \u00B7  Circulation  \u00B7  Registers"));
    return image;
}
