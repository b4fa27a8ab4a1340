/*
 * These tests drive the book issue and book return windows through key presses, clicks and
 * scripted message-box answers, then check what reached the company database and the registry's
 * Printing table. Each test function starts a fresh program session on a template company. That
 * company has one group (fine 2.5 a day, at most two books), two cards that both carry number 7,
 * and four books A-1 to A-4. Answers to message boxes are queued, in the order the boxes appear,
 * before the click that shows them. Some tests create vouchers directly through CirculationDesk so
 * the window under test starts from a known history. Data-driven rows repeat one scenario across
 * every way the focus or a date can arrive.
 */
#include "app/Windows.h"
#include "circulation/rules/CirculationDesk.h"
#include "circulation/windows/SearchListModel.h"
#include "circulation/windows/SearchPanel.h"
#include "circulation/windows/frmBookIssue.h"
#include "circulation/windows/frmBookReceipt.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/preview/frmPrint1.h"
#include "platform/data/Settings.h"
#include "platform/data/ValueText.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/circulation/PanelHiding.h"
#include "tests/support/DateBoxWays.h"
#include "tests/support/ProgramSession.h"
#include "tests/support/WindowKeys.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace pagelark;

namespace {

using pltest::focus;
using pltest::pressEnter;

// This is the company database of the running program. The windows write through it, so checks
// made here see uncommitted work as well.
pl::Database &db()
{
    return *program().CompanyDb;
}

// The box is focused first so the window's focus handling runs. The text is then set in one step
// rather than typed key by key, and Return triggers the box's lookup as a librarian's Enter would.
void typeAndEnter(QLineEdit *box, const QString &text)
{
    focus(box);
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

QVariant bookValue(qint64 id, const char *column)
{
    // The column name is formatted into the query text while the book id is bound, so only literal
    // column names from these tests are passed in.
    return db().scalar(QStringLiteral("SELECT %1 FROM Book WHERE BookID = ?").arg(QLatin1String(column)), {id});
}

// A voucher of a card numbered 7 (two cards share the number) for one book.
VoucherEntry entryOf(const QString &accessionNo, const QDate &date, qint64 cardId = 1)
{
    // The cardId defaults to 1, Asha Rao. The number 7 alone would not tell the two cards apart.
    VoucherEntry e;
    e.date = date;
    e.cardNo = QStringLiteral("7");
    e.cardId = cardId;
    e.accessionNo = accessionNo;
    return e;
}

qint64 voucherCount()
{
    // This counts vouchers of every type, issues and receipts together.
    return db().scalar(QStringLiteral("SELECT count(*) FROM Voucher")).toLongLong();
}

} // namespace

class VoucherWindowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

    // These are the scripted message boxes of the session. `shown` lists every box in order, and
    // `answers` is consumed front first.
    pltest::ScriptedPrompts &prompts() { return m_session->prompts(); }
    QStringList shown() const { return m_session->prompts().shownTexts(); }
    // "Book has been ..." takes OK, the print question the answer given.
    void answerSavedThenPrint(pl::MessageAnswer print)
    {
        // The order matters: the saved message appears before the print question, so its answer
        // must come first.
        prompts().answers.push_back(pl::MessageAnswer::Ok);
        prompts().answers.push_back(print);
    }

    // The rights row is for the LIBRARIAN position, which init makes current. "Add" and "Delete"
    // are quoted because they are SQL keywords.
    void addRights(const QString &entry, const QString &add, const QString &modify, const QString &remove,
                   const QString &print)
    {
        db().execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"Add\", Modify, \"Delete\", Print) "
                                    "VALUES ('LIBRARIAN', ?, ?, ?, ?, ?)"),
                     {entry, add, modify, remove, print});
    }

private slots:
    void init()
    {
        // Each test gets its own session with the program's windows registered, so windows and
        // prompts from one test never reach the next.
        m_session = std::make_unique<pltest::ProgramSession>(registerProgramWindows);
        m_session->openTemplateCompany();
        program().CurrentUserPosition = QStringLiteral("LIBRARIAN");
        db().execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, city, phone) "
                                    "VALUES ('Harbour School Library', '12 Quay Road', 'Kochi', '0484 555 010')"));
        // FinePerDay 2.5 gives the 12.5 fine for five days in returnEndToEnd. MaxBooks 2 is the
        // limit bookLimitOnTheCardLookup reaches.
        db().execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, FinePerDay, MaxBooks, MaxDays) "
                                    "VALUES (1, 'Class X', 2.5, 2, 14)"));
        // Both cards carry number 7. Typing 7 finds card 1, Asha Rao. Card 2, Ben Das, is reached
        // only by picking it in the search panel.
        db().execute(QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, GroupName, RollNo, Name, Contact1, "
                                    "OT11, OT13, Remarks) VALUES (1, 7, 1, 'Class X', 'R-1', 'Asha Rao', '98100', "
                                    "'R. Rao', 'Pune', 'Prefers evenings')"));
        db().execute(
            QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, GroupName, RollNo, Name, Contact1, "
                           "OT11, OT13) VALUES (2, 7, 1, 'Class X', 'R-2', 'Ben Das', '98200', 'S. Das', 'Goa')"));
        // Books 1 to 4 get accession numbers A-1 to A-4 and OT14 values 891 to 894. The 893 typed
        // in returnEndToEnd therefore finds A-3.
        for (int i = 1; i <= 4; ++i)
            db().execute(QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title, Author, Subject, Publisher, "
                                        "OT11, OT12, OT14) VALUES (?, ?, ?, 'Tagore', 'Poetry', 'Macmillan', "
                                        "'Rack 2', 'Verse', ?)"),
                         {i, QStringLiteral("A-%1").arg(i), QStringLiteral("Gitanjali part %1").arg(i),
                          QStringLiteral("89%1").arg(i)});
    }
    void cleanup() { m_session.reset(); }

    void issueEndToEnd()
    {
        auto *w = showWindow<frmBookIssue>();
        QCOMPARE(w->lblHeader->text(), QStringLiteral("BOOK ISSUE"));
        QCOMPARE(w->cmdsave->text(), QStringLiteral("&Save"));
        QVERIFY(!w->cmdDelete->isEnabled());
        w->dtpDate->setDate(QDate(2024, 3, 5));
        pressEnter(w->dtpDate);
        QCOMPARE(QApplication::focusWidget(), w->txtSrNo);
        // No issue voucher exists yet, so the proposed serial number is 1.
        QCOMPARE(w->txtSrNo->text(), QStringLiteral("1"));
        QTest::keyClick(w->txtSrNo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->txtCardNo);

        // Enter on an empty card box is refused before any lookup.
        QTest::keyClick(w->txtCardNo, Qt::Key_Return);
        QCOMPARE(shown().last(), QStringLiteral("Enter Card No."));
        // A card text that is not a plain number is refused and fills no name.
        typeAndEnter(w->txtCardNo, QStringLiteral("0 or 1=1"));
        QCOMPARE(shown().last(), QStringLiteral("Invalid Card No."));
        QCOMPARE(w->txtName->text(), QString());
        // The leading zeros are dropped, and the first card numbered 7 is loaded.
        typeAndEnter(w->txtCardNo, QStringLiteral("007"));
        QCOMPARE(w->txtCardNo->text(), QStringLiteral("7"));
        QCOMPARE(w->txtName->text(), QStringLiteral("Asha Rao"));
        QCOMPARE(w->txtRemarks->text(), QStringLiteral("Prefers evenings"));
        QCOMPARE(QApplication::focusWidget(), w->txtAccessionNo);

        typeAndEnter(w->txtAccessionNo, QStringLiteral("Z-9"));
        QCOMPARE(shown().last(), QStringLiteral("Accession No. is Not Valid"));
        // The lookup matches regardless of case and puts the stored form, A-1, back in the box.
        typeAndEnter(w->txtAccessionNo, QStringLiteral("a-1"));
        QCOMPARE(w->txtAccessionNo->text(), QStringLiteral("A-1"));
        QCOMPARE(w->txtTitle->text(), QStringLiteral("Gitanjali part 1"));
        QCOMPARE(QApplication::focusWidget(), w->cmdsave);

        // The messages shown so far are remembered, so only those raised by the save are compared.
        const int before = int(prompts().shown.size());
        answerSavedThenPrint(pl::MessageAnswer::No);
        w->cmdsave->click();
        QCOMPARE(shown().mid(before), QStringList({"Book has been Issued", "Do You Want to Print"}));
        // The print question carries an empty title, not no title at all.
        QCOMPARE(prompts().shown.back().title, std::optional<QString>(QString()));
        QCOMPARE(bookValue(1, "Status").toString(), QStringLiteral("Issue"));
        // IssueDate is stored as text in day-month-two-digit-year form.
        QCOMPARE(bookValue(1, "IssueDate").toString(), QStringLiteral("05-Mar-24"));
        QCOMPARE(bookValue(1, "CardID").toLongLong(), 1);
        // Cleared back to a new voucher, the accession number and the date kept.
        QCOMPARE(w->txtAccessionNo->text(), QStringLiteral("A-1"));
        QCOMPARE(w->txtCardNo->text(), QString());
        QCOMPARE(w->txtName->text(), QString());
        QCOMPARE(w->txtTitle->text(), QString());
        QCOMPARE(w->dtpDate->date(), QDate(2024, 3, 5));
        QCOMPARE(w->cmdsave->text(), QStringLiteral("&Save"));
        QVERIFY(w->dtpDate->hasFocus());
        // Answering No to the print question opens no preview window.
        QVERIFY(!pl::WindowRegistry::instance().isLoaded(QStringLiteral("frmPrint1")));

        // The same book again is refused on Enter and on the save, and nothing is written.
        typeAndEnter(w->txtCardNo, QStringLiteral("7"));
        typeAndEnter(w->txtAccessionNo, QStringLiteral("A-1"));
        QCOMPARE(shown().last(), QStringLiteral("Book has been already issued"));
        QCOMPARE(prompts().lastMessage().icon, pl::MessageIcon::Critical);
        QCOMPARE(QApplication::focusWidget(), w->txtAccessionNo);
        w->cmdsave->click();
        QCOMPARE(shown().last(), QStringLiteral("Book has been already issued"));
        // The refused save added no second voucher.
        QCOMPARE(voucherCount(), 1);
    }

    void printQuestionFollowsThePrintRight_data()
    {
        QTest::addColumn<QString>("print");
        QTest::addColumn<bool>("asked");
        // An empty `print` writes no rights row at all, and the question is still asked. Only an
        // explicit "N" in the Print column suppresses it.
        QTest::newRow("no rights row") << QString() << true;
        QTest::newRow("print Y") << "Y" << true;
        QTest::newRow("print N") << "N" << false;
    }
    void printQuestionFollowsThePrintRight()
    {
        QFETCH(QString, print);
        QFETCH(bool, asked);
        if (!print.isEmpty())
            addRights(QStringLiteral("Book Issue"), QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("Y"),
                      print);
        auto *w = showWindow<frmBookIssue>();
        typeAndEnter(w->txtCardNo, QStringLiteral("7"));
        typeAndEnter(w->txtAccessionNo, QStringLiteral("A-2"));
        answerSavedThenPrint(pl::MessageAnswer::Yes);
        w->cmdsave->click();
        QCOMPARE(shown().contains(QStringLiteral("Do You Want to Print")), asked);
        // The preview window is loaded only when the question was asked and answered Yes.
        auto *preview = pl::WindowRegistry::instance().loaded<frmPrint1>();
        QCOMPARE(preview != nullptr, asked);
        if (preview)
            QVERIFY(preview->lblRPTFileName->text().endsWith(QStringLiteral("BookIssue.rpt")));
        QCOMPARE(w->txtCardNo->text(), QString());
        // The slip is staged only when printed.
        QCOMPARE(program().RegistryDb->scalar(QStringLiteral("SELECT T7 FROM Printing")).toString(),
                 asked ? QStringLiteral("A-2") : QString());
    }

    // At the print question the voucher is saved and nothing else is written: Printing still holds the last
    // print, as other connections see the files. The slip replaces it only when the user asks for it.
    void nothingButTheVoucherIsWrittenBeforeThePrintQuestion_data()
    {
        QTest::addColumn<bool>("print");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void nothingButTheVoucherIsWrittenBeforeThePrintQuestion()
    {
        QFETCH(bool, print);
        pl::Database &registry = *program().RegistryDb;
        // Printing is reset to one row marked 'old', so any overwrite before or during the
        // question would show.
        registry.execute(QStringLiteral("DELETE FROM Printing"));
        registry.execute(QStringLiteral("INSERT INTO Printing (T1, T7) VALUES ('last print', 'old')"));
        auto *w = showWindow<frmBookIssue>();
        typeAndEnter(w->txtCardNo, QStringLiteral("7"));
        typeAndEnter(w->txtAccessionNo, QStringLiteral("A-3"));

        const QString password = pl::Settings::dataPassword();
        QStringList seenAtQuestion;
        // This runs while a box is on screen. Fresh connections see only committed data, so they
        // report what other programs would see at the print question. The last value records
        // whether either of the program's own connections is still inside a transaction.
        prompts().whileShown = [&](const pl::Message &message) {
            if (message.text != QLatin1String("Do You Want to Print"))
                return;
            const pl::DatabasePtr otherRegistry = pl::Database::open(registry.path(), password);
            const pl::DatabasePtr otherCompany = pl::Database::open(db().path(), password);
            seenAtQuestion << otherRegistry->scalar(QStringLiteral("SELECT group_concat(T7) FROM Printing")).toString()
                           << otherCompany->scalar(QStringLiteral("SELECT count(*) FROM Voucher")).toString();
            seenAtQuestion << QString::number(registry.inTransaction() || db().inTransaction());
        };
        answerSavedThenPrint(print ? pl::MessageAnswer::Yes : pl::MessageAnswer::No);
        w->cmdsave->click();
        // The hook is cleared so later boxes in this test do not run it.
        prompts().whileShown = nullptr;

        // At the question: Printing still holds 'old', one voucher is committed, and no
        // transaction is open ("0").
        QCOMPARE(seenAtQuestion, QStringList({"old", "1", "0"}));
        QCOMPARE(registry.scalar(QStringLiteral("SELECT group_concat(T7) FROM Printing")).toString(),
                 print ? QStringLiteral("A-3") : QStringLiteral("old"));
    }

    void bookLimitOnTheCardLookup_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("refused");
        QTest::newRow("holds 1 of 2") << 1 << false;
        QTest::newRow("holds 2 of 2") << 2 << true;
    }
    void bookLimitOnTheCardLookup()
    {
        QFETCH(int, held);
        QFETCH(bool, refused);
        // Books 1 to `held` are marked as lent to card 1, with IssueIDs 91 and up. With held = 2
        // the card reaches the group's MaxBooks of 2.
        db().execute(QStringLiteral("UPDATE Book SET Status = 'Issue', CardID = 1, IssueID = 90 + BookID "
                                    "WHERE BookID <= ?"),
                     {held});
        auto *w = showWindow<frmBookIssue>();
        typeAndEnter(w->txtCardNo, QStringLiteral("7"));
        // The window counts the books the card holds when the card is looked up.
        QCOMPARE(w->CardBooksHeld, qint64(held));
        QCOMPARE(w->txtName->text(), QStringLiteral("Asha Rao"));
        if (refused) {
            QCOMPARE(shown().last(), QStringLiteral("Book Can't be issue this Student\r\r"
                                                    "Because this card  Max Book Limit Cross to issue books against"));
            QCOMPARE(prompts().lastMessage().icon, pl::MessageIcon::Critical);
            QCOMPARE(QApplication::focusWidget(), w->txtCardNo);
        } else {
            QCOMPARE(QApplication::focusWidget(), w->txtAccessionNo);
        }
        // The save applies the limit again.
        typeAndEnter(w->txtAccessionNo, QStringLiteral("A-4"));
        w->cmdsave->click();
        QCOMPARE(bookValue(4, "Status").toString(), refused ? QStringLiteral("Available") : QStringLiteral("Issue"));
    }

    void returnEndToEnd()
    {
        auto *issue = showWindow<frmBookIssue>();
        issue->dtpDate->setDate(QDate(2024, 3, 5));
        typeAndEnter(issue->txtCardNo, QStringLiteral("7"));
        typeAndEnter(issue->txtAccessionNo, QStringLiteral("A-3"));
        answerSavedThenPrint(pl::MessageAnswer::No);
        // A-3 is lent on 5 March, which the return below counts its days from.
        issue->cmdsave->click();

        auto *w = showWindow<frmBookReceipt>();
        QCOMPARE(w->lblHeader->text(), QStringLiteral("BOOK RECEIPT"));
        w->dtpDate->setDate(QDate(2024, 3, 10));
        focus(w->txtSrNo);
        // No receipt voucher exists yet, so the return window proposes serial number 1.
        QCOMPARE(w->txtSrNo->text(), QStringLiteral("1"));
        // A-1 was never issued, so the return is refused with an information message rather than a
        // critical one.
        typeAndEnter(w->txtAccessionNo, QStringLiteral("A-1"));
        QCOMPARE(shown().last(), QStringLiteral("Book has not been issued. hence can not be returned"));
        QCOMPARE(prompts().lastMessage().icon, pl::MessageIcon::Information);
        typeAndEnter(w->txtCardNo, QStringLiteral("7"));
        // The barcode number finds the copy; days and fine follow from the issue date.
        typeAndEnter(w->txtAccessionNo, QStringLiteral("893"));
        QCOMPARE(w->txtAccessionNo->text(), QStringLiteral("A-3"));
        // From 5 to 10 March is 5 days, and 5 × 2.5 = 12.5.
        QCOMPARE(w->txtDaysDelayed->text(), QStringLiteral("5"));
        QCOMPARE(w->txtTotalFine->text(), QStringLiteral("12.5"));
        QCOMPARE(QApplication::focusWidget(), w->txtDaysDelayed);
        QTest::keyClick(w->txtDaysDelayed, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->txtTotalFine);
        w->txtFineReceiptNo->setText(QStringLiteral("R-12"));
        // Clicked with the mouse, Save takes the focus; the refusal hands it to the receipt box.
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        // "R-12" is not a number, so the fine receipt number is refused.
        QCOMPARE(shown().last(), QStringLiteral("Invalid Fine Receipt No."));
        // The focus change from the refusal is queued behind the mouse click, so events are
        // processed before it is checked.
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), w->txtFineReceiptNo);
        w->txtFineReceiptNo->setText(QStringLiteral("12"));
        w->txtRemarks1->setText(QStringLiteral("Cover torn"));
        answerSavedThenPrint(pl::MessageAnswer::No);
        w->cmdsave->click();
        QVERIFY(shown().contains(QStringLiteral("Book has been Receipt")));
        QCOMPARE(bookValue(3, "Status").toString(), QStringLiteral("Available"));
        QCOMPARE(
            db().scalar(QStringLiteral("SELECT TotalFine FROM Voucher WHERE TransactionType = 'Receipt'")).toDouble(),
            12.5);
        // After the save the window clears for a new receipt but keeps the accession number, as
        // the issue window does.
        QCOMPARE(w->txtDaysDelayed->text(), QString());
        QCOMPARE(w->txtAccessionNo->text(), QStringLiteral("A-3"));
    }

    // Clearing after a save keeps the last accession number. Reached again by the desk's keys, its box has
    // the number selected, so the next one typed replaces it instead of joining it ("A-1A-2").
    void theNextAccessionNoTypedReplacesTheLastSaved_data()
    {
        QTest::addColumn<bool>("returning");
        QTest::newRow("issue") << false;
        QTest::newRow("return") << true;
    }
    void theNextAccessionNoTypedReplacesTheLastSaved()
    {
        QFETCH(bool, returning);
        VoucherWindow *w = showWindow<frmBookIssue>();
        // For the return case, A-1 and A-2 are issued first so that both can be received.
        if (returning) {
            for (const char *accession : {"A-1", "A-2"}) {
                typeAndEnter(w->txtCardNo, QStringLiteral("7"));
                typeAndEnter(w->txtAccessionNo, QString::fromLatin1(accession));
                answerSavedThenPrint(pl::MessageAnswer::No);
                w->cmdsave->click();
            }
            w = showWindow<frmBookReceipt>();
        }
        typeAndEnter(w->txtCardNo, QStringLiteral("7"));
        typeAndEnter(w->txtAccessionNo, QStringLiteral("A-1"));
        if (returning)
            static_cast<frmBookReceipt *>(w)->txtFineReceiptNo->setText(QStringLiteral("1"));
        answerSavedThenPrint(pl::MessageAnswer::No);
        w->cmdsave->click();
        // The saved accession number stays in the box, and the focus goes back to the date.
        QCOMPARE(w->txtAccessionNo->text(), QStringLiteral("A-1"));
        QCOMPARE(QApplication::focusWidget(), w->dtpDate);

        // Return moves from the date to Sr No., and a second Return moves on to Card No. Return
        // after typing 7 looks the card up and moves to the accession box.
        pltest::pressKey(Qt::Key_Return);
        pltest::pressKey(Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        pltest::pressKey(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->txtAccessionNo);
        // Typing A-2 replaces the selected A-1, so the box holds A-2 and not A-1A-2.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A-2"));
        QCOMPARE(w->txtAccessionNo->text(), QStringLiteral("A-2"));
        pltest::pressKey(Qt::Key_Return);
        // The title shows that the lookup took A-2.
        QCOMPARE(w->txtTitle->text(), QStringLiteral("Gitanjali part 2"));
    }

    // However the focus lands in Sr No. of a new voucher, the proposed number is selected and the number typed
    // replaces it ("4" and 5 typed once stored 45); leaving and coming back proposes afresh.
    void theSerialNumberTypedIsTheOneStored_data()
    {
        QTest::addColumn<bool>("returning");
        QTest::addColumn<QString>("way");
        for (const bool returning : {false, true})
            for (const char *way : {"Enter from the date", "Shift+Tab from Card No.", "click", "given back",
                                    "after a save", "after a delete", "typed, left and come back to"})
                QTest::addRow("%s, %s", returning ? "return" : "issue", way) << returning << QString::fromLatin1(way);
    }
    void theSerialNumberTypedIsTheOneStored()
    {
        QFETCH(bool, returning);
        QFETCH(QString, way);
        const QString type = returning ? QStringLiteral("Receipt") : QStringLiteral("Issue");
        // MaxBooks 0 puts no limit on the group, so card 1 may hold every book these vouchers
        // lend.
        db().execute(QStringLiteral("UPDATE Group1 SET MaxBooks = 0"));
        CirculationDesk desk(db());
        // Two vouchers of the type before: the window proposes 3.
        for (const char *accession : {"A-3", "A-4"}) {
            VoucherEntry e = entryOf(QString::fromLatin1(accession), QDate::currentDate());
            QCOMPARE(desk.saveIssue(e).refusal, DeskRefusal::None);
            if (returning)
                QCOMPARE(desk.saveReturn(e).refusal, DeskRefusal::None);
        }
        if (returning) {
            // A-1 and A-2 are lent so the return window has books to receive. This raises the
            // issue count to 4 but leaves two receipts, so 3 is still proposed.
            for (const char *accession : {"A-1", "A-2"})
                QCOMPARE(desk.saveIssue(entryOf(QString::fromLatin1(accession), QDate::currentDate())).refusal,
                         DeskRefusal::None);
        }
        VoucherWindow *w = returning ? static_cast<VoucherWindow *>(showWindow<frmBookReceipt>())
                                     : static_cast<VoucherWindow *>(showWindow<frmBookIssue>());
        // The saved message is counted before and after the click, so a refused save fails here
        // instead of later.
        const auto saveFor = [&](const QString &accession) {
            typeAndEnter(w->txtCardNo, QStringLiteral("7"));
            typeAndEnter(w->txtAccessionNo, accession);
            if (returning)
                static_cast<frmBookReceipt *>(w)->txtFineReceiptNo->setText(QStringLiteral("1"));
            const QString saved = returning ? QStringLiteral("Book has been Receipt")
                                            : QStringLiteral("Book has been Issued");
            const qsizetype before = shown().count(saved);
            answerSavedThenPrint(pl::MessageAnswer::No);
            w->cmdsave->click();
            QCOMPARE(shown().count(saved), before + 1);
        };
        QString proposed = QStringLiteral("3");
        if (way == QLatin1String("after a save")) {
            pressEnter(w->dtpDate);
            // A-2 is saved with the proposed 3, so the next proposal is 4.
            saveFor(QStringLiteral("A-2"));
            proposed = QStringLiteral("4");
        } else if (way == QLatin1String("after a delete")) {
            // Deleting the last voucher of the type leaves one voucher, so the proposal drops to
            // 2.
            const qint64 last = db().scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher WHERE "
                                                           "TransactionType = ?"),
                                            {type})
                                    .toLongLong();
            w->openForUpdate(last);
            // Yes answers the delete confirmation.
            prompts().answers.push_back(pl::MessageAnswer::Yes);
            w->cmdDelete->click();
            QCOMPARE(shown().last(), QStringLiteral("Entry Delete"));
            proposed = QStringLiteral("2");
        }

        if (way == QLatin1String("Shift+Tab from Card No.")) {
            focus(w->txtCardNo);
            QTest::keyClick(w->txtCardNo, Qt::Key_Tab, Qt::ShiftModifier);
        } else if (way == QLatin1String("click")) {
            focus(w->txtCardNo);
            QTest::mouseClick(w->txtSrNo, Qt::LeftButton);
        } else if (way == QLatin1String("given back")) {
            // As the focus comes back after a message box or a panel.
            focus(w->txtCardNo);
            w->focusControl(w->txtSrNo);
        } else {
            pressEnter(w->dtpDate);
        }
        QCOMPARE(QApplication::focusWidget(), w->txtSrNo);
        QCOMPARE(w->txtSrNo->text(), proposed);
        // The whole proposal is selected, so the 5 typed next replaces it.
        QCOMPARE(w->txtSrNo->selectedText(), proposed);
        QTest::keyClicks(w->txtSrNo, QStringLiteral("5"));
        if (way == QLatin1String("typed, left and come back to")) {
            // Tab moves on to Card No. Coming back must select a fresh proposal rather than leave
            // the typed 5 standing.
            QTest::keyClick(w->txtSrNo, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w->txtCardNo);
            w->focusControl(w->txtSrNo);
            QCOMPARE(QApplication::focusWidget(), w->txtSrNo);
            // Come back from another control, the box proposes afresh and the number is typed again.
            QCOMPARE(w->txtSrNo->selectedText(), proposed);
            QTest::keyClicks(w->txtSrNo, QStringLiteral("5"));
        }
        // The box holds "5" alone, not 35 or 45.
        QCOMPARE(w->txtSrNo->text(), QStringLiteral("5"));
        // A-1 is free in the issue case and lent in the return case, so either window can save it.
        saveFor(QStringLiteral("A-1"));
        // The newest voucher of the type stored the typed 5.
        QCOMPARE(db().scalar(QStringLiteral("SELECT SrNo FROM Voucher WHERE TransactionType = ? "
                                            "ORDER BY VoucherID DESC LIMIT 1"),
                             {type})
                     .toLongLong(),
                 5);
    }

    void voucherClickedPastItsSerialNumberTakesTheNext()
    {
        CirculationDesk desk(db());
        VoucherEntry e;
        e.date = QDate(2024, 3, 5);
        // The issue of A-1 takes serial number 4, and the receipt saved from the same entry also
        // holds 4. The next receipt number after it is therefore 5.
        e.srNo = QStringLiteral("4");
        e.cardNo = QStringLiteral("7");
        e.accessionNo = QStringLiteral("A-1");
        QCOMPARE(desk.saveIssue(e).refusal, DeskRefusal::None);
        desk.saveReturn(e);
        e.accessionNo = QStringLiteral("A-2");
        QCOMPARE(desk.saveIssue(e).refusal, DeskRefusal::None);

        auto *w = showWindow<frmBookReceipt>();
        // Straight into Card No. with the mouse: the serial number box never had the focus.
        focus(w->txtCardNo);
        QTest::mouseClick(w->txtCardNo, Qt::LeftButton);
        QTest::keyClicks(w->txtCardNo, QStringLiteral("7"));
        QTest::keyClick(w->txtCardNo, Qt::Key_Return);
        QTest::keyClicks(w->txtAccessionNo, QStringLiteral("A-2"));
        QTest::keyClick(w->txtAccessionNo, Qt::Key_Return);
        // Sr No. never had the focus, so it was never filled with a proposal and is still empty at
        // the save.
        QCOMPARE(w->txtSrNo->text(), QString());
        answerSavedThenPrint(pl::MessageAnswer::Yes);
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        QVERIFY(shown().contains(QStringLiteral("Book has been Receipt")));
        // The fourth voucher, the receipt of A-2, received the next number, 5, even though the box
        // was empty.
        QCOMPARE(db().scalar(QStringLiteral("SELECT SrNo FROM Voucher WHERE VoucherID = 4")).toLongLong(), 5);
        // The slip, staged once the print is asked for, printed the number saved.
        QCOMPARE(program().RegistryDb->scalar(QStringLiteral("SELECT T2 FROM Printing")).toString(),
                 QStringLiteral("5"));
    }

    void searchListHoldsEveryRowFilledAsItScrolls()
    {
        // 1,234 members named "Member 0001" on, far past one page and the 500 rows the list once stopped at.
        db().execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1234) "
                                    "INSERT INTO Card (CardID, CardNo, GroupID, GroupName, RollNo, Name, OT11, OT13) "
                                    "SELECT 100 + i, 1000 + i, 1, 'Class X', 'M-' || i, printf('Member %04d', i), "
                                    "'Father', 'Kochi' FROM n"));
        auto *w = showWindow<frmBookIssue>();
        focus(w->txtCardNo);
        // F4 in Card No. opens the member search panel.
        QTest::keyClick(w->txtCardNo, Qt::Key_F4);
        // "mem" matches all 1,234 new members and neither of the two cards from init.
        QTest::keyClicks(w->txtSearch, QStringLiteral("mem"));
        QAbstractItemModel *rows = w->LvSearch->model();
        // Opening reads what the list shows (a page, and one more while the list lays itself out), not every row.
        QVERIFY2(rows->rowCount() >= SearchListModel::PageRows && rows->rowCount() <= 2 * SearchListModel::PageRows,
                 qPrintable(QString::number(rows->rowCount())));
        QCOMPARE(rows->index(0, 1).data().toString(), QStringLiteral("Member 0001"));
        // Scrolling down reads on, a page at a time, until every row is there.
        QTest::keyClick(w->txtSearch, Qt::Key_Down);
        // Each End press asks the model for another page. At most 40 presses are made, and the
        // loop stops as soon as all 1,234 rows are read.
        for (int i = 0; i < 40 && rows->rowCount() < 1234; ++i) {
            QTest::keyClick(w->LvSearch, Qt::Key_End);
            QApplication::processEvents();
        }
        QCOMPARE(rows->rowCount(), 1234);
        // canFetchMore being false means the model knows it has read every row.
        QVERIFY(!rows->canFetchMore({}));
        QTest::keyClick(w->LvSearch, Qt::Key_End);
        QCOMPARE(rows->index(1233, 1).data().toString(), QStringLiteral("Member 1234"));
        QCOMPARE(w->LvSearch->currentIndex().row(), 1233);
        QTest::keyClick(w->LvSearch, Qt::Key_Return);
        // The card number of the last member is 1000 + 1234 = 2234.
        QCOMPARE(w->txtCardNo->text(), QStringLiteral("2234"));
        QCOMPARE(w->txtName->text(), QStringLiteral("Member 1234"));
        // A new search starts again from its first page.
        focus(w->txtCardNo);
        QTest::keyClick(w->txtCardNo, Qt::Key_F4);
        QTest::keyClicks(w->txtSearch, QStringLiteral("member 12"));
        // Only names with "Member 12" in them match, ignoring case: Member 1200 to Member 1234,
        // which is 35 rows.
        QCOMPARE(rows->rowCount(), 35);
        QVERIFY(!rows->canFetchMore({}));
    }

    void searchPanelOpensWithItsOldTextSelected()
    {
        auto *w = showWindow<frmBookIssue>();
        focus(w->txtCardNo);
        QTest::keyClick(w->txtCardNo, Qt::Key_F4);
        QTest::keyClicks(w->txtSearch, QStringLiteral("bi"));
        QCOMPARE(w->txtSearch->text(), QStringLiteral("bi"));
        // Esc hides the panel but keeps the text typed into it.
        QTest::keyClick(w->txtSearch, Qt::Key_Escape);
        QVERIFY(!w->fraSearch->isVisible());
        focus(w->txtCardNo);
        QTest::keyClick(w->txtCardNo, Qt::Key_F4);
        QCOMPARE(QApplication::focusWidget(), w->txtSearch);
        // Reopened, the old text is selected, so typing "be" replaces it.
        QCOMPARE(w->txtSearch->selectedText(), QStringLiteral("bi"));
        QTest::keyClicks(w->txtSearch, QStringLiteral("be"));
        QCOMPARE(w->txtSearch->text(), QStringLiteral("be"));
        QCOMPARE(w->LvSearch->model()->rowCount(), 1);
    }

    void searchPanelsPickTheRecordPicked()
    {
        auto *w = showWindow<frmBookIssue>();
        focus(w->txtCardNo);
        QTest::keyClick(w->txtCardNo, Qt::Key_F4);
        QVERIFY(w->fraSearch->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->txtSearch);
        // Opened with no text, the panel lists nothing.
        QCOMPARE(w->LvSearch->model()->rowCount(), 0);
        QTest::keyClicks(w->txtSearch, QStringLiteral("b"));
        QCOMPARE(w->LvSearch->model()->rowCount(), 1);
        QTest::keyClick(w->txtSearch, Qt::Key_Backspace);
        // Once a typed text is cleared, the panel lists both cards.
        QCOMPARE(w->LvSearch->model()->rowCount(), 2);
        // Both cards carry number 7: the pick opens the one picked.
        QTest::keyClick(w->txtSearch, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), w->LvSearch);
        // Row 1 is Ben Das, card 2, which carries the same number 7 as row 0.
        w->LvSearch->setCurrentIndex(w->LvSearch->model()->index(1, 1));
        QCOMPARE(w->LvSearch->model()->index(1, 1).data().toString(), QStringLiteral("Ben Das"));
        QTest::keyClick(w->LvSearch, Qt::Key_Return);
        QVERIFY(!w->fraSearch->isVisible());
        // The pick loads the card of the row picked, not the first card with its number.
        QCOMPARE(w->txtName->text(), QStringLiteral("Ben Das"));
        QCOMPARE(QApplication::focusWidget(), w->txtAccessionNo);

        QTest::keyClick(w->txtAccessionNo, Qt::Key_F4);
        QVERIFY(w->fraSearch2->isVisible());
        // The book search matches the title regardless of case.
        QTest::keyClicks(w->txtSearch4, QStringLiteral("GITANJALI PART 3"));
        QCOMPARE(w->LvBook->model()->rowCount(), 1);
        // The member panel is opened on top of the open book panel.
        focus(w->txtCardNo);
        QTest::keyClick(w->txtCardNo, Qt::Key_F4);
        // Esc hides the member panel, then the book panel, then closes the window; each panel gives the
        // focus back to the box it was opened from.
        QTest::keyClick(w->txtSearch, Qt::Key_Escape);
        QVERIFY(!w->fraSearch->isVisible());
        QVERIFY(w->fraSearch2->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->txtCardNo);
        // Card No. gets its 7 back selected, ready to be typed over.
        QCOMPARE(w->txtCardNo->selectedText(), QStringLiteral("7"));
        pltest::pressKey(Qt::Key_Escape);
        QVERIFY(!w->fraSearch2->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->txtAccessionNo);
        // The accession box's old text is selected when the book panel gives the focus back, so
        // 891 replaces it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("891"));
        QCOMPARE(w->txtAccessionNo->text(), QStringLiteral("891"));
        QCOMPARE(w->txtCardNo->text(), QStringLiteral("7"));
        // With both panels hidden, Esc closes the window itself.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmBookIssue>());
    }

    // The return window's title strips are only titles: a click leaves the panel open and the focus in it.
    void theReturnWindowsTitleStripsHideNothing()
    {
        auto *w = showWindow<frmBookReceipt>();
        // The same check is run for the member panel from Card No. and for the book panel from
        // Accession No.
        for (const auto &[box, panel] : {std::pair{w->txtCardNo, w->fraSearch}, {w->txtAccessionNo, w->fraSearch2}}) {
            focus(box);
            QTest::keyClick(box, Qt::Key_F4);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Le"));
            QWidget *typing = QApplication::focusWidget();
            // A click on the panel's title strip must neither hide the panel nor move the focus
            // out of its search box.
            circtest::hideWithoutPick(circtest::PanelHiding::TitleStrip, panel, w->cmdClose);
            QVERIFY(panel->isVisible());
            QCOMPARE(QApplication::focusWidget(), typing);
            pltest::pressKey(Qt::Key_Escape);
            QVERIFY(!panel->isVisible());
            QCOMPARE(QApplication::focusWidget(), box);
        }
    }

    // A panel hidden without a pick gives the focus back to the box F4 was pressed in, its text selected:
    // the number typed next replaces it, and the voucher is saved with the date the window showed (the return
    // window's title strips hide nothing).
    void aPanelHiddenWithoutAPickGivesTheFocusBackToItsBox_data()
    {
        QTest::addColumn<bool>("returning");
        QTest::addColumn<bool>("bookPanel");
        QTest::addColumn<circtest::PanelHiding>("way");
        // The title-strip way is skipped for the return window, which keeps the panel open on such
        // a click.
        for (const bool returning : {false, true})
            for (const bool bookPanel : {false, true})
                for (const circtest::PanelHidingRow &hiding : circtest::panelHidings())
                    if (!returning || hiding.way != circtest::PanelHiding::TitleStrip)
                        QTest::addRow("%s, %s panel, %s", returning ? "return" : "issue", bookPanel ? "book" : "member",
                                      hiding.name)
                            << returning << bookPanel << hiding.way;
    }
    void aPanelHiddenWithoutAPickGivesTheFocusBackToItsBox()
    {
        QFETCH(bool, returning);
        QFETCH(bool, bookPanel);
        QFETCH(circtest::PanelHiding, way);
        // The date shown is 14 December 2026. In the return case A-2 was lent on 1 December, 13
        // days earlier.
        const QDate shown(2026, 12, 14);
        if (returning)
            QCOMPARE(CirculationDesk(db()).saveIssue(entryOf(QStringLiteral("A-2"), QDate(2026, 12, 1))).refusal,
                     DeskRefusal::None);
        VoucherWindow *w = returning ? static_cast<VoucherWindow *>(showWindow<frmBookReceipt>())
                                     : static_cast<VoucherWindow *>(showWindow<frmBookIssue>());
        w->dtpDate->setDate(shown);
        typeAndEnter(w->txtCardNo, QStringLiteral("7"));

        QLineEdit *box = bookPanel ? w->txtAccessionNo : w->txtCardNo;
        SearchPanel *panel = bookPanel ? w->fraSearch2 : w->fraSearch;
        // The box is given text of its own before F4, so it can be checked that this text comes
        // back selected.
        const QString before = bookPanel ? QStringLiteral("A-1") : QStringLiteral("8");
        focus(box);
        box->setText(before);
        QTest::keyClick(box, Qt::Key_F4);
        QVERIFY(panel->isVisible());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Le"));
        circtest::hideWithoutPick(way, panel, w->cmdClose);
        QVERIFY(!panel->isVisible());
        // Hiding a panel in any of these ways, including those that go near cmdClose, leaves the
        // window loaded.
        QVERIFY(pl::WindowRegistry::instance().isLoaded(w->objectName()));
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->selectedText(), before);

        // The librarian goes on typing numbers and pressing Enter.
        const QString typed = bookPanel ? QStringLiteral("A-2") : QStringLiteral("7");
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QCOMPARE(box->text(), typed);
        // Hiding the panel did not change the date the window shows.
        QCOMPARE(w->dtpDate->date(), shown);
        pltest::pressKey(Qt::Key_Return);
        // For the member panel, Return looks card 7 up and moves on, so the book still has to be
        // entered.
        if (!bookPanel) {
            QCOMPARE(QApplication::focusWidget(), w->txtAccessionNo);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A-2"));
            pltest::pressKey(Qt::Key_Return);
        }
        QCOMPARE(w->txtTitle->text(), QStringLiteral("Gitanjali part 2"));
        if (returning)
            static_cast<frmBookReceipt *>(w)->txtFineReceiptNo->setText(QStringLiteral("12"));
        answerSavedThenPrint(pl::MessageAnswer::No);
        w->cmdsave->click();

        const QString type = returning ? QStringLiteral("Receipt") : QStringLiteral("Issue");
        // The voucher stores the date the window showed, whichever panel and way were used.
        QCOMPARE(pl::parseDate(db().scalar(QStringLiteral("SELECT Date FROM Voucher WHERE TransactionType = ? "
                                                          "AND BookID = 2"),
                                           {type})
                                   .toString()),
                 std::optional<QDate>(shown));
        if (returning) {
            // From 1 to 14 December is 13 days.
            QCOMPARE(db().scalar(QStringLiteral("SELECT DaysDelayed FROM Voucher WHERE TransactionType = 'Receipt'"))
                         .toLongLong(),
                     13);
            QCOMPARE(bookValue(2, "Status").toString(), QStringLiteral("Available"));
        } else {
            QCOMPARE(bookValue(2, "IssueDate").toString(), QStringLiteral("14-Dec-26"));
        }
    }

    void openForUpdateAndDelete()
    {
        // The rights are Add Y, Modify N, Delete Y and Print N. An opened voucher can then be
        // deleted but not updated, and no print is offered.
        addRights(QStringLiteral("Book Issue"), QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("Y"),
                  QStringLiteral("N"));
        auto *w = showWindow<frmBookIssue>();
        w->dtpDate->setDate(QDate(2024, 3, 5));
        focus(w->txtSrNo);
        typeAndEnter(w->txtCardNo, QStringLiteral("7"));
        typeAndEnter(w->txtAccessionNo, QStringLiteral("A-1"));
        // Print is N, so no print question follows the save.
        w->cmdsave->click();
        QCOMPARE(bookValue(1, "Status").toString(), QStringLiteral("Issue"));
        w->Unload();
        // The window is unloaded and its deletion carried out, so the next window() call builds a
        // fresh one.
        m_session->flushDeletes();

        auto *opened = pl::WindowRegistry::instance().window<frmBookIssue>();
        opened->openForUpdate(1);
        QCOMPARE(opened->cmdsave->text(), QStringLiteral("&Update"));
        // The button reads &Update but is hidden, since Modify is N. cmdPrint is hidden since
        // Print is N.
        QVERIFY(opened->cmdsave->isHidden());
        QVERIFY(opened->cmdPrint->isHidden());
        QVERIFY(opened->cmdDelete->isEnabled());
        QCOMPARE(opened->txtName->text(), QStringLiteral("Asha Rao"));
        QCOMPARE(opened->txtRemarks->text(), QStringLiteral("Prefers evenings"));
        QCOMPARE(opened->dtpDate->date(), QDate(2024, 3, 5));
        QCOMPARE(QApplication::focusWidget(), opened->dtpDate);

        // An unknown voucher id is refused, and the window stays on the voucher it had open.
        opened->openForUpdate(99);
        QCOMPARE(shown().last(), QStringLiteral("Record not found"));
        QCOMPARE(opened->cmdsave->text(), QStringLiteral("&Update"));

        prompts().answers.push_back(pl::MessageAnswer::Yes);
        opened->cmdDelete->click();
        // The confirmation is the second-to-last message; the last is "Entry Delete".
        const pl::Message &question = prompts().shown.at(prompts().shown.size() - 2);
        QCOMPARE(question.text, QStringLiteral("Are You Sure To Delete Voucher\r\nSR No. = 1 Dated: 05-03-2024\r\n"
                                               "  Name : Asha Rao\r\nDeleting this voucher will erase all "
                                               "information about this voucher"));
        QCOMPARE(question.icon, pl::MessageIcon::Critical);
        QCOMPARE(shown().last(), QStringLiteral("Entry Delete"));
        QCOMPARE(voucherCount(), 0);
        // Deleting the issue puts the book back to Available.
        QCOMPARE(bookValue(1, "Status").toString(), QStringLiteral("Available"));
        QCOMPARE(opened->cmdsave->text(), QStringLiteral("&Save"));
        QVERIFY(!opened->cmdDelete->isEnabled());

        // A return key handed to the issue window opens nothing.
        db().execute(
            QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, BookID) VALUES (5, 'Receipt', 1)"));
        // The key belongs to a receipt voucher, so the issue window refuses it and stays a new
        // voucher.
        opened->openForUpdate(5);
        QCOMPARE(shown().last(), QStringLiteral("Record not found"));
        QCOMPARE(opened->cmdsave->text(), QStringLiteral("&Save"));
    }

    void olderReturnOfALentAgainBookIsNotDeleted()
    {
        CirculationDesk desk(db());
        // All four vouchers lend or receive A-1, on days 1 to 4 of March 2024. They become
        // vouchers 1 to 4.
        auto entry = [](qint64 cardId, int day) { return entryOf(QStringLiteral("A-1"), QDate(2024, 3, day), cardId); };
        QCOMPARE(desk.saveIssue(entry(1, 1)).refusal, DeskRefusal::None);
        QCOMPARE(desk.saveReturn(entry(1, 2)).refusal, DeskRefusal::None);
        QCOMPARE(desk.saveIssue(entry(2, 3)).refusal, DeskRefusal::None);
        QCOMPARE(desk.saveReturn(entry(2, 4)).refusal, DeskRefusal::None);

        auto *w = pl::WindowRegistry::instance().window<frmBookReceipt>();
        // Voucher 2 is the first receipt. Voucher 3 lent the book again after it.
        w->openForUpdate(2);
        QCOMPARE(w->txtName->text(), QStringLiteral("Asha Rao"));
        prompts().answers.push_back(pl::MessageAnswer::Yes);
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        QCOMPARE(shown().last(), QStringLiteral("The book has been issued again since it was received"));
        QCOMPARE(prompts().lastMessage().icon, pl::MessageIcon::Critical);
        // Nothing is deleted: all four vouchers remain, and the book keeps the state the last
        // receipt left.
        QCOMPARE(voucherCount(), 4);
        QCOMPARE(bookValue(1, "Status").toString(), QStringLiteral("Available"));
        QCOMPARE(bookValue(1, "IssueID").toLongLong(), 0);
        // Nothing changed in the window either: the voucher is still open.
        QCOMPARE(w->cmdsave->text(), QStringLiteral("&Update"));
        QCOMPARE(w->txtVoucherID->text(), QStringLiteral("2"));
    }

    void untouchedResaveKeepsCardAndBookAfterRenumbering()
    {
        QCOMPARE(CirculationDesk(db()).saveIssue(entryOf(QStringLiteral("A-1"), QDate(2024, 3, 5))).refusal,
                 DeskRefusal::None);
        // The card is renumbered 17 and a new card takes 7; the book likewise gives its number away.
        db().execute(QStringLiteral("UPDATE Card SET CardNo = 17 WHERE CardID = 1"));
        db().execute(QStringLiteral("UPDATE Card SET CardNo = 8 WHERE CardID = 2"));
        db().execute(QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, GroupName, Name, OT11) "
                                    "VALUES (3, 7, 1, 'Class X', 'New Member', 'N. Father')"));
        db().execute(QStringLiteral("UPDATE Book SET AccessionNo = 'A-17' WHERE BookID = 1"));
        db().execute(QStringLiteral("UPDATE Book SET AccessionNo = 'A-1' WHERE BookID = 2"));

        auto *w = pl::WindowRegistry::instance().window<frmBookIssue>();
        w->openForUpdate(1);
        // The opened voucher shows the card's and the book's current numbers, found through the
        // ids it stored.
        QCOMPARE(w->txtCardNo->text(), QStringLiteral("17"));
        QCOMPARE(w->txtAccessionNo->text(), QStringLiteral("A-17"));
        QCOMPARE(w->txtName->text(), QStringLiteral("Asha Rao"));
        answerSavedThenPrint(pl::MessageAnswer::No);
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        QVERIFY(shown().contains(QStringLiteral("Book has been Issued")));
        // The resave keeps card id 1 and book id 1. It does not look up 7 or A-1 again, which
        // would now find card 3 and book 2.
        QCOMPARE(db().scalar(QStringLiteral("SELECT CardID FROM Voucher WHERE VoucherID = 1")).toLongLong(), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT CardNo FROM Voucher WHERE VoucherID = 1")).toLongLong(), 17);
        QCOMPARE(db().scalar(QStringLiteral("SELECT BookID FROM Voucher WHERE VoucherID = 1")).toLongLong(), 1);
        QCOMPARE(bookValue(1, "Status").toString(), QStringLiteral("Issue"));
        QCOMPARE(bookValue(1, "CardID").toLongLong(), 1);
        QCOMPARE(bookValue(2, "Status").toString(), QStringLiteral("Available"));
    }

    void fineThatIsNoNumberIsRefusedAtTheDesk()
    {
        // 2 days × 1e308 exceeds the largest double, so the computed fine is not a finite number.
        db().execute(QStringLiteral("UPDATE Group1 SET FinePerDay = 1e308"));
        auto *issue = showWindow<frmBookIssue>();
        issue->dtpDate->setDate(QDate(2030, 1, 1));
        typeAndEnter(issue->txtCardNo, QStringLiteral("7"));
        typeAndEnter(issue->txtAccessionNo, QStringLiteral("A-2"));
        answerSavedThenPrint(pl::MessageAnswer::No);
        issue->cmdsave->click();
        QCOMPARE(bookValue(2, "IssueDate").toString(), QStringLiteral("01-Jan-30"));

        auto *w = showWindow<frmBookReceipt>();
        w->dtpDate->setDate(QDate(2030, 1, 3));
        typeAndEnter(w->txtCardNo, QStringLiteral("7"));
        typeAndEnter(w->txtAccessionNo, QStringLiteral("A-2"));
        // From 1 to 3 January 2030 is 2 days.
        QCOMPARE(w->txtDaysDelayed->text(), QStringLiteral("2"));
        // The refusal comes at the lookup, and the focus goes to the fine so the librarian can
        // type one.
        QCOMPARE(shown().last(), refusalMessage(DeskRefusal::FineNotANumber).text);
        QCOMPARE(QApplication::focusWidget(), w->txtTotalFine);
        // The save refuses the same fine again, and nothing is written.
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        QCOMPARE(shown().last(), refusalMessage(DeskRefusal::FineNotANumber).text);
        QCOMPARE(QApplication::focusWidget(), w->txtTotalFine);
        QCOMPARE(voucherCount(), 1);
        QCOMPARE(bookValue(2, "Status").toString(), QStringLiteral("Issue"));
        // The librarian types the fine.
        w->txtTotalFine->selectAll();
        QTest::keyClicks(w->txtTotalFine, QStringLiteral("50"));
        answerSavedThenPrint(pl::MessageAnswer::No);
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        QCOMPARE(voucherCount(), 2);
        QCOMPARE(db().scalar(QStringLiteral("SELECT TotalFine FROM Voucher WHERE VoucherID = 2")).toDouble(), 50.0);
        // The typed fine is stored, and the days counted are kept.
        QCOMPARE(db().scalar(QStringLiteral("SELECT DaysDelayed FROM Voucher WHERE VoucherID = 2")).toLongLong(), 2);
    }

    void datePickerRefusesDatesOutsideItsRange()
    {
        auto *w = showWindow<frmBookIssue>();
        w->dtpDate->setDate(QDate(2024, 3, 5));
        QCOMPARE(w->dtpDate->displayFormat(), QStringLiteral("dd-MM-yyyy"));
        focus(w->dtpDate);
        // The digits are typed into the day, month and year sections in turn, giving 01-01-1500.
        QTest::keyClicks(w->dtpDate, QStringLiteral("01011500"));
        // Leaving the box is what makes it check the date typed.
        focus(w->txtCardNo);
        QApplication::processEvents();
        // The refused date leaves the earlier date in place and returns the focus to the box.
        QCOMPARE(w->dtpDate->date(), QDate(2024, 3, 5));
        QVERIFY(!shown().isEmpty());
        QCOMPARE(shown().last().section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("Date Out Of Range: 01-01-1500"));
        QVERIFY(w->dtpDate->hasFocus());
    }

    // However the focus arrives in the date box, the date typed (whole, a day, a day and month, a two-digit
    // year) or stepped with a key or the wheel is the voucher's date and the book's.
    void aTypedOrSteppedDateIsStoredHoweverTheFocusArrives_data()
    {
        QTest::addColumn<bool>("returning");
        QTest::addColumn<pltest::WayIn>("way");
        // Digits typed, or the name of a step.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("issueDate");
        const QStringList typed{"10122026", "10-12-2026", "10", "10-12", "101226"};
        // The five typed forms are cycled over the rows in turn, so each way in is tried with a
        // different form and every form is used.
        int n = 0;
        for (const bool returning : {false, true}) {
            // AsOpened, the focus the window sets on its own, is tried alongside every way listed
            // in allWaysIn.
            std::vector<pltest::WayIn> ways{pltest::WayIn::AsOpened};
            ways.insert(ways.end(), pltest::allWaysIn().begin(), pltest::allWaysIn().end());
            for (const pltest::WayIn way : ways) {
                const QString keys = typed[n++ % typed.size()];
                QTest::addRow("%s, %s, %s", returning ? "return" : "issue", pltest::wayName(way), qPrintable(keys))
                    << returning << way << keys << QDate(2026, 12, 10) << "10-Dec-26";
            }
        }
        // The date shown is 14-12-2026.
        const auto stepped = [](bool returning, pltest::WayIn way, pltest::Step step, const QDate &date,
                                const char *issueDate) {
            QTest::addRow("%s, %s, %s", returning ? "return" : "issue", pltest::wayName(way), pltest::stepName(step))
                << returning << way << QString::fromLatin1(pltest::stepName(step)) << date
                << QString::fromLatin1(issueDate);
        };
        // From 14 December: Down on the day gives the 13th; PageDown gives the 4th; Down on the
        // month gives 14 November.
        stepped(false, pltest::WayIn::ClickDay, pltest::Step::Down, QDate(2026, 12, 13), "13-Dec-26");
        stepped(false, pltest::WayIn::AsOpened, pltest::Step::Down, QDate(2026, 12, 13), "13-Dec-26");
        stepped(false, pltest::WayIn::ShiftTab, pltest::Step::PageDown, QDate(2026, 12, 4), "04-Dec-26");
        stepped(false, pltest::WayIn::Tab, pltest::Step::WheelDown, QDate(2026, 12, 13), "13-Dec-26");
        stepped(false, pltest::WayIn::MessageClosed, pltest::Step::Up, QDate(2026, 12, 15), "15-Dec-26");
        stepped(false, pltest::WayIn::ClickMonth, pltest::Step::Down, QDate(2026, 11, 14), "14-Nov-26");
        // Return rows check no issue date, so their issueDate is empty.
        stepped(true, pltest::WayIn::ShiftTab, pltest::Step::Down, QDate(2026, 12, 13), "");
        stepped(true, pltest::WayIn::ClickDay, pltest::Step::WheelUp, QDate(2026, 12, 15), "");
    }
    void aTypedOrSteppedDateIsStoredHoweverTheFocusArrives()
    {
        QFETCH(bool, returning);
        QFETCH(pltest::WayIn, way);
        QFETCH(QString, keys);
        QFETCH(QDate, date);
        QFETCH(QString, issueDate);
        const QDate issuedOn(2026, 12, 1);
        if (returning) {
            auto *issue = showWindow<frmBookIssue>();
            issue->dtpDate->setDate(issuedOn);
            typeAndEnter(issue->txtCardNo, QStringLiteral("7"));
            typeAndEnter(issue->txtAccessionNo, QStringLiteral("A-2"));
            answerSavedThenPrint(pl::MessageAnswer::No);
            issue->cmdsave->click();
            QCOMPARE(bookValue(2, "IssueDate").toString(), QStringLiteral("01-Dec-26"));
        }
        VoucherWindow *w = returning ? static_cast<VoucherWindow *>(showWindow<frmBookReceipt>())
                                     : static_cast<VoucherWindow *>(showWindow<frmBookIssue>());
        w->dtpDate->setDate(QDate(2026, 12, 14));
        pltest::arriveIn(w->dtpDate, way);
        // arriveIn reports through QTest when the focus could not be brought in that way, so the
        // row stops there.
        if (QTest::currentTestFailed())
            return;
        // From here to the save, no message may appear.
        const qsizetype told = shown().size();
        pltest::typeOrStep(w->dtpDate, keys);
        pltest::pressKey(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->txtSrNo);
        QCOMPARE(w->dtpDate->date(), date);
        typeAndEnter(w->txtCardNo, QStringLiteral("7"));
        typeAndEnter(w->txtAccessionNo, QStringLiteral("A-2"));
        if (returning) {
            // The days delayed are counted from the issue on 1 December; for the 10th that is 9.
            QCOMPARE(static_cast<frmBookReceipt *>(w)->txtDaysDelayed->text(), QString::number(issuedOn.daysTo(date)));
            static_cast<frmBookReceipt *>(w)->txtFineReceiptNo->setText(QStringLiteral("12"));
        }
        QCOMPARE(shown().size(), told);
        answerSavedThenPrint(pl::MessageAnswer::No);
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);

        const QString type = returning ? QStringLiteral("Receipt") : QStringLiteral("Issue");
        QCOMPARE(pl::parseDate(db().scalar(QStringLiteral("SELECT Date FROM Voucher WHERE TransactionType = ?"), {type})
                                   .toString()),
                 std::optional<QDate>(date));
        if (!returning)
            QCOMPARE(bookValue(2, "IssueDate").toString(), issueDate);
    }

    // The date typed is stored in the year the librarian meant: a day and month in the year nearest the date
    // shown (also across the year's end), the part marked with the arrow keys stepped, a text in no form
    // refused and never stored, and a day typed after a refusal in the month refused.
    void theDateTypedIsStoredInTheYearMeant_data()
    {
        QTest::addColumn<bool>("returning");
        QTest::addColumn<QDate>("showing");
        // Typed, or a key named.
        QTest::addColumn<QStringList>("keys");
        // The refusal's first line after the first Enter, and what is typed after it.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("then");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("issueDate");
        const QDate dec15(2026, 12, 15), dec28(2026, 12, 28), jan2(2027, 1, 2);
        const auto issue = [&](const char *name, const QStringList &keys, const QDate &date, const char *issueDate,
                               const char *refusal = "", const QStringList &then = {}) {
            QTest::newRow(name) << false << dec15 << keys << QString::fromLatin1(refusal) << then << date
                                << QString::fromLatin1(issueDate);
        };
        // With 15 December 2026 shown, the nearest 25 March is in 2027, about three months on,
        // rather than about nine months back.
        issue("a day and month apart by a space", {"25 3"}, QDate(2027, 3, 25), "25-Mar-27");
        issue("a day and month in the next year", {"5-1"}, QDate(2027, 1, 5), "05-Jan-27");
        // The nearest 2 May is in 2027, about four and a half months on, rather than seven months
        // back.
        issue("single digits apart by a space", {"2 5"}, QDate(2027, 5, 2), "02-May-27");
        // Right moves the marked section to the month, so Down steps the month back.
        issue("Right then Down: the month back", {"Right", "Down"}, QDate(2026, 11, 15), "15-Nov-26");
        issue("End then Down: the year back", {"End", "Down"}, QDate(2025, 12, 15), "15-Dec-25");
        // Each refusal row types again after the refusal. A two-digit year 27 is read as 2027.
        issue("a comma refused", {"1,2,27"}, QDate(2027, 2, 1), "01-Feb-27", "Invalid Date: 1,2,27", {"1-2-27"});
        issue("a fourth part refused", {"1-2-3-4"}, QDate(2026, 2, 1), "01-Feb-26", "Invalid Date: 1-2-3-4",
              {"1/2/2026"});
        issue("month 19 refused", {"5 19"}, QDate(2019, 12, 5), "05-Dec-19", "Invalid Date: 5 19", {"5.12.19"});
        // After the refused year, a day typed alone takes the month and year shown: 25 December
        // 2026.
        issue("a year a thousand years on refused, then a day", {"25-12-3026"}, QDate(2026, 12, 25), "25-Dec-26",
              "Date Out Of Range: 25-12-3026", {"25"});
        // The day typed after the refusal keeps the refused month: 30 November 2026.
        issue("no 31 November, then the 30th", {"31112026"}, QDate(2026, 11, 30), "30-Nov-26",
              "Invalid Date: 31-11-2026", {"30"});
        const auto received = [&](const char *name, const QDate &shown, const QString &keys, const QDate &date) {
            QTest::newRow(name) << true << shown << QStringList{keys} << QString() << QStringList() << date
                                << QString();
        };
        // With 2 January 2027 shown, 28-12 is nearer in 2026. With 28 December shown, 5/1 is
        // nearer in 2027.
        received("a return dated back across the year's end", jan2, "28-12", QDate(2026, 12, 28));
        received("a return dated on across the year's end", dec28, "5/1", QDate(2027, 1, 5));
    }
    void theDateTypedIsStoredInTheYearMeant()
    {
        QFETCH(bool, returning);
        QFETCH(QDate, showing);
        QFETCH(QStringList, keys);
        QFETCH(QString, refusal);
        QFETCH(QStringList, then);
        QFETCH(QDate, date);
        QFETCH(QString, issueDate);
        // Issued on 20 December, the two returns are delayed 8 and 16 days.
        const QDate issuedOn(2026, 12, 20);
        if (returning) {
            auto *issue = showWindow<frmBookIssue>();
            issue->dtpDate->setDate(issuedOn);
            typeAndEnter(issue->txtCardNo, QStringLiteral("7"));
            typeAndEnter(issue->txtAccessionNo, QStringLiteral("A-2"));
            answerSavedThenPrint(pl::MessageAnswer::No);
            issue->cmdsave->click();
            QCOMPARE(bookValue(2, "IssueDate").toString(), QStringLiteral("20-Dec-26"));
        }
        VoucherWindow *w = returning ? static_cast<VoucherWindow *>(showWindow<frmBookReceipt>())
                                     : static_cast<VoucherWindow *>(showWindow<frmBookIssue>());
        w->dtpDate->setDate(showing);
        pltest::arriveIn(w->dtpDate, pltest::WayIn::Tab);
        if (QTest::currentTestFailed())
            return;
        // Named keys are pressed; anything else is typed into the focused box. A final Return asks
        // for the date to be taken.
        const auto press = [](const QStringList &keys) {
            const QHash<QString, Qt::Key> named{{"Right", Qt::Key_Right}, {"End", Qt::Key_End}, {"Down", Qt::Key_Down}};
            for (const QString &key : keys) {
                if (named.contains(key))
                    pltest::pressKey(named.value(key));
                else
                    QTest::keyClicks(QApplication::focusWidget(), key);
            }
            pltest::pressKey(Qt::Key_Return);
        };
        const qsizetype told = shown().size();
        press(keys);
        if (!refusal.isEmpty()) {
            // Exactly one message follows a refused text, and the box keeps the date it showed.
            QCOMPARE(shown().size(), told + 1);
            QCOMPARE(shown().last().section(QStringLiteral("\r\n"), 0, 0), refusal);
            QVERIFY(w->dtpDate->hasFocus());
            QCOMPARE(w->dtpDate->date(), showing);
            press(then);
        }
        // No message appears beyond the one refusal.
        QCOMPARE(shown().size(), told + (refusal.isEmpty() ? 0 : 1));
        QCOMPARE(QApplication::focusWidget(), w->txtSrNo);
        QCOMPARE(w->dtpDate->date(), date);
        typeAndEnter(w->txtCardNo, QStringLiteral("7"));
        typeAndEnter(w->txtAccessionNo, QStringLiteral("A-2"));
        if (returning)
            static_cast<frmBookReceipt *>(w)->txtFineReceiptNo->setText(QStringLiteral("12"));
        answerSavedThenPrint(pl::MessageAnswer::No);
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);

        const QString type = returning ? QStringLiteral("Receipt") : QStringLiteral("Issue");
        QCOMPARE(pl::parseDate(db().scalar(QStringLiteral("SELECT Date FROM Voucher WHERE TransactionType = ?"), {type})
                                   .toString()),
                 std::optional<QDate>(date));
        if (returning)
            QCOMPARE(db().scalar(QStringLiteral("SELECT DaysDelayed FROM Voucher WHERE TransactionType = 'Receipt'"))
                         .toLongLong(),
                     issuedOn.daysTo(date));
        else
            QCOMPARE(bookValue(2, "IssueDate").toString(), issueDate);
    }

    // A date the box cannot take, typed after the card and the book: however the save is asked for, the
    // librarian is told and nothing is saved with the date from before; the date typed next is saved.
    void aDateTheBoxCannotTakeIsNeverSavedWithTheOldOne_data()
    {
        QTest::addColumn<QString>("save");
        QTest::newRow("click on Save") << "click";
        QTest::newRow("Alt+S") << "alt";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("click on Sr No. then Save") << "away";
    }
    void aDateTheBoxCannotTakeIsNeverSavedWithTheOldOne()
    {
        QFETCH(QString, save);
        auto *w = showWindow<frmBookIssue>();
        w->dtpDate->setDate(QDate(2026, 12, 14));
        typeAndEnter(w->txtCardNo, QStringLiteral("7"));
        typeAndEnter(w->txtAccessionNo, QStringLiteral("A-2"));
        // The box is entered by a click on its year, after the card and the book are already
        // filled in.
        pltest::arriveIn(w->dtpDate, pltest::WayIn::ClickYear);
        if (QTest::currentTestFailed())
            return;
        const qsizetype told = shown().size();
        // There is no 31 February, so the box cannot take this date.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31022026"));
        if (save == QLatin1String("click")) {
            QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        } else if (save == QLatin1String("alt")) {
            pltest::pressKey(Qt::Key_S, Qt::AltModifier);
            // An access key clicks its button a moment later, once the button has shown itself pressed.
            QTRY_VERIFY(!w->cmdsave->isDown());
        } else if (save == QLatin1String("enter")) {
            pltest::pressKey(Qt::Key_Return);
        } else {
            QTest::mouseClick(w->txtSrNo, Qt::LeftButton);
            QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        }
        // Pending events run, so any queued save or refusal has happened before the checks.
        QApplication::processEvents();
        // Whichever way the save was asked for, exactly one refusal appears, and no voucher is
        // written with the date from before.
        QCOMPARE(shown().mid(told), QStringList({QStringLiteral("Invalid Date: 31-02-2026\r\nType a day from 1 to 28: "
                                                                "February 2026 has 28 days.")}));
        QCOMPARE(voucherCount(), 0);
        QVERIFY(bookValue(2, "Status").toString() != QLatin1String("Issue"));
        QVERIFY(w->dtpDate->hasFocus());
        // The rejected text stays in the box, wholly selected, so the next date typed replaces it.
        QCOMPARE(w->dtpDate->findChild<QLineEdit *>()->text(), QStringLiteral("31-02-2026"));
        QCOMPARE(w->dtpDate->findChild<QLineEdit *>()->selectedText(), QStringLiteral("31-02-2026"));

        // The new digits replace the rejected text, and the save then stores 10 December.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10122026"));
        answerSavedThenPrint(pl::MessageAnswer::No);
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        QCOMPARE(voucherCount(), 1);
        QCOMPARE(pl::parseDate(db().scalar(QStringLiteral("SELECT Date FROM Voucher")).toString()),
                 std::optional<QDate>(QDate(2026, 12, 10)));
        QCOMPARE(bookValue(2, "IssueDate").toString(), QStringLiteral("10-Dec-26"));
    }
};

// The windows need a full GUI application, unlike the database-only tests.
QTEST_MAIN(VoucherWindowsTest)
#include "tst_voucherwindows.moc"
