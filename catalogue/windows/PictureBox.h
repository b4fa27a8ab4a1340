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

    // Size in pixels.
    void setBoxSize(const QSize &pixels);

    // The drawing area, in pixels.
    int innerWidth() const { return width(); }
    int innerHeight() const { return height(); }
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
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintBackground(QImage &image) const;
    void fitImage();

    QImage m_image;
    QImage m_picture;
};

} // namespace pagelark
