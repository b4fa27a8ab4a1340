// Keys at the desk with the real Qt boxes: a box owns its keys, Enter presses the default or the
// focused button, and a refusal leaves the refused text marked for the next key.

#include "administration/windows/frmCreateCompany.h"
#include "administration/windows/frmPosition.h"
#include "administration/windows/frmUsers.h"
#include "app/Windows.h"
#include "catalogue/windows/SheetImportPanel.h"
#include "catalogue/windows/frmBook.h"
#include "catalogue/windows/frmBookList.h"
#include "catalogue/windows/frmGroup.h"
#include "catalogue/windows/frmLibraryCard.h"
#include "circulation/windows/frmBookIssue.h"
#include "circulation/windows/frmBookReceipt.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/company/frmLogin.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/widgets/Prompts.h"
#include "platform/widgets/WindowRegistry.h"
#include "registers/windows/frmLedger.h"
#include "tests/support/ProgramSession.h"
#include "tests/support/WindowKeys.h"

#include <QAccessible>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using namespace pagelark;

namespace {

using pltest::typeAndEnter;
using pltest::typeInto;

// Answers every real box that opens with one key, and writes down what each box said.
class BoxAnswerer : public QObject
{
public:
    // The timer keeps firing while a modal box runs its own event loop, so poll sees boxes that
    // the code under test opens and blocks on. The answerer must exist before the key or click
    // that opens the box; it stops when it goes out of scope.
    explicit BoxAnswerer(Qt::Key key) : m_key(key)
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::poll);
        m_timer.start(20);
    }

    // Each box's text in the order the boxes appeared: a message box's text or an input box's
    // label. Other modal widgets still get the key but add nothing here.
    QStringList texts;
    // What a message box's label reads, as a screen reader gets it.
    QStringList readTexts;
    // Titles of boxes too narrow to show them whole beside the frame's buttons.
    QStringList cutTitles;

private:
    // Gives each new modal widget exactly one key. The timer fires again before a box has closed,
    // so m_last makes later ticks on the same box return at once.
    void poll()
    {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || box == m_last)
            return;
        m_last = box;
        QFont titleFont = box->font();
        titleFont.setBold(true);
        // The bold title plus 100 px of room for the frame's buttons must fit the box's width. For
        // example, a title 300 px wide on a 350 px box gives 350 < 400, so it is recorded as cut.
        if (box->width() < QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + 100)
            cutTitles << box->windowTitle();
        if (auto *message = qobject_cast<QMessageBox *>(box)) {
            texts << message->text();
            // The label is looked up by Qt's own object name for a message box label; if it is not
            // found, readTexts gets no entry for that box and a comparison of readTexts fails.
            if (auto *label = message->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                readTexts << QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        } else if (auto *input = qobject_cast<QInputDialog *>(box))
            texts << input->labelText();
        // Boxes that pile up are closed without keys, so a fault ends instead of looping.
        if (texts.size() > 4) {
            // The fifth text is still recorded before the reject, so a comparison of texts shows
            // the pile-up rather than hanging on an endless series of boxes.
            static_cast<QDialog *>(box)->reject();
            return;
        }
        // Sending the key to the focused widget lets Enter reach the focused or default button and
        // Esc close the box, as a real key would.
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, m_key);
    }

    Qt::Key m_key;
    QTimer m_timer;
    // A QPointer reads as null once its box is deleted, so a later box is not mistaken for the old
    // one.
    QPointer<QWidget> m_last;
};

// The check run by a button while the box keeps the focus (its access key).
void typeAndPress(QLineEdit *box, const QString &text, QPushButton *button)
{
    // click() presses the button without moving the focus, so the text box still has the focus
    // when the check runs.
    typeInto(box, text);
    button->click();
}

// A refusal as a librarian meets it: a window opened, a text typed into one of its boxes and the key or
// button that checks it; then the box the refusal gives the focus back to.
struct RefusalAtTheDesk
{
    // Used both as the data row name and as the key find_if looks up, so every name in the table
    // must differ.
    QString name;
    // The exact text the refusal's box must show; it is compared whole.
    QString message;
    // What the librarian types next: the box's whole text once typed.
    QString typed;
    // Opens the window, leads it into the refusal, and returns the box that must hold the focus
    // afterwards. It runs only inside a test, after that test has seeded the database.
    std::function<QLineEdit *()> refuse;
};

const std::vector<RefusalAtTheDesk> &refusalsAtTheDesk()
{
    // The table is built once and kept for every test; only the lambdas run per test, each in that
    // test's fresh session.
    static const std::vector<RefusalAtTheDesk> refusals{
        {"Book Issue, no such card", "Invalid Card No.", "104",
         [] {
             auto *w = showWindow<frmBookIssue>();
             // No card 9999 is seeded (the test stores only card 7), so Enter in the card field is
             // refused.
             typeAndEnter(w->txtCardNo, QStringLiteral("9999"));
             return w->txtCardNo;
         }},
        {"Book Issue, no such book", "Accession No. is Not Valid", "104",
         [] {
             auto *w = showWindow<frmBookIssue>();
             // Card 7 is the seeded card, so it passes and the refusal comes from the accession
             // number; only A-1 is stored.
             typeAndEnter(w->txtCardNo, QStringLiteral("7"));
             typeAndEnter(w->txtAccessionNo, QStringLiteral("Z-9"));
             return w->txtAccessionNo;
         }},
        {"Book Received, no such card", "Invalid Card No.", "104",
         [] {
             auto *w = showWindow<frmBookReceipt>();
             typeAndEnter(w->txtCardNo, QStringLiteral("9999"));
             return w->txtCardNo;
         }},
        {"Book Received, a fine that is no number",
         "The fine is too large to be a number\rCheck the fine per day of the member's group, or type the fine", "12",
         [] {
             auto *w = showWindow<frmBookReceipt>();
             // setText runs none of the per-key checks, so the save reaches the fine's check with
             // a valid card and book.
             w->txtCardNo->setText(QStringLiteral("7"));
             w->txtAccessionNo->setText(QStringLiteral("A-1"));
             // The text "inf" is typed as the fine; the expected message treats it as too large to
             // be a number.
             typeAndPress(w->txtTotalFine, QStringLiteral("inf"), w->cmdsave);
             return w->txtTotalFine;
         }},
        {"Book Received, a fine receipt that is no number", "Invalid Fine Receipt No.", "12",
         [] {
             auto *w = showWindow<frmBookReceipt>();
             w->txtCardNo->setText(QStringLiteral("7"));
             w->txtAccessionNo->setText(QStringLiteral("A-1"));
             // The receipt number holds letters, so the save refuses it as a receipt number.
             typeAndPress(w->txtFineReceiptNo, QStringLiteral("R-12"), w->cmdsave);
             return w->txtFineReceiptNo;
         }},
        {"Book Entry, a stored accession number", "Accession No. Already Exits", "5",
         [] {
             auto *w = showWindow<frmBook>();
             // New puts the window into entry mode. A-1 is the stored book, so Enter on it is
             // refused.
             w->cmdNew->click();
             typeAndEnter(w->txtAccessionNo, QStringLiteral("A-1"));
             return w->txtAccessionNo;
         }},
        {"Book Entry, a stored title", "Book Title Already Exits", "104",
         [] {
             auto *w = showWindow<frmBook>();
             w->cmdNew->click();
             // B-1 is not stored and passes, so the title check is the one that refuses.
             typeAndEnter(w->txtAccessionNo, QStringLiteral("B-1"));
             typeAndEnter(w->txtTitle, QStringLiteral("Gitanjali"));
             return w->txtTitle;
         }},
        {"Library Card, a card number below 1", "Card No. must be greater than 0", "104",
         [] {
             auto *w = showWindow<frmLibraryCard>();
             w->txtName->setText(QStringLiteral("Asha Rao"));
             // A card number of 0 fails the check that it is greater than 0.
             typeAndPress(w->txtCardNo, QStringLiteral("0"), w->cmdsave);
             return w->txtCardNo;
         }},
        {"Group, no name", "Enter Group Name", "104",
         [] {
             auto *w = showWindow<frmGroup>();
             // An empty text is typed, so the save meets a group with no name.
             typeAndPress(w->txtGroupName, QString(), w->cmdsave);
             return w->txtGroupName;
         }},
        {"Users, a name taken", "User Name already exists", "104",
         [] {
             auto *w = showWindow<frmUsers>();
             w->cmdAdd->click();
             // The first Add starts a new user and the second saves it. The lowercase "admin" is
             // refused against the stored "ADMIN", so the name check ignores case.
             w->cboPosition->setCurrentText(QStringLiteral("SUPER USER"));
             w->txtPassword->setText(QStringLiteral("pw"));
             typeAndPress(w->txtUserName, QStringLiteral("admin"), w->cmdAdd);
             return w->txtUserName;
         }},
        {"Positions, a blank name", "Enter Position Name", "104",
         [] {
             auto *w = showWindow<frmPosition>();
             // Three spaces count as a blank name.
             typeAndPress(w->txtPositionName, QStringLiteral("   "), w->cmdAdd);
             return w->txtPositionName;
         }},
        {"Positions, the name kept for the first user",
         "SUPER USER is kept for the first user and cannot be a position name", "104",
         [] {
             auto *w = showWindow<frmPosition>();
             // The mixed-case "Super User" is refused like the reserved upper-case name.
             typeAndPress(w->txtPositionName, QStringLiteral("Super User"), w->cmdAdd);
             return w->txtPositionName;
         }},
        {"Create Company, a short mobile number", "Pls Enter 10 Digit Mobile No.", "9876543210",
         [] {
             auto *w = showWindow<frmCreateCompany>();
             // Name, state and state code are filled first so that the mobile number is the check
             // the save stops at; 5 digits fall short of 10.
             w->txtCompanyName->setText(QStringLiteral("Hillside Library"));
             w->txtState->setEditText(QStringLiteral("Kerala"));
             w->txtstatecode->setText(QStringLiteral("32"));
             typeAndPress(w->txtMobile, QStringLiteral("12345"), w->cmdsave);
             return w->txtMobile;
         }},
        {"Book import, From after To", "From Row No. cannot be greater than To Row No.", "2",
         [] {
             auto *list = showWindow<frmBookList>();
             list->cmdImport->click();
             SheetImportPanel *panel = list->fraImport;
             panel->txtToRow->setText(QStringLiteral("5"));
             // From 9 is greater than To 5, so the import refuses before reading a sheet.
             typeAndPress(panel->txtFromRow, QStringLiteral("9"), panel->cmdImportData);
             return panel->txtFromRow;
         }},
        {"Card import, To outside the sheet", "To Row No. must be a row of the sheet (1 to 1048576)", "5",
         [] {
             auto *cards = showWindow<frmLibraryCard>();
             // The card window's import panel opens on a mouse click on the label rather than on a
             // button.
             QTest::mouseClick(cards->lblImport, Qt::LeftButton);
             SheetImportPanel *panel = cards->fraImport;
             panel->txtFromRow->setText(QStringLiteral("1"));
             // A To row of 0 lies below the sheet's first row.
             typeAndPress(panel->txtToRow, QStringLiteral("0"), panel->cmdImportData);
             return panel->txtToRow;
         }},
        {"Ledger, no such card", "Invalid Card No.", "104",
         [] {
             auto *w = showWindow<frmLedger>();
             typeAndEnter(w->txtCardNo, QStringLiteral("9999"));
             return w->txtCardNo;
         }},
        {"Sign-in, an unknown user", "Invalid Password", "104",
         [] {
             // An unknown user is refused with the same message as a wrong password, and the focus
             // goes to the password box.
             auto *w = showWindow<frmLogin>();
             w->txtUserName->setText(QStringLiteral("NOBODY"));
             typeAndPress(w->txtPassword, QStringLiteral("secret"), w->cmdLogin);
             return w->txtPassword;
         }},
    };
    return refusals;
}

} // namespace

// Each test starts a fresh program session with a template company, a user ADMIN holding a known
// password, and the real Qt boxes. cleanup releases every window before the session ends.
class DeskKeysTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

    frmLogin *openLogin()
    {
        // Showing the window alone does not make the main window active; without activation, the
        // focus checks in the tests would fail. A failed wait only warns.
        auto *login = showWindow<frmLogin>();
        QApplication::setActiveWindow(mainWindow());
        if (!QTest::qWaitForWindowActive(mainWindow()))
            qWarning("main window not active");
        return login;
    }

    // The book window in "&Save" mode with an empty accession field that has the focus, and one
    // book stored with the accession number 100.
    frmBook *newBookWithOneStored()
    {
        // Stored directly with accession 100, so the number the window offers next is 101.
        program().CompanyDb->insert(QStringLiteral("Book"), {{QStringLiteral("BookID"), 1},
                                                             {QStringLiteral("AccessionNo"), QStringLiteral("100")},
                                                             {QStringLiteral("title"), QStringLiteral("Stored")}});
        frmBook *form = showWindow<frmBook>();
        QApplication::setActiveWindow(mainWindow());
        if (!QTest::qWaitForWindowActive(mainWindow()))
            qWarning("main window not active");
        // New switches the window into "&Save" mode; processing events lets the focus settle on
        // the accession field.
        form->cmdNew->click();
        QApplication::processEvents();
        return form;
    }

    // What the window manager does once a box has closed, after the handler that showed it has ended:
    // the main window is active again and its focused control gets the focus back.
    static void windowBackFromTheBox()
    {
        // Brings activation back to the main window, which restores the focus to its last focused
        // control.
        mainWindow()->activateWindow();
        if (!QTest::qWaitForWindowActive(mainWindow()))
            qWarning("main window not active");
    }

private slots:
    void init()
    {
        // Windows are registered inside the session's setup, before the template company opens.
        m_session = std::make_unique<pltest::ProgramSession>([] {
            registerProgramWindows();
            pltest::ProgramSession::registerStandIn(frmCompanyList::WindowName);
        });
        m_session->openTemplateCompany();
        // User 2 is ADMIN with the password the login tests type; its position is SUPER USER.
        program().CompanyDb->insert(QStringLiteral("Users"),
                                    {{QStringLiteral("UserID"), 2},
                                     {QStringLiteral("UserName"), QStringLiteral("ADMIN")},
                                     {QStringLiteral("UserPosition"), QStringLiteral("SUPER USER")},
                                     {QStringLiteral("Password"), pl::PasswordHash::hash(QStringLiteral("secret"))}});
        // The real boxes, as the program shows them.
        pl::Prompts::install(std::make_unique<pl::QtPrompts>());
    }
    void cleanup()
    {
        // The registry is reset first so its windows are released; flushDeletes then runs the
        // deferred deletes while the session still exists.
        pl::WindowRegistry::instance().reset();
        pltest::ProgramSession::flushDeletes();
        m_session.reset();
    }

    void aKeyInAMessageBoxBelongsToTheBox_data()
    {
        // Each row sends one key to the box: Esc and Enter must both close it and do nothing else.
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void aKeyInAMessageBoxBelongsToTheBox()
    {
        QFETCH(int, key);
        QPointer<frmLogin> login = openLogin();
        login->txtUserName->setText(QStringLiteral("ADMIN"));
        login->txtPassword->setText(QStringLiteral("wrong"));
        // The focus is on the login button, so Return in the test presses it and the wrong
        // password raises the box.
        login->cmdLogin->setFocus();
        BoxAnswerer answerer{Qt::Key(key)};
        QTest::keyClick(login->cmdLogin, Qt::Key_Return);
        // Deletions that were deferred run now, so the QPointer would read null if the login
        // window had been closed.
        pltest::ProgramSession::flushDeletes();
        // One box, closed by its own key; the window behind it stays as it was.
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Invalid Password")});
        QVERIFY(login);
        QVERIFY(login->isVisible());
        // No user name was set, so the sign-in did not go through.
        QVERIFY(program().CurrentUserName.isEmpty());
    }

    void boxesShowTheirWholeTitle()
    {
        QWidget *window = showWindow<frmBook>();
        BoxAnswerer answerer(Qt::Key_Return);
        // One message and one input box, each with a long title; the answerer closes both with
        // Enter and checks that each title fits.
        pl::showMessage(window, QStringLiteral("Pls Enter State Name"), pl::MessageIcon::Information,
                        QStringLiteral("Don't Create Company"));
        pl::Prompts::instance().input(window, pl::InputRequest{QStringLiteral("No."),
                                                               QStringLiteral("Enter the Accession Number of the Book"),
                                                               {},
                                                               false});
        QCOMPARE(answerer.texts.size(), 2);
        QCOMPARE(answerer.cutTitles, QStringList());
    }

    // A stored title quoted in a message reads as stored, even one that looks like markup.
    void aMessageShowsItsTextAsItStands()
    {
        QWidget *window = showWindow<frmBook>();
        BoxAnswerer answerer(Qt::Key_Return);
        // The tags and the carriage return must reach the accessible name unchanged, so the box
        // shows the text as plain text rather than rich text.
        const QString text = QStringLiteral("Title: <b>Physics</b> <i>Part 1</i>\rAcc. No. 5");
        pl::showMessage(window, text, pl::MessageIcon::Information);
        QCOMPARE(answerer.readTexts, QStringList{text});
    }

    void escInAnInputBoxLeavesTheWindowOpen()
    {
        QPointer<frmBook> form = showWindow<frmBook>();
        BoxAnswerer answerer(Qt::Key_Escape);
        // Esc cancels the input box, so the preset "7" is not returned and the result is empty.
        const QString typed = pl::Prompts::instance().input(
            form, pl::InputRequest{QStringLiteral("Enter Accession No."), {}, QStringLiteral("7"), false});
        pltest::ProgramSession::flushDeletes();
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Enter Accession No.")});
        QVERIFY(typed.isEmpty());
        QVERIFY(form);
    }

    void enterOnAQuestionPressesItsDefaultButton_data()
    {
        QTest::addColumn<pl::MessageButtons>("buttons");
        QTest::addColumn<pl::MessageAnswer>("answer");
        // The expected answer is the button Enter presses: Yes, Yes, Ok and Retry for the four
        // button sets.
        QTest::newRow("Yes/No") << pl::MessageButtons::YesNo << pl::MessageAnswer::Yes;
        QTest::newRow("Yes/No/Cancel") << pl::MessageButtons::YesNoCancel << pl::MessageAnswer::Yes;
        QTest::newRow("OK/Cancel") << pl::MessageButtons::OkCancel << pl::MessageAnswer::Ok;
        QTest::newRow("Retry/Cancel") << pl::MessageButtons::RetryCancel << pl::MessageAnswer::Retry;
    }
    void enterOnAQuestionPressesItsDefaultButton()
    {
        QFETCH(pl::MessageButtons, buttons);
        QFETCH(pl::MessageAnswer, answer);
        QPointer<frmBook> form = showWindow<frmBook>();
        BoxAnswerer answerer(Qt::Key_Return);
        const auto given = pl::showMessage(form, QStringLiteral("Are You Sure To Delete this Book"),
                                           pl::MessageIcon::Question, QString(), buttons);
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(given, answer);
        QVERIFY(form);
    }

    // The save command sends the user back to the accession field offered the next number, selected so
    // that typing replaces it, whether the save was pressed from the field or on the button.
    void aRefusedSaveOffersTheNextAccessionNoToTypeOver_data()
    {
        QTest::addColumn<QString>("accession");
        QTest::addColumn<bool>("fromTheButton");
        QTest::addColumn<QString>("message");
        // Each row gives the accession text typed before the save, how the save is pressed, and
        // the refusal expected.
        QTest::newRow("empty, key in the field") << "" << false << "Enter Accession No.";
        QTest::newRow("empty, button clicked") << "" << true << "Enter Accession No.";
        QTest::newRow("stored, key in the field") << "100" << false << "Accession No. Already Exits";
    }
    void aRefusedSaveOffersTheNextAccessionNoToTypeOver()
    {
        QFETCH(QString, accession);
        QFETCH(bool, fromTheButton);
        QFETCH(QString, message);
        frmBook *form = newBookWithOneStored();
        // newBookWithOneStored leaves the focus on the accession field; this checks that before
        // typing.
        QCOMPARE(QApplication::focusWidget(), form->txtAccessionNo);
        QTest::keyClicks(form->txtAccessionNo, accession);
        form->txtTitle->setText(QStringLiteral("Gitanjali"));
        BoxAnswerer answerer(Qt::Key_Return);
        if (fromTheButton)
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        else
            QTest::keyClick(form->txtAccessionNo, Qt::Key_S, Qt::AltModifier);
        // A button's key clicks it a moment later.
        QTRY_COMPARE(answerer.texts, QStringList{message});
        windowBackFromTheBox();
        QCOMPARE(QApplication::focusWidget(), form->txtAccessionNo);
        // The stored 100 plus one gives the 101 offered.
        QCOMPARE(form->txtAccessionNo->text(), QStringLiteral("101"));
        QTest::keyClicks(form->txtAccessionNo, QStringLiteral("205"));
        // Typing replaced 101 whole, so the offered text was selected.
        QCOMPARE(form->txtAccessionNo->text(), QStringLiteral("205"));
    }

    // A box over the window or a context menu takes the focus and gives it back: that is no new visit
    // to the field, so the number typed there stays.
    void theFocusComingBackKeepsTheTypedAccession_data()
    {
        QTest::addColumn<bool>("throughAMenu");
        QTest::newRow("box after Enter on a stored number") << false;
        QTest::newRow("context menu") << true;
    }
    void theFocusComingBackKeepsTheTypedAccession()
    {
        QFETCH(bool, throughAMenu);
        frmBook *form = newBookWithOneStored();
        QCOMPARE(QApplication::focusWidget(), form->txtAccessionNo);
        QTest::keyClicks(form->txtAccessionNo, QStringLiteral("100"));
        if (throughAMenu) {
            const QPoint inside(5, 5);
            // A keyboard context menu event at a point inside the field is sent directly; the
            // popup then takes the focus until Esc closes it.
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, inside, form->txtAccessionNo->mapToGlobal(inside));
            QApplication::sendEvent(form->txtAccessionNo, &menuKey);
            QTRY_VERIFY(QApplication::activePopupWidget());
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
        } else {
            BoxAnswerer answerer(Qt::Key_Return);
            QTest::keyClick(form->txtAccessionNo, Qt::Key_Return);
            QCOMPARE(answerer.texts, QStringList{QStringLiteral("Accession No. Already Exits")});
            // The refused accession is still copied into the barcode field.
            QCOMPARE(form->txtBarcode->text(), QStringLiteral("100"));
            windowBackFromTheBox();
        }
        QCOMPARE(QApplication::focusWidget(), form->txtAccessionNo);
        // The focus came back without being a new visit, so the typed 100 was not replaced by the
        // offered number.
        QCOMPARE(form->txtAccessionNo->text(), QStringLiteral("100"));
    }

    // Every refusal that gives the focus back to a box leaves the box's whole text marked, so the digits typed
    // next replace it (not "9999104"). The real box closes by Enter; the scripted one takes the window's
    // activation while it is open, and the window takes it back only after the refusal gave the focus.
    void aRefusalMarksWhatItRefused_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("realBox");
        // Each refusal runs twice: once with the real Qt box and once with the scripted prompts.
        for (const RefusalAtTheDesk &refusal : refusalsAtTheDesk()) {
            QTest::newRow(qPrintable(refusal.name + QStringLiteral(", real box"))) << refusal.name << true;
            QTest::newRow(qPrintable(refusal.name + QStringLiteral(", scripted box"))) << refusal.name << false;
        }
    }
    void aRefusalMarksWhatItRefused()
    {
        QFETCH(QString, refusal);
        QFETCH(bool, realBox);
        const auto found = std::find_if(refusalsAtTheDesk().begin(), refusalsAtTheDesk().end(),
                                        [&](const RefusalAtTheDesk &known) { return known.name == refusal; });
        QVERIFY(found != refusalsAtTheDesk().end());
        pl::Database &db = *program().CompanyDb;
        // The seeded group, card 7 and book A-1 are what the table's refusals check against.
        db.execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, FinePerDay, MaxBooks, MaxDays) "
                                  "VALUES (1, 'Class X', 2.5, 2, 14)"));
        db.execute(QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, GroupName, RollNo, Name) "
                                  "VALUES (1, 7, 1, 'Class X', 'R-1', 'Asha Rao')"));
        db.execute(QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title) VALUES (1, 'A-1', 'Gitanjali')"));
        // Signed in as the seeded super user, so every window in the table may open.
        program().CurrentUserId = QStringLiteral("2");
        program().CurrentUserPosition = QStringLiteral("SUPER USER");
        mainWindow()->show();
        QApplication::setActiveWindow(mainWindow());
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));

        std::optional<BoxAnswerer> answerer;
        pltest::ScriptedPrompts *prompts = nullptr;
        if (realBox) {
            answerer.emplace(Qt::Key_Return);
        } else {
            prompts = pltest::ScriptedPrompts::install();
            // While its message is shown, the scripted box clears the active window, as a real box
            // takes the activation.
            prompts->whileShown = [](const pl::Message &) { QApplication::setActiveWindow(nullptr); };
        }
        QLineEdit *box = found->refuse();
        // QTRY waits because the real box is answered by the timer, not at once.
        QTRY_COMPARE(realBox ? answerer->texts : prompts->shownTexts(), QStringList{found->message});
        // The window gets its activation back only now, after the refusal has set the focus.
        QApplication::setActiveWindow(mainWindow());
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        QCOMPARE(QApplication::focusWidget(), box);
        // The typed digits must replace the refused text whole, so the final text equals them.
        QTest::keyClicks(box, found->typed);
        QCOMPARE(box->text(), found->typed);
    }

    void enterOnAFocusedButtonPressesIt()
    {
        // The book window's Enter order ends on its main button: Enter there saves.
        frmBook *form = showWindow<frmBook>();
        QApplication::setActiveWindow(mainWindow());
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        form->cmdNew->click();
        // The focus passes through the title and back to the accession field before the title is
        // filled, as when the fields are walked at the desk.
        form->txtTitle->setFocus();
        form->txtAccessionNo->setFocus();
        form->txtTitle->setText(QStringLiteral("Gitanjali"));
        form->cmdNew->setFocus();
        BoxAnswerer answerer(Qt::Key_Return);
        // Enter on the focused "&Save" button saves the book; afterwards one book is stored and
        // the caption is back to "&New".
        QTest::keyClick(form->cmdNew, Qt::Key_Return);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("New Book has been Added")});
        QCOMPARE(program().CompanyDb->scalar(QStringLiteral("SELECT count(*) FROM Book")).toLongLong(), 1LL);
        QCOMPARE(form->cmdNew->text(), QStringLiteral("&New"));
    }
};

QTEST_MAIN(DeskKeysTest)
#include "tst_deskkeys.moc"
