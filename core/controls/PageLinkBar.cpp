#include "core/controls/PageLinkBar.h"

#include "core/controls/Styling.h"
#include "platform/widgets/Geometry.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace pagelark {

namespace {

constexpr std::uint32_t LinkColour = 0xFF0000;    // blue
constexpr std::uint32_t CurrentColour = 0x0000FF; // red

} // namespace

PageLinkBar::PageLinkBar(ListPager pager, QWidget *parent)
    : QWidget(parent), T_Results(new QLabel), T_Showing_Records(new QLabel), m_pager(pager), m_linkRow(new QWidget)
{
    auto *links = new QHBoxLayout(m_linkRow);
    links->setContentsMargins(0, 0, 0, 0);
    links->setSpacing(pl::twipsToPixels(90));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Page No. :")));
    layout->addWidget(m_linkRow);
    layout->addStretch();
    layout->addWidget(new QLabel(QStringLiteral("Results :")));
    layout->addWidget(T_Results);
    layout->addSpacing(pl::twipsToPixels(300));
    layout->addWidget(new QLabel(QStringLiteral("Showing :")));
    layout->addWidget(T_Showing_Records);
}

void PageLinkBar::showPage(long long page, long long rows)
{
    T_Results->setText(QString::number(rows));
    T_Showing_Records->setText(m_pager.showingText(page, rows));
    // A link may be rebuilding the bar from its own click: let it go once the click is done.
    for (QLabel *old : std::as_const(m_links)) {
        old->hide();
        old->deleteLater();
    }
    m_links.clear();
    for (const PageLink &link : m_pager.links(page, rows)) {
        auto *label = new QLabel(link.caption, m_linkRow);
        label->setCursor(Qt::PointingHandCursor);
        textColour(label, link.current ? CurrentColour : LinkColour);
        label->installEventFilter(this);
        m_linkRow->layout()->addWidget(label);
        m_links.append(label);
    }
}

QStringList PageLinkBar::linkCaptions() const
{
    QStringList captions;
    for (const QLabel *link : m_links)
        captions.append(link->text());
    return captions;
}

void PageLinkBar::clickLink(int index)
{
    const long long page = ListPager::pageOfLink(linkCaptions(), index);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit pageChosen(page);
    QApplication::restoreOverrideCursor();
}

bool PageLinkBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const int index = int(m_links.indexOf(static_cast<QLabel *>(watched)));
        if (index >= 0) {
            clickLink(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pagelark
