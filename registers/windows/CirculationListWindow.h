#pragma once
// What the pending books list and the two registers share: the header band with OK, Print and Close, the
// list, the two filter pairs with the count box, Esc to close, reopening a row and printing the list.

#include "core/windows/controls/ChildWindow.h"
#include "core/windows/controls/RecordList.h"
#include "registers/rules/ListRows.h"
#include "registers/rules/RegisterPrint.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pagelark {

class RegisterStore;

class CirculationListWindow : public ChildWindow
{
    Q_OBJECT
public:
    QFrame *fraHeader;
    QLabel *lblHeader;
    QPushButton *cmdOK, *cmdPrint, *cmdClose;
    RecordList *Lv1;
    QFrame *fraFilter;
    QComboBox *cboSearch, *cboSearch1;
    QLineEdit *txtSearch, *txtSearch1;
    QLabel *Label2;
    QLineEdit *txtV1;

    // Runs the list's query with the current filters and refills the list and the count box. On an error
    // the list and the count keep what they showed.
    void Lv1Load();
    // The filter pairs as they stand.
    FieldFilters filters() const;

    void cmdPrint_Click();

protected:
    CirculationListWindow(RegisterKind kind, const QString &title, double titlePoints, std::vector<ListColumn> columns,
                          QWidget *parent);

    virtual std::vector<ListRow> readRows(RegisterStore &store) = 0;
    virtual void openRow(qint64 key) = 0;
    // The period printed above the rows; none for a list without dates.
    virtual std::optional<QString> printPeriod() const { return std::nullopt; }
    // False when a date box of the window refused a typed date: nothing is listed by the date from before.
    virtual bool datesTaken() { return true; }

    bool previewKey(QKeyEvent *event) override;

private:
    RegisterKind m_kind;
};

} // namespace pagelark
