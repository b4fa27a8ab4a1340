#pragma once
// A dashboard inside the main window: a support panel that slides out at the left edge, a featured
// help video, and a status line naming the default printer and the time of the last backup.

#include "core/windows/controls/ChildWindow.h"
#include "core/windows/controls/DatePicker.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;

namespace pagelark {

class MDIForm1;

class frmHomeScreen : public ChildWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmHomeScreen"};

    explicit frmHomeScreen(QWidget *parent = nullptr);

    QFrame *fraNavigation;
    // Website, Contact Us, Live Chat, Feedback, Social Media.
    std::array<QPushButton *, 5> cmdSupport{};
    QWidget *lblPanelText;
    QFrame *PicBar;
    QLabel *lblPrinter;
    QFrame *fraVideo;
    QLabel *Label58;
    QLabel *lblVideoTitle;
    QLabel *lblVideoDescriptions;
    QLabel *lblClose3;
    QFrame *fraDates;
    DatePicker *dtpTodayDate;
    DatePicker *dtpLastDate;

    // Fills the video panel and reads the time of the last backup.
    void LastBackupDt();
    void cmdSupport_Click(int index);
    void lblClose3_Click();

    std::optional<QDateTime> lastBackupTime() const { return m_lastBackup; }
    bool panelOpen() const;

    // Where the default printer's name comes from; tests put a machine with or without a printer here.
    using PrinterNameLookup = std::function<std::optional<QString>()>;
    // An empty lookup restores the system's default printer.
    static void setPrinterNameLookup(PrinterNameLookup lookup);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPrinterLine();
    void openPanel();
    void closePanel(bool hideButtons);
    // The window's size follows the main window's; the status bar stays along its bottom.
    void applySizingRule();
    void placeStatusBar(const MDIForm1 &main);

    std::optional<QDateTime> m_lastBackup;
    bool m_sizing = false;
};

} // namespace pagelark
