/*
 * Drives the issue register, the receipt register and the pending book list through a full program
 * session with scripted prompts, on a template company filled with circulation data. The tests
 * open the lists from ribbon keys and voucher windows, and check the start dates taken from the
 * latest voucher within the financial year. They also check filtering as text is typed, date
 * ranges listed on OK however the date was typed or stepped, reopening a voucher from a row, the
 * Tab order, printing to the preview, and how often a list paints as it opens. The helpers read
 * list keys, ask the window registry what is loaded, and count list paints through an
 * application-wide event filter.
 */
#include "tests/registers/RegisterFixture.h"
#include "tests/support/AtRest.h"
#include "tests/support/DateBoxWays.h"
#include "tests/support/WindowKeys.h"

#include "app/Windows.h"
#include "catalogue/windows/frmLibraryCard.h"
#include "circulation/windows/frmBookIssue.h"
#include "circulation/windows/frmBookReceipt.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/preview/frmPrint1.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/data/Today.h"
#include "platform/widgets/WindowRegistry.h"
#include "registers/windows/frmBookIssueRegister.h"
#include "registers/windows/frmBookReceiptRegister.h"
#include "registers/windows/frmPendingBooks.h"
#include "ribbon/KiteRibbon.h"
#include "tests/support/ProgramSession.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace pagelark;
using regtest::Mar;

namespace {

using pltest::focus;

// The session's open company database. It is set only after init has opened the template company.
pl::Database &db()
{
    return *program().CompanyDb;
}

// Row keys in the order the list shows them.
QStringList keysOf(const RecordList *list)
{
    QStringList keys;
    for (int row = 0; row < list->rowCount(); ++row)
        keys << QString::number(list->keyAt(row));
    return keys;
}

// Whether the registry holds a window of type W, whether shown or not.
template<typename W>
bool loaded()
{
    return pl::WindowRegistry::instance().isLoaded<W>();
}

// Counts the paints of the list placed on a window of the given name.
class ListPaints : public QObject
{
public:
    // Filters every event in the application from construction until destruction, so it counts
    // only the paints within its own scope.
    explicit ListPaints(QString window) : m_window(std::move(window)) { qApp->installEventFilter(this); }
    ~ListPaints() override { qApp->removeEventFilter(this); }

    // Counts a paint only when the painted widget is the viewport of an item view whose parent is
    // the window registered under the name. The window is looked up on each event, so the filter
    // can exist before the window does.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const auto *view = qobject_cast<const QAbstractItemView *>(watched->parent());
            if (view && view->viewport() == watched && view->parentWidget()
                && view->parentWidget() == pl::WindowRegistry::instance().loaded(m_window))
                ++count;
        }
        // Returns false so that every event, paints included, still reaches its widget.
        return false;
    }

    int count = 0;

private:
    QString m_window;
};

} // namespace

class RegisterWindowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

    pltest::ScriptedPrompts &prompts() { return m_session->prompts(); }

private slots:
    void init()
    {
        // The session registers the program's windows. Each test row starts from a fresh program.
        m_session = std::make_unique<pltest::ProgramSession>(registerProgramWindows);
        m_session->openTemplateCompany();
        // Circulation data goes into the company the session has just opened.
        regtest::fillCirculation(db());
    }
    void cleanup() { m_session.reset(); }

    void menuButtonsShowTheLists_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("window");
        // Each ribbon key opens its own list window.
        QTest::newRow("Issue Register") << "5" << QString(frmBookIssueRegister::WindowName);
        QTest::newRow("Received Register") << "7" << QString(frmBookReceiptRegister::WindowName);
        QTest::newRow("Pending Book") << "9" << QString(frmPendingBooks::WindowName);
    }
    void menuButtonsShowTheLists()
    {
        QFETCH(QString, key);
        QFETCH(QString, window);
        // Emits the ribbon's click signal directly, as a pressed button would.
        emit mainWindow()->KiteRibbon1()->ButtonClick(key, QString());
        QWidget *shown = pl::WindowRegistry::instance().loaded(window);
        QVERIFY(shown && shown->isVisible());
        // Each list opens at the top left of the desk.
        QCOMPARE(qobject_cast<ChildWindow *>(shown)->positionTwips(), QPoint(0, 0));
    }

    void issueRegisterOpensOnTheLatestIssueDay()
    {
        auto *w = showWindow<frmBookIssueRegister>();
        QCOMPARE(w->lblHeader->text(), QStringLiteral("BOOK ISSUE REGISTER"));
        // Both dates open on the 6th, the latest issue day, so only that day's issue, key 5, is
        // listed.
        QCOMPARE(w->dtpFromDate->date(), Mar(6));
        QCOMPARE(w->dtpToDate->date(), Mar(6));
        // The pickers are bounded by the financial year.
        QCOMPARE(w->dtpFromDate->minimumDate(), QDate(2023, 4, 1));
        QCOMPARE(w->dtpToDate->maximumDate(), QDate(2024, 3, 31));
        QCOMPARE(keysOf(w->Lv1), QStringList{"5"});
        // txtV1 shows how many rows the list holds.
        QCOMPARE(w->txtV1->text(), QStringLiteral("1"));
        QCOMPARE(w->cboSearch->currentText(), QStringLiteral("AccessionNo"));
        QCOMPARE(w->cboSearch1->currentText(), QStringLiteral("Name"));

        // A date change waits for OK; Enter walks From, To, OK without pressing it.
        w->dtpFromDate->setDate(Mar(1));
        focus(w->dtpFromDate);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w->dtpToDate->hasFocus() || w->dtpToDate->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->cmdOK);
        // Still 1: walking the focus to OK did not fill the list.
        QCOMPARE(w->txtV1->text(), QStringLiteral("1"));
        w->cmdOK->click();
        QCOMPARE(keysOf(w->Lv1), (QStringList{"1", "2", "4", "3", "5"}));
        // OK lists the whole month: five issues.
        QCOMPARE(w->txtV1->text(), QStringLiteral("5"));

        // Every keystroke filters at once; a field change alone waits; an emptied box lists the nameless row again.
        QTest::keyClicks(w->txtSearch1, QStringLiteral("b"));
        // "b" in the Name box leaves keys 2 and 5.
        QCOMPARE(keysOf(w->Lv1), (QStringList{"2", "5"}));
        w->cboSearch1->setCurrentText(QStringLiteral("Title"));
        // Changing the field alone keeps the list as it was.
        QCOMPARE(keysOf(w->Lv1), (QStringList{"2", "5"}));
        // OK applies the Title field to "b", which keeps all five rows.
        w->cmdOK->click();
        QCOMPARE(w->txtV1->text(), QStringLiteral("5"));
        w->txtSearch1->clear();
        // Clearing the Name box brings back the row without a name, so the count stays at 5.
        QCOMPARE(w->txtV1->text(), QStringLiteral("5"));
        QTest::keyClicks(w->txtSearch, QStringLiteral("x' OR '1'='1"));
        // Injection-shaped text in the AccessionNo box matches nothing and raises no prompt.
        QCOMPARE(w->txtV1->text(), QStringLiteral("0"));
        QVERIFY(prompts().shown.empty());
        QCOMPARE(w->txtSearch->maxLength(), 50);

        // From after To: nothing, and Enter on the empty list opens nothing.
        w->txtSearch->clear();
        // From the 7th is after To the 6th, so OK lists nothing.
        w->dtpFromDate->setDate(Mar(7));
        w->cmdOK->click();
        QCOMPARE(w->txtV1->text(), QStringLiteral("0"));
        focus(w->Lv1);
        QTest::keyClick(w->Lv1, Qt::Key_Return);
        // Enter on an empty list opens no issue window.
        QVERIFY(!loaded<frmBookIssue>());

        // Escape in the search box closes the window. flushDeletes runs its deferred deletion, so
        // the registry no longer holds it.
        QTest::keyClick(w->txtSearch, Qt::Key_Escape);
        m_session->flushDeletes();
        QVERIFY(!loaded<frmBookIssueRegister>());
    }

    void returnRegisterOpensOnTheLatestVoucherOfEitherKind()
    {
        auto *w = showWindow<frmBookReceiptRegister>();
        QCOMPARE(w->lblHeader->text(), QStringLiteral("BOOK RECEIPT REGISTER"));
        // The last voucher is an issue of the 6th: its day holds no return.
        QCOMPARE(w->dtpFromDate->date(), Mar(6));
        // The 6th holds no return, so the list is empty.
        QCOMPARE(w->txtV1->text(), QStringLiteral("0"));
        w->dtpFromDate->setDate(Mar(3));
        w->dtpToDate->setDate(Mar(4));
        w->cmdOK->click();
        QCOMPARE(keysOf(w->Lv1), (QStringList{"7", "6"}));
        // From the eighth cell on, a receipt row shows the days of delay, the fine and the receipt
        // number.
        QCOMPARE(w->Lv1->rowTexts().front().mid(7), (QStringList{"9", "22.5", "55"}));
        QCOMPARE(w->Lv1->model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("Receipt No."));
    }

    void startDateOutsideTheYearIsRefused_data()
    {
        QTest::addColumn<QString>("change");
        // In both cases the latest voucher date can't be used: there is none, or the year ends on
        // 29 February, before the voucher of 6 March.
        QTest::newRow("no voucher") << "DELETE FROM Voucher";
        QTest::newRow("latest voucher after the year") << "UPDATE FinancialYear SET EndDate = '29-Feb-24'";
    }
    void startDateOutsideTheYearIsRefused()
    {
        QFETCH(QString, change);
        db().execute(change);
        auto *w = showWindow<frmBookIssueRegister>();
        // Without a usable latest date, both pickers open on the year's last day.
        QCOMPARE(w->dtpFromDate->date(), w->dtpFromDate->maximumDate());
        QCOMPARE(w->dtpToDate->date(), w->dtpToDate->maximumDate());
        QVERIFY(w->dtpFromDate->date() != Mar(6));
    }

    void pickersHoldToAYearFrom2029On_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("firstYear");
        for (const QString &window :
             {QString(frmBookIssueRegister::WindowName), QString(frmBookReceiptRegister::WindowName)}) {
            // The stored year uses two-digit years, which must read as 2029 and 2030, not as last
            // century.
            QTest::newRow(qPrintable(window + QStringLiteral(", 2029-30"))) << window << "01-Apr-29"
                                                                            << "31-Mar-30" << 2029;
            QTest::newRow(qPrintable(window + QStringLiteral(", 2030-31"))) << window << "01-Apr-30"
                                                                            << "31-Mar-31" << 2030;
        }
    }
    void pickersHoldToAYearFrom2029On()
    {
        QFETCH(QString, window);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, firstYear);
        // Today is pinned to a date in 2026, before both years, so the result doesn't depend on
        // the real date.
        const pl::FixedToday today(QDate(2026, 12, 14));
        const QDate first(firstYear, 4, 1), last(firstYear + 1, 3, 31);
        db().execute(QStringLiteral("DELETE FROM Voucher"));
        db().execute(QStringLiteral("UPDATE FinancialYear SET StartDate = ?, EndDate = ?"), {start, end});
        // An issue on the first day, its return ten days on, and an issue on the last day, the latest voucher.
        const QString asha = QStringLiteral("Asha Rao");
        regtest::addVoucher(db(), 1, VoucherType::Issue, first, 1, QStringLiteral("7"), asha, 101);
        regtest::addVoucher(db(), 2, VoucherType::Receipt, first.addDays(10), 1, QStringLiteral("7"), asha, 101, 1);
        regtest::addVoucher(db(), 3, VoucherType::Issue, last, 2, QStringLiteral("8"), asha, 101);

        // Both registers share VoucherRegisterWindow, so one test body serves either window.
        auto *w = qobject_cast<VoucherRegisterWindow *>(showWindow(window));
        QVERIFY(w);
        for (DatePicker *picker : {w->dtpFromDate, w->dtpToDate}) {
            QCOMPARE(picker->minimumDate(), first);
            QCOMPARE(picker->maximumDate(), last);
            // Both pickers open on the year's last day, the date of the latest voucher.
            QCOMPARE(picker->date(), last);
        }

        // The year's first day typed into From is taken, and OK lists the year's vouchers.
        focus(w->dtpFromDate);
        // Ctrl+A selects the box's text, so the typed date replaces it.
        QTest::keyClick(w->dtpFromDate, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->dtpFromDate, first.toString(QStringLiteral("dd-MM-yyyy")));
        QTest::keyClick(w->dtpFromDate, Qt::Key_Return);
        QCOMPARE(w->dtpFromDate->date(), first);
        w->cmdOK->click();
        // The issue register lists issues 1 and 3. The receipt register lists the single receipt,
        // dated ten days after the first day.
        const bool issues = w->voucherType() == VoucherType::Issue;
        QCOMPARE(keysOf(w->Lv1), issues ? (QStringList{"1", "3"}) : QStringList{"2"});
        QCOMPARE(w->Lv1->rowTexts().front().front(),
                 first.addDays(issues ? 0 : 10).toString(QStringLiteral("dd-MM-yyyy")));
    }

    // However the focus arrives in From or To, the date typed (whole, a day, a day and month, a two-digit year)
    // or stepped with a key or the wheel is the range OK lists; a date outside the year is refused and the
    // list stays as it was. The window opens on 06-03-2024 in both boxes; the financial year ends 31-03-2024.
    void aTypedOrSteppedRangeIsListedHoweverTheFocusArrives_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("from");
        // The date the box shows before the focus arrives; From shows 01-03-2024 when To is tried.
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<pltest::WayIn>("way");
        // Digits typed, or the name of a step.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QStringList>("listed");
        const QString issues = QString(frmBookIssueRegister::WindowName);
        const QString returns = QString(frmBookReceiptRegister::WindowName);
        // Five spellings each of the 1st and the 4th of March. n cycles through them, so each way
        // in tries a different spelling.
        const QStringList typedFrom{"01032024", "1-3-2024", "1", "1-3", "01-03-24"};
        const QStringList typedTo{"04032024", "04-03-2024", "4", "4-3", "040324"};
        for (const QString &window : {issues, returns}) {
            int n = 0;
            for (const bool from : {true, false}) {
                // Every way in, plus AsOpened for From, which has the focus as the window opens,
                // or Enter for To.
                std::vector<pltest::WayIn> ways = pltest::allWaysIn();
                ways.push_back(from ? pltest::WayIn::AsOpened : pltest::WayIn::Enter);
                for (const pltest::WayIn way : ways) {
                    // From typed: 1 to 6 March; To typed, From set to the 1st: 1 to 4 March.
                    const QString keys = (from ? typedFrom : typedTo)[n++ % typedFrom.size()];
                    // Sorted keys: the issue register lists all five issues from the 1st to the
                    // 6th, and issues 1 and 2 up to the 4th. The receipt register lists receipts 6
                    // and 7 either way.
                    const QStringList listed = window == issues ? (from ? QStringList{"1", "2", "3", "4", "5"}
                                                                        : QStringList{"1", "2"})
                                                                : QStringList{"6", "7"};
                    QTest::addRow("%s, %s, %s, %s", qPrintable(window), from ? "From" : "To", pltest::wayName(way),
                                  qPrintable(keys))
                        << window << from << Mar(6) << way << keys << Mar(1) << (from ? Mar(6) : Mar(4)) << listed;
                }
            }
            // 01-04-2024 falls past the year's end. The invalid first date marks this row as a
            // refusal.
            QTest::addRow("%s, after the year", qPrintable(window))
                << window << true << Mar(6) << pltest::WayIn::ShiftTab << "01042024" << QDate() << QDate()
                << QStringList();
        }
        // For a step row the keys column holds the step's name, which typeOrStep reads as that
        // step.
        const auto stepped = [](const QString &window, bool from, const QDate &shown, pltest::WayIn way,
                                pltest::Step step, const QDate &first, const QDate &last, const QStringList &listed) {
            QTest::addRow("%s, %s, %s, %s", qPrintable(window), from ? "From" : "To", pltest::wayName(way),
                          pltest::stepName(step))
                << window << from << shown << way << QString::fromLatin1(pltest::stepName(step)) << first << last
                << listed;
        };
        using pltest::Step;
        using pltest::WayIn;
        // Up moves From from the 1st to the 2nd, dropping the 1st's issues and leaving keys 3, 4
        // and 5.
        stepped(issues, true, Mar(1), WayIn::AsOpened, Step::Up, Mar(2), Mar(6), {"3", "4", "5"});
        // PageDown moves ten days back: 6 March 2024 less ten days is 25 February, since 2024 has
        // a 29 February.
        stepped(issues, true, Mar(6), WayIn::ShiftTab, Step::PageDown, QDate(2024, 2, 25), Mar(6),
                {"1", "2", "3", "4", "5"});
        // Down moves To from the 6th to the 5th, leaving out issue 5.
        stepped(issues, false, Mar(6), WayIn::Enter, Step::Down, Mar(1), Mar(5), {"1", "2", "3", "4"});
        stepped(issues, false, Mar(6), WayIn::ClickDay, Step::WheelDown, Mar(1), Mar(5), {"1", "2", "3", "4"});
        stepped(returns, true, Mar(6), WayIn::Tab, Step::PageDown, QDate(2024, 2, 25), Mar(6), {"6", "7"});
        // To steps down from the 4th to the 3rd, so only receipt 7 remains.
        stepped(returns, false, Mar(4), WayIn::MessageClosed, Step::Down, Mar(1), Mar(3), {"7"});
        // A year back would leave the financial year: the step stops at its first day.
        stepped(returns, true, Mar(1), WayIn::ClickYear, Step::Down, QDate(2023, 4, 1), Mar(6), {"6", "7"});
    }
    void aTypedOrSteppedRangeIsListedHoweverTheFocusArrives()
    {
        QFETCH(QString, window);
        QFETCH(bool, from);
        QFETCH(QDate, shown);
        QFETCH(pltest::WayIn, way);
        QFETCH(QString, keys);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QStringList, listed);
        auto *w = qobject_cast<VoucherRegisterWindow *>(showWindow(window));
        QVERIFY(w);
        // For a To row, From is set to the 1st first, so the range starts there.
        if (!from)
            w->dtpFromDate->setDate(Mar(1));
        DatePicker *box = from ? w->dtpFromDate : w->dtpToDate;
        box->setDate(shown);
        const QStringList before = keysOf(w->Lv1);
        // arriveIn may fail the test itself, and then nothing more is checked.
        pltest::arriveIn(box, way, w->dtpFromDate);
        if (QTest::currentTestFailed())
            return;
        // Prompts are counted here so the checks below see only those raised after this point.
        const qsizetype told = prompts().shown.size();
        pltest::typeOrStep(box, keys);
        // A real mouse click on OK. processEvents lets anything queued by leaving the box run
        // before the checks.
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        QApplication::processEvents();
        // On refusal: one out-of-range message, the focus stays in the box, and the list stays as
        // it was.
        if (!first.isValid()) {
            QCOMPARE(prompts().shownTexts().mid(told),
                     QStringList({QStringLiteral("Date Out Of Range: 01-04-2024\r\nType a date from 01-04-2023 to "
                                                 "31-03-2024.")}));
            QVERIFY(box->hasFocus());
            QCOMPARE(keysOf(w->Lv1), before);
            return;
        }
        QCOMPARE(prompts().shown.size(), told);
        QCOMPARE(w->dtpFromDate->date(), first);
        QCOMPARE(w->dtpToDate->date(), last);
        QStringList keysListed = keysOf(w->Lv1);
        // Sorted, because this test checks which rows are listed, not their order.
        keysListed.sort();
        QCOMPARE(keysListed, listed);
    }

    void reopenFromEachList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<qint64>("voucher");
        // Each row gives the list's row to open and the voucher that row must bring up.
        QTest::newRow("pending books") << QString(frmPendingBooks::WindowName) << 1 << qint64(4);
        QTest::newRow("issue register") << QString(frmBookIssueRegister::WindowName) << 0 << qint64(5);
        QTest::newRow("return register") << QString(frmBookReceiptRegister::WindowName) << 1 << qint64(6);
    }
    void reopenFromEachList()
    {
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(qint64, voucher);
        auto *w = qobject_cast<CirculationListWindow *>(showWindow(list));
        // The receipt register opens on the 6th with no rows, so it is filled from the 1st first.
        if (auto *reg = qobject_cast<frmBookReceiptRegister *>(w)) {
            reg->dtpFromDate->setDate(Mar(1));
            reg->cmdOK->click();
        }
        w->Lv1->selectRow(row);
        focus(w->Lv1);
        QTest::keyClick(w->Lv1, Qt::Key_Return);
        // A receipt register row opens a receipt window. The pending list and the issue register
        // open an issue window.
        VoucherWindow *opened = qobject_cast<frmBookReceiptRegister *>(w)
                                    ? static_cast<VoucherWindow *>(
                                        pl::WindowRegistry::instance().loaded<frmBookReceipt>())
                                    : pl::WindowRegistry::instance().loaded<frmBookIssue>();
        QVERIFY(opened && opened->isVisible());
        // The button reads "&Update", which shows the voucher was opened for editing.
        QCOMPARE(opened->cmdsave->text(), QStringLiteral("&Update"));
        QCOMPARE(opened->txtVoucherID->text(), QString::number(voucher));
        QCOMPARE(program().EditRecordID, voucher);
        // The list stays open behind the voucher.
        QVERIFY(w->isVisible());
        QVERIFY(prompts().shown.empty());
    }

    void vanishedVoucherSaysSoAndOpensNothing()
    {
        auto *w = showWindow<frmPendingBooks>();
        QCOMPARE(keysOf(w->Lv1), (QStringList{"5", "4", "3"}));
        // The voucher is deleted after the list has been filled, so the row still shows it.
        db().execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = 4"));
        w->Lv1->selectRow(1);
        // Emits the view's double-click signal directly for the selected row.
        w->Lv1->doubleClicked(w->Lv1->currentIndex());
        QCOMPARE(prompts().shownTexts(),
                 QStringList{QStringLiteral("Voucher not found\rIt may have been deleted from another list")});
        QVERIFY(!loaded<frmBookIssue>());
    }

    void pendingBooksList()
    {
        auto *w = showWindow<frmPendingBooks>();
        QCOMPARE(w->lblHeader->text(), QStringLiteral("PENDING BOOK LIST"));
        QCOMPARE(w->cmdNew->text(), QStringLiteral("&OK"));
        QCOMPARE(w->txtV1->text(), QStringLiteral("3"));
        // Row 1 has no borrower name, so its sixth column is empty.
        QCOMPARE(w->Lv1->text(1, 5), QString());
        QTest::keyClicks(w->txtSearch, QStringLiteral("a"));
        // "a" in the AccessionNo box keeps only A5.
        QCOMPARE(keysOf(w->Lv1), QStringList{"5"});
        // A book issued meanwhile shows after OK only.
        regtest::addBook(db(), 8, QStringLiteral("A6"), QStringLiteral("Issue"), 5, QStringLiteral("Ben Das"), 102);
        // The new book A6 also matches "a", but the list isn't read again: only the row count
        // changes, to 1.
        QCOMPARE(w->txtV1->text(), QStringLiteral("1"));
        w->cmdNew->click();
        // OK reads the list again, now with A5 and A6.
        QCOMPARE(w->txtV1->text(), QStringLiteral("2"));
    }

    void voucherListButtonsShowTheirRegister()
    {
        // The issue window's List button shows the issue register only.
        showWindow<frmBookIssue>()->cmdList->click();
        QVERIFY(loaded<frmBookIssueRegister>());
        QVERIFY(!loaded<frmBookReceiptRegister>());
        showWindow<frmBookReceipt>()->cmdList->click();
        QVERIFY(loaded<frmBookReceiptRegister>());
        // Shown again, a register keeps its dates and rows.
        auto *w = pl::WindowRegistry::instance().loaded<frmBookReceiptRegister>();
        w->dtpFromDate->setDate(Mar(1));
        w->cmdOK->click();
        // Showing the register again keeps its dates and its two rows.
        showWindow<frmBookReceipt>()->cmdList->click();
        QCOMPARE(w->dtpFromDate->date(), Mar(1));
        QCOMPARE(w->txtV1->text(), QStringLiteral("2"));
    }

    // Tab walks the band from the pickers through every button, then into the list; Shift+Tab walks back.
    void tabWalksTheBandOfBothRegisters_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("issue register") << QString(frmBookIssueRegister::WindowName);
        QTest::newRow("received register") << QString(frmBookReceiptRegister::WindowName);
    }
    void tabWalksTheBandOfBothRegisters()
    {
        QFETCH(QString, window);
        // The main window must be active for Tab to move the focus between its child widgets.
        mainWindow()->showMaximized();
        QApplication::setActiveWindow(mainWindow());
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        auto *w = qobject_cast<VoucherRegisterWindow *>(showWindow(window));
        QVERIFY(w);
        const QList<QWidget *> chain{w->dtpFromDate, w->dtpToDate, w->cmdOK, w->cmdPrint, w->cmdClose, w->Lv1};
        // From holds the focus as the register opens.
        QCOMPARE(QApplication::focusWidget(), chain.first());
        // A date typed into From is taken as Tab leaves the box.
        QTest::keyClick(w->dtpFromDate, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->dtpFromDate, QStringLiteral("01032024"));
        for (qsizetype i = 1; i < chain.size(); ++i) {
            pltest::pressKey(Qt::Key_Tab);
            QVERIFY2(QApplication::focusWidget() == chain[i],
                     qPrintable(QStringLiteral("Tab %1 stopped elsewhere").arg(i)));
        }
        // The date typed before the first Tab was taken.
        QCOMPARE(w->dtpFromDate->date(), Mar(1));
        for (qsizetype i = chain.size() - 2; i >= 0; --i) {
            pltest::pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(QApplication::focusWidget() == chain[i],
                     qPrintable(QStringLiteral("Shift+Tab %1 stopped elsewhere").arg(chain.size() - 1 - i)));
        }
    }

    void printHandsTheListToThePreview()
    {
        auto *w = showWindow<frmBookReceiptRegister>();
        w->dtpFromDate->setDate(Mar(1));
        w->dtpToDate->setDate(Mar(31));
        w->cmdOK->click();
        // A date changed after the fill prints in the period above the rows already listed.
        w->dtpToDate->setDate(Mar(30));
        // Print stages the rows already listed, with the period the pickers show now.
        w->cmdPrint->click();
        QVERIFY(prompts().shown.empty());
        auto *preview = pl::WindowRegistry::instance().loaded<frmPrint1>();
        QVERIFY(preview && preview->isVisible());
        QVERIFY(preview->lblRPTFileName->text().endsWith(QStringLiteral("BookReceiveRegister.rpt")));
        pl::Database &registry = *program().RegistryDb;
        // T4 holds each row's accession number and N1 its row number, and T17 shows the 30th as
        // the end date.
        QCOMPARE(registry
                     .scalar(QStringLiteral("SELECT group_concat(T4 || '/' || N1 || '/' || T17, ';') FROM Printing"))
                     .toString(),
                 QStringLiteral("8/1/01-03-2024 To 30-03-2024;7/2/01-03-2024 To 30-03-2024"));
        QCOMPARE(preview->report()->pageCount(), 1);
    }

    void aListIsPaintedOnceAsItsWindowOpens_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("pending books") << QString(frmPendingBooks::WindowName);
        QTest::newRow("issue register") << QString(frmBookIssueRegister::WindowName);
        QTest::newRow("member cards") << QString(frmLibraryCard::WindowName);
    }
    void aListIsPaintedOnceAsItsWindowOpens()
    {
        QFETCH(QString, window);
        // A still caret, so that the desk at rest runs no timer.
        const int flashTime = QApplication::cursorFlashTime();
        // A caret flash time of 0 stops the blink timer, so the desk can come to rest.
        QApplication::setCursorFlashTime(0);
        // Puts the user's flash time back however the test ends.
        const auto blinkAgain = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
        // The main window up and painted, as the librarian has it, and another window closed before.
        QPointer<ChildWindow> before = showWindow<frmBookIssue>();
        QVERIFY(QTest::qWaitForWindowExposed(before->window()));
        QTRY_VERIFY(pltest::atRest(mainWindow()));
        // The earlier window is closed before the counted openings.
        before->Unload();
        QTRY_VERIFY(!before && pltest::atRest(mainWindow()));
        // Opened twice: the second time the window before it was this one.
        for (int opening = 1; opening <= 2; ++opening) {
            // A new counter for each opening, scoped to it alone.
            ListPaints paints(window);
            QPointer<ChildWindow> shown = qobject_cast<ChildWindow *>(showWindow(window));
            QVERIFY(shown);
            // Waits for the first paint of the list.
            QTRY_VERIFY(paints.count > 0);
            // Whatever the window left waiting (timers, requests posted while it was built) has run.
            QTRY_VERIFY(pltest::atRest(mainWindow()));
            // Once everything is at rest, the list has painted exactly once.
            QCOMPARE(paints.count, 1);
            shown->Unload();
            QTRY_VERIFY(!shown && pltest::atRest(mainWindow()));
        }
    }

    void printErrorIsShown()
    {
        // With no company row, staging fails inside Print.
        db().execute(QStringLiteral("DELETE FROM Company"));
        auto *w = showWindow<frmPendingBooks>();
        w->cmdPrint->click();
        QCOMPARE(prompts().shown.size(), std::size_t(1));
        // The failure is shown as a single information message starting with "Error ", and no
        // preview opens.
        QVERIFY(prompts().shownTexts().at(0).startsWith(QStringLiteral("Error ")));
        QCOMPARE(prompts().lastMessage().icon, pl::MessageIcon::Information);
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmPrint1>());
    }
};

QTEST_MAIN(RegisterWindowsTest)
#include "tst_registerwindows.moc"
