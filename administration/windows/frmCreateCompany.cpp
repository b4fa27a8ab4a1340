/*
 * Collects a new company's details, its financial year and its first user's name and password,
 * then creates the company. The constructor builds the form, then tries separately to show the
 * default company root and the next company number, and sets a financial year based on today.
 * Several fields help the user: the state box completes names as they are typed and fills the
 * state code when it is left, and leaving the GST number fills the PAN number. Create checks the
 * entries with checkNewCompany and focuses the refused box. Otherwise it creates the company under
 * the shown root, puts its folder and database into the program state, and returns to the company
 * list.
 */
#include "administration/windows/frmCreateCompany.h"

#include "administration/rules/CompanyCreation.h"
#include "administration/rules/StateNames.h"
#include "core/rules/company/CompanyFolders.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"
#include "core/windows/controls/Styling.h"
#include "platform/data/Settings.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pagelark {

namespace {

const QString RefusalTitle = QStringLiteral("Don't Create Company");

// The message lists the error number and description, then the vendor line. A \r in the text
// breaks the line in the message box.
QString creationFailureText(const pl::RuntimeError &error)
{
    return QStringLiteral("Error %1\r %2 \r\n\rPlease Contact Your Programvendor")
        .arg(QString::number(error.number()), error.description());
}

// Only the user name goes into the text; the typed password is not repeated here.
QString successText(const NewCompany &company)
{
    // The password itself is never shown again once typed.
    return QStringLiteral("New Company has been sucessfully created\r\r"
                          "In the next screen you will be prompted to login to the company\r\r"
                          "Sign in as the first user %1 with the password typed in this window "
                          "(preset from the setting company/firstUserPreset unless you changed it).\r"
                          "Change it later in Users.")
        .arg(company.userName);
}

// Label and field pairs, two pairs to a row.
QGroupBox *fieldGroup(const QString &title, const QList<std::pair<QString, QWidget *>> &fields)
{
    auto *group = new QGroupBox(title);
    auto *grid = new QGridLayout(group);
    for (int i = 0; i < fields.size(); ++i) {
        const int row = i / 2;
        // Each pair takes a label column and a field column. Index 0 goes to row 0, columns 0 and
        // 1; index 1 to row 0, columns 2 and 3; index 2 to row 1, columns 0 and 1. So the seven
        // registration fields end on row 3, left half.
        const int column = (i % 2) * 2;
        grid->addWidget(new QLabel(fields[i].first), row, column);
        grid->addWidget(fields[i].second, row, column + 1);
    }
    // Only the field columns stretch, so the labels keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return group;
}

} // namespace

frmCreateCompany::frmCreateCompany(QWidget *parent)
    : ChildWindow(parent), txtCompanyName(new QLineEdit), txtaddress(new QLineEdit), txtaddress2(new QLineEdit),
      txtCity(new QLineEdit), txtState(new QComboBox), txtstatecode(new QLineEdit), txtPhone(new QLineEdit),
      txtMobile(new QLineEdit), txtEmail(new QLineEdit), txtwebsite(new QLineEdit), txtvatno(new QLineEdit),
      txtGSTNo(new QLineEdit), txtpanno(new QLineEdit), txtcstno(new QLineEdit), txtdlno1(new QLineEdit),
      txtdlno2(new QLineEdit), txtdealsin(new QLineEdit), DTPicker1(new DatePicker), DTPicker2(new DatePicker),
      txtUserName(new QLineEdit), txtPassword(new QLineEdit), labpath(new QLabel), labcompanyid(new QLabel),
      cmdsave(new QPushButton(QStringLiteral("&Create Company"))),
      cmdClose(new QPushButton(QStringLiteral("&No thanks, Close it"))), Image1(new QLabel)
{
    setWindowTitle(QStringLiteral("CREATE COMPANY"));
    setFixedSize(pl::twipsToPixels(QSize(12300, 9600)));
    fillColour(this, Colours::White);

    // An editable box with no completer that never inserts what is typed. Its list changes only
    // through StateLoad, and completion is done by txtState_Change.
    txtState->setEditable(true);
    txtState->setCompleter(nullptr);
    txtState->setInsertPolicy(QComboBox::NoInsert);
    // Ten characters at most. mobileAccepts also judges each key in txtMobile_KeyPress.
    txtMobile->setMaxLength(10);
    // A password never shows in the clear.
    txtPassword->setEchoMode(QLineEdit::Password);
    // One setting presets both the user name and the password.
    const QString preset = pl::Settings::firstUserPreset();
    txtUserName->setText(preset);
    txtPassword->setText(preset);
    // The hidden label carries the next company number for ida and cmdsave_Click.
    labcompanyid->setVisible(false);
    txtCompanyName->setMaxLength(MaxCompanyNameLength);
    for (QPushButton *button : {cmdsave, cmdClose})
        button->setAutoDefault(true); // Enter on a focused button presses it
    // The layout is built after the preset is set, because the note under the user fields quotes
    // txtUserName's text.
    buildLayout();

    m_enterOrder.setOrder({txtCompanyName, txtaddress,  txtaddress2, txtCity,    txtState,   txtstatecode,
                           txtPhone,       txtMobile,   txtEmail,    txtwebsite, txtvatno,   txtGSTNo,
                           txtpanno,       txtcstno,    txtdlno1,    txtdlno2,   txtdealsin, DTPicker1,
                           DTPicker2,      txtUserName, txtPassword, cmdsave});
    // Enter on the name first puts it into proper case. The step then calls moveOn itself to go on
    // to the next entry.
    m_enterOrder.setStep(txtCompanyName, [this] {
        txtCompanyName->setText(properCaseName(txtCompanyName->text()));
        m_enterOrder.moveOn(txtCompanyName);
    });
    // Enter on the start date sets the end date from it with financialYearEnd, then moves on.
    m_enterOrder.setStep(DTPicker1, [this] {
        DTPicker2->setDate(financialYearEnd(DTPicker1->date()));
        m_enterOrder.moveOn(DTPicker1);
    });
    // The combo and its inner line edit are watched for focus changes, the GST box for losing
    // focus, and the image for clicks.
    for (QObject *watched : std::initializer_list<QObject *>{txtState, txtState->lineEdit(), txtGSTNo, Image1})
        watched->installEventFilter(this);

    connect(cmdsave, &QPushButton::clicked, this, &frmCreateCompany::cmdsave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCreateCompany::cmdClose_Click);
    // textEdited fires only on user edits. So the setText done inside txtState_Change does not
    // call it again.
    connect(txtState->lineEdit(), &QLineEdit::textEdited, this, &frmCreateCompany::txtState_Change);

    setPlacement(Placement::TopLeft);
    // Without them the root stays empty, and Create reads the number again.
    attempted([this] { pathload(); });
    attempted([this] { ida(); });
    // The year is set here only. The range the user picks is read by entries() at Create.
    setFinancialYear();
    txtCompanyName->setFocus();
}

void frmCreateCompany::buildLayout()
{
    auto *headline = boldLabel(QStringLiteral("Create a New Company"), 14);
    // The image acts as a button: releasing the mouse on it closes the window through eventFilter.
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(32, 32));
    Image1->setCursor(Qt::PointingHandCursor);
    auto *top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addWidget(headline, 1);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("Current Database Path = ")));
    pathRow->addWidget(labpath, 1);
    pathRow->addWidget(labcompanyid);

    auto *basic = fieldGroup(QStringLiteral("Basic Details"),
                             {{QStringLiteral("Enter Name of Company / Firm / Organization"), txtCompanyName},
                              {QStringLiteral("Address Line 1"), txtaddress},
                              {QStringLiteral("Address Line 2"), txtaddress2},
                              {QStringLiteral("City"), txtCity},
                              {QStringLiteral("State"), txtState},
                              {QStringLiteral("Code"), txtstatecode}});
    auto *contact = fieldGroup(QStringLiteral("Contact Details"), {{QStringLiteral("Phone"), txtPhone},
                                                                   {QStringLiteral("Mobile"), txtMobile},
                                                                   {QStringLiteral("Email"), txtEmail},
                                                                   {QStringLiteral("Website"), txtwebsite}});
    auto *registration = fieldGroup(QStringLiteral("Registration Details"), {{QStringLiteral("VAT No."), txtvatno},
                                                                             {QStringLiteral("GST No."), txtGSTNo},
                                                                             {QStringLiteral("PAN No."), txtpanno},
                                                                             {QStringLiteral("CST No."), txtcstno},
                                                                             {QStringLiteral("DL No. 1"), txtdlno1},
                                                                             {QStringLiteral("DL No. 2"), txtdlno2},
                                                                             {QStringLiteral("Deals In"), txtdealsin}});
    auto *year = fieldGroup(QStringLiteral("Financial Year Date Range"),
                            {{QStringLiteral("Financial Year Starting Date"), DTPicker1},
                             {QStringLiteral("Financial Year Will Close On"), DTPicker2}});
    auto *user = fieldGroup(QString(), {{QStringLiteral("User Name :"), txtUserName},
                                        {QStringLiteral("Password :"), txtPassword}});
    auto *note = new QLabel(
        QStringLiteral("User Name and Password are preset to %1: change them here or later in Users.")
            .arg(txtUserName->text()));
    note->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdsave);
    buttons->addWidget(cmdClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(pathRow);
    layout->addWidget(basic);
    layout->addWidget(contact);
    layout->addWidget(registration);
    layout->addWidget(year);
    layout->addWidget(user);
    layout->addWidget(note);
    layout->addLayout(buttons);
}

void frmCreateCompany::pathload()
{
    // With no registry database open, the label stays empty and the company is created under an
    // empty root.
    if (program().RegistryDb)
        labpath->setText(defaultCompanyRoot(*program().RegistryDb));
}

void frmCreateCompany::ida()
{
    // The number is put into the hidden label. It is read again just before creating, and the
    // created company's number replaces it after.
    labcompanyid->setText(QString::number(CompanyCreation(program()).nextCompanyNumber()));
}

void frmCreateCompany::setFinancialYear()
{
    const YearRange year = defaultFinancialYear(QDate::currentDate());
    DTPicker1->setDate(year.start);
    DTPicker2->setDate(year.end);
}

void frmCreateCompany::StateLoad()
{
    // Clearing the box also wipes its edit text. So the typed text is kept and put back after the
    // list is refilled.
    const QString text = txtState->currentText();
    txtState->clear();
    txtState->addItems(stateList());
    txtState->setEditText(text);
}

NewCompany frmCreateCompany::entries() const
{
    NewCompany company;
    company.name = txtCompanyName->text();
    company.address = txtaddress->text();
    company.address2 = txtaddress2->text();
    company.city = txtCity->text();
    company.state = txtState->currentText();
    company.stateCode = txtstatecode->text();
    company.phone = txtPhone->text();
    company.mobile = txtMobile->text();
    company.email = txtEmail->text();
    company.website = txtwebsite->text();
    company.vatNo = txtvatno->text();
    company.gstNo = txtGSTNo->text();
    company.panNo = txtpanno->text();
    company.cstNo = txtcstno->text();
    company.dlNo1 = txtdlno1->text();
    company.dlNo2 = txtdlno2->text();
    company.dealsIn = txtdealsin->text();
    company.yearStart = DTPicker1->date();
    company.yearEnd = DTPicker2->date();
    company.userName = txtUserName->text();
    company.password = txtPassword->text();
    return company;
}

// Maps a refusal to the box the user is sent back to. Any other field gives nullptr.
QWidget *frmCreateCompany::refusedBox(CompanyField field) const
{
    switch (field) {
    case CompanyField::Name:
        return txtCompanyName;
    case CompanyField::State:
        return txtState;
    case CompanyField::StateCode:
        return txtstatecode;
    case CompanyField::Mobile:
        return txtMobile;
    case CompanyField::Password:
        return txtPassword;
    }
    return nullptr;
}

void frmCreateCompany::cmdsave_Click()
{
    // The flag is set before creating and cleared only on failure. After a successful create,
    // further clicks do nothing while the window closes.
    if (m_creating)
        return;
    // A button pressed by its access key takes no focus, so the state box may not have been left yet.
    if (txtState->hasFocus())
        txtState_LostFocus();
    // Creation stops if either picker's takeDate returns false.
    if (!DTPicker1->takeDate() || !DTPicker2->takeDate())
        return;
    const NewCompany company = entries();
    if (const auto refusal = checkNewCompany(company)) {
        // Nothing is created. The message points at the box named by the refusal, under the
        // refusal title.
        tell(this, *refusal, refusedBox(refusal->field), RefusalTitle);
        return;
    }
    m_creating = true;
    CreatedCompany created;
    const bool done = guarded(
        this,
        [this, &company, &created] {
            // The number is read again just before creating, so the label reflects the registry at
            // that moment.
            ida();
            // The company is created under the root shown in labpath.
            created = CompanyCreation(program()).create(company, labpath->text());
        },
        ErrorMessage(&creationFailureText, pl::MessageIcon::Information));
    if (!done) {
        // Clearing the flag after a failure lets the user correct the entries and press Create
        // again.
        m_creating = false;
        return;
    }
    labcompanyid->setText(QString::number(created.number));
    // The new company's folder and database go into the program state before the window closes.
    program().CompanyFolder = created.folder;
    program().CompanyDb = created.database;
    pl::showMessage(this, successText(company), pl::MessageIcon::Information,
                    QStringLiteral("Company Created Sucessfully"));
    backToCompanyList();
}

void frmCreateCompany::backToCompanyList()
{
    Unload();
    // This window is unloaded first, then the company list is shown.
    showWindow<frmCompanyList>();
}

void frmCreateCompany::cmdClose_Click()
{
    backToCompanyList();
}

void frmCreateCompany::Image1_Click()
{
    // Unlike Close, the image only unloads the window and does not reopen the company list.
    Unload();
}

void frmCreateCompany::txtState_Change(const QString &text)
{
    // At most one completion happens per run of keys. Example: typing "ab" with a completion of
    // "abcde" sets "abcde" and selects "cde", from position 2 with length 3, so the next key
    // replaces that tail. Backspace removes the tail without completing again, because it does not
    // reset the count.
    if (m_completions != 0)
        return;
    const std::optional<QString> entry = completeStateName(text);
    if (!entry)
        return;
    ++m_completions;
    QLineEdit *box = txtState->lineEdit();
    box->setText(*entry);
    box->setSelection(int(text.size()), int(entry->size() - text.size()));
}

bool frmCreateCompany::txtState_KeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Swallowing Up and Down keeps the combo from changing the text by stepping through its
        // list.
        return true; // the list is never stepped through
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Backspace:
        return false;
    default:
        // Any other key resets the count, so the edit it makes can be completed again. previewKey
        // runs this before the key reaches the box.
        m_completions = 0;
        return false;
    }
}

void frmCreateCompany::txtState_LostFocus()
{
    // The code is filled only for a state name gstStateCode knows. Otherwise the code box keeps
    // what it had.
    if (const std::optional<QString> code = gstStateCode(txtState->currentText()))
        txtstatecode->setText(*code);
}

bool frmCreateCompany::txtMobile_KeyPress(QKeyEvent *event)
{
    const QString typed = event->text();
    // Only single printable characters are judged. Keys such as Enter, Delete and the arrows pass
    // through.
    if (typed.size() != 1 || !typed.front().isPrint())
        return false;
    // Returning true swallows the key that mobileAccepts refuses for the current text.
    return !mobileAccepts(txtMobile->text(), typed.front());
}

bool frmCreateCompany::previewKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return true;
    }
    QWidget *focus = QApplication::focusWidget();
    // Focus usually sits in the combo's inner line edit, so a child of the combo counts as being
    // in the state box.
    const bool inStateBox = focus && (focus == txtState || txtState->isAncestorOf(focus));
    // State box keys are handled before the Enter order, so Up and Down are swallowed there first.
    if (inStateBox && txtState_KeyDown(event))
        return true;
    // Enter on the last entry, the Create button, is the button's own.
    if (m_enterOrder.handle(event, focus))
        return true;
    // The mobile check comes last, after Enter has already been taken by the Enter order.
    if (focus == txtMobile)
        return txtMobile_KeyPress(event);
    return false;
}

bool frmCreateCompany::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        Image1_Click();
        return true;
    }
    if (watched == txtState || watched == txtState->lineEdit()) {
        // The focus coming back from the box's own drop-down list is no visit: reloading the list
        // then would drop the state just picked from it.
        if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            StateLoad();
        else if (event->type() == QEvent::FocusOut
                 && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            txtState_LostFocus();
    } else if (watched == txtGSTNo && event->type() == QEvent::FocusOut) {
        // Leaving the GST box always replaces the PAN box with the number derived from the GST
        // number, even over a typed PAN.
        txtpanno->setText(panFromGst(txtGSTNo->text()));
    }
    // Every event except the image click also reaches the base class filter.
    return ChildWindow::eventFilter(watched, event);
}

} // namespace pagelark
