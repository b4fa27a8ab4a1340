#pragma once
// The member groups window: enter a group with its fine per day and book limits, open a listed one
// to change it, and delete a group no member card uses.

#include "catalogue/rules/GroupStore.h"
#include "core/windows/controls/EnterOrder.h"
#include "core/windows/controls/EntryWindow.h"

class QFrame;
class QLineEdit;
class QPushButton;

namespace pagelark {

class RecordList;

class frmGroup : public EntryWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmGroup"};

    explicit frmGroup(QWidget *parent = nullptr);

    QFrame *fraEntry;
    QLineEdit *txtGroupName;
    QLineEdit *txtFinePerDay;
    QLineEdit *txtMaxBooks;
    QLineEdit *txtMaxDay;
    QLineEdit *txtRemarks;
    QLineEdit *txtGroupID; // shows the key; the key itself is groupId()
    QPushButton *cmdsave;
    QPushButton *cmdDelete;
    RecordList *Lv1;

    // The key of the group opened for modification; 0 when none is.
    qint64 groupId() const { return m_groupId; }

    void Lv1Load();
    // The delete guard: the refusal when member cards use the opened group.
    std::optional<Refusal<>> recordentry();
    void GetCleanBox();

    void cmdsave_Click();
    void cmdDelete_Click();

protected:
    bool loadRecord(qint64 key) override;
    bool previewKey(QKeyEvent *event) override;

private:
    GroupRecord record() const;
    void setGroupId(qint64 key);

    EnterOrder m_enterOrder;
    qint64 m_groupId = 0;
};

// Opens the group of this key in the member groups window for modification.
void LoadGroupForEdit(qint64 groupId);

} // namespace pagelark
