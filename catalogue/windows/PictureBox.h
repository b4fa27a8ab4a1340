#pragma once
// A picture box that keeps what is drawn on it in its own image, as a box with a persistent
// picture does: drawing survives repaints and the image can be saved.

#include <QColor>
#include <QImage>
#include <QWidget>

namespace pagelark {

class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // The drawing's size in pixels, and the box's own unless it shows its drawing scaled.
    void setBoxSize(const QSize &pixels);
    // The box takes the width its layout gives it, whatever the drawing's width, and shows the drawing
    // there scaled down to fit, keeping its shape; its height stays the drawing's height as sized.
    void showScaledToFit();
    // Where the drawing shows in the box.
    QRect shownRect() const;

    // The drawing area, in pixels.
    int innerWidth() const { return m_size.width(); }
    int innerHeight() const { return m_size.height(); }
    // The outer width in the window's units (twips); setting it rounds to whole pixels.
    double outerWidthTwips() const;
    void setOuterWidthTwips(double twips);

    // The background picture shown under the drawing.
    void setPicture(const QImage &picture);
    void removePicture();
    // Clears the drawing back to the background (colour and picture).
    void Cls();

    // Drawing operations in pixels of the inner area.
    void fillRect(const QRectF &rect, const QColor &colour);
    void printText(const QPointF &topLeft, const QString &text);
    double textHeight(const QString &text) const;
    double textWidth(const QString &text) const;

    // What is drawn: the inner area.
    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintBackground(QImage &image) const;
    void resizeDrawing(const QSize &pixels);

    QSize m_size{1, 1};
    bool m_scaled = false;
    QImage m_image;
    QImage m_picture;
};

} // namespace pagelark
