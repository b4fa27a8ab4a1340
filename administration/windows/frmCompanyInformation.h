#pragma once
// The company's details: the name, address, city and phone reports print, and the mail account
// reports are sent from.

#include "core/windows/controls/ChildWindow.h"
#include "core/windows/controls/EnterOrder.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace pagelark {

class frmCompanyInformation : public ChildWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmCompanyInformation"};

    explicit frmCompanyInformation(QWidget *parent = nullptr);

    QLineEdit *txtCompanyName;
    QLineEdit *txtAddress;
    QLineEdit *txtCity;
    QLineEdit *txtPhone;
    QLineEdit *txtEmail;
    // Holds only what is typed: the current mail password stays in the secret store and shows as a masked hint.
    QLineEdit *txtPassword;
    QToolButton *cmdSee;
    QPushButton *cmdApply;
    QLabel *lblLink;

    // Fills the boxes from the Company row.
    void LvLoad();
    void cmdApply_Click();
    void cmdSee_Click();
    void lblLink_Click();

    // The page the link opens.
    static QString mailSettingsUrl();

protected:
    bool previewKey(QKeyEvent *event) override;

private:
    void refreshMainWindowCaption();

    EnterOrder m_enterOrder;
    bool m_passwordTyped = false;
};

} // namespace pagelark
