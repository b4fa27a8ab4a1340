/*
 * Draws the menu-button pictures in code rather than loading files. Each picture is a lambda
 * handed to draw(), which gives it a transparent 64-pixel square and an antialiased Ink pen with
 * round caps and joins. The lambdas build their shapes from the helpers book, badge, person and
 * sheet. Those helpers, except badge, set the brush and leave it set, so later shapes in the same
 * lambda inherit that brush unless they set their own. The list keeps the same order as the
 * buttons of MenuModel::library().
 */
#include "core/windows/shell/MenuIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace pagelark {

namespace {

constexpr int IconSize = 64;

const QColor Ink(0x1F, 0x3A, 0x5F);
const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor Accent(0x2E, 0x86, 0xDE);
const QColor Warm(0xE6, 0x7E, 0x22);
const QColor Green(0x27, 0xAE, 0x60);

// The transparent fill keeps every pixel outside the drawn shapes see-through. The pen set here is
// the default stroke for every shape the lambda draws.
QIcon draw(const std::function<void(QPainter &)> &paint)
{
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    paint(p);
    return QIcon(pixmap);
}

void book(QPainter &p, const QRectF &r, const QColor &cover)
{
    p.setBrush(cover);
    p.drawRoundedRect(r, 4, 4);
    p.setBrush(Paper);
    p.drawRect(QRectF(r.left() + 6, r.top() + 6, r.width() - 12, r.height() * 0.22));
    p.drawLine(QPointF(r.left() + 6, r.bottom() - 8), QPointF(r.right() - 6, r.bottom() - 8));
}

// save() and restore() return the caller's pen and brush, so the Paper strokes used here never
// leak out. A sign other than the four handled draws only the circle, which has radius 11; each
// sign stays within 5 pixels of the centre.
void badge(QPainter &p, const QPointF &centre, const QColor &colour, const QString &sign)
{
    p.save();
    p.setBrush(colour);
    p.setPen(QPen(Paper, 2.5));
    p.drawEllipse(centre, 11, 11);
    p.setPen(QPen(Paper, 3.5, Qt::SolidLine, Qt::RoundCap));
    if (sign == QLatin1String("+")) {
        p.drawLine(centre + QPointF(-5, 0), centre + QPointF(5, 0));
        p.drawLine(centre + QPointF(0, -5), centre + QPointF(0, 5));
    } else if (sign == QLatin1String(">")) {
        p.drawLine(centre + QPointF(-5, 0), centre + QPointF(5, 0));
        p.drawLine(centre + QPointF(1, -4), centre + QPointF(5, 0));
        p.drawLine(centre + QPointF(1, 4), centre + QPointF(5, 0));
    } else if (sign == QLatin1String("<")) {
        p.drawLine(centre + QPointF(-5, 0), centre + QPointF(5, 0));
        p.drawLine(centre + QPointF(-1, -4), centre + QPointF(-5, 0));
        p.drawLine(centre + QPointF(-1, 4), centre + QPointF(-5, 0));
    } else if (sign == QLatin1String("!")) {
        p.drawLine(centre + QPointF(0, -5), centre + QPointF(0, 1));
        p.drawPoint(centre + QPointF(0, 5));
    }
    p.restore();
}

// Every offset is multiplied by scale. At 0.6 the head has radius 4.8 and sits 8.4 above at, and
// the body spans 16.8 pixels on each side. closeSubpath() joins the two bottom corners with a
// straight line under the curved shoulders.
void person(QPainter &p, const QPointF &at, double scale, const QColor &colour)
{
    p.setBrush(colour);
    p.drawEllipse(at + QPointF(0, -14) * scale, 8 * scale, 8 * scale);
    QPainterPath body;
    body.moveTo(at + QPointF(-14, 18) * scale);
    body.cubicTo(at + QPointF(-14, -2) * scale, at + QPointF(14, -2) * scale, at + QPointF(14, 18) * scale);
    body.closeSubpath();
    p.drawPath(body);
}

// The lines are spaced (height - 18) / lines apart, starting 12 below the top. For r = (10, 6, 40,
// 52) and 5 lines, the step is 6.8, so y runs 18, 24.8 and so on up to 45.2. std::max keeps the
// divisor at 1 or more.
void sheet(QPainter &p, const QRectF &r, int lines)
{
    p.setBrush(Paper);
    p.drawRoundedRect(r, 3, 3);
    for (int i = 0; i < lines; ++i) {
        const double y = r.top() + 12 + i * (r.height() - 18) / std::max(1, lines);
        p.drawLine(QPointF(r.left() + 7, y), QPointF(r.right() - 7, y));
    }
}

} // namespace

// Every call paints all twelve pixmaps again; nothing is cached here.
QList<QIcon> menuIcons()
{
    return {
        // New Book Entry
        draw([](QPainter &p) {
            book(p, QRectF(10, 8, 36, 48), Accent);
            badge(p, QPointF(48, 46), Green, QStringLiteral("+"));
        }),
        // Library Card
        draw([](QPainter &p) {
            p.setBrush(Paper);
            p.drawRoundedRect(QRectF(5, 14, 54, 36), 5, 5);
            person(p, QPointF(20, 32), 0.6, Accent);
            p.drawLine(QPointF(32, 26), QPointF(52, 26));
            p.drawLine(QPointF(32, 34), QPointF(52, 34));
            p.drawLine(QPointF(32, 42), QPointF(46, 42));
        }),
        // Group
        draw([](QPainter &p) {
            person(p, QPointF(18, 36), 0.75, Warm);
            person(p, QPointF(46, 36), 0.75, Green);
            person(p, QPointF(32, 32), 0.95, Accent);
        }),
        // List of Books
        draw([](QPainter &p) {
            book(p, QRectF(6, 12, 16, 44), Accent);
            book(p, QRectF(24, 8, 16, 48), Warm);
            book(p, QRectF(42, 14, 16, 42), Green);
        }),
        // Book Issue
        draw([](QPainter &p) {
            book(p, QRectF(8, 8, 34, 46), Accent);
            badge(p, QPointF(48, 46), Warm, QStringLiteral(">"));
        }),
        // Issue Register
        draw([](QPainter &p) {
            sheet(p, QRectF(10, 6, 40, 52), 5);
            badge(p, QPointF(48, 48), Warm, QStringLiteral(">"));
        }),
        // Book Received
        draw([](QPainter &p) {
            book(p, QRectF(8, 8, 34, 46), Green);
            badge(p, QPointF(48, 46), Accent, QStringLiteral("<"));
        }),
        // Received Register
        draw([](QPainter &p) {
            sheet(p, QRectF(10, 6, 40, 52), 5);
            badge(p, QPointF(48, 48), Green, QStringLiteral("<"));
        }),
        // Ledger
        draw([](QPainter &p) {
            p.setBrush(QColor(0x8E, 0x44, 0xAD));
            p.drawRoundedRect(QRectF(8, 6, 48, 52), 4, 4);
            p.setBrush(Paper);
            p.drawRect(QRectF(16, 14, 32, 36));
            p.drawLine(QPointF(32, 14), QPointF(32, 50));
            p.drawLine(QPointF(20, 24), QPointF(28, 24));
            p.drawLine(QPointF(36, 24), QPointF(44, 24));
            p.drawLine(QPointF(20, 32), QPointF(28, 32));
            p.drawLine(QPointF(36, 32), QPointF(44, 32));
        }),
        // Pending Book
        draw([](QPainter &p) {
            book(p, QRectF(8, 8, 34, 46), Accent);
            p.setBrush(Paper);
            // The Paper disc is drawn over the book's corner, and the two lines from its centre
            // are its hands.
            p.drawEllipse(QPointF(46, 44), 13, 13);
            p.drawLine(QPointF(46, 44), QPointF(46, 36));
            p.drawLine(QPointF(46, 44), QPointF(52, 47));
        }),
        // Library Info.
        draw([](QPainter &p) {
            p.setBrush(Paper);
            QPainterPath house;
            house.moveTo(6, 26);
            house.lineTo(32, 8);
            house.lineTo(58, 26);
            house.closeSubpath();
            p.drawPath(house);
            // Four upright strokes from y = 30 to y = 50 stand between the roof and the base line.
            for (int x : {14, 26, 38, 50})
                p.drawLine(QPointF(x, 30), QPointF(x, 50));
            p.drawLine(QPointF(6, 54), QPointF(58, 54));
            badge(p, QPointF(50, 14), Accent, QStringLiteral("!"));
        }),
        // Users
        draw([](QPainter &p) {
            person(p, QPointF(26, 36), 1.0, Accent);
            p.setBrush(Warm);
            p.drawRoundedRect(QRectF(40, 30, 18, 14), 3, 3);
            p.setBrush(Qt::NoBrush);
            // Qt measures arc angles in sixteenths of a degree, so 0 to 180 * 16 strokes the upper
            // half of the 12-by-18 ellipse.
            p.drawArc(QRectF(43, 20, 12, 18), 0, 180 * 16);
        }),
    };
}

} // namespace pagelark
