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

    // Width of the frame on each side, in pixels (0: no border).
    void setBorderWidth(int pixels);
    // Outer size in pixels, border included.
    void setBoxSize(const QSize &pixels);
    int borderWidth() const { return m_border; }

    void setBackColor(const QColor &colour);
    QColor backColor() const { return m_back; }
    void setForeColor(const QColor &colour) { m_fore = colour; }
    QColor foreColor() const { return m_fore; }

    // The drawing area inside the border, in pixels.
    int innerWidth() const { return qMax(0, width() - 2 * m_border); }
    int innerHeight() const { return qMax(0, height() - 2 * m_border); }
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
    QColor m_back = Qt::white;
    QColor m_fore = Qt::black;
    int m_border = 0;
};

} // namespace pagelark
