/*
 * Lists help videos from the package database in a four-column table whose hidden link column
 * feeds the View buttons, and refreshes that list from a web service. The constructor loads the
 * grid and then the partner number, each in its own wrapper, so a missing database leaves the
 * window empty. Refresh runs the GET on a worker thread through QtConcurrent. The future watcher's
 * finished signal brings the reply back to replyArrived on the window's thread, which stores a
 * parsed list and reloads the grid. m_refreshing and the disabled button keep one request at a
 * time.
 */
#include "core/windows/home/frmYoutubeVideo.h"

#include "core/rules/home/HelpVideos.h"
#include "core/rules/session/ProgramState.h"
#include "core/rules/session/VendorService.h"
#include "core/windows/controls/ButtonCellDelegate.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Styling.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Prompts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace pagelark {

namespace {

QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    // The flags leave out ItemIsEditable, so cells can be selected but not edited.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

frmYoutubeVideo::frmYoutubeVideo(QWidget *parent)
    : ChildWindow(parent), lblHeader(new QLabel(QStringLiteral("YOUTUBE VIDEO LINKS"))), Grid(new QTableWidget),
      cmdRefresh(new QPushButton(QStringLiteral("&Refresh"))), cmdClose(new QPushButton(QStringLiteral("&Close")))
{
    setWindowTitle(QStringLiteral("YOUTUBE VIDEO LINK"));
    fillColour(this, Colours::VideoListBack);
    setFont(programFont(QStringLiteral("Calibri"), 11));
    lblHeader->setFont(programFont(QStringLiteral("Calibri"), 16, true));

    Grid->setColumnCount(4);
    Grid->setHorizontalHeaderLabels({QStringLiteral("S.R"), QStringLiteral("Title"), QStringLiteral("Link"),
                                     QStringLiteral("View")});
    Grid->verticalHeader()->hide();
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setWordWrap(false);
    Grid->setAlternatingRowColors(true);
    Grid->setColumnWidth(SerialColumn, pl::twipsToPixels(1000));
    Grid->setColumnWidth(TitleColumn, pl::twipsToPixels(7500));
    Grid->setColumnWidth(ViewColumn, pl::twipsToPixels(800));
    // The hidden column still keeps its text, which Grid_CellButtonClick reads for the View button
    // of the same row.
    Grid->setColumnHidden(LinkColumn, true);
    // The title takes whatever width the other columns leave.
    QHeaderView *header = Grid->horizontalHeader();
    header->setSectionResizeMode(SerialColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(TitleColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(ViewColumn, QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignCenter);
    auto *viewButtons = new ButtonCellDelegate(QStringLiteral("View"), Grid);
    Grid->setItemDelegateForColumn(ViewColumn, viewButtons);
    // The delegate reports the clicked row and column; only ViewColumn uses this delegate.
    connect(viewButtons, &ButtonCellDelegate::clicked, this, &frmYoutubeVideo::Grid_CellButtonClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdRefresh);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addWidget(Grid, 1);
    layout->addLayout(buttons);

    connect(cmdRefresh, &QPushButton::clicked, this, &frmYoutubeVideo::cmdRefresh_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmYoutubeVideo::cmdClose_Click);
    // Connected once; each setFuture in cmdRefresh_Click re-arms the same watcher.
    connect(&m_reply, &QFutureWatcher<pl::HttpReply>::finished, this, &frmYoutubeVideo::replyArrived);

    setPlacement(Placement::TopLeft);
    // Before the first company is opened the list's table may not exist yet: the window then opens empty.
    guarded(this, [this] { GridLoad(); });
    // When this fails, m_partnerNumber stays empty and that empty value is what cmdRefresh_Click
    // passes to videoListAddress.
    attempted([this] { GetBrandingProductName(); });
}

frmYoutubeVideo::~frmYoutubeVideo()
{
    // A request still under way ends on its own within its time limit; its answer is dropped.
    disconnect(&m_reply, nullptr, this, nullptr);
}

QSize frmYoutubeVideo::sizeHint() const
{
    return pl::twipsToPixels(QSize(10200, 7200));
}

void frmYoutubeVideo::GetBrandingProductName()
{
    m_partnerNumber = VideoStore(pl::required(program().PackageDb)).partnerNumber();
}

void frmYoutubeVideo::GridLoad()
{
    const std::vector<HelpVideoRow> rows = VideoStore(pl::required(program().PackageDb)).list();
    Grid->setUpdatesEnabled(false);
    // Dropping to zero rows first discards every old item, so each row is rebuilt from the fresh
    // list.
    Grid->setRowCount(0);
    Grid->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        const HelpVideoRow &video = rows[std::size_t(row)];
        Grid->setItem(row, SerialColumn, cell(video.serialNo, Qt::AlignCenter));
        Grid->setItem(row, TitleColumn, cell(video.title, Qt::AlignLeft | Qt::AlignVCenter));
        Grid->setItem(row, LinkColumn, cell(video.videoLink, Qt::AlignLeft | Qt::AlignVCenter));
        Grid->setItem(row, ViewColumn, cell(QString(), Qt::AlignCenter));
    }
    Grid->setUpdatesEnabled(true);
}

void frmYoutubeVideo::cmdRefresh_Click()
{
    // Off-line (no service configured) nothing is asked and nothing changes.
    const QString address = videoListAddress(m_partnerNumber);
    // A second click while a request is under way does nothing; the disabled button also blocks
    // it.
    if (address.isEmpty() || m_refreshing)
        return;
    m_refreshing = true;
    cmdRefresh->setEnabled(false);
    // The address is captured by value and the lambda touches no window state, so it can run on a
    // pool thread.
    m_reply.setFuture(QtConcurrent::run([address] { return pl::Http::get(address, RequestTimeoutMs, MaxReplyBytes); }));
}

void frmYoutubeVideo::replyArrived()
{
    m_refreshing = false;
    cmdRefresh->setEnabled(true);
    // result() is ready here because the watcher only emits finished once the future completes.
    const pl::HttpReply reply = m_reply.result();
    // Only a complete answer that reads as a list replaces the stored one; anything else keeps it.
    if (reply.ok && reply.status >= 200 && reply.status < 300) {
        if (const auto videos = parseVideoList(reply.body)) {
            const bool stored = attempted([&videos] {
                VideoStore(pl::required(program().PackageDb)).replace(*videos);
            });
            // The grid reloads only after a successful store, so it never shows a list the
            // database does not hold.
            if (stored)
                attempted([this] { GridLoad(); });
        }
    }
    // Emitted on every completion, including failures, so a waiting caller always hears the end.
    emit refreshEnded();
}

void frmYoutubeVideo::cmdClose_Click()
{
    Unload();
}

void frmYoutubeVideo::Grid_CellButtonClick(int row, int column)
{
    if (column != ViewColumn)
        return;
    // The item can be null for a row with no link cell, and the check keeps that from being read.
    const QTableWidgetItem *link = Grid->item(row, LinkColumn);
    // Only web addresses from the service are handed to the desktop.
    if (link && pl::Http::isWebAddress(link->text()))
        pl::Prompts::instance().openWithShell(link->text());
}

bool frmYoutubeVideo::previewKey(QKeyEvent *event)
{
    // Escape closes the window; returning true marks the key as used.
    if (event->key() == Qt::Key_Escape) {
        Unload();
        return true;
    }
    return false;
}

} // namespace pagelark
