#pragma once
// The sign-in accounts of the company: name, position and password. Anyone the "User" rights row lets
// add may add users; only a signed-in "SUPER USER" may change or delete them.

#include "core/controls/EnterOrder.h"
#include "core/controls/EntryFormMode.h"
#include "core/shell/ChildWindow.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace pagelark {

class frmUsers : public ChildWindow
{
    Q_OBJECT
public:
    explicit frmUsers(QWidget *parent = nullptr);

    QGroupBox *fraUser;
    QLineEdit *txtUserName;
    QComboBox *cboPosition;
    // Holds only a typed password: a stored one is never read back, and an empty box keeps it.
    QLineEdit *txtPassword;
    // Shows what is typed in the password box.
    QLabel *lblShow;
    QLineEdit *txtUserID; // the key of the user in the fields, for display only
    QPushButton *cmdAdd;
    QPushButton *cmdDelete;
    QPushButton *cmdClose;
    QGroupBox *fraUserList;
    QLineEdit *txtSearch;
    QTreeWidget *Lv1;
    QLabel *lblCount;

    void LoadAllPosition();
    void Lv1Load();
    void GetUserPositionAdd();

    void cmdAdd_Click();
    void cmdDelete_Click();
    void Lv1_DblClick();
    void lblShow_Click();

    EntryMode mode() const { return m_mode; }
    qint64 userId() const { return m_userId; }

protected:
    bool previewKey(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setMode(EntryMode mode);
    void saveUser();
    void emptyFields();
    // Selects the position in the box, adding it for this user alone when the list does not hold it.
    void selectPosition(const QString &position);
    void openPositions();

    EnterOrder m_enterOrder;
    EntryMode m_mode = EntryMode::Idle;
    qint64 m_userId = 0;
    // A position shown for an opened user that the list does not offer, or -1.
    int m_extraPosition = -1;
};

} // namespace pagelark
