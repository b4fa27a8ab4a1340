/*
 * Builds the home dashboard inside the main window's workspace. A support panel at the left opens
 * when the mouse enters it or its rotated handle, and closes when the mouse moves over the window
 * itself. A video panel shows only when a featured video can be read, and a status bar names the
 * default printer and the last backup time. The constructor reads the video and backup time before
 * writing the status line, which uses m_lastBackup. Resizes of the main window and of this window
 * re-run one sizing rule, and m_sizing stops that rule from re-entering through its own resize.
 */
#include "core/windows/home/frmHomeScreen.h"

#include "core/rules/home/HomeScreenData.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Styling.h"
#include "core/windows/controls/WindowHelpers.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/data/ValueText.h"
#include "platform/net/Http.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Prompts.h"
#include "platform/widgets/WindowRegistry.h"
#include "ribbon/KiteRibbon.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace pagelark {

namespace {

// Panel widths in twips: the closed panel shows only its handle.
constexpr int PanelOpenWidth = 1815;
// When closed, the panel is 0–215 twips wide and the handle moved to -30 spans -30–225, so the
// visible strip is all handle.
constexpr int PanelClosedWidth = 215;
constexpr int HandleOpenLeft = 1570;
constexpr int HandleClosedLeft = -30;
constexpr int PanelTop = 1800;
constexpr int PanelHeight = 5655;
constexpr int HandleWidth = 255;
constexpr int StatusBarHeight = 420;

// The order matters: cmdSupport_Click receives the array index, where 0 is Website and 2 is Live
// Chat.
const char *const SupportCaptions[] = {"Website", "Contact Us", "Live Chat", "Feedback", "Social Media"};
// Tops step by 1080 twips while each button is 900 high, leaving a 180-twip gap between buttons.
constexpr int SupportTops[] = {240, 1320, 2400, 3480, 4560};

// A function-local static: one lookup, created on first use and shared by every home screen, which
// setPrinterNameLookup overwrites.
frmHomeScreen::PrinterNameLookup &printerNameLookup()
{
    static frmHomeScreen::PrinterNameLookup lookup;
    return lookup;
}

std::optional<QString> defaultPrinterName()
{
    // A non-empty lookup wins; an empty std::function falls through to the print module.
    if (printerNameLookup())
        return printerNameLookup()();
    // Without the print module the line shows no printer, as on a desktop without one.
    std::optional<QString> name;
    attempted([&] { name = GetDefaultPrinterName(); });
    return name;
}

// The handle of the support panel: a narrow band with its name written upwards.
class PanelHandle : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), pl::vbColor(Colours::BandBorder));
        painter.setPen(Qt::white);
        painter.setFont(calibri(9, true));
        // Moving the origin to the bottom and turning -90 degrees makes text run upwards. The text
        // rectangle therefore swaps width and height, because x now runs along the band's height.
        painter.translate(0, height());
        painter.rotate(-90);
        painter.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, QStringLiteral("SUPPORT"));
    }
};

int px(int twips)
{
    return pl::twipsToPixels(twips);
}

} // namespace

frmHomeScreen::frmHomeScreen(QWidget *parent)
    : ChildWindow(parent), fraNavigation(new QFrame(this)), lblPanelText(new PanelHandle), PicBar(new QFrame(this)),
      lblPrinter(new QLabel), fraVideo(new QFrame(this)), Label58(new QLabel(QStringLiteral("WATCH YOUTUBE VIDEO"))),
      lblVideoTitle(new QLabel), lblVideoDescriptions(new QLabel), lblClose3(new QLabel(QStringLiteral("X"))),
      fraDates(new QFrame(this)), dtpTodayDate(new DatePicker), dtpLastDate(new DatePicker)
{
    setWindowTitle(programExecutableName());
    setFont(calibri(11));
    setMouseTracking(true);

    fraNavigation->setFrameShape(QFrame::NoFrame);
    fillColour(fraNavigation, Colours::HomePanel);
    fraNavigation->setMouseTracking(true);
    fraNavigation->installEventFilter(this);
    // The panel starts at its open width so the buttons are laid out; closePanel(false) at the end
    // of the constructor narrows it.
    placeTwips(fraNavigation, QRect(0, PanelTop, PanelOpenWidth, PanelHeight));
    for (int i = 0; i < int(cmdSupport.size()); ++i) {
        auto *button = placed(fraNavigation, QRect(120, SupportTops[i], 1335, 900),
                              new QPushButton(QString::fromLatin1(SupportCaptions[i])));
        button->setFont(calibri(11, true));
        button->setCursor(Qt::PointingHandCursor);
        // The index is captured by value so each button reports its own position.
        connect(button, &QPushButton::clicked, this, [this, i] { cmdSupport_Click(i); });
        cmdSupport[std::size_t(i)] = button;
    }
    placed(fraNavigation, QRect(HandleOpenLeft, 0, HandleWidth, PanelHeight), lblPanelText);
    lblPanelText->setMouseTracking(true);
    lblPanelText->installEventFilter(this);
    // Raised above the buttons, the handle stays drawn on top and gets the mouse first where they
    // overlap.
    lblPanelText->raise();

    PicBar->setFrameShape(QFrame::NoFrame);
    fillColour(PicBar, Colours::BandBorder);
    // Placed with no size; showPrinterLine sizes it to its text and moves it.
    placed(PicBar, QRect(0, 75, 0, 0), lblPrinter);
    lblPrinter->setFont(calibri(11.25));
    textColour(lblPrinter, Colours::White);

    fraVideo->setFrameShape(QFrame::NoFrame);
    fillColour(fraVideo, Colours::VideoPanel);
    placeTwips(fraVideo, QRect(3120, 2040, 9495, 4455));
    Label58->setFont(calibri(14, true));
    placed(fraVideo, QRect(3120, 0, 3600, 360), Label58);
    lblVideoTitle->setFont(calibri(12, true));
    // Zero-sized here; LastBackupDt calls adjustSize once the title is known.
    placed(fraVideo, QRect(4710, 360, 0, 0), lblVideoTitle);
    lblVideoDescriptions->setFont(calibri(11));
    lblVideoDescriptions->setWordWrap(true);
    lblVideoDescriptions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placed(fraVideo, QRect(120, 840, 9255, 3255), lblVideoDescriptions);
    lblClose3->setFont(calibri(14, true));
    lblClose3->setAlignment(Qt::AlignCenter);
    lblClose3->setCursor(Qt::PointingHandCursor);
    textColour(lblClose3, Colours::White);
    placed(fraVideo, QRect(9240, 0, 255, 360), lblClose3);
    // The filter turns a mouse release on this label into lblClose3_Click.
    lblClose3->installEventFilter(this);
    fraVideo->hide();

    // Today and the last backup date are kept in pickers nobody sees.
    for (DatePicker *picker : {dtpTodayDate, dtpLastDate})
        picker->setParent(fraDates);
    fraDates->hide();

    // Loading: the main window's look, the featured video, the backup time and the status line.
    setPlacement(Placement::TopLeft);
    fillColour(this, mainWindow()->KiteRibbon1()->backColor());
    // The window's size follows the main window's, also when that one is resized.
    mainWindow()->installEventFilter(this);
    // LastBackupDt must run before showPrinterLine, which reads the m_lastBackup it fills.
    LastBackupDt();
    showPrinterLine();
    // The buttons are not hidden here, but the 215-twip width clips them and the raised handle
    // covers the strip that remains.
    closePanel(false);
}

void frmHomeScreen::setPrinterNameLookup(PrinterNameLookup lookup)
{
    printerNameLookup() = std::move(lookup);
}

void frmHomeScreen::LastBackupDt()
{
    dtpTodayDate->setDate(QDate::currentDate());
    const ProgramState &state = program();
    // A data file that cannot be read leaves the panel hidden or the time unknown; the window still opens.
    std::optional<FeaturedVideo> video;
    if (state.PackageDb)
        attempted([&] { video = featuredVideo(*state.PackageDb); });
    // The panel stays hidden without a PackageDb or when the read leaves no video.
    fraVideo->setVisible(video.has_value());
    if (video) {
        lblVideoTitle->setText(video->title);
        lblVideoTitle->adjustSize();
        lblVideoDescriptions->setText(video->description);
    }
    // Cleared first so that, when the registry is missing or unreadable, no earlier backup time is
    // kept.
    m_lastBackup.reset();
    if (state.RegistryDb)
        attempted([&] { m_lastBackup = pagelark::lastBackupTime(*state.RegistryDb); });
    if (m_lastBackup)
        dtpLastDate->setDate(m_lastBackup->date());
}

void frmHomeScreen::showPrinterLine()
{
    // Without a default printer the line keeps what it had and only the backup part is added.
    if (const auto printer = defaultPrinterName())
        lblPrinter->setText(QStringLiteral("Default Printer : ") + *printer);
    // The backup part is always appended. With printer P and no backup, the line reads "Default
    // Printer : P , Last Backup : " and ends there.
    lblPrinter->setText(lblPrinter->text() + QStringLiteral(" , Last Backup : ")
                        + (m_lastBackup ? pl::generalDate(*m_lastBackup) : QString()));
    lblPrinter->adjustSize();
    lblPrinter->move(px(20), px(75));
}

bool frmHomeScreen::panelOpen() const
{
    // Any width above the closed width counts as open, including a panel part-way through
    // resizing.
    return fraNavigation->width() > px(PanelClosedWidth);
}

void frmHomeScreen::openPanel()
{
    fraNavigation->resize(px(PanelOpenWidth), fraNavigation->height());
    // The buttons are shown again because closePanel(true) may have hidden them.
    for (QPushButton *button : cmdSupport)
        button->show();
    lblPanelText->move(px(HandleOpenLeft), 0);
}

void frmHomeScreen::closePanel(bool hideButtons)
{
    if (hideButtons) {
        for (QPushButton *button : cmdSupport)
            button->hide();
    }
    fraNavigation->resize(px(PanelClosedWidth), fraNavigation->height());
    lblPanelText->move(px(HandleClosedLeft), 0);
}

bool frmHomeScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The main window's resize comes through the filter installed in the constructor. Returning
    // false lets the main window still handle it.
    if (event->type() == QEvent::Resize && qobject_cast<MDIForm1 *>(watched)) {
        applySizingRule();
        return false;
    }
    const bool over = event->type() == QEvent::MouseMove || event->type() == QEvent::Enter;
    if (watched == fraNavigation && over) {
        openPanel();
        // A mouse move is consumed so it does not pass on to this window's mouseMoveEvent, which
        // would close the panel again; Enter goes on.
        return event->type() == QEvent::MouseMove;
    }
    if (watched == lblPanelText && over) {
        // The handle only opens the panel from exactly the closed width, so hovering it while open
        // changes nothing.
        if (fraNavigation->width() == px(PanelClosedWidth))
            openPanel();
        return event->type() == QEvent::MouseMove;
    }
    if (watched == lblClose3 && event->type() == QEvent::MouseButtonRelease) {
        lblClose3_Click();
        // The release is consumed here, so the label sees no further handling of it.
        return true;
    }
    return ChildWindow::eventFilter(watched, event);
}

void frmHomeScreen::mouseMoveEvent(QMouseEvent *event)
{
    // A move over the window itself, outside the panel, closes the panel and hides its buttons.
    if (panelOpen())
        closePanel(true);
    event->accept();
}

void frmHomeScreen::cmdSupport_Click(int index)
{
    // Contact Us, Feedback and Social Media have nothing behind them.
    if (index != 0 && index != 2)
        return;
    guarded(
        this,
        [index] {
            const QString link = supportLink(pl::required(program().PackageDb),
                                             index == 0 ? SupportLink::Website : SupportLink::LiveChat);
            // A stored text is handed to the desktop only when it is a web address.
            if (pl::Http::isWebAddress(link))
                pl::Prompts::instance().openWithShell(link);
        },
        ErrorMessage::information());
}

void frmHomeScreen::lblClose3_Click()
{
    fraVideo->hide();
}

void frmHomeScreen::showEvent(QShowEvent *event)
{
    ChildWindow::showEvent(event);
    applySizingRule();
}

void frmHomeScreen::resizeEvent(QResizeEvent *event)
{
    ChildWindow::resizeEvent(event);
    applySizingRule();
}

void frmHomeScreen::applySizingRule()
{
    // Sizing needs the window to sit in a workspace frame and the main window to be loaded;
    // otherwise nothing changes.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    const MDIForm1 *main = pl::WindowRegistry::instance().loaded<MDIForm1>();
    if (m_sizing || !frame || !main)
        return;
    // frame->resize re-enters through resizeEvent, and the flag makes that nested call return at
    // once.
    m_sizing = true;
    // For example, a main window of 12000 by 9000 twips asks for 11700 by 6600 twips, converted to
    // pixels.
    QSize wanted = pl::twipsToPixels(QSize(main->WidthTwips() - 300, main->HeightTwips() - 2400));
    // Never larger than the workspace, so the status line at the bottom stays in sight.
    const QSize area = main->workspace()->viewport()->size();
    // An empty viewport size, seen before the workspace is laid out, puts no bound on the size.
    if (!area.isEmpty())
        wanted = wanted.boundedTo(area);
    if (frame->size() != wanted)
        frame->resize(wanted);
    m_sizing = false;
    placeStatusBar(*main);
}

void frmHomeScreen::placeStatusBar(const MDIForm1 &main)
{
    // The top is the smaller of the main height less 2800 twips and this window's height less 420.
    // With a main height of 9000 and a window of 6000 twips, that is min(6200, 5580) = 5580.
    const int top = std::min(px(main.HeightTwips() - 2800), height() - px(StatusBarHeight));
    // max(0, …) keeps the bar from going above the window's top when the window is very short.
    PicBar->setGeometry(0, std::max(0, top), px(main.WidthTwips() - 300), px(StatusBarHeight));
    // Raised so the navigation and video panels never cover the bar.
    PicBar->raise();
}

} // namespace pagelark
