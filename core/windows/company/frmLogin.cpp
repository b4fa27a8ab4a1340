#include "core/windows/company/frmLogin.h"

#include "core/rules/company/SignIn.h"
#include "core/rules/mail/MailPassword.h"
#include "core/rules/session/CompanyDatabase.h"
#include "core/rules/session/DevelopRow.h"
#include "core/rules/session/ProgramState.h"
#include "core/rules/session/VendorService.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/MainWorkspace.h"
#include "core/windows/controls/Messages.h"
#include "core/windows/controls/ShippedPicture.h"
#include "core/windows/controls/Styling.h"
#include "core/windows/controls/WindowHelpers.h"
#include "platform/data/ProgramFolder.h"
#include "platform/data/Settings.h"
#include "platform/net/Http.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Prompts.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace pagelark {

namespace {

// The sign-in command reports its failures without the blank after the carriage return.
const ErrorMessage SignInFailure{&ErrorMessage::textWithoutBlank, pl::MessageIcon::Information};

} // namespace

frmLogin::frmLogin(QWidget *parent) : ChildWindow(parent)
{
    setWindowTitle(QStringLiteral("LOGIN"));
    // The picture beside the sign-in panel gives way on narrow screens: the window is never wider
    // than the workspace.
    setMinimumSize(pl::twipsToPixels(QSize(6600, 9795)));
    setMaximumSize(pl::twipsToPixels(QSize(20400, 9795)));
    buildControls();
    m_picture = shippedPicture();
    setPlacement(Placement::TopLeft);
    load();
}

void frmLogin::buildControls()
{
    lblH1 = placed(this, QRect(1320, 7080, 3045, 270), new QLabel);
    lblH2 = placed(this, QRect(1320, 7440, 3045, 270), new QLabel);
    lblH3 = placed(this, QRect(1320, 7800, 3045, 270), new QLabel);
    for (QLabel *decoration : {lblH1, lblH2, lblH3}) {
        fillColour(decoration, 0xC0FFC0);
        textColour(decoration, 0x000000);
    }

    txtUserName = placed(this, QRect(1800, 3630, 3465, 345), new QLineEdit(UserNameHint));
    txtPassword = placed(this, QRect(1800, 4665, 3345, 345), new QLineEdit(PasswordHint));
    for (QLineEdit *box : {txtUserName, txtPassword}) {
        box->setFont(calibri(14.25, true));
        box->installEventFilter(this);
        // The hint is grey; what the user types is clearly darker.
        const QString hint = box->text();
        const auto colourText = [box, hint] { fieldColours(box, 0xFFFFFF, box->text() == hint ? 0x808080 : 0x000000); };
        colourText();
        connect(box, &QLineEdit::textChanged, this, colourText);
    }
    cmdLogin = placed(this, QRect(2040, 5250, 2940, 435), new QPushButton(QStringLiteral("&LOGIN")));
    cmdLogin->setFont(calibri(12, true));
    // The focus shows as a dotted frame where the button otherwise has a frame of its own colour.
    cmdLogin->setStyleSheet(QStringLiteral("QPushButton { color: white; background-color: %1; border: 2px solid %1; }"
                                           "QPushButton:focus { border: 2px dotted white; }")
                                .arg(pl::vbColor(0xDFB33E).name()));
    lblLastLogin = placed(this, QRect(1560, 5940, 4005, 270), new QLabel);
    lblLastLogin->setFont(calibri(11.25, false, true));
    lblLastLogin->setWordWrap(true);
    textColour(lblLastLogin, 0xC0);

    // The three links carry their own captions, underlined as links are.
    const QRect hotspots[] = {{1800, 9000, 615, 375}, {3120, 9000, 615, 375}, {4440, 9000, 495, 375}};
    const char *const captions[] = {"Facebook", "Videos", "Website"};
    for (int i = 0; i < 3; ++i) {
        lblFacebook[i] = placed(this, hotspots[i], new QLabel(QString::fromLatin1(captions[i])));
        QFont font = calibri(10, true);
        font.setUnderline(true);
        lblFacebook[i]->setFont(font);
        textColour(lblFacebook[i], 0xFFE0A0);
        lblFacebook[i]->adjustSize();
        lblFacebook[i]->setCursor(Qt::PointingHandCursor);
        lblFacebook[i]->installEventFilter(this);
    }

    fraLoginID = new QFrame(this);
    txtLoginID = new QLineEdit(fraLoginID);
    fraLoginID->hide();

    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, cmdLogin);

    connect(cmdLogin, &QPushButton::clicked, this, &frmLogin::cmdLogin_Click);
    // From its first change on the password box hides what it holds.
    connect(txtPassword, &QLineEdit::textChanged, this, [this] { txtPassword->setEchoMode(QLineEdit::Password); });
}

void frmLogin::load()
{
    guarded(
        this,
        [this] {
            placeTopLeft();
            pl::Settings::setQav(QStringLiteral("0"));
            fillColour(lblLastLogin, 0xFFFFFF);
            GetLoginDetail();
            DownloadUpdater();
        },
        ErrorMessage::information());
}

void frmLogin::GetLoginDetail()
{
    lblLastLogin->setAlignment(Qt::AlignCenter);
    // The carriage return between date and user starts the second line.
    lblLastLogin->setText(SignIn(companyDatabase()).lastLoginText().replace(u'\r', u'\n'));
    // A long line wraps and the label grows to show it whole.
    lblLastLogin->resize(lblLastLogin->width(),
                         qMax(pl::twipsToPixels(270), lblLastLogin->heightForWidth(lblLastLogin->width())));
}

QRect frmLogin::cardRect() const
{
    QRect card = pl::twipsToPixels(QRect(1080, 2640, 4560, 3900));
    // Two lines of last sign-in reach the card's bottom edge: the card ends a corner's curve and a
    // little more below the text, so the label's white never cuts into the rounded corner.
    const int textBottom = lblLastLogin->geometry().bottom() + CardCornerRadius + 4;
    if (!lblLastLogin->text().isEmpty() && textBottom > card.bottom())
        card.setBottom(textBottom);
    return card;
}

void frmLogin::DownloadUpdater()
{
    // The updater is only fetched, never started; without a configured service nothing is asked.
    // It comes in on a pool thread: a slow or stalled service never holds the window up, and closing
    // the window ends the transfer.
    const QString address = updaterAddress();
    if (address.isEmpty())
        return;
    const QString target = pl::programPath(QStringLiteral("\\Nexvane.exe"));
    pl::runOffThread<bool>(
        this,
        [address, target](const pl::HttpCancel &cancel) {
            DownloadUrlToFile(address, target, UpdaterMaxBytes, cancel);
            return true;
        },
        [this](const bool &) { emit updaterFetched(); });
}

void frmLogin::loginida()
{
    m_loginId = SignIn(*program().CompanyDb).nextLoginNumber();
    txtLoginID->setText(QString::number(m_loginId));
}

void frmLogin::MnuItemEnable()
{
    // Every user gets the same menu: each window applies its own rights.
}

void frmLogin::cmdLogin_Click()
{
    guarded(
        this, [this] { signIn(); }, SignInFailure);
}

void frmLogin::signIn()
{
    pl::Database &db = companyDatabase();
    SignIn rules(db);
    const SignInCheck check = rules.check(txtUserName->text(), txtPassword->text());
    if (check.outcome == SignInCheck::Outcome::UnknownUser) {
        tell(this, Refusal<>{QStringLiteral("Invalid Password")}, txtPassword, QStringLiteral("Login Info"));
        if (txtUserName->text().isEmpty() || txtPassword->text().isEmpty())
            pl::showMessage(this, QStringLiteral("Complete Information"), pl::MessageIcon::Information,
                            QStringLiteral("ok"));
        return;
    }
    if (check.outcome == SignInCheck::Outcome::WrongPassword) {
        pl::showMessage(this, QStringLiteral("Invalid Password"), pl::MessageIcon::Information,
                        QStringLiteral("Login Info"));
        return;
    }

    // Everything that can fail is read first and the log row goes in with the menu, so a failed
    // sign-in leaves neither a log row nor a half signed-in program behind.
    const QString financialYear = rules.financialYearText();
    const CompanyDetails company = rules.company();
    {
        pl::Transaction transaction(db);
        loginida();
        rules.recordLogin(m_loginId, check.user.userId, QDateTime::currentDateTime());
        mainWorkspace().buildMenu();
        transaction.commit();
    }
    MnuItemEnable();
    // A mail password still in the company file goes to the secret store; when that cannot be done now, the
    // next sign-in tries again.
    try {
        MailPassword(program().CompanyFolder).moveOutOfFile(db);
    } catch (const pl::DbError &) {
    }

    ProgramState &state = program();
    state.CurrentUserName = check.user.userName;
    state.CurrentUserId = QString::number(check.user.userId);
    state.CurrentUserPosition = check.user.position;
    state.LoginPosition = check.user.position;
    state.CurrentCompanyCity = company.city;
    state.CurrentCompanyName = company.name;
    state.CurrentCompanyEmail = company.email;
    mainWorkspace().frameWindow()->setWindowTitle(
        signedInCaption({programExecutableName(), state.ProgramVersion, company.name, company.city, financialYear,
                         state.CurrentUserName, state.LoginPosition, state.CompanyFolder}));
    Unload();
}

void frmLogin::lblFacebook_Click(int index)
{
    guarded(
        this,
        [index] {
            const auto develop = DevelopRow::read(pl::required(program().PackageDb));
            if (!develop || index < 0 || index >= int(develop->socialLinks.size()))
                return;
            const QString link = develop->socialLinks.at(std::size_t(index));
            // Only web addresses are handed to the desktop: a stored text is never run as a command.
            if (pl::Http::isWebAddress(link))
                pl::Prompts::instance().openWithShell(link);
        },
        ErrorMessage::information());
}

void frmLogin::backToCompanyList()
{
    Unload();
    showWindow<frmCompanyList>();
}

QSize frmLogin::sizeHint() const
{
    return maximumSize();
}

bool frmLogin::previewKey(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        backToCompanyList();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    QWidget *focus = focusWidget();
    if (focus == txtUserName) {
        txtPassword->setFocus();
        return true;
    }
    if (focus == txtPassword) {
        cmdLogin->setFocus();
        return true;
    }
    if (focus == cmdLogin) {
        cmdLogin->click();
        return true;
    }
    return false;
}

bool frmLogin::eventFilter(QObject *watched, QEvent *event)
{
    const bool textBox = watched == txtUserName || watched == txtPassword;
    if (textBox && event->type() == QEvent::FocusIn) {
        auto *box = static_cast<QLineEdit *>(watched);
        SelectAllText(box);
        // A click places the cursor after the focus came: the text is selected again when the click ends.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
            m_clickedInto = box;
    } else if (textBox && event->type() == QEvent::MouseButtonRelease) {
        auto *box = static_cast<QLineEdit *>(watched);
        // A click into a box that still shows its hint selects it too, so typing replaces it.
        if ((box == m_clickedInto || showsHint(box)) && !box->hasSelectedText())
            SelectAllText(box);
        m_clickedInto = nullptr;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 3; ++i) {
            if (watched == lblFacebook[i]) {
                lblFacebook_Click(i);
                return true;
            }
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

bool frmLogin::showsHint(const QLineEdit *box) const
{
    if (box == txtUserName)
        return box->text() == UserNameHint;
    return box->echoMode() == QLineEdit::Normal && box->text() == PasswordHint;
}

void frmLogin::paintEvent(QPaintEvent *)
{
    // Our own background: a side bar with the sign-in panel and the three link marks under the hotspots.
    QPainter painter(this);
    painter.fillRect(rect(), pl::vbColor(0xF7EFE6));
    const QRect sideBar = pl::twipsToPixels(QRect(0, 0, 6600, 9795));
    painter.fillRect(sideBar, pl::vbColor(0x6B3A1F));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(pl::vbColor(0xFFFFFF));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(cardRect(), CardCornerRadius, CardCornerRadius);
    painter.setPen(pl::vbColor(0x6B3A1F));
    painter.setFont(calibri(18, true));
    painter.drawText(pl::twipsToPixels(QRect(1080, 2760, 4560, 600)), Qt::AlignCenter, QStringLiteral("Sign in"));
    // The program's picture fills the rest of the window, kept in proportion.
    if (!m_picture.isNull()) {
        const QRect area = rect().adjusted(sideBar.width(), 0, 0, 0).marginsRemoved(QMargins(40, 40, 40, 40));
        const QSize size = m_picture.size().scaled(area.size(), Qt::KeepAspectRatio);
        const QRect target(area.center() - QPoint(size.width() / 2, size.height() / 2), size);
        painter.drawPixmap(target, m_picture);
    }
}

} // namespace pagelark
