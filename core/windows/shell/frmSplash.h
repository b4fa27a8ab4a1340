#pragma once
// The first window: the program's picture and version, and the vendor's release notice when there
// is one. It hands over to the company list after a few seconds, or when the user goes on.

#include <QImage>
#include <QLatin1StringView>
#include <QPixmap>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace pl {
class Recordset;
}

namespace pagelark {

struct ReleaseNotice;
struct ReleaseNoticeReply;

class frmSplash : public QWidget
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmSplash"};

    explicit frmSplash(QWidget *parent = nullptr);

    static constexpr int SplashMilliseconds = 3500;
    // The notice request gives up after this long; the splash answers the user meanwhile.
    static constexpr long ReleaseNoticeTimeoutMs = 3000;

    QTimer *Timer1;
    // The release-notice panel, made by showStoredPicture().
    QFrame *fraNewVersion = nullptr;
    QLabel *lblProduct = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblWhatsNew = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lblCurrentVersion = nullptr;
    QLabel *lblNewVersion = nullptr;
    QPushButton *cmdContinue = nullptr;
    QLabel *lblClose = nullptr;

    // Shows Package.mdb's picture, or the plain look without one, and asks the vendor for a release notice.
    // Made while Package.mdb still opens, the window shows the picture kept from the last start until then.
    void showStoredPicture();
    // Replaces the picture with the one shipped in Package.mdb; throws when Develop cannot be read.
    void TestLoadPicture();
    // Makes the stored picture the window's picture; false when the bytes are no picture.
    bool LoadPictureFromDB(const QByteArray &picture);
    QPixmap picture() const { return m_picture; }

    bool noticeShown() const;
    // True while the release-notice request runs (off the window's thread).
    bool noticePending() const { return m_noticePending; }

    void Timer1_Timer();
    void cmdContinue_Click();
    void lblClose_Click();

signals:
    // The release-notice request has ended and its answer, if any, is shown.
    void noticeSettled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildNoticePanel();
    void ShowReleaseNotice();
    void takeReleaseNotice(const ReleaseNoticeReply &reply);
    void showNotice(const ReleaseNotice &notice);
    // Closes the splash and shows the company list.
    void leaveSplash();

    void setPicture(const QImage &picture);

    QPixmap m_picture;
    qint64 m_pictureSource = 0; // the cache key of the image m_picture was made from
    bool m_left = false;
    bool m_noticePending = false;
    bool m_timerElapsed = false; // the splash leaves once the pending request ends without a notice
};

} // namespace pagelark
