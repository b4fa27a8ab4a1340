#pragma once
// A pop-up search panel inside a host window: four filter boxes, a title strip that closes it, and a list
// whose hidden first column holds each row's key. The host fills the list when a filter changes and
// takes the key of the row picked.

#include "platform/data/Database.h"

#include <QFrame>
#include <QList>
#include <QStringList>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QTreeWidget;

namespace pagelark {

struct SearchColumn
{
    QString header;
    int widthTwips;
    bool centred = false;
};

struct SearchListRow
{
    qint64 key = 0;
    QStringList cells; // the visible columns, after the key
};

class SearchPanel : public QFrame
{
    Q_OBJECT
public:
    SearchPanel(const QString &title, std::uint32_t background, const std::array<QString, 4> &captions,
                const QList<SearchColumn> &columns, QWidget *parent);

    std::array<QLineEdit *, 4> filters{};
    QLabel *lblClose;
    QTreeWidget *list;

    QString filterText(int index) const;
    void setRows(const QList<SearchListRow> &rows);
    // Shows the panel over the host's fields with the focus in its first filter box.
    void showPanel();
    // Whether a double-click picks as Enter does.
    void setPickOnDoubleClick(bool pick) { m_pickOnDoubleClick = pick; }

signals:
    void filtersChanged();
    void picked(qint64 key);
    void titleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickCurrent();

    bool m_pickOnDoubleClick = true;
};

// The member search panel of the voucher windows and the ledger: name, group, father and roll number.
SearchPanel *newMemberSearchPanel(QWidget *parent);
// Fills a member panel's list from its filter boxes, ordered by name (the first 500 matches).
void loadMemberSearch(SearchPanel *panel, pl::Database &companyDb);

} // namespace pagelark
