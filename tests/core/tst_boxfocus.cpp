// A box that closes gives the front and the focus back to the window that showed it: after a save, an update
// or a delete answered at the box, the window's own keys act on it, never on a window open beside it (the
// book list's Delete is Alt+L, its New Alt+N, its Close Alt+C).

#include "administration/windows/frmPosition.h"
#include "administration/windows/frmUsers.h"
#include "app/Windows.h"
#include "catalogue/windows/frmBook.h"
#include "catalogue/windows/frmBookList.h"
#include "catalogue/windows/frmGroup.h"
#include "catalogue/windows/frmLibraryCard.h"
#include "circulation/rules/CirculationDesk.h"
#include "circulation/windows/frmBookIssue.h"
#include "circulation/windows/frmBookReceipt.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/widgets/Prompts.h"
#include "platform/widgets/WindowRegistry.h"
#include "registers/windows/frmBookIssueRegister.h"
#include "registers/windows/frmBookReceiptRegister.h"
#include "tests/support/ProgramSession.h"
#include "tests/support/WindowKeys.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using namespace pagelark;

namespace {

using pltest::typeAndEnter;
using pltest::typeInto;

// Drives each entry window at the desk through save, update and delete by its own keys, then
// checks the stored row, that the window is again the active child holding the focus, and that its
// own Alt key or Esc acts on it and not on the book list open beside it with two books ticked. The
// box that follows each action is either a real message box, keyed through by a timer-driven
// answerer, or a scripted prompt with preset answers. The table of entries gives, for each window,
// how to act, how to read the store back, its own key and what that key must do. Two further tests
// on the library card check the card number box after a refused save and after a good one. Every
// test function seeds the company database itself, while init opens a fresh session and cleanup
// resets the window registry and drops it, so no data row sees another's rows or windows.
pl::Database &db()
{
    return *program().CompanyDb;
}

// Runs the query through the company database and reads its single value as an integer; a value
// that does not convert reads as 0, the same as an empty count.
qint64 count(const QString &sql)
{
    return db().scalar(sql).toLongLong();
}

QWidget *activeChild()
{
    // The MDI area gives the frame of the front child; its inner widget is returned so it can be
    // compared with window pointers, and null when no child is active.
    QMdiSubWindow *frame = mainWindow()->workspace()->activeSubWindow();
    return frame ? frame->widget() : nullptr;
}

bool holdsFocus(const QWidget *window)
{
    // No focus widget at all, as while no window of the application is active, gives false.
    const QWidget *focus = QApplication::focusWidget();
    return focus && window->isAncestorOf(focus);
}

bool isLoaded(const QString &name)
{
    // Pending deletes are flushed before the registry is asked, so a window that a key has just
    // closed is not still reported as loaded.
    pltest::ProgramSession::flushDeletes();
    return pl::WindowRegistry::instance().loaded(name) != nullptr;
}

// Answers every real box with Enter, the print question with Esc (No), and writes down what each said.
class BoxAnswerer : public QObject
{
public:
    // The poll runs every 20 ms from the event loop, so it also fires inside a modal box's own
    // loop and inside the test's QTRY and qWaitFor waits.
    BoxAnswerer()
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::poll);
        m_timer.start(20);
    }

    // One entry for each distinct box seen, in the order they appeared; the tests read these back
    // as the box texts.
    QStringList texts;

private:
    void poll()
    {
        // Only a QMessageBox counts, and one already handled is skipped on later ticks, so each
        // box is recorded and keyed once; since m_last is a QPointer it turns null when its box is
        // destroyed, and a new box never matches it.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == m_last)
            return;
        m_last = box;
        texts << box->text();
        // Boxes that pile up are closed without keys, so a fault ends instead of looping.
        if (texts.size() > 6) {
            // With six boxes already recorded, the seventh and any later one is still written down
            // but rejected, so the text list shows how far the run went.
            box->reject();
            return;
        }
        // The print question must match this exact text to be sent Esc; any other box, the delete
        // question included, gets Return for its default button.
        const bool printQuestion = box->text() == QLatin1String("Do You Want to Print");
        // The key goes to the box's focused button when it has one, else to the box itself.
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, printQuestion ? Qt::Key_Escape : Qt::Key_Return);
    }

    QTimer m_timer;
    QPointer<QWidget> m_last;
};

// A key pressed at the keyboard: to the control with the focus, or to the active window without one.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The QVERIFY2 fails the running test when the application has neither a focus widget nor an
    // active window.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY2(target, "no window takes the key");
    QTest::keyClick(target, key, modifiers);
}

// A button's key clicks it a moment later: the key is done once no button is held down.
void pressAlt(char letter)
{
    // The letter must be an uppercase A to Z: Qt's letter keys are consecutive, so 'S' gives Key_A
    // plus 18, which is Key_S.
    press(Qt::Key(Qt::Key_A + (letter - 'A')), Qt::AltModifier);
    // Every button under the main window is scanned, child windows' buttons included, until none
    // is down, within qWaitFor's default timeout.
    const bool released = QTest::qWaitFor([] {
        const QList<QAbstractButton *> buttons = mainWindow()->findChildren<QAbstractButton *>();
        return std::none_of(buttons.begin(), buttons.end(), [](const QAbstractButton *b) { return b->isDown(); });
    });
    QVERIFY2(released, "a button stays held down");
}

// Stored as an int in the data table and cast back in the test, so Save, Update and Delete map to
// 0, 1 and 2.
enum class Action { Save, Update, Delete };

// An entry window at the desk: how each action is done by its keys up to the box, what it stores, and the
// window's own key with what it does there.
struct EntryAtTheDesk
{
    // Matched against the data row's window column to find the entry, so each name must be unique.
    QString name;
    // Opens the window and does the action by its keys; returns the window.
    std::function<ChildWindow *(Action)> act;
    // The row the action stored (or removed) reads back as done.
    std::function<bool(Action)> stored;
    // An uppercase letter given to pressAlt, and also printed in the row names.
    char ownKey;
    // The own key acted on this window.
    std::function<bool(ChildWindow *, const QStringList &boxTexts)> ownKeyActed;
};

// Shows the window and loads the stored row with that key; the keys used by the entries all name
// rows that seed inserts.
template<typename Window>
Window *opened(qint64 key)
{
    auto *window = showWindow<Window>();
    window->openForUpdate(key);
    return window;
}

// A function-local static built on the first call and shared by the data function and the test;
// the lambdas capture nothing, so each row can call them again.
const std::vector<EntryAtTheDesk> &entriesAtTheDesk()
{
    static const std::vector<EntryAtTheDesk> entries{
        {"Book Entry",
         [](Action action) -> ChildWindow * {
             // The test shows the book list before calling act, so it is loaded here.
             auto *list = pl::WindowRegistry::instance().loaded<frmBookList>();
             frmBook *w = nullptr;
             if (action == Action::Save) {
                 w = showWindow<frmBook>();
                 // New comes first, then the accession number and title are typed into the cleared
                 // form and Save is pressed; B-1 is not among the seeded A-1 to A-5.
                 pressAlt('N');
                 QTest::keyClicks(w->txtAccessionNo, QStringLiteral("B-1"));
                 QTest::keyClicks(w->txtTitle, QStringLiteral("Stray Birds"));
                 pressAlt('S');
                 return w;
             }
             // Opened from the list by a double click on its row, as a librarian does.
             QTreeWidgetItem *row = nullptr;
             // Every row is scanned and the last one whose key is 3 is kept; with no such row the
             // null window fails the test's QVERIFY.
             for (int i = 0; i < list->Lv1->topLevelItemCount(); ++i) {
                 if (frmBookList::bookKeyOf(list->Lv1->topLevelItem(i)) == 3)
                     row = list->Lv1->topLevelItem(i);
             }
             if (!row)
                 return nullptr;
             // The row rectangle is in viewport coordinates, so both the single click that selects
             // the row and the double click that opens it go to the viewport at its centre.
             const QRect cell = list->Lv1->visualItemRect(row);
             QTest::mouseClick(list->Lv1->viewport(), Qt::LeftButton, {}, cell.center());
             QTest::mouseDClick(list->Lv1->viewport(), Qt::LeftButton, {}, cell.center());
             w = pl::WindowRegistry::instance().loaded<frmBook>();
             // The double click must have opened Book Entry and moved the focus into it; otherwise
             // null is returned and the test stops at its QVERIFY.
             if (!w || !holdsFocus(w))
                 return nullptr;
             if (action == Action::Update) {
                 typeInto(w->txtTitle, QStringLiteral("Fruit Gathering"));
                 pressAlt('U');
             } else {
                 // Delete asks a question first, answered Yes by either kind of box.
                 pressAlt('D');
             }
             return w;
         },
         [](Action action) {
             // Save is read back by its new title, Update by the title now on book 3, and Delete
             // by book 3 being gone.
             switch (action) {
             case Action::Save:
                 return count(QStringLiteral("SELECT count(*) FROM Book WHERE title = 'Stray Birds'")) == 1;
             case Action::Update:
                 return count(QStringLiteral("SELECT count(*) FROM Book WHERE title = 'Fruit Gathering'")) == 1;
             case Action::Delete:
                 return count(QStringLiteral("SELECT count(*) FROM Book WHERE BookID = 3")) == 0;
             }
             return false;
         },
         'L',
         [](ChildWindow *w, const QStringList &texts) {
             // Book Entry's List brings the list forward; nothing is asked.
             return texts.isEmpty() && activeChild() == pl::WindowRegistry::instance().loaded<frmBookList>()
                    && pl::WindowRegistry::instance().loaded<frmBook>() == w;
         }},
        {"Library Card",
         [](Action action) -> ChildWindow * {
             // Save types only the name into a fresh card and presses Save.
             if (action == Action::Save) {
                 auto *w = showWindow<frmLibraryCard>();
                 typeInto(w->txtName, QStringLiteral("Binu Paul"));
                 pressAlt('S');
                 return w;
             }
             // Card 3 is the third seeded member; the new name differs from every seeded name, so
             // the update count is 1 only after Update stored it.
             auto *w = opened<frmLibraryCard>(3);
             if (action == Action::Update) {
                 typeInto(w->txtName, QStringLiteral("Ben Dasgupta"));
                 pressAlt('U');
             } else {
                 pressAlt('D');
             }
             return w;
         },
         [](Action action) {
             switch (action) {
             case Action::Save:
                 return count(QStringLiteral("SELECT count(*) FROM Card WHERE Name = 'Binu Paul'")) == 1;
             case Action::Update:
                 return count(QStringLiteral("SELECT count(*) FROM Card WHERE Name = 'Ben Dasgupta'")) == 1;
             case Action::Delete:
                 return count(QStringLiteral("SELECT count(*) FROM Card WHERE CardID = 3")) == 0;
             }
             return false;
         },
         'V',
         [](ChildWindow *w, const QStringList &texts) {
             // The window is this entry's own, so the cast holds; Alt+V has acted when the
             // validity frame shows and no box was raised.
             return texts.isEmpty() && static_cast<frmLibraryCard *>(w)->fraValidity->isVisible();
         }},
        {"Groups",
         [](Action action) -> ChildWindow * {
             if (action == Action::Save) {
                 auto *w = showWindow<frmGroup>();
                 typeInto(w->txtGroupName, QStringLiteral("Class XII"));
                 pressAlt('S');
                 return w;
             }
             // Group 2 is the seeded second group; on this window Delete is Alt+L, not Alt+D.
             auto *w = opened<frmGroup>(2);
             if (action == Action::Update) {
                 typeInto(w->txtRemarks, QStringLiteral("Reference only"));
                 pressAlt('U');
             } else {
                 pressAlt('L');
             }
             return w;
         },
         [](Action action) {
             switch (action) {
             case Action::Save:
                 // The new group name differs from both seeded names, so the count is 1 only after
                 // Save.
                 return count(QStringLiteral("SELECT count(*) FROM Group1 WHERE GroupName = 'Class XII'")) == 1;
             case Action::Update:
                 return count(QStringLiteral("SELECT count(*) FROM Group1 WHERE Remarks = 'Reference only'")) == 1;
             case Action::Delete:
                 return count(QStringLiteral("SELECT count(*) FROM Group1 WHERE GroupID = 2")) == 0;
             }
             return false;
         },
         // The group window's own De&lete, off with no group opened: nothing happens.
         'L', [](ChildWindow *w, const QStringList &texts) { return texts.isEmpty() && activeChild() == w; }},
        {"Users",
         [](Action action) -> ChildWindow * {
             if (action == Action::Save) {
                 auto *w = showWindow<frmUsers>();
                 // New comes before typing; the position is set on the combo's text directly, and
                 // CLERK is a seeded position.
                 pressAlt('N');
                 typeInto(w->txtUserName, QStringLiteral("desk"));
                 w->cboPosition->setCurrentText(QStringLiteral("CLERK"));
                 typeInto(w->txtPassword, QStringLiteral("pw"));
                 pressAlt('S');
                 return w;
             }
             // User 3 is the seeded clerk; as with groups, Delete here is Alt+L.
             auto *w = opened<frmUsers>(3);
             if (action == Action::Update) {
                 typeInto(w->txtUserName, QStringLiteral("counter"));
                 pressAlt('U');
             } else {
                 pressAlt('L');
             }
             return w;
         },
         [](Action action) {
             switch (action) {
             case Action::Save:
                 return count(QStringLiteral("SELECT count(*) FROM Users WHERE UserName = 'desk'")) == 1;
             case Action::Update:
                 return count(QStringLiteral("SELECT count(*) FROM Users WHERE UserName = 'counter'")) == 1;
             case Action::Delete:
                 return count(QStringLiteral("SELECT count(*) FROM Users WHERE UserID = 3")) == 0;
             }
             return false;
         },
         'N',
         [](ChildWindow *w, const QStringList &texts) {
             // Alt+N has acted when the add button's caption reads "&Save" and no box was raised.
             return texts.isEmpty() && static_cast<frmUsers *>(w)->cmdAdd->text() == QLatin1String("&Save");
         }},
        {"Positions",
         [](Action action) -> ChildWindow * {
             if (action == Action::Save) {
                 auto *w = showWindow<frmPosition>();
                 typeInto(w->txtPositionName, QStringLiteral("ASSISTANT"));
                 pressAlt('S');
                 return w;
             }
             // Position 2 is the second seeded position; the update renames it.
             auto *w = opened<frmPosition>(2);
             if (action == Action::Update) {
                 typeInto(w->txtPositionName, QStringLiteral("READER"));
                 pressAlt('U');
             } else {
                 pressAlt('D');
             }
             return w;
         },
         [](Action action) {
             switch (action) {
             case Action::Save:
                 return count(QStringLiteral("SELECT count(*) FROM Position WHERE PositionName = 'ASSISTANT'")) == 1;
             case Action::Update:
                 return count(QStringLiteral("SELECT count(*) FROM Position WHERE PositionName = 'READER'")) == 1;
             case Action::Delete:
                 return count(QStringLiteral("SELECT count(*) FROM Position WHERE PositionID = 2")) == 0;
             }
             return false;
         },
         // Its own Close, not the list's.
         'C',
         [](ChildWindow *, const QStringList &texts) {
             // The book list's Close shares Alt+C, so the position window being gone while the
             // book list stays loaded shows which one took the key.
             return texts.isEmpty() && !isLoaded(QString(frmPosition::WindowName))
                    && isLoaded(QString(frmBookList::WindowName));
         }},
        {"Book Issue",
         [](Action action) -> ChildWindow * {
             if (action == Action::Save) {
                 auto *w = showWindow<frmBookIssue>();
                 // Card 7 and book A-4 are each entered with Enter; seed never issues book 4.
                 typeAndEnter(w->txtCardNo, QStringLiteral("7"));
                 typeAndEnter(w->txtAccessionNo, QStringLiteral("A-4"));
                 pressAlt('S');
                 return w;
             }
             // Voucher 4 issues book 5 on card 8; Update only changes the remarks.
             auto *w = opened<frmBookIssue>(4);
             if (action == Action::Update) {
                 typeInto(w->txtRemarks, QStringLiteral("Came late"));
                 pressAlt('U');
             } else {
                 pressAlt('D');
             }
             return w;
         },
         [](Action action) {
             switch (action) {
             case Action::Save:
                 return count(QStringLiteral("SELECT count(*) FROM Voucher WHERE TransactionType = 'Issue' AND "
                                             "BookID = 4"))
                        == 1;
             case Action::Update:
                 // Update must keep voucher 4 on book 5 and add no voucher, so the seeded total of
                 // four stays.
                 return count(QStringLiteral("SELECT count(*) FROM Voucher WHERE VoucherID = 4 AND BookID = 5")) == 1
                        && count(QStringLiteral("SELECT count(*) FROM Voucher")) == 4;
             case Action::Delete:
                 return count(QStringLiteral("SELECT count(*) FROM Voucher WHERE VoucherID = 4")) == 0;
             }
             return false;
         },
         // Its own List: the issue register comes forward.
         'L',
         [](ChildWindow *, const QStringList &texts) {
             // Alt+L has acted when the issue register is the front child and no box was raised.
             return texts.isEmpty() && activeChild() == pl::WindowRegistry::instance().loaded<frmBookIssueRegister>();
         }},
        {"Book Received",
         [](Action action) -> ChildWindow * {
             if (action == Action::Save) {
                 auto *w = showWindow<frmBookReceipt>();
                 // Book A-1 was issued on card 7 in seed and never taken back, so receiving it is
                 // allowed.
                 typeAndEnter(w->txtCardNo, QStringLiteral("7"));
                 typeAndEnter(w->txtAccessionNo, QStringLiteral("A-1"));
                 pressAlt('S');
                 return w;
             }
             // Voucher 3 is the seeded receipt of book 2.
             auto *w = opened<frmBookReceipt>(3);
             if (action == Action::Update) {
                 typeInto(w->txtRemarks1, QStringLiteral("Cover torn"));
                 pressAlt('U');
             } else {
                 pressAlt('D');
             }
             return w;
         },
         [](Action action) {
             switch (action) {
             case Action::Save:
                 // Seed holds one receipt, voucher 3, so Save must make it two.
                 return count(QStringLiteral("SELECT count(*) FROM Voucher WHERE TransactionType = 'Receipt'")) == 2;
             case Action::Update:
                 // Update must leave the single receipt in place, and book 2, which that receipt
                 // took back, must read Available.
                 return count(QStringLiteral("SELECT count(*) FROM Voucher WHERE TransactionType = 'Receipt'")) == 1
                        && count(QStringLiteral("SELECT count(*) FROM Book WHERE BookID = 2 AND "
                                                "Status = 'Available'"))
                               == 1;
             case Action::Delete:
                 return count(QStringLiteral("SELECT count(*) FROM Voucher WHERE VoucherID = 3")) == 0;
             }
             return false;
         },
         'L',
         [](ChildWindow *, const QStringList &texts) {
             // Alt+L has acted when the receipt register is the front child and no box was raised.
             return texts.isEmpty() && activeChild() == pl::WindowRegistry::instance().loaded<frmBookReceiptRegister>();
         }},
    };
    return entries;
}

} // namespace

class BoxFocusTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

    // Three members, five books, two groups and positions, a clerk; vouchers: 1 and 2 issue books 1 and 2 on
    // card 7, 3 takes book 2 back, 4 issues book 5 on card 8.
    void seed()
    {
        pl::Database &company = db();
        company.execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, FinePerDay, MaxBooks, MaxDays) "
                                       "VALUES (1, 'Class X', 2.5, 5, 14), (2, 'Class XI', 1, 2, 7)"));
        company.execute(
            QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, GroupName, RollNo, Name) "
                           "VALUES (1, 7, 1, 'Class X', 'R-1', 'Asha Rao'), "
                           "(2, 8, 1, 'Class X', 'R-2', 'Ben Das'), (3, 9, 1, 'Class X', 'R-3', 'Chitra Nair')"));
        // Books 1 to 5 get accession numbers A-1 to A-5, which the entries and the book list check
        // rely on.
        for (int i = 1; i <= 5; ++i)
            company.execute(QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title) VALUES (?, ?, ?)"),
                            {i, QStringLiteral("A-%1").arg(i), QStringLiteral("Gitanjali part %1").arg(i)});
        company.execute(QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES (1, 'CLERK'), "
                                       "(2, 'READERS DESK')"));
        // User 2 is the one init logs in as; each password is stored only as its hash.
        company.execute(QStringLiteral("INSERT INTO Users (UserID, UserName, UserPosition, Password) VALUES "
                                       "(2, 'ADMIN', 'SUPER USER', ?), (3, 'clerk', 'CLERK', ?)"),
                        {pl::PasswordHash::hash(QStringLiteral("secret")),
                         pl::PasswordHash::hash(QStringLiteral("pw"))});
        // The vouchers are written through the desk's saveIssue and saveReturn, and each must come
        // back with no refusal.
        CirculationDesk desk(company);
        const auto issueOrReturn = [&](bool issue, const char *card, const char *accession, int daysAgo) {
            VoucherEntry entry;
            entry.date = QDate::currentDate().addDays(-daysAgo);
            entry.cardNo = QString::fromLatin1(card);
            entry.accessionNo = QString::fromLatin1(accession);
            QCOMPARE((issue ? desk.saveIssue(entry) : desk.saveReturn(entry)).refusal, DeskRefusal::None);
        };
        // The two issues are dated three days back and the return and the last issue today, which
        // makes vouchers 1 to 4 in the order the seed comment gives.
        issueOrReturn(true, "7", "A-1", 3);
        issueOrReturn(true, "7", "A-2", 3);
        issueOrReturn(false, "7", "A-2", 0);
        issueOrReturn(true, "8", "A-5", 0);
        // The entries name vouchers 3 and 4, so exactly four must exist before any row runs.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Voucher")), 4);
    }

private slots:
    void init()
    {
        // Each data row gets a new session: the program's windows are registered and the company
        // list window is registered through registerStandIn.
        m_session = std::make_unique<pltest::ProgramSession>([] {
            registerProgramWindows();
            pltest::ProgramSession::registerStandIn(frmCompanyList::WindowName);
        });
        m_session->openTemplateCompany();
        ProgramState &state = program();
        // The session runs as the seeded user 2, ADMIN, at position SUPER USER.
        state.CurrentUserId = QStringLiteral("2");
        state.CurrentUserName = QStringLiteral("ADMIN");
        state.CurrentUserPosition = QStringLiteral("SUPER USER");
        state.LoginPosition = QStringLiteral("SUPER USER");
    }
    void cleanup()
    {
        // The registry is reset before pending deletes are flushed, so the windows it drops are
        // destroyed while the session still exists.
        pl::WindowRegistry::instance().reset();
        pltest::ProgramSession::flushDeletes();
        m_session.reset();
    }

    // 7 windows by 3 actions by 2 keys by 2 kinds of box make 84 rows, named for example "Groups,
    // delete, then Alt+L, real box".
    void theWindowSavedKeepsTheFrontAndItsKeys_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("realBox");
        const std::pair<Action, const char *> actions[]{{Action::Save, "save"},
                                                        {Action::Update, "update"},
                                                        {Action::Delete, "delete"}};
        for (const EntryAtTheDesk &entry : entriesAtTheDesk()) {
            for (const auto &[action, actionName] : actions) {
                for (bool escape : {false, true}) {
                    for (bool realBox : {true, false}) {
                        const QString key = escape ? QStringLiteral("Esc")
                                                   : QStringLiteral("Alt+%1").arg(QLatin1Char(entry.ownKey));
                        QTest::newRow(qPrintable(QStringLiteral("%1, %2, then %3, %4")
                                                     .arg(entry.name, QLatin1String(actionName), key,
                                                          realBox ? QStringLiteral("real box")
                                                                  : QStringLiteral("scripted box"))))
                            << entry.name << int(action) << escape << realBox;
                    }
                }
            }
        }
    }
    void theWindowSavedKeepsTheFrontAndItsKeys()
    {
        QFETCH(QString, window);
        QFETCH(int, action);
        QFETCH(bool, escape);
        QFETCH(bool, realBox);
        // The row's window name picks its entry; a name not in the table fails before any seeding.
        const auto found = std::find_if(entriesAtTheDesk().begin(), entriesAtTheDesk().end(),
                                        [&](const EntryAtTheDesk &entry) { return entry.name == window; });
        QVERIFY(found != entriesAtTheDesk().end());
        seed();
        const Action done = Action(action);

        // The main window is maximised and active before any child is shown, so keys reach it.
        mainWindow()->showMaximized();
        QApplication::setActiveWindow(mainWindow());
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        // The book list beside, two books ticked: its Delete would take them.
        auto *list = showWindow<frmBookList>();
        // All five seeded books must be listed before two are ticked.
        QCOMPARE(list->Lv1->topLevelItemCount(), 5);
        for (int i = 0; i < 2; ++i)
            list->Lv1->topLevelItem(i)->setCheckState(0, Qt::Checked);
        // The query is built from the keys of the first two rows, so it holds whatever order the
        // list shows them in.
        const QString ticked = QStringLiteral("SELECT count(*) FROM Book WHERE BookID IN (%1, %2)")
                                   .arg(frmBookList::bookKeyOf(list->Lv1->topLevelItem(0)))
                                   .arg(frmBookList::bookKeyOf(list->Lv1->topLevelItem(1)));

        std::optional<BoxAnswerer> answerer;
        pltest::ScriptedPrompts *prompts = nullptr;
        if (realBox) {
            // Real boxes: the Qt prompts are installed and the answerer starts polling.
            pl::Prompts::install(std::make_unique<pl::QtPrompts>());
            answerer.emplace();
        } else {
            prompts = pltest::ScriptedPrompts::install();
            // The question answered Yes (delete) or No (print), the message OK.
            if (done == Action::Delete)
                prompts->answers = {pl::MessageAnswer::Yes, pl::MessageAnswer::Ok};
            else
                prompts->answers = {pl::MessageAnswer::Ok, pl::MessageAnswer::No};
            // A box is a window of its own: the main window is inactive while it is open.
            prompts->whileShown = [](const pl::Message &) { QApplication::setActiveWindow(nullptr); };
        }
        // Both kinds of box read back as one list of texts in the order shown.
        const auto boxTexts = [&] { return realBox ? answerer->texts : prompts->shownTexts(); };

        // A QPointer, since a window the keys close is destroyed and the pointer then reads null.
        QPointer<ChildWindow> w = found->act(done);
        QVERIFY(w);
        // Waits until at least one box has been seen, since the answerer acts from the event loop.
        QTRY_VERIFY2(!boxTexts().isEmpty(), "no box was shown");
        // A failure message lists every box text joined by '|'.
        QVERIFY2(found->stored(done), qPrintable(boxTexts().join(QLatin1Char('|'))));
        // The window manager hands the activation back once the box has gone.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(mainWindow());
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        // The window acted on must be the front child again, not the book list.
        QCOMPARE(activeChild(), static_cast<QWidget *>(w));
        // A failure message names the control that has the focus, if any.
        QVERIFY2(holdsFocus(w), QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName())
                                                            : "no control has the focus");

        // Only boxes raised after this point count toward the own key, so ownKeyActed gets this
        // slice, and an empty slice means the key raised no box.
        const qsizetype shownBefore = boxTexts().size();
        if (escape) {
            press(Qt::Key_Escape);
            // Esc must close the window acted on while the book list stays loaded.
            QVERIFY(!isLoaded(window == QLatin1String("Book Entry") ? QString(frmBook::WindowName) : w->objectName()));
            QVERIFY(isLoaded(QString(frmBookList::WindowName)));
        } else {
            pressAlt(found->ownKey);
            // The key's click comes a moment later, so the check is retried until it holds.
            QTRY_VERIFY2(found->ownKeyActed(w, boxTexts().mid(shownBefore)),
                         qPrintable(boxTexts().mid(shownBefore).join(QLatin1Char('|'))));
        }
        // The books ticked in the list are still there.
        QCOMPARE(count(ticked), 2);
    }

    // A card number refused stays in its box as typed, marked, however Save was pressed: the focus coming
    // back from a clicked Save button is no visit that proposes the next number. A second Save is refused again.
    void aRefusedCardNoStaysAsTyped_data()
    {
        // Two kinds of typed text by three ways of pressing Save by two kinds of box make 12 rows.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("realBox");
        for (const char *typed : {"A12", "12 B"}) {
            for (const char *pressed : {"click", "Alt+S", "Enter"}) {
                for (bool realBox : {true, false}) {
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                                 .arg(QLatin1String(typed), QLatin1String(pressed),
                                                      realBox ? QStringLiteral("real box")
                                                              : QStringLiteral("scripted box"))))
                        << QString::fromLatin1(typed) << QString::fromLatin1(pressed) << realBox;
                }
            }
        }
    }
    void aRefusedCardNoStaysAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pressed);
        QFETCH(bool, realBox);
        seed();
        // The card count before any Save, which neither refused Save may change.
        const qint64 cards = count(QStringLiteral("SELECT count(*) FROM Card"));
        mainWindow()->showMaximized();
        QApplication::setActiveWindow(mainWindow());
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        auto *w = showWindow<frmLibraryCard>();
        typeInto(w->txtName, QStringLiteral("Binu Paul"));
        typeInto(w->txtCardNo, typed);

        std::optional<BoxAnswerer> answerer;
        pltest::ScriptedPrompts *prompts = nullptr;
        if (realBox) {
            pl::Prompts::install(std::make_unique<pl::QtPrompts>());
            answerer.emplace();
        } else {
            prompts = pltest::ScriptedPrompts::install();
            // Scripted prompts here get no preset answers; only the deactivation while shown is
            // set.
            prompts->whileShown = [](const pl::Message &) { QApplication::setActiveWindow(nullptr); };
        }
        const auto boxTexts = [&] { return realBox ? answerer->texts : prompts->shownTexts(); };
        // Box texts are compared exactly, so this must match the window's refusal word for word.
        const QString refusal = QStringLiteral("Card No. must be a whole number");
        // Save is pressed twice; the box count must reach 1 and then 2, each box being the
        // refusal.
        for (int save = 1; save <= 2; ++save) {
            if (pressed == QLatin1String("click")) {
                QTest::mouseClick(w->cmdsave, Qt::LeftButton);
            } else if (pressed == QLatin1String("Alt+S")) {
                pressAlt('S');
            } else {
                // The button is given the focus with the tab reason, as if reached by Tab, before
                // Return is pressed on it.
                w->cmdsave->setFocus(Qt::TabFocusReason);
                QTest::keyClick(w->cmdsave, Qt::Key_Return);
            }
            QTRY_COMPARE(boxTexts().size(), save);
            QCOMPARE(boxTexts().last(), refusal);
            // The same deactivate and reactivate pair as in the first test stands for the box
            // going away.
            QApplication::setActiveWindow(nullptr);
            QApplication::setActiveWindow(mainWindow());
            QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
            // After the refusal the focus must be back in the card number box, with the typed text
            // unchanged and all of it selected.
            QCOMPARE(QApplication::focusWidget(), w->txtCardNo);
            QCOMPARE(w->txtCardNo->text(), typed);
            QCOMPARE(w->txtCardNo->selectedText(), typed);
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Card")), cards);
        }
    }

    // After a save the next card number is proposed, marked, however Save was pressed.
    void aSavedCardLeavesTheNextNumberProposed_data()
    {
        // Three ways of pressing Save by two kinds of box make 6 rows.
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("realBox");
        for (const char *pressed : {"click", "Alt+S", "Enter"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, real box").arg(QLatin1String(pressed))))
                << QString::fromLatin1(pressed) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, scripted box").arg(QLatin1String(pressed))))
                << QString::fromLatin1(pressed) << false;
        }
    }
    void aSavedCardLeavesTheNextNumberProposed()
    {
        QFETCH(QString, pressed);
        QFETCH(bool, realBox);
        seed();
        mainWindow()->showMaximized();
        QApplication::setActiveWindow(mainWindow());
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        auto *w = showWindow<frmLibraryCard>();
        typeInto(w->txtName, QStringLiteral("Binu Paul"));
        // Card number 15 is free, since the seeded cards use 7, 8 and 9.
        typeInto(w->txtCardNo, QStringLiteral("15"));

        std::optional<BoxAnswerer> answerer;
        pltest::ScriptedPrompts *prompts = nullptr;
        if (realBox) {
            pl::Prompts::install(std::make_unique<pl::QtPrompts>());
            answerer.emplace();
        } else {
            prompts = pltest::ScriptedPrompts::install();
            prompts->whileShown = [](const pl::Message &) { QApplication::setActiveWindow(nullptr); };
        }
        if (pressed == QLatin1String("click")) {
            QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        } else if (pressed == QLatin1String("Alt+S")) {
            pressAlt('S');
        } else {
            w->cmdsave->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w->cmdsave, Qt::Key_Return);
        }
        // Exactly one box must appear, the added message, with nothing asked before or after it.
        QTRY_COMPARE(realBox ? answerer->texts : prompts->shownTexts(),
                     QStringList{QStringLiteral("New Card has been Added")});
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Card WHERE CardNo = 15 AND Name = 'Binu Paul'")), 1);
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(mainWindow());
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        QCOMPARE(QApplication::focusWidget(), w->txtCardNo);
        // The proposed next number follows the saved one: 15 plus 1 gives 16, shown and fully
        // selected.
        QCOMPARE(w->txtCardNo->text(), QStringLiteral("16"));
        QCOMPARE(w->txtCardNo->selectedText(), QStringLiteral("16"));
    }
};

// Creates the application object and runs every private slot of BoxFocusTest, each data-driven one
// once per row.
QTEST_MAIN(BoxFocusTest)
#include "tst_boxfocus.moc"
