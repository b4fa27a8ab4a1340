/*
 * Shows and edits the company's details. LvLoad reads the Company row through CompanyInformation
 * when the window opens and fills the boxes with showWhole. Apply builds a CompanyInfoChange that
 * carries a mail password only if one was typed, and writes it. It then copies the change into the
 * program state and rebuilds the main window's caption from that state. Enter steps through the
 * boxes in a fixed order, and Escape closes the window without saving.
 */
#include "administration/windows/frmCompanyInformation.h"

#include "administration/rules/CompanyInformation.h"
#include "administration/windows/AdminWindowHelpers.h"
#include "core/rules/company/SignIn.h"
#include "core/rules/mail/MailPassword.h"
#include "core/rules/session/CompanyDatabase.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/EnterOrder.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"
#include "core/windows/controls/Styling.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/data/Settings.h"
#include "platform/widgets/Geometry.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pagelark {

namespace {

// This limit applies to typing only. Stored values longer than 50 still load whole, because
// showWhole widens the box's limit.
constexpr int BoxLimit = 50;
// This appears only as placeholder text, so txtPassword->text() stays empty until the user types.
const QString StoredPasswordHint = QStringLiteral("********");

QLineEdit *box()
{
    auto *edit = new QLineEdit;
    edit->setMaxLength(BoxLimit);
    // The minimum width is 5400 twips, converted to pixels.
    edit->setMinimumWidth(pl::twipsToPixels(5400));
    return edit;
}

} // namespace

frmCompanyInformation::frmCompanyInformation(QWidget *parent)
    : ChildWindow(parent), txtCompanyName(box()), txtAddress(box()), txtCity(box()), txtPhone(box()), txtEmail(box()),
      txtPassword(box()), cmdSee(new QToolButton), cmdApply(new QPushButton(QStringLiteral("&Apply"))),
      lblLink(new QLabel)
{
    setWindowTitle(QStringLiteral("Company Information"));

    auto *heading = boldLabel(QStringLiteral("LIBRARY INFO"), 14);
    heading->setAlignment(Qt::AlignCenter);

    txtPassword->setEchoMode(QLineEdit::Password);
    cmdSee->setIcon(eyeIcon());
    cmdSee->setToolTip(QStringLiteral("Show or mask the typed password"));
    // With no focus, clicking the eye leaves the caret in the password box.
    cmdSee->setFocusPolicy(Qt::NoFocus);
    auto *passwordRow = new QHBoxLayout;
    passwordRow->setContentsMargins(0, 0, 0, 0);
    passwordRow->addWidget(txtPassword, 1);
    passwordRow->addWidget(cmdSee);

    auto *details = new QGroupBox;
    auto *form = new QFormLayout(details);
    form->addRow(QStringLiteral("Library Name"), txtCompanyName);
    form->addRow(QStringLiteral("Address"), txtAddress);
    form->addRow(QStringLiteral("City"), txtCity);
    form->addRow(QStringLiteral("Contact No."), txtPhone);
    form->addRow(QStringLiteral("Gmail ID (Sender)"), txtEmail);
    form->addRow(QStringLiteral("Gmail A/c Password"), passwordRow);

    lblLink->setText(QStringLiteral("<a href=\"settings\">Click here to Gmail Setting</a>"));
    lblLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    lblLink->setCursor(Qt::PointingHandCursor);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblLink);
    bottom->addStretch();
    bottom->addWidget(cmdApply);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(details);
    layout->addLayout(bottom);
    layout->addStretch();

    connect(cmdApply, &QPushButton::clicked, this, &frmCompanyInformation::cmdApply_Click);
    connect(cmdSee, &QToolButton::clicked, this, &frmCompanyInformation::cmdSee_Click);
    // The link's target text is ignored; lblLink_Click always opens mailSettingsUrl().
    connect(lblLink, &QLabel::linkActivated, this, [this] { lblLink_Click(); });
    // From the first keystroke the box holds a new password; the stored one is never put into it.
    connect(txtPassword, &QLineEdit::textEdited, this, [this] {
        // The flag stays set for the life of the window. If a typed password is later deleted,
        // Apply sends an empty password rather than keeping the stored one.
        m_passwordTyped = true;
        txtPassword->setPlaceholderText(QString());
    });

    // The eye button is left out of this order, so Enter on the password moves straight to Apply.
    m_enterOrder.setOrder({txtCompanyName, txtAddress, txtCity, txtPhone, txtEmail, txtPassword, cmdApply});
    // Enter on a focused button presses it.
    cmdApply->setAutoDefault(true);
    setPlacement(Placement::TopLeft);
    // LvLoad runs after the signals are connected. Filling the boxes uses setText, which does not
    // emit textEdited, so loading never sets m_passwordTyped.
    LvLoad();
}

void frmCompanyInformation::LvLoad()
{
    guarded(
        this,
        [this] {
            const std::optional<CompanyInfo> info = CompanyInformation(companyDatabase(), program().CompanyFolder)
                                                        .read();
            // With no Company row the boxes stay empty and no message is shown.
            if (!info)
                return;
            showWhole(txtCompanyName, info->name, BoxLimit);
            showWhole(txtAddress, info->address, BoxLimit);
            showWhole(txtCity, info->city, BoxLimit);
            showWhole(txtPhone, info->phone, BoxLimit);
            showWhole(txtEmail, info->senderEmail, BoxLimit);
            // The hint only tells the user that a password is stored; the stored value never
            // reaches the window.
            txtPassword->setPlaceholderText(info->mailPasswordStored ? StoredPasswordHint : QString());
        },
        ErrorMessage::information());
}

void frmCompanyInformation::cmdApply_Click()
{
    guarded(
        this,
        [this] {
            CompanyInfoChange change{txtCompanyName->text(), txtAddress->text(), txtCity->text(),
                                     txtPhone->text(),       txtEmail->text(),   std::nullopt};
            // Without typing, mailPassword stays nullopt, and the stored password is left as it
            // is.
            if (m_passwordTyped)
                change.mailPassword = txtPassword->text();
            const CompanyInfoApplied applied = CompanyInformation(companyDatabase(), program().CompanyFolder)
                                                   .apply(change);
            // A count of 0 means no row was written. Returning here also leaves the program state
            // and caption unchanged.
            if (applied.rows == 0) {
                tell(this, QStringLiteral("This company has no details row to update: nothing was saved."));
                return;
            }
            // The program state is updated only after a successful write. The caption below reads
            // these new values, so it must come after this call.
            takeSignedInDetails(program(), change);
            refreshMainWindowCaption();
            pl::showMessage(this, QStringLiteral("Company Update"), pl::MessageIcon::Information);
            // The success message comes first. The extra notice follows only when apply reports
            // that the password is kept just for this run.
            if (applied.passwordForThisRunOnly)
                tell(this, MailPassword::keptForThisRunMessage());
        },
        ErrorMessage::information());
}

void frmCompanyInformation::refreshMainWindowCaption()
{
    const ProgramState &state = program();
    // The caption uses the updated name and city from the program state. The financial year text
    // is read fresh from the company database.
    mainWindow()->setWindowTitle(signedInCaption({programExecutableName(), state.ProgramVersion,
                                                  state.CurrentCompanyName, state.CurrentCompanyCity,
                                                  SignIn(companyDatabase()).financialYearText(), state.CurrentUserName,
                                                  state.LoginPosition, state.CompanyFolder}));
}

void frmCompanyInformation::cmdSee_Click()
{
    txtPassword->setEchoMode(txtPassword->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
}

QString frmCompanyInformation::mailSettingsUrl()
{
    // The host is read from the settings on every call; only the page path is fixed.
    return QStringLiteral("https://%1/lesssecureapps").arg(pl::Settings::mailAccountHost());
}

void frmCompanyInformation::lblLink_Click()
{
    pl::Prompts::instance().openWithShell(mailSettingsUrl());
}

bool frmCompanyInformation::previewKey(QKeyEvent *event)
{
    // Escape closes the window without applying anything typed.
    if (event->key() == Qt::Key_Escape) {
        Unload();
        return true;
    }
    // Enter on the password only moves on to Apply; it applies nothing.
    return m_enterOrder.handle(event, focusWidget());
}

} // namespace pagelark
