#pragma once
// The help-video list: serial number and title of each video, a button that opens its link, and a
// refresh from the vendor's video-link service.

#include "core/windows/controls/ChildWindow.h"
#include "platform/net/Http.h"

#include <QFutureWatcher>

class QLabel;
class QPushButton;
class QTableWidget;

namespace pagelark {

class frmYoutubeVideo : public ChildWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmYoutubeVideo"};

    // The grid's columns; the link column is hidden but its text is what View opens.
    enum Column { SerialColumn = 0, TitleColumn = 1, LinkColumn = 2, ViewColumn = 3 };
    // The service is given a few seconds; the window stays usable meanwhile.
    static constexpr long RequestTimeoutMs = 5000;
    // Far more than any list of videos; a longer answer is refused.
    static constexpr qsizetype MaxReplyBytes = 1024 * 1024;

    explicit frmYoutubeVideo(QWidget *parent = nullptr);
    ~frmYoutubeVideo() override;

    // Room for the columns at their design widths and about a dozen rows.
    QSize sizeHint() const override;

    QLabel *lblHeader;
    QTableWidget *Grid;
    QPushButton *cmdRefresh;
    QPushButton *cmdClose;

    void GetBrandingProductName();
    void GridLoad();
    void cmdRefresh_Click();
    void cmdClose_Click();
    void Grid_CellButtonClick(int row, int column);

    QString partnerNumber() const { return m_partnerNumber; }
    // True from the click until the window has taken the answer (or the lack of one).
    bool refreshing() const { return m_refreshing; }

signals:
    // A refresh has ended, whether or not it changed the list.
    void refreshEnded();

protected:
    bool previewKey(QKeyEvent *event) override;

private:
    void replyArrived();

    QString m_partnerNumber;
    bool m_refreshing = false;
    QFutureWatcher<pl::HttpReply> m_reply;
};

} // namespace pagelark
