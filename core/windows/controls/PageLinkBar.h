#pragma once
// The page panel under a paged list: "Page No. :" with the page links, "Results :" and "Showing :".

#include "core/rules/lists/ListPager.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace pagelark {

class PageLinkBar : public QWidget
{
    Q_OBJECT
public:
    explicit PageLinkBar(ListPager pager, QWidget *parent = nullptr);

    const ListPager &pager() const { return m_pager; }
    // Rebuilds the labels and the links for the page now shown.
    void showPage(long long page, long long rows);
    // Clicks link `index` (0-based among the links shown).
    void clickLink(int index);

    QLabel *T_Results;
    QLabel *T_Showing_Records;
    // The links now shown, left to right.
    QList<QLabel *> T_Page() const;
    QStringList linkCaptions() const;

signals:
    void pageChosen(long long page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool isLinkActivation(const QEvent *event);
    QLabel *newLink();

    ListPager m_pager;
    QWidget *m_linkRow;
    QList<QLabel *> m_links; // as many as a page has needed so far: the first m_shown are shown
    int m_shown = 0;
};

} // namespace pagelark
