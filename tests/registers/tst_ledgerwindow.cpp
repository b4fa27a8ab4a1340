// The member ledger window driven through its controls: the card box, the list and its range, the
// "(See Ledger)" link of the voucher windows, reopening a voucher, the print hand-off, the search panel.

#include "app/Windows.h"
#include "circulation/windows/SearchPanel.h"
#include "circulation/windows/frmBookIssue.h"
#include "circulation/windows/frmBookReceipt.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/preview/frmPrint1.h"
#include "core/windows/shell/MDIForm1.h"
#include "core/windows/shell/MenuModel.h"
#include "platform/widgets/WindowRegistry.h"
#include "registers/windows/frmLedger.h"
#include "tests/circulation/PanelHiding.h"
#include "tests/registers/LedgerFixture.h"
#include "tests/support/ProgramSession.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

using namespace pagelark;

namespace {

// The company file of the current program session, open only between init and cleanup.
pl::Database &db()
{
    return *program().CompanyDb;
}

void focus(QWidget *field)
{
    // On a real display the focus follows only in the active window.
    QApplication::setActiveWindow(field->window());
    QVERIFY(QTest::qWaitForWindowActive(field->window()));
    field->setFocus();
    // Lets the focus change be delivered before the caller sends keys.
    QApplication::processEvents();
}

// Sets the whole text at once, then sends Return to the box, as the window's Enter handling would
// see a typed entry.
void typeAndEnter(QLineEdit *box, const QString &text)
{
    focus(box);
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The list key of each row in display order, as strings, so a list compares against voucher IDs.
QStringList keys(const RecordList *list)
{
    QStringList out;
    for (int row = 0; row < list->rowCount(); ++row)
        out << QString::number(list->keyAt(row));
    return out;
}

// The loaded ledger window, or null once it has been unloaded, which is how the tests check that
// it closed.
frmLedger *ledger()
{
    return pl::WindowRegistry::instance().loaded<frmLedger>();
}

// For a look by eye: PAGELARK_SCREENSHOTS=folder keeps a picture of the screen; PAGELARK_HOLD=seconds
// then leaves the window to outside keys (xdotool) for that long.
void screenshot(const QString &name)
{
    const QString folder = qEnvironmentVariable("PAGELARK_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(300);
    // The offscreen platform has no screen to grab, so the main window draws itself instead.
    const bool realDisplay = QGuiApplication::platformName() != QLatin1String("offscreen");
    const QPixmap shot = realDisplay ? QGuiApplication::primaryScreen()->grabWindow(0) : mainWindow()->grab();
    QVERIFY(shot.save(QDir(folder).filePath(name)));
    // The hold only happens after a picture was taken; without a folder it is skipped too.
    if (const int hold = qEnvironmentVariableIntValue("PAGELARK_HOLD"); hold > 0)
        QTest::qWait(hold * 1000);
}

// Sets the range to all of March 2024, which holds the four March rows of card 7.
void setMarch(frmLedger *w)
{
    w->dtpFromDate->setDate(QDate(2024, 3, 1));
    w->dtpToDate->setDate(QDate(2024, 3, 31));
}

} // namespace

// Each test gets a new program session on the template company, plus a company row, the fixture
// cards and vouchers, and issue 20 of card 7 dated today, so a window left on its default range of
// today lists exactly that issue.
class LedgerWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

    QStringList shown() const { return m_session->prompts().shownTexts(); }

private slots:
    void init()
    {
        m_session = std::make_unique<pltest::ProgramSession>(registerProgramWindows);
        m_session->openTemplateCompany();
        db().execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, city, phone) "
                                    "VALUES ('Harbour School Library', '12 Quay Road', 'Kochi', '0484 555 010')"));
        ledgertest::addCards(db());
        ledgertest::addVouchers(db());
        ledgertest::addIssue(db(), 20, QDate::currentDate(), 20, 1, QStringLiteral("A-20"), QStringLiteral("Today"));
    }
    // init makes a new session for each test, so the previous one is released here.
    void cleanup() { m_session.reset(); }

    // The library menu button keyed "8" opens the ledger blank: no card, no rows, both dates today
    // in dd-MM-yyyy form and the search panel hidden.
    void menuButtonShowsItEmpty()
    {
        auto *w = qobject_cast<frmLedger *>(showWindow(MenuModel::library().windowForButtonKey(QStringLiteral("8"))));
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->lblHeader->text(), QStringLiteral("LEDGER"));
        QCOMPARE(w->txtCardNo->text(), QString());
        QCOMPARE(w->lblName->text(), QString());
        QCOMPARE(w->Lv1->rowCount(), 0);
        QCOMPARE(w->dtpFromDate->date(), QDate::currentDate());
        QCOMPARE(w->dtpToDate->date(), QDate::currentDate());
        QCOMPARE(w->dtpFromDate->displayFormat(), QStringLiteral("dd-MM-yyyy"));
        QVERIFY(!w->fraSearch->isVisible());
        QCOMPARE(w->Lv1->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Issue Dt."));
        QCOMPARE(w->Lv1->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Remarks"));
    }

    // Each row starts with card 8 already looked up. A failed entry shows one information prompt,
    // keeps the earlier member's name and leaves the focus in the box; a found card moves the
    // focus on to the from date.
    void enterInTheCardBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << ""
                               << "Enter Card No."
                               << "Name : Ben Das";
        QTest::newRow("injection") << "0 or 1=1"
                                   << "Invalid Card No."
                                   << "Name : Ben Das";
        QTest::newRow("unknown") << "99"
                                 << "Invalid Card No."
                                 << "Name : Ben Das";
        QTest::newRow("found") << " 7"
                               << ""
                               << "Name : Asha Rao";
    }
    void enterInTheCardBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, name);
        auto *w = showWindow<frmLedger>();
        typeAndEnter(w->txtCardNo, QStringLiteral("8"));
        QCOMPARE(w->lblName->text(), QStringLiteral("Name : Ben Das"));
        // Only the prompts shown from this point on are compared.
        const int before = int(m_session->prompts().shown.size());
        typeAndEnter(w->txtCardNo, typed);
        QCOMPARE(shown().mid(before), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            // Prompts are information boxes with an empty title.
            QCOMPARE(m_session->prompts().lastMessage().icon, pl::MessageIcon::Information);
            QCOMPARE(m_session->prompts().lastMessage().title, std::optional<QString>(QString()));
        }
        QCOMPARE(w->lblName->text(), name);
        QCOMPARE(QApplication::focusWidget(),
                 message.isEmpty() ? static_cast<QWidget *>(w->dtpFromDate) : w->txtCardNo);
        // A lookup alone lists nothing.
        QCOMPARE(w->Lv1->rowCount(), 0);
        if (message.isEmpty())
            QCOMPARE(w->lblRollNo->text(), QStringLiteral("Roll No :R-1"));
    }

    // OK with an empty box only warns. Return then walks from the card box to the from date, the
    // to date and OK, and the last Return lists card 7's March rows.
    void okListsTheCardInTheBox()
    {
        auto *w = showWindow<frmLedger>();
        setMarch(w);
        w->cmdOK->click();
        QCOMPARE(shown().last(), QStringLiteral("Enter Card No."));
        QCOMPARE(w->Lv1->rowCount(), 0);

        typeAndEnter(w->txtCardNo, QStringLiteral("7"));
        focus(w->dtpFromDate);
        QTest::keyClick(w->dtpFromDate, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->dtpToDate);
        QTest::keyClick(w->dtpToDate, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->cmdOK);
        QTest::keyClick(w->cmdOK, Qt::Key_Return);
        QCOMPARE(keys(w->Lv1), QStringList({"1", "4", "3", "8"}));
        screenshot(QStringLiteral("ledger-list.png"));
        // Row 2 is issue 3 with its late return; row 1 is the issue with no return, so its columns
        // 4 to 8 are empty.
        QCOMPARE(w->Lv1->text(2, 4), QStringLiteral("30-03-2024"));
        QCOMPARE(w->Lv1->text(2, 6), QStringLiteral("27.5"));
        for (int c = 4; c <= 8; ++c)
            QCOMPARE(w->Lv1->text(1, c), QString());

        // Another number typed without Enter: OK lists that card, not the one looked up before.
        w->txtCardNo->setText(QStringLiteral("8"));
        w->cmdOK->click();
        QCOMPARE(keys(w->Lv1), QStringList({"5"}));
        QCOMPARE(w->lblName->text(), QStringLiteral("Name : Ben Das"));

        // A box that names no card lists nothing and shows no member.
        w->txtCardNo->setText(QStringLiteral("0 or 1=1"));
        w->cmdOK->click();
        QCOMPARE(shown().last(), QStringLiteral("Invalid Card No."));
        QCOMPARE(w->Lv1->rowCount(), 0);
        QCOMPARE(w->lblName->text(), QString());
    }

    // The ledger link of the issue window opens the ledger on that window's card number and lists
    // it, leaving the issue window's box as it was.
    void seeLedgerFromAVoucherWindow()
    {
        auto *issue = showWindow<frmBookIssue>();
        typeAndEnter(issue->txtCardNo, QStringLiteral("7"));
        QTest::mouseClick(issue->lblLedger, Qt::LeftButton);
        frmLedger *w = ledger();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->txtCardNo->text(), QStringLiteral("7"));
        QCOMPARE(w->lblName->text(), QStringLiteral("Name : Asha Rao"));
        // A fresh ledger shows today: only today's issue, until the range is widened.
        QCOMPARE(keys(w->Lv1), QStringList({"20"}));
        QCOMPARE(issue->txtCardNo->text(), QStringLiteral("7"));
        w->dtpFromDate->setDate(QDate(2024, 1, 1));
        w->cmdOK->click();
        // From 1 January the list adds issue 7, dated before March, and issue 9, dated after 31
        // March.
        QCOMPARE(keys(w->Lv1), QStringList({"7", "1", "4", "3", "8", "9", "20"}));

        // An open ledger keeps its range; an empty box in the return window lists nothing and says so.
        auto *receipt = showWindow<frmBookReceipt>();
        // Called directly on the return window while its card box is empty.
        receipt->lblLedger_Click();
        QCOMPARE(shown().last(), QStringLiteral("Enter Card No."));
        QCOMPARE(w->txtCardNo->text(), QString());
        QCOMPARE(w->Lv1->rowCount(), 0);
        QCOMPARE(w->dtpFromDate->date(), QDate(2024, 1, 1));
    }

    // Return on a selected row opens that voucher in the issue window for editing: row 2 holds
    // voucher 3, so EditRecordID is 3, the save button reads Update and the fields show that
    // voucher. The ledger list stays as it was.
    void reopenAnIssueFromARow()
    {
        auto *w = showWindow<frmLedger>();
        setMarch(w);
        typeAndEnter(w->txtCardNo, QStringLiteral("7"));
        w->cmdOK->click();
        w->Lv1->selectRow(2);
        focus(w->Lv1);
        QTest::keyClick(w->Lv1, Qt::Key_Return);
        auto *issue = pl::WindowRegistry::instance().loaded<frmBookIssue>();
        QVERIFY(issue && issue->isVisible());
        QCOMPARE(program().EditRecordID, qint64(3));
        QCOMPARE(issue->cmdsave->text(), QStringLiteral("&Update"));
        QCOMPARE(issue->txtAccessionNo->text(), QStringLiteral("A-2"));
        QCOMPARE(issue->txtTitle->text(), QStringLiteral("Chokher Bali"));
        QCOMPARE(keys(w->Lv1), QStringList({"1", "4", "3", "8"}));

        // A voucher deleted since the list was filled: said so, nothing opened.
        pl::WindowRegistry::instance().unload<frmBookIssue>();
        pltest::ProgramSession::flushDeletes();
        db().execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = 4"));
        // Row 1 still shows voucher 4; the click selects it and the double click then tries to
        // open it.
        const QPoint second = w->Lv1->visualRect(w->Lv1->model()->index(1, 1)).center();
        QTest::mouseClick(w->Lv1->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(w->Lv1->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(shown().last(), QStringLiteral("Voucher not found\rIt may have been deleted from another list"));
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmBookIssue>());
    }

    // A click on cmdDelete stages the rows the list shows and opens the print preview on
    // Ledger.rpt with no prompt.
    void printHandsTheListedRowsToThePreview()
    {
        auto *w = showWindow<frmLedger>();
        setMarch(w);
        typeAndEnter(w->txtCardNo, QStringLiteral("7"));
        w->cmdOK->click();
        // The box changed after listing: the print is still the listed card's.
        w->txtCardNo->setText(QStringLiteral("8"));
        w->cmdDelete->click();
        QVERIFY(m_session->prompts().shown.empty());
        auto *preview = pl::WindowRegistry::instance().loaded<frmPrint1>();
        QVERIFY(preview && preview->isVisible());
        QVERIFY(preview->lblRPTFileName->text().endsWith(QStringLiteral("Ledger.rpt")));
        screenshot(QStringLiteral("ledger-print.png"));
        const pl::ReportData data = preview->report()->data();
        // Four staged rows, one for each listed March row of card 7.
        QCOMPARE(data.rows.size(), 4);
        const auto cell = [&](int row, const char *column) {
            return data.value(row, data.columnIndex(QLatin1String(column))).toString();
        };
        QCOMPARE(cell(0, "T2"), QStringLiteral("Gitanjali"));
        // The list's own texts: dates as the list shows them.
        QCOMPARE(cell(3, "T4"), QStringLiteral("31-03-2024"));
        QCOMPARE(cell(3, "T5"), QStringLiteral("03-04-2024"));
        QCOMPARE(cell(3, "T9"), QStringLiteral("First return"));
        QCOMPARE(cell(3, "T10"), QStringLiteral("Asha Rao"));
        QCOMPARE(cell(3, "T11"), QStringLiteral("7"));
        QCOMPARE(cell(3, "T13"), QStringLiteral("01-03-2024 To 31-03-2024"));
        QCOMPARE(cell(3, "c1"), QStringLiteral("Harbour School Library"));
    }

    // F4 in the card box opens the search panel with the focus in its text box; typing filters it
    // to one member, Down moves into the results and Return picks, filling the card box and name
    // but listing nothing. Escape first closes only the panel; a second Escape from the card box
    // closes the window.
    void searchPanelAndEsc()
    {
        auto *w = showWindow<frmLedger>();
        focus(w->txtCardNo);
        QTest::keyClick(w->txtCardNo, Qt::Key_F4);
        QVERIFY(w->fraSearch->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->txtSearch);
        QTest::keyClicks(w->txtSearch, QStringLiteral("ben"));
        QCOMPARE(w->LvSearch->model()->rowCount(), 1);
        screenshot(QStringLiteral("ledger-search.png"));
        QTest::keyClick(w->txtSearch, Qt::Key_Down);
        QTest::keyClick(w->LvSearch, Qt::Key_Return);
        QVERIFY(!w->fraSearch->isVisible());
        QCOMPARE(w->txtCardNo->text(), QStringLiteral("8"));
        QCOMPARE(w->lblName->text(), QStringLiteral("Name : Ben Das"));
        QCOMPARE(QApplication::focusWidget(), w->txtCardNo);
        QCOMPARE(w->Lv1->rowCount(), 0);

        QTest::keyClick(w->txtCardNo, Qt::Key_F4);
        QTest::keyClick(w->txtSearch, Qt::Key_Escape);
        QVERIFY(!w->fraSearch->isVisible());
        QVERIFY(ledger());
        QTest::keyClick(w->txtCardNo, Qt::Key_Escape);
        QVERIFY(!ledger());
    }

    // Hidden without a pick, the panel gives the focus back to the card box with its number selected: the
    // number typed next replaces it, and the dates stay as they were.
    void thePanelHiddenWithoutAPickGivesTheFocusBackToTheCardBox_data()
    {
        QTest::addColumn<circtest::PanelHiding>("way");
        for (const circtest::PanelHidingRow &hiding : circtest::panelHidings())
            QTest::newRow(hiding.name) << hiding.way;
    }
    // Each way of hiding the panel from circtest runs in turn. Afterwards the card box text is
    // selected, so typing 8 replaces the 7, and Return then looks up card 8.
    void thePanelHiddenWithoutAPickGivesTheFocusBackToTheCardBox()
    {
        QFETCH(circtest::PanelHiding, way);
        auto *w = showWindow<frmLedger>();
        setMarch(w);
        typeAndEnter(w->txtCardNo, QStringLiteral("7"));
        focus(w->txtCardNo);
        QTest::keyClick(w->txtCardNo, Qt::Key_F4);
        QTest::keyClicks(w->txtSearch, QStringLiteral("as"));
        circtest::hideWithoutPick(way, w->fraSearch, w->cmdClose);
        QVERIFY(!w->fraSearch->isVisible());
        QVERIFY(ledger());
        QCOMPARE(QApplication::focusWidget(), w->txtCardNo);
        QCOMPARE(w->txtCardNo->selectedText(), QStringLiteral("7"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8"));
        QCOMPARE(w->txtCardNo->text(), QStringLiteral("8"));
        QCOMPARE(w->dtpFromDate->date(), QDate(2024, 3, 1));
        QCOMPARE(w->dtpToDate->date(), QDate(2024, 3, 31));
        // The key goes to whichever widget holds the focus, which must be the card box.
        pltest::pressKey(Qt::Key_Return);
        QCOMPARE(w->lblName->text(), QStringLiteral("Name : Ben Das"));
    }
};

QTEST_MAIN(LedgerWindowTest)
#include "tst_ledgerwindow.moc"
