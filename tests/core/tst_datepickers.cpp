// Typed dates in the date boxes: however the focus arrives, the first key typed starts a whole date, with or
// without separators; once the caret is placed with the keys, digits go over the part it reaches. A date the
// box can take is taken when the typing ends; anything else is refused where the librarian sees it (a
// message, the focus in the box, the typed text marked) and the box keeps its date underneath.

#include "administration/windows/frmCreateCompany.h"
#include "app/Windows.h"
#include "catalogue/windows/frmLibraryCard.h"
#include "circulation/windows/frmBookIssue.h"
#include "circulation/windows/frmBookReceipt.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/DatePicker.h"
#include "platform/widgets/WindowRegistry.h"
#include "registers/windows/frmBookIssueRegister.h"
#include "registers/windows/frmBookReceiptRegister.h"
#include "registers/windows/frmLedger.h"
#include "tests/support/DateBoxWays.h"
#include "tests/support/ProgramSession.h"
#include "tests/support/WindowKeys.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

using namespace pagelark;
using pltest::WayIn;

namespace {

// What the librarian does after the focus arrived, before typing.
enum class Caret { AsArrived, SelectAll, Home, YearSelected, MonthAndYearSelected };
enum class Ending { Enter, Tab, ClickAway };

QLineEdit *textOf(DatePicker *box)
{
    return box->findChild<QLineEdit *>();
}

void typeKeys(const QString &keys)
{
    for (const QChar key : keys) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        if (key == QLatin1Char('<'))
            QTest::keyClick(target, Qt::Key_Backspace);
        else
            QTest::keyClick(target, key.toLatin1());
    }
}

// Clicks into the day, places the caret as a user would, types the keys and ends the typing.
void typeInto(DatePicker *box, Caret caret, const QString &keys, Ending ending, QWidget *next)
{
    pltest::arriveIn(box, WayIn::ClickDay);
    switch (caret) {
    case Caret::AsArrived:
        break;
    case Caret::SelectAll:
        pltest::pressKey(Qt::Key_A, Qt::ControlModifier);
        break;
    case Caret::Home:
        pltest::pressKey(Qt::Key_Home);
        break;
    case Caret::YearSelected:
    case Caret::MonthAndYearSelected:
        pltest::pressKey(Qt::Key_End);
        for (int i = 0; i < (caret == Caret::YearSelected ? 4 : 7); ++i)
            pltest::pressKey(Qt::Key_Left, Qt::ShiftModifier);
        break;
    }
    typeKeys(keys);
    switch (ending) {
    case Ending::Enter:
        pltest::pressKey(Qt::Key_Return);
        break;
    case Ending::Tab:
        pltest::pressKey(Qt::Key_Tab);
        break;
    case Ending::ClickAway:
        QTest::mouseClick(next, Qt::LeftButton);
        break;
    }
    QApplication::processEvents();
}

struct DateBox
{
    const char *name;
    std::function<DatePicker *()> open;
};

template<typename Window>
Window *opened()
{
    return showWindow<Window>();
}

// Every kind of date box of the program, as its window opens it.
const std::vector<DateBox> &dateBoxes()
{
    static const std::vector<DateBox> boxes{
        {"Date Of Issue", [] { return opened<frmBookIssue>()->dtpDate; }},
        {"Date Of Return", [] { return opened<frmBookReceipt>()->dtpDate; }},
        {"issue register From", [] { return opened<frmBookIssueRegister>()->dtpFromDate; }},
        {"issue register To", [] { return opened<frmBookIssueRegister>()->dtpToDate; }},
        {"return register From", [] { return opened<frmBookReceiptRegister>()->dtpFromDate; }},
        {"return register To", [] { return opened<frmBookReceiptRegister>()->dtpToDate; }},
        {"ledger From", [] { return opened<frmLedger>()->dtpFromDate; }},
        {"ledger To", [] { return opened<frmLedger>()->dtpToDate; }},
        {"card Valid Upto", [] { return opened<frmLibraryCard>()->dtpValidDate; }},
        {"cards expiring From",
         [] {
             auto *card = opened<frmLibraryCard>();
             card->cmdValidity->click();
             return card->dtpFromDate;
         }},
        {"cards expiring To",
         [] {
             auto *card = opened<frmLibraryCard>();
             card->cmdValidity->click();
             return card->dtpToDate;
         }},
        {"financial year start", [] { return opened<frmCreateCompany>()->DTPicker1; }},
        {"financial year close", [] { return opened<frmCreateCompany>()->DTPicker2; }},
    };
    return boxes;
}

bool isRegister(const QString &name)
{
    return name.contains(QLatin1String("register"));
}

} // namespace

class DatePickersTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

    QStringList shown() const { return m_session->prompts().shownTexts(); }

    // The box refused what it shows: told, the focus in the box with the typed text marked, the old date kept.
    void verifyRefused(DatePicker *box, const QDate &kept, const QString &message, qsizetype toldBefore)
    {
        QCOMPARE(shown().size(), toldBefore + 1);
        QCOMPARE(shown().last().section(QStringLiteral("\r\n"), 0, 0), message);
        QVERIFY(box->hasFocus());
        QString typed = textOf(box)->text();
        while (typed.endsWith(QLatin1Char(' ')) || typed.endsWith(QLatin1Char('-')))
            typed.chop(1);
        QCOMPARE(typed, message.section(QStringLiteral(": "), 1));
        QCOMPARE(textOf(box)->selectedText(), textOf(box)->text());
        QCOMPARE(box->date(), kept);
        QVERIFY(box->holdsRefusedText());
    }

private slots:
    void init()
    {
        m_session = std::make_unique<pltest::ProgramSession>(registerProgramWindows);
        m_session->openTemplateCompany();
        auto &db = *program().CompanyDb;
        db.execute(QStringLiteral("DELETE FROM FinancialYear"));
        db.execute(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('01-Apr-26', '31-Mar-27')"));
    }
    void cleanup()
    {
        pl::WindowRegistry::instance().reset();
        pltest::ProgramSession::flushDeletes();
        m_session.reset();
    }

    void aTypedDateIsTakenWithinTheRange_data()
    {
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<Caret>("caret");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<Ending>("ending");
        // An invalid date: refused with this message.
        QTest::addColumn<QDate>("expected");
        QTest::addColumn<QString>("refusal");
        const QDate first = DatePicker::firstPickable();
        const QDate last = DatePicker::lastPickable();
        const QDate nov14(2026, 11, 14);
        const QDate fyStart(2026, 4, 1), fyEnd(2027, 3, 31);
        const QDate refused;
        QTest::newRow("all selected, with separators")
            << nov14 << first << last << Caret::SelectAll << "20-11-2026" << Ending::Enter << QDate(2026, 11, 20) << "";
        QTest::newRow("all selected, digits only")
            << nov14 << first << last << Caret::SelectAll << "20112026" << Ending::Enter << QDate(2026, 11, 20) << "";
        QTest::newRow("as the focus arrived")
            << nov14 << first << last << Caret::AsArrived << "20112026" << Ending::Tab << QDate(2026, 11, 20) << "";
        QTest::newRow("caret placed on the day, the rest kept")
            << nov14 << first << last << Caret::Home << "25" << Ending::Enter << QDate(2026, 11, 25) << "";
        QTest::newRow("year selected with the keys")
            << nov14 << first << last << Caret::YearSelected << "2027" << Ending::Enter << QDate(2027, 11, 14) << "";
        QTest::newRow("month and year selected with the keys") << nov14 << first << last << Caret::MonthAndYearSelected
                                                               << "01-2027" << Ending::Tab << QDate(2027, 1, 14) << "";
        QTest::newRow("single digits with separators")
            << nov14 << first << last << Caret::AsArrived << "5-1-2027" << Ending::Enter << QDate(2027, 1, 5) << "";
        // The day is typed before the month: 31 and 29 are not cut to the shown month's length.
        QTest::newRow("31st of a 30-day month shown")
            << nov14 << first << last << Caret::AsArrived << "31122026" << Ending::Enter << QDate(2026, 12, 31) << "";
        QTest::newRow("leap day") << nov14 << first << last << Caret::AsArrived << "29022024" << Ending::Enter
                                  << QDate(2024, 2, 29) << "";
        QTest::newRow("a typing error mended")
            << nov14 << first << last << Caret::AsArrived << "20112027<6" << Ending::Enter << QDate(2026, 11, 20) << "";
        QTest::newRow("first day of the picker")
            << nov14 << first << last << Caret::AsArrived << "01011601" << Ending::Enter << first << "";
        QTest::newRow("last day of the picker")
            << nov14 << first << last << Caret::AsArrived << "31129999" << Ending::Enter << last << "";
        QTest::newRow("before the picker refused") << nov14 << first << last << Caret::AsArrived << "31121600"
                                                   << Ending::Enter << refused << "Date Out Of Range: 31-12-1600";
        QTest::newRow("no such day refused") << nov14 << first << last << Caret::AsArrived << "29022025"
                                             << Ending::Enter << refused << "Invalid Date: 29-02-2025";
        QTest::newRow("half a date refused on Tab")
            << nov14 << first << last << Caret::AsArrived << "2011" << Ending::Tab << refused << "Invalid Date: 20-11";
        QTest::newRow("half a date refused on a click elsewhere")
            << nov14 << first << last << Caret::AsArrived << "2011" << Ending::ClickAway << refused
            << "Invalid Date: 20-11";
        // Only the day typed as the focus arrived: the rest is not taken from the date shown.
        QTest::newRow("the day alone refused")
            << nov14 << first << last << Caret::AsArrived << "25" << Ending::Enter << refused << "Invalid Date: 25";
        // A financial year: a date outside it is refused, also when its steps pass through dates inside.
        QTest::newRow("year: December") << QDate(2026, 7, 15) << fyStart << fyEnd << Caret::AsArrived << "01122026"
                                        << Ending::Enter << QDate(2026, 12, 1) << "";
        QTest::newRow("year: next January") << QDate(2026, 7, 15) << fyStart << fyEnd << Caret::AsArrived << "15012027"
                                            << Ending::Enter << QDate(2027, 1, 15) << "";
        QTest::newRow("year: first day over the last")
            << fyEnd << fyStart << fyEnd << Caret::AsArrived << "01042026" << Ending::Enter << fyStart << "";
        QTest::newRow("year: after the end refused") << fyEnd << fyStart << fyEnd << Caret::SelectAll << "01042027"
                                                     << Ending::Enter << refused << "Date Out Of Range: 01-04-2027";
        QTest::newRow("year: before the start refused on a click elsewhere")
            << QDate(2026, 7, 15) << fyStart << fyEnd << Caret::AsArrived << "31032026" << Ending::ClickAway << refused
            << "Date Out Of Range: 31-03-2026";
    }
    void aTypedDateIsTakenWithinTheRange()
    {
        QFETCH(QDate, shown);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(Caret, caret);
        QFETCH(QString, keys);
        QFETCH(Ending, ending);
        QFETCH(QDate, expected);
        QFETCH(QString, refusal);
        QWidget window;
        auto *box = new DatePicker(&window);
        auto *next = new QLineEdit(&window);
        next->move(0, 60);
        box->setDateRange(first, last);
        box->setDate(shown);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const qsizetype told = this->shown().size();
        typeInto(box, caret, keys, ending, next);
        if (QTest::currentTestFailed())
            return;
        if (!expected.isValid()) {
            verifyRefused(box, shown, refusal, told);
            // The next date typed replaces the refused one.
            typeKeys(QStringLiteral("02012027"));
            pltest::pressKey(Qt::Key_Tab);
            expected = QDate(2027, 1, 2);
            QVERIFY(next->hasFocus());
        }
        QCOMPARE(this->shown().size(), told + (refusal.isEmpty() ? 0 : 1));
        QCOMPARE(box->date(), expected);
        QCOMPARE(textOf(box)->text(), expected.toString(QStringLiteral("dd-MM-yyyy")));
        QVERIFY(!box->holdsRefusedText());
    }

    void theBoxKeepsItsDateWhenAnOfferLiesOutside()
    {
        DatePicker box;
        box.setDateRange(QDate(2026, 4, 1), QDate(2027, 3, 31));
        box.setDate(QDate(2026, 7, 15));
        QVERIFY(!box.offer(QDate(2027, 4, 1)));
        QVERIFY(!box.offer(QDate()));
        QCOMPARE(box.date(), QDate(2026, 7, 15));
        QVERIFY(box.offer(QDate(2027, 3, 31)));
        QCOMPARE(box.date(), QDate(2027, 3, 31));
    }

    // Every date box of the program, every way into it: a whole date typed is the date the box holds.
    void aWholeDateIsTakenHoweverTheFocusArrives_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<WayIn>("way");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("expected");
        QTest::addColumn<QString>("refusal");
        const std::vector<std::pair<QString, QDate>> typed{{QStringLiteral("10122026"), QDate(2026, 12, 10)},
                                                           {QStringLiteral("10-12-2026"), QDate(2026, 12, 10)},
                                                           {QStringLiteral("5-1-2027"), QDate(2027, 1, 5)}};
        const auto &ways = pltest::allWaysIn();
        std::size_t n = 0;
        for (int i = 0; i < int(dateBoxes().size()); ++i) {
            const QString name = QString::fromLatin1(dateBoxes()[std::size_t(i)].name);
            for (const WayIn way : ways) {
                const auto &[keys, date] = typed[n++ % typed.size()];
                QTest::addRow("%s, %s, %s", qPrintable(name), pltest::wayName(way), qPrintable(keys))
                    << i << way << keys << date << QString();
            }
            const WayIn way = ways[std::size_t(i) % ways.size()];
            QTest::addRow("%s, %s: no such day", qPrintable(name), pltest::wayName(way))
                << i << way << "31022027" << QDate() << "Invalid Date: 31-02-2027";
            // Outside the financial year in the registers, a date like any other elsewhere.
            const WayIn other = ways[std::size_t(i + 3) % ways.size()];
            if (isRegister(name))
                QTest::addRow("%s, %s: next year", qPrintable(name), pltest::wayName(other))
                    << i << other << "01042027" << QDate() << "Date Out Of Range: 01-04-2027";
            else
                QTest::addRow("%s, %s: next year", qPrintable(name), pltest::wayName(other))
                    << i << other << "01042027" << QDate(2027, 4, 1) << QString();
        }
    }
    void aWholeDateIsTakenHoweverTheFocusArrives()
    {
        QFETCH(int, box);
        QFETCH(WayIn, way);
        QFETCH(QString, keys);
        QFETCH(QDate, expected);
        QFETCH(QString, refusal);
        DatePicker *picker = dateBoxes()[std::size_t(box)].open();
        const QDate kept(2026, 7, 15);
        picker->setDate(kept);
        pltest::arriveIn(picker, way);
        if (QTest::currentTestFailed())
            return;
        const qsizetype told = shown().size();
        typeKeys(keys);
        pltest::pressKey(Qt::Key_Return);
        QApplication::processEvents();
        if (!expected.isValid()) {
            verifyRefused(picker, kept, refusal, told);
            return;
        }
        QCOMPARE(shown().size(), told);
        QCOMPARE(picker->date(), expected);
        QCOMPARE(textOf(picker)->text(), expected.toString(QStringLiteral("dd-MM-yyyy")));
    }
};

QTEST_MAIN(DatePickersTest)
#include "tst_datepickers.moc"
