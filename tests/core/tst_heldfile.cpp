// Another program holds the company file while a window saves, updates or deletes: every window waits with the
// wait cursor, then says in the same plain words that nothing was saved; nothing is stored, and the same action
// goes through once the other program lets go.

#include "administration/windows/frmCompanyInformation.h"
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
#include "core/windows/controls/DatePicker.h"
#include "core/windows/controls/GuardedAction.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/data/BusyWait.h"
#include "platform/data/Settings.h"
#include "platform/libraries/EngineLibraries.h"
#include "tests/support/HeldFile.h"
#include "tests/support/ProgramSession.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <thread>

using namespace pagelark;

namespace {

const QString HeldWords = QStringLiteral("The data file is in use by another program, so nothing was saved.\r"
                                         "Try again once that program is done with it.");

pl::Database &db()
{
    return *program().CompanyDb;
}

// Every row of every table: what a save, update or delete could have changed.
QString storedRows()
{
    QString rows;
    pl::Recordset tables = db().query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (tables.next()) {
        const QString table = tables.text(QStringLiteral("name"));
        pl::Recordset all = db().query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        rows += table + u'\n';
        while (all.next()) {
            for (int i = 0; i < all.fieldCount(); ++i)
                rows += all.value(i).toString() + u'|';
            rows += u'\n';
        }
    }
    return rows;
}

void typeAndEnter(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

int cursorShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : -1;
}

// Passes every wait on to the program's own observer, and notes the cursor as the wait starts and ends.
class CursorWatch : public pl::BusyWaitObserver
{
public:
    void waitStarted() override
    {
        program->waitStarted();
        ++started;
        whileWaiting = cursorShape();
    }
    void waitEnded() override
    {
        program->waitEnded();
        ++ended;
        afterWait = cursorShape();
    }

    pl::BusyWaitObserver *program = nullptr;
    std::atomic<int> started{0};
    std::atomic<int> ended{0};
    int whileWaiting = -1;
    int afterWait = -1;
};

// Opens a window ready to save, update or delete, and gives the button that does it.
using Action = std::function<QPushButton *()>;

VoucherEntry issueOf(const QString &accessionNo, qint64 cardId, const QString &cardNo)
{
    VoucherEntry entry;
    entry.date = QDate(2024, 3, 5);
    entry.cardNo = cardNo;
    entry.cardId = cardId;
    entry.accessionNo = accessionNo;
    return entry;
}

} // namespace

Q_DECLARE_METATYPE(Action)

class HeldFileTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;
    CursorWatch m_watch;

    pltest::ScriptedPrompts &prompts() { return m_session->prompts(); }

private slots:
    void init()
    {
        m_session = std::make_unique<pltest::ProgramSession>(registerProgramWindows);
        m_session->openTemplateCompany();
        m_watch.program = pl::setBusyWaitObserver(&m_watch);
        QVERIFY(m_watch.program);
        m_watch.started = 0;
        m_watch.ended = 0;
        ProgramState &state = program();
        state.CurrentUserId = QStringLiteral("2");
        state.CurrentUserName = QStringLiteral("ADMIN");
        state.CurrentUserPosition = QStringLiteral("SUPER USER");
        state.LoginPosition = QStringLiteral("SUPER USER");
        db().execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, city, phone) "
                                    "VALUES ('Harbour School Library', '12 Quay Road', 'Kochi', '0484 555 010')"));
        db().execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, FinePerDay, MaxBooks, MaxDays) "
                                    "VALUES (1, 'Class X', 2.5, 2, 14), (2, 'Staff', 0, 5, 30)"));
        db().execute(QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, GroupName, Name) "
                                    "VALUES (1, 7, 1, 'Class X', 'Asha Rao'), (2, 8, 1, 'Class X', 'Ben Das')"));
        for (int i = 1; i <= 4; ++i)
            db().execute(QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title) VALUES (?, ?, ?)"),
                         {i, QStringLiteral("A-%1").arg(i), QStringLiteral("Gitanjali part %1").arg(i)});
        const QString hash = pl::PasswordHash::hash(QStringLiteral("pw"));
        db().execute(QStringLiteral("INSERT INTO Users (UserID, UserName, UserPosition, Password) "
                                    "VALUES (2, 'ADMIN', 'SUPER USER', ?), (3, 'clerk', 'CLERK', ?)"),
                     {hash, hash});
        db().execute(QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES (1, 'CLERK'), "
                                    "(2, 'Reader')"));
        // The desk windows ask no print question.
        for (const char *entry : {"Book Issue", "Book Receipt"})
            db().execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"Add\", Modify, \"Delete\", "
                                        "Print) VALUES ('SUPER USER', ?, 'Y', 'Y', 'Y', 'N')"),
                         {QString::fromLatin1(entry)});
        CirculationDesk desk(db());
        // Book A-1 is out on card 7, book A-2 came back from card 8.
        QCOMPARE(desk.saveIssue(issueOf(QStringLiteral("A-1"), 1, QStringLiteral("7"))).refusal, DeskRefusal::None);
        QCOMPARE(desk.saveIssue(issueOf(QStringLiteral("A-2"), 2, QStringLiteral("8"))).refusal, DeskRefusal::None);
        VoucherEntry back = issueOf(QStringLiteral("A-2"), 2, QStringLiteral("8"));
        back.date = QDate(2024, 3, 6);
        QCOMPARE(desk.saveReturn(back).refusal, DeskRefusal::None);
    }
    void cleanup()
    {
        pl::setBusyWaitObserver(m_watch.program);
        m_session.reset();
    }

    void everySaveUpdateAndDeleteSaysTheFileIsHeld_data()
    {
        QTest::addColumn<Action>("action");
        QTest::newRow("Book Entry, save") << Action([] {
            auto *w = showWindow<frmBook>();
            w->cmdNew->click();
            w->txtAccessionNo->setText(QStringLiteral("B-9"));
            w->txtTitle->setText(QStringLiteral("Held Title"));
            return w->cmdNew;
        });
        QTest::newRow("Book Entry, update") << Action([] {
            auto *w = showWindow<frmBook>();
            w->openForUpdate(3);
            w->txtTitle->setText(QStringLiteral("Changed Title"));
            return w->cmdNew;
        });
        QTest::newRow("Book Entry, delete") << Action([] {
            auto *w = showWindow<frmBook>();
            w->openForUpdate(3);
            return w->cmdDelete;
        });
        QTest::newRow("List of Books, delete ticked") << Action([] {
            auto *w = showWindow<frmBookList>();
            for (int i = 0; i < w->Lv1->topLevelItemCount(); ++i) {
                if (frmBookList::bookKeyOf(w->Lv1->topLevelItem(i)) >= 3)
                    w->Lv1->topLevelItem(i)->setCheckState(0, Qt::Checked);
            }
            return w->cmdDelete;
        });
        QTest::newRow("Library Card, save") << Action([] {
            auto *w = showWindow<frmLibraryCard>();
            w->txtCardNo->setText(QStringLiteral("40"));
            w->txtName->setText(QStringLiteral("Chitra Nair"));
            return w->cmdsave;
        });
        QTest::newRow("Library Card, update") << Action([] {
            auto *w = showWindow<frmLibraryCard>();
            w->openForUpdate(2);
            w->txtName->setText(QStringLiteral("Ben Dasgupta"));
            return w->cmdsave;
        });
        QTest::newRow("Library Card, delete") << Action([] {
            auto *w = showWindow<frmLibraryCard>();
            db().execute(QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, Name) VALUES (3, 9, 1, 'Dev')"));
            w->openForUpdate(3);
            return w->cmdDelete;
        });
        QTest::newRow("Groups, save") << Action([] {
            auto *w = showWindow<frmGroup>();
            w->txtGroupName->setText(QStringLiteral("Class XI"));
            return w->cmdsave;
        });
        QTest::newRow("Groups, update") << Action([] {
            auto *w = showWindow<frmGroup>();
            w->openForUpdate(2);
            w->txtGroupName->setText(QStringLiteral("Teachers"));
            return w->cmdsave;
        });
        QTest::newRow("Groups, delete") << Action([] {
            auto *w = showWindow<frmGroup>();
            w->openForUpdate(2);
            return w->cmdDelete;
        });
        QTest::newRow("Users, save") << Action([] {
            auto *w = showWindow<frmUsers>();
            if (w->mode() == EntryMode::Idle)
                w->cmdAdd->click();
            w->txtUserName->setText(QStringLiteral("helper"));
            w->cboPosition->setCurrentText(QStringLiteral("Reader"));
            w->txtPassword->setText(QStringLiteral("first"));
            return w->cmdAdd;
        });
        QTest::newRow("Users, update") << Action([] {
            auto *w = showWindow<frmUsers>();
            w->openForUpdate(3);
            w->txtUserName->setText(QStringLiteral("clerk2"));
            return w->cmdAdd;
        });
        QTest::newRow("Users, delete") << Action([] {
            auto *w = showWindow<frmUsers>();
            w->openForUpdate(3);
            return w->cmdDelete;
        });
        QTest::newRow("Positions, save") << Action([] {
            auto *w = showWindow<frmPosition>();
            w->txtPositionName->setText(QStringLiteral("Helper"));
            return w->cmdAdd;
        });
        QTest::newRow("Positions, update") << Action([] {
            auto *w = showWindow<frmPosition>();
            w->openForUpdate(2);
            w->txtPositionName->setText(QStringLiteral("Visitor"));
            return w->cmdAdd;
        });
        QTest::newRow("Positions, delete") << Action([] {
            auto *w = showWindow<frmPosition>();
            w->openForUpdate(2);
            return w->cmdDelete;
        });
        QTest::newRow("Company Information, save") << Action([] {
            auto *w = showWindow<frmCompanyInformation>();
            w->txtCity->setText(QStringLiteral("Kollam"));
            return w->cmdApply;
        });
        QTest::newRow("Book Issue, save") << Action([] {
            auto *w = showWindow<frmBookIssue>();
            w->dtpDate->setDate(QDate(2024, 3, 7));
            typeAndEnter(w->txtCardNo, QStringLiteral("8"));
            typeAndEnter(w->txtAccessionNo, QStringLiteral("A-3"));
            return w->cmdsave;
        });
        QTest::newRow("Book Issue, update") << Action([] {
            auto *w = showWindow<frmBookIssue>();
            w->openForUpdate(1);
            w->dtpDate->setDate(QDate(2024, 3, 4));
            return w->cmdsave;
        });
        QTest::newRow("Book Issue, delete") << Action([] {
            auto *w = showWindow<frmBookIssue>();
            w->openForUpdate(1);
            return w->cmdDelete;
        });
        QTest::newRow("Book Receipt, save") << Action([] {
            auto *w = showWindow<frmBookReceipt>();
            w->dtpDate->setDate(QDate(2024, 3, 7));
            typeAndEnter(w->txtCardNo, QStringLiteral("7"));
            typeAndEnter(w->txtAccessionNo, QStringLiteral("A-1"));
            return w->cmdsave;
        });
        QTest::newRow("Book Receipt, delete") << Action([] {
            auto *w = showWindow<frmBookReceipt>();
            w->openForUpdate(3);
            return w->cmdDelete;
        });
    }
    void everySaveUpdateAndDeleteSaysTheFileIsHeld()
    {
        QFETCH(Action, action);
        QPushButton *button = action();
        QVERIFY(button && button->isVisible() && button->isEnabled());
        const QString before = storedRows();
        const std::size_t shownBefore = prompts().shown.size();
        int cursorWhileShown = -2;
        prompts().whileShown = [&](const pl::Message &message) {
            if (message.text == HeldWords)
                cursorWhileShown = cursorShape();
        };

        pltest::ShellWriteLock other(db().path(), pl::Settings::dataPassword());
        QVERIFY2(other.held(), other.said().constData());
        button->click();
        QStringList said;
        for (std::size_t i = shownBefore; i < prompts().shown.size(); ++i)
            said << prompts().shown[i].text;
        QVERIFY2(!said.isEmpty() && said.last() == HeldWords, qPrintable(said.join(u'|')));
        QCOMPARE(prompts().lastMessage().icon, pl::MessageIcon::Information);
        // The wait cursor showed while the window waited, and was gone before the message.
        QCOMPARE(m_watch.started.load(), 1);
        QCOMPARE(m_watch.ended.load(), 1);
        QCOMPARE(m_watch.whileWaiting, int(Qt::WaitCursor));
        QCOMPARE(m_watch.afterWait, -1);
        QCOMPARE(cursorWhileShown, -1);
        QCOMPARE(cursorShape(), -1);
        other.release();
        QCOMPARE(storedRows(), before);

        // Once the other program is done, the same button does what it was pressed for.
        const std::size_t shownAgain = prompts().shown.size();
        button->click();
        QVERIFY(prompts().shown.size() > shownAgain);
        QVERIFY(prompts().lastMessage().text != HeldWords);
        QVERIFY2(!prompts().lastMessage().text.startsWith(QStringLiteral("Error")),
                 qPrintable(prompts().lastMessage().text));
        QVERIFY(storedRows() != before);
        QCOMPARE(m_watch.started.load(), 1);
    }

    // A wait on another thread (the write-back, an import) leaves the cursor alone.
    void aWaitOffTheWindowThreadLeavesTheCursorAlone()
    {
        pltest::ShellWriteLock other(db().path(), pl::Settings::dataPassword());
        QVERIFY2(other.held(), other.said().constData());
        bool busy = false;
        std::thread elsewhere([&] {
            const pl::DatabasePtr own = pl::Database::open(db().path(), pl::Settings::dataPassword());
            try {
                own->execute(QStringLiteral("UPDATE Book SET title = 'x'"));
            } catch (const pl::DbError &error) {
                busy = error.isBusy();
            }
        });
        elsewhere.join();
        QVERIFY(busy);
        QCOMPARE(m_watch.started.load(), 1);
        QCOMPARE(m_watch.whileWaiting, -1);
        QCOMPARE(cursorShape(), -1);
    }

    // A file moved or replaced while open is told in its own plain words, whatever words the window gives other
    // errors.
    void aFileMovedAwayIsToldInPlainWords_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("the usual box") << 0;
        QTest::newRow("the information box") << 1;
        QTest::newRow("a window's own words") << 2;
    }
    void aFileMovedAwayIsToldInPlainWords()
    {
        QFETCH(int, kind);
        const ErrorMessage messages[] = {ErrorMessage(), ErrorMessage::information(),
                                         ErrorMessage([](const pl::RuntimeError &error) { return error.description(); },
                                                      pl::MessageIcon::Critical)};
        auto *w = showWindow<frmGroup>();
        const bool done = guarded(
            w,
            [] {
                throw pl::DbError(SQLITE_READONLY, QStringLiteral("attempt to write a readonly database"),
                                  SQLITE_READONLY_DBMOVED);
            },
            messages[kind]);
        QVERIFY(!done);
        QCOMPARE(prompts().lastMessage().text,
                 QStringLiteral("The data file was moved or replaced by another program, so nothing was saved.\r"
                                "Close the library and open it again."));
    }
};

QTEST_MAIN(HeldFileTest)
#include "tst_heldfile.moc"
