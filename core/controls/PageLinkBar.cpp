#include "core/controls/PageLinkBar.h"

#include "core/controls/Colours.h"
#include "core/controls/Styling.h"
#include "platform/widgets/Geometry.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace pagelark {

namespace {

} // namespace

PageLinkBar::PageLinkBar(ListPager pager, QWidget *parent)
    : QWidget(parent), T_Results(new QLabel), T_Showing_Records(new QLabel), m_pager(pager), m_linkRow(new QWidget)
{
    auto *links = new QHBoxLayout(m_linkRow);
    links->setContentsMargins(0, 0, 0, 0);
    links->setSpacing(pl::twipsToPixels(90));
    // Tab reaches every link; the one with the focus is framed. One sheet for the row: a sheet per link
    // made each page turn parse and polish a style for every new link.
    m_linkRow->setStyleSheet(QStringLiteral("QLabel { border: 1px solid transparent; }"
                                            "QLabel:focus { border: 1px dotted; }"));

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
    // A link chosen from the keyboard keeps the focus on the link at its place in the new row.
    const int focused = int(m_links.indexOf(qobject_cast<QLabel *>(window()->focusWidget())));
    // A link may be rebuilding the bar from its own click: let it go once the click is done.
    for (QLabel *old : std::as_const(m_links)) {
        old->hide();
        old->deleteLater();
    }
    m_links.clear();
    for (const PageLink &link : m_pager.links(page, rows)) {
        auto *label = new QLabel(link.caption, m_linkRow);
        label->setCursor(Qt::PointingHandCursor);
        // Enter or Space follows the link with the focus.
        label->setFocusPolicy(Qt::StrongFocus);
        textColour(label, link.current ? Colours::BrightRed : Colours::Blue);
        label->installEventFilter(this);
        m_linkRow->layout()->addWidget(label);
        // Shown now, not later by the layout, so that it can take the focus at once. Before the bar is
        // first shown a link is left alone: hiding it here would keep it hidden when the bar shows.
        if (m_linkRow->isVisible())
            label->show();
        m_links.append(label);
    }
    if (focused >= 0 && !m_links.isEmpty())
        m_links.at(std::min(focused, int(m_links.size()) - 1))->setFocus(Qt::TabFocusReason);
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
    const int index = int(m_links.indexOf(qobject_cast<QLabel *>(watched)));
    if (index >= 0 && isLinkActivation(event)) {
        clickLink(index);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool PageLinkBar::isLinkActivation(const QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

} // namespace pagelark
