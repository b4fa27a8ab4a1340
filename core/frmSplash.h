#pragma once
// The first window: the program's picture and version while the program gets ready.

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace pagelark {

class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    // Replaces the picture with the one shipped in Package.mdb; throws when the file cannot be read.
    void TestLoadPicture();
    QPixmap picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

} // namespace pagelark
