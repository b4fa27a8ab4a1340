#pragma once
// A pop-up search panel inside a host window: four filter boxes, a title strip that closes it, and a list
// whose hidden first column holds each row's key. The host fills the list when a filter changes and
// takes the key of the row picked.

#include "circulation/windows/SearchListModel.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QTreeView;

namespace pagelark {

struct SearchColumn
{
    QString header;
    int widthTwips;
    bool centred = false;
};

class SearchPanel : public QFrame
{
    Q_OBJECT
public:
    SearchPanel(const QString &title, std::uint32_t background, const std::array<QString, 4> &captions,
                const QList<SearchColumn> &columns, QWidget *parent);

    std::array<QLineEdit *, 4> filters{};
    QLabel *lblClose;
    QTreeView *list;
    SearchListModel *rows;

    QString filterText(int index) const;
    // Lists the rows the reader gives: the first page now, the rest as the list scrolls down.
    void setReader(SearchListModel::Reader reader);
    // Shows the panel over the host's fields with the focus in its first filter box; openedFrom is the host's
    // box where F4 was pressed.
    void showPanel(QLineEdit *openedFrom);
    // Hides the panel without a pick (Esc, the host's Close button, the title strip): the focus goes back
    // to the box the panel was opened from, its text selected, so the number typed next lands there.
    void dismiss();
    // Hides the panel after a pick, with the focus in the box the host names.
    void hideAfterPick(QLineEdit *focusTo);
    // Whether a click on the title strip hides the panel (the return window's strips are only a title).
    void setTitleStripCloses(bool closes);

signals:
    void filtersChanged();
    void picked(qint64 key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickCurrent();

    bool m_titleStripCloses = true;
    QPointer<QLineEdit> m_openedFrom;
};

// The member search panel of the voucher windows and the ledger: name, group, father and roll number.
SearchPanel *newMemberSearchPanel(QWidget *parent);
// Fills a member panel's list from its filter boxes: every matching card of the open company, ordered by name.
void loadMemberSearch(SearchPanel *panel);

// Fills the book panel's list from its filter boxes: every matching book of the open company, ordered by title.
void loadBookSearch(SearchPanel *panel);

} // namespace pagelark
