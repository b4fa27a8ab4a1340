/*
 * Keeps an RGB32 image the size of the inner area. Drawing calls paint into that image and
 * paintEvent copies it to the screen, shrunk to fit when the box is in scaled mode. The background
 * picture is painted under the drawing only when Cls or a resize makes a new image. removePicture
 * alone leaves what is already shown as it is.
 */
#include "catalogue/windows/PictureBox.h"

#include "platform/widgets/Geometry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace pagelark {

namespace {

const QColor BackColour = Qt::white;
const QColor ForeColour = Qt::black;

} // namespace

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    // A 1x1 image matches the default m_size, so resizeDrawing sees the real first size as a
    // change.
    m_image = QImage(1, 1, QImage::Format_RGB32);
    m_image.fill(BackColour);
}

void PictureBox::setBoxSize(const QSize &pixels)
{
    // In scaled mode the layout decides the width, so only the height is fixed.
    if (m_scaled)
        setFixedHeight(pixels.height());
    else
        setFixedSize(pixels);
    resizeDrawing(pixels);
}

void PictureBox::showScaledToFit()
{
    m_scaled = true;
    // The drawing's width must not widen the layout's column: the box takes what the column has.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
    update();
}

QRect PictureBox::shownRect() const
{
    QSize shown = m_image.size();
    // The drawing is only ever shrunk, never enlarged. For example, a 400x100 drawing in a 200x100
    // box shows at 200x50.
    if (m_scaled && (shown.width() > width() || shown.height() > height()))
        shown.scale(size(), Qt::KeepAspectRatio);
    return QRect(QPoint(0, 0), shown);
}

double PictureBox::outerWidthTwips() const
{
    return double(pl::pixelsToTwips(innerWidth()));
}

void PictureBox::setOuterWidthTwips(double twips)
{
    // Fifteen twips make one pixel here, so 3000 twips give 200 pixels; a negative width becomes
    // 0.
    const int pixels = qMax(0, int(std::lround(twips / 15.0)));
    if (!m_scaled)
        setFixedWidth(pixels);
    resizeDrawing(QSize(pixels, innerHeight()));
}

void PictureBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    // Clearing at once shows the new picture under an empty drawing.
    Cls();
}

void PictureBox::removePicture()
{
    m_picture = QImage();
}

void PictureBox::paintBackground(QImage &image) const
{
    image.fill(BackColour);
    if (!m_picture.isNull()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, m_picture);
    }
}

void PictureBox::Cls()
{
    // Each side is at least 1 pixel, so the image is never null, even for a zero size.
    QImage fresh(qMax(1, innerWidth()), qMax(1, innerHeight()), QImage::Format_RGB32);
    paintBackground(fresh);
    m_image = fresh;
    update();
}

void PictureBox::fillRect(const QRectF &rect, const QColor &colour)
{
    QPainter painter(&m_image);
    painter.fillRect(rect, colour);
    update();
}

void PictureBox::printText(const QPointF &topLeft, const QString &text)
{
    QPainter painter(&m_image);
    painter.setFont(font());
    painter.setPen(ForeColour);
    const QFontMetricsF metrics(font());
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
    update();
}

double PictureBox::textHeight(const QString &) const
{
    return QFontMetricsF(font()).height();
}

double PictureBox::textWidth(const QString &text) const
{
    return QFontMetricsF(font()).horizontalAdvance(text);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The drawing may cover only part of the box, so the rest is filled first.
    painter.fillRect(rect(), BackColour);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(shownRect(), m_image);
}

// A resized drawing keeps what was drawn; new area shows the background.
void PictureBox::resizeDrawing(const QSize &pixels)
{
    m_size = pixels;
    const QSize inner(qMax(1, innerWidth()), qMax(1, innerHeight()));
    // An unchanged size keeps the image as it is and skips the repaint.
    if (m_image.size() == inner)
        return;
    QImage resized(inner, QImage::Format_RGB32);
    paintBackground(resized);
    QPainter painter(&resized);
    // The old drawing goes at the top left, so shrinking cuts off its right and bottom edges.
    painter.drawImage(0, 0, m_image);
    painter.end();
    m_image = resized;
    update();
}

} // namespace pagelark
