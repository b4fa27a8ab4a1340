#pragma once
// The positions of the company and, for each, its rights in the windows that read a rights row.
// Reached from the users window (F3 in its position box) by a signed-in "SUPER USER".

#include "administration/rules/PositionStore.h"
#include "core/windows/controls/EntryWindow.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace pagelark {

class frmPosition : public EntryWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmPosition"};

    explicit frmPosition(QWidget *parent = nullptr);

    QLineEdit *txtPositionName;
    QLineEdit *txtPositionID; // the key of the position in the fields, for display only
    // One row per entry of RightsEntries: Add, Modify, Delete, Print.
    QCheckBox *chkBookAdd, *chkBookModify, *chkBookDelete, *chkBookPrint;
    QCheckBox *chkCardAdd, *chkCardModify, *chkCardDelete, *chkCardPrint;
    QCheckBox *chkUserAdd, *chkUserModify, *chkUserDelete, *chkUserPrint;
    QCheckBox *chkBookIssueAdd, *chkBookIssueModify, *chkBookIssueDelete, *chkBookIssuePrint;
    QCheckBox *chkBookReceiptAdd, *chkBookReceiptModify, *chkBookReceiptDelete, *chkBookReceiptPrint;
    QPushButton *cmdAdd;
    QPushButton *cmdDelete;
    QPushButton *cmdClose;
    QLineEdit *txtSearch;
    QTreeWidget *Lv1;

    // Empties the name and every box and goes back to a new position.
    void CleanBox();
    void Lv1Load();

    void cmdAdd_Click();
    void cmdDelete_Click();
    void Lv1_DblClick();

    // Opens the position with its rights for a change.
    void openForUpdate(qint64 key) override;
    qint64 positionId() const { return m_positionId; }
    // The boxes of one entry row.
    std::array<QCheckBox *, 4> rightsRow(int entry) const;

protected:
    bool previewKey(QKeyEvent *event) override;
    bool loadRecord(qint64 key) override;

private:
    void showRights(const std::array<RightsFlags, RightsEntryCount> &rights);
    std::array<RightsFlags, RightsEntryCount> typedRights() const;

    qint64 m_positionId = 0;
};

} // namespace pagelark
