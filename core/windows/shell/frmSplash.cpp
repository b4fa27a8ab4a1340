#include "core/windows/shell/frmSplash.h"

#include "core/rules/session/DevelopRow.h"
#include "core/rules/session/ProgramEnd.h"
#include "core/rules/session/ProgramState.h"
#include "core/rules/session/ReleaseNotice.h"
#include "core/rules/session/VendorService.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"
#include "core/windows/controls/Styling.h"
#include "core/windows/shell/Startup.h"
#include "platform/data/ProgramFolder.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/PictureBytes.h"
#include "platform/widgets/Prompts.h"
#include "platform/widgets/WindowRegistry.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace pagelark {

namespace {

QLabel *placedLabel(QWidget *parent, const QRect &twips, const QString &text = QString())
{
    return placed(parent, twips, new QLabel(text));
}

} // namespace

frmSplash::frmSplash(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), Timer1(new QTimer(this))
{
    setFixedSize(pl::twipsToPixels(QSize(9765, 6105)));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Timer1->setInterval(SplashMilliseconds);
    Timer1->setSingleShot(false);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
    Timer1->start();

    program().ProgramVersion = ProgramVersionNumber;
    if (program().PackageDb)
        showStoredPicture();
    else if (const std::optional<QImage> kept = keptSplashPicture())
        setPicture(*kept); // Package.mdb is still opening: Main() calls showStoredPicture() when it is open
}

void frmSplash::buildNoticePanel()
{
    if (fraNewVersion)
        return;
    fraNewVersion = new QFrame(this);
    placeTwips(fraNewVersion, QRect(0, 0, 9975, 6135));
    fillColour(fraNewVersion, Colours::PanelBack);

    Image1 = placedLabel(fraNewVersion, QRect(0, 0, 9755, 5175));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblProduct = placedLabel(fraNewVersion, QRect(240, 0, 6615, 375), QStringLiteral("Daily Updates Reminder"));
    setFontSize(lblProduct, 14);
    lblTitle = placedLabel(fraNewVersion, QRect(240, 480, 9615, 375), QStringLiteral("Real Time Benifits"));
    setFontSize(lblTitle, 12);
    lblWhatsNew = placedLabel(fraNewVersion, QRect(240, 960, 9495, 4095));
    lblWhatsNew->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblWhatsNew->setWordWrap(true);
    lblCurrentVersion = placedLabel(fraNewVersion, QRect(4200, 5280, 1980, 285));
    lblNewVersion = placedLabel(fraNewVersion, QRect(4200, 5640, 1860, 285));
    cmdContinue = placed(fraNewVersion, QRect(7680, 5400, 1695, 495), new QPushButton(QStringLiteral("Continue")));
    lblClose = placedLabel(fraNewVersion, QRect(9480, 0, 255, 375), QStringLiteral("X"));
    setFontSize(lblClose, 12);
    lblClose->setCursor(Qt::PointingHandCursor);

    connect(cmdContinue, &QPushButton::clicked, this, &frmSplash::cmdContinue_Click);
    lblClose->installEventFilter(this);
    // The window sees no key its button has taken: Esc on Continue stays with the button.
    cmdContinue->installEventFilter(this);
    // Sized when the panel shows: measuring text loads the fonts, which the picture alone does not need.
    lblCurrentVersion->setText(QStringLiteral("Current Version : #") + program().ProgramVersion);
    fraNewVersion->hide();
}

void frmSplash::showStoredPicture()
{
    // Built once the picture is on screen when it shows first: its fonts are the first the program loads.
    buildNoticePanel();
    // Without Develop the window keeps its plain look and asks the vendor nothing.
    if (attempted([this] { TestLoadPicture(); }))
        ShowReleaseNotice();
    else
        setPicture(QImage());
}

void frmSplash::TestLoadPicture()
{
    // Read and decoded by the thread that opened Package.mdb, while this window was built.
    if (const std::optional<QImage> ahead = takeSplashPicture()) {
        setPicture(*ahead);
        return;
    }
    // What the file holds decides, over a picture kept from the last start.
    const auto develop = DevelopRow::read(pl::required(program().PackageDb));
    if (!develop || !LoadPictureFromDB(develop->splashPicture))
        setPicture(QImage());
}

bool frmSplash::LoadPictureFromDB(const QByteArray &picture)
{
    const QImage image = pl::imageFromBytes(picture);
    if (image.isNull())
        return false;
    setPicture(image);
    return true;
}

void frmSplash::setPicture(const QImage &picture)
{
    // The kept picture comes back as the stored one when they are the same: nothing to draw again.
    if (picture.cacheKey() == m_pictureSource)
        return;
    m_pictureSource = picture.cacheKey();
    m_picture = picture.isNull() ? QPixmap() : QPixmap::fromImage(picture);
    update();
}

bool frmSplash::noticeShown() const
{
    return fraNewVersion && !fraNewVersion->isHidden();
}

void frmSplash::ShowReleaseNotice()
{
    const QString address = releaseNoticeAddress();
    if (address.isEmpty())
        return;
    // The request runs on a pool thread: the splash keeps answering keys and clicks meanwhile.
    m_noticePending = true;
    pl::runOffThread<ReleaseNoticeReply>(
        this,
        [address](const pl::HttpCancel &cancel) {
            return ReleaseNoticeReply::fetch(address, ReleaseNoticeTimeoutMs, ReleaseNoticeMaxBytes, cancel);
        },
        [this](const ReleaseNoticeReply &reply) { takeReleaseNotice(reply); });
}

void frmSplash::takeReleaseNotice(const ReleaseNoticeReply &reply)
{
    m_noticePending = false;
    if (m_left)
        return;
    if (reply.kind != ReleaseNoticeReply::Kind::Nothing) {
        // From here on the user goes on by hand, whatever the answer holds.
        lblCurrentVersion->adjustSize();
        fraNewVersion->show();
        Timer1->stop();
        if (reply.kind == ReleaseNoticeReply::Kind::Notice)
            showNotice(reply.notice);
    }
    emit noticeSettled();
    if (m_timerElapsed && !noticeShown())
        leaveSplash();
}

void frmSplash::showNotice(const ReleaseNotice &notice)
{
    lblTitle->setText(notice.title);
    lblWhatsNew->setText(notice.whatsNew);
    lblNewVersion->setText(QStringLiteral("Release Version : #") + notice.version);
    lblNewVersion->adjustSize();
    if (notice.endsProgram()) {
        tell(this, notice.notification, pl::MessageIcon::Critical);
        m_left = true;
        Timer1->stop();
        hide();
        EndProgram();
        return;
    }
    const QString picture = notice.picturePath(pl::programPath(QStringLiteral("\\Updates\\")));
    if (!picture.isEmpty())
        Image1->setPixmap(QPixmap(picture));
}

void frmSplash::leaveSplash()
{
    if (m_left)
        return;
    m_left = true;
    Timer1->stop();
    hide();
    pl::WindowRegistry::instance().unload<frmSplash>();
    showWindow<frmCompanyList>();
}

void frmSplash::Timer1_Timer()
{
    if (noticeShown())
        return;
    // A notice on its way may still end this version; the request gives up within its time limit.
    if (m_noticePending) {
        m_timerElapsed = true;
        return;
    }
    leaveSplash();
}

void frmSplash::cmdContinue_Click()
{
    leaveSplash();
}

void frmSplash::lblClose_Click()
{
    leaveSplash();
}

void frmSplash::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        leaveSplash();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblClose && event->type() == QEvent::MouseButtonRelease) {
        lblClose_Click();
        return true;
    }
    if (watched == cmdContinue && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        return true;
    return QWidget::eventFilter(watched, event);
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
