#pragma once
// The company creation window: the new company's details, state, financial year and first user.

#include "core/windows/controls/ChildWindow.h"
#include "core/windows/controls/DatePicker.h"
#include "core/windows/controls/EnterOrder.h"
#include "core/windows/controls/WindowNames.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pagelark {

struct NewCompany;
enum class CompanyField;

class frmCreateCompany : public ChildWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName = windowname::CreateCompany;

    explicit frmCreateCompany(QWidget *parent = nullptr);

    QLineEdit *txtCompanyName;
    QLineEdit *txtaddress;
    QLineEdit *txtaddress2;
    QLineEdit *txtCity;
    QComboBox *txtState;
    QLineEdit *txtstatecode;
    QLineEdit *txtPhone;
    QLineEdit *txtMobile;
    QLineEdit *txtEmail;
    QLineEdit *txtwebsite;
    QLineEdit *txtvatno;
    QLineEdit *txtGSTNo;
    QLineEdit *txtpanno;
    QLineEdit *txtcstno;
    QLineEdit *txtdlno1;
    QLineEdit *txtdlno2;
    QLineEdit *txtdealsin;
    DatePicker *DTPicker1;
    DatePicker *DTPicker2;
    QLineEdit *txtUserName;
    QLineEdit *txtPassword;
    QLabel *labpath;
    QLabel *labcompanyid;
    QPushButton *cmdsave;
    QPushButton *cmdClose;
    QLabel *Image1;

    // Fills the state box's list.
    void StateLoad();
    // Puts the next company number into labcompanyid.
    void ida();
    // Puts the company-folder root into labpath.
    void pathload();

    void cmdsave_Click();
    void cmdClose_Click();
    void Image1_Click();

protected:
    bool previewKey(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void setFinancialYear();
    NewCompany entries() const;
    // The box a refusal about the field gives the focus back to.
    QWidget *refusedBox(CompanyField field) const;
    void txtState_Change(const QString &text);
    bool txtState_KeyDown(QKeyEvent *event);
    void txtState_LostFocus();
    bool txtMobile_KeyPress(QKeyEvent *event);
    void backToCompanyList();

    // Enter moves the focus along this order, as Tab would.
    EnterOrder m_enterOrder{Qt::TabFocusReason};
    // While not 0 the state box completes nothing.
    int m_completions = 0;
    bool m_creating = false;
};

} // namespace pagelark
