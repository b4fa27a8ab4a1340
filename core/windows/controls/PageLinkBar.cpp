#include "core/windows/controls/PageLinkBar.h"

#include "core/windows/controls/Colours.h"
#include "core/windows/controls/Styling.h"
#include "platform/widgets/Geometry.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace pagelark {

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
    const int focused = int(T_Page().indexOf(qobject_cast<QLabel *>(window()->focusWidget())));
    // The links stay from page to page and are relabelled: made anew, each was shown and laid out again at
    // every turn. (A link may be rebuilding the bar from its own click: it stays, so that is safe.)
    const QList<PageLink> links = m_pager.links(page, rows);
    while (m_links.size() < links.size())
        m_links.append(newLink());
    for (int i = 0; i < int(m_links.size()); ++i) {
        QLabel *label = m_links.at(i);
        if (i < links.size()) {
            label->setText(links.at(i).caption);
            textColour(label, links.at(i).current ? Colours::BrightRed : Colours::Blue);
        }
        label->setVisible(i < links.size());
    }
    m_shown = int(links.size());
    if (focused >= 0 && m_shown > 0)
        m_links.at(std::min(focused, m_shown - 1))->setFocus(Qt::TabFocusReason);
}

QLabel *PageLinkBar::newLink()
{
    auto *label = new QLabel(m_linkRow);
    label->setCursor(Qt::PointingHandCursor);
    // Enter or Space follows the link with the focus.
    label->setFocusPolicy(Qt::StrongFocus);
    label->installEventFilter(this);
    m_linkRow->layout()->addWidget(label);
    return label;
}

QList<QLabel *> PageLinkBar::T_Page() const
{
    return m_links.mid(0, m_shown);
}

QStringList PageLinkBar::linkCaptions() const
{
    QStringList captions;
    for (const QLabel *link : T_Page())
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
    const int index = int(T_Page().indexOf(qobject_cast<QLabel *>(watched)));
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
