#pragma once
// The sign-in accounts of the company: name, position and password. Anyone the "User" rights row lets
// add may add users; only a signed-in "SUPER USER" may change or delete them.

#include "core/windows/controls/EnterOrder.h"
#include "core/windows/controls/EntryWindow.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace pagelark {

class frmUsers : public EntryWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmUsers"};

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
    // The "User" row's Add right, and the Show Password label for a signed-in "SUPER USER".
    void applyRights();

    void cmdAdd_Click();
    void cmdDelete_Click();
    void Lv1_DblClick();
    void lblShow_Click();

    // Opens the user: a signed-in "SUPER USER" may change it, anyone else only looks at it.
    void openForUpdate(qint64 key) override;
    qint64 userId() const { return m_userId; }

protected:
    bool previewKey(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool loadRecord(qint64 key) override;

private:
    void saveUser();
    void emptyFields();
    // Selects the position in the box, adding it for this user alone when the list does not hold it.
    void selectPosition(const QString &position);
    void dropExtraPosition();
    void openPositions();

    EnterOrder m_enterOrder;
    qint64 m_userId = 0;
    // A position shown for an opened user that the list does not offer, or -1.
    int m_extraPosition = -1;
};

} // namespace pagelark
