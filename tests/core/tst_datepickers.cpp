// Typed dates in the date boxes: the whole date typed over what the box shows (or over a selected part)
// is taken when it lies in the box's range; anything else is refused and the box keeps its date.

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
#include "tests/support/ProgramSession.h"
#include "tests/support/WindowKeys.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

using namespace pagelark;

namespace {

enum class Selection { None, All, Year, MonthAndYear };
enum class Ending { Enter, Tab };

QLineEdit *textOf(DatePicker *box)
{
    return box->findChild<QLineEdit *>();
}

// Clicks into the day, selects as a user would, types the keys and ends the typing.
void typeInto(DatePicker *box, Selection selection, const QString &keys, Ending ending)
{
    QLineEdit *text = textOf(box);
    pltest::focus(box);
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->fontMetrics().horizontalAdvance(QLatin1Char('1')), 5));
    switch (selection) {
    case Selection::None:
        break;
    case Selection::All:
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        break;
    case Selection::Year:
        text->setSelection(6, 4);
        break;
    case Selection::MonthAndYear:
        text->setSelection(3, 7);
        break;
    }
    for (const QChar key : keys) {
        if (key == QLatin1Char('<'))
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClick(box, key.toLatin1());
    }
    QTest::keyClick(box, ending == Ending::Enter ? Qt::Key_Return : Qt::Key_Tab);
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
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QDate>("expected");
        const QDate first = DatePicker::firstPickable();
        const QDate last = DatePicker::lastPickable();
        const QDate nov14(2026, 11, 14);
        const QDate fyStart(2026, 4, 1), fyEnd(2027, 3, 31);
        QTest::newRow("all selected, with separators")
            << nov14 << first << last << Selection::All << "20-11-2026" << Ending::Enter << QDate(2026, 11, 20);
        QTest::newRow("all selected, digits only")
            << nov14 << first << last << Selection::All << "20112026" << Ending::Enter << QDate(2026, 11, 20);
        QTest::newRow("over the shown date")
            << nov14 << first << last << Selection::None << "20112026" << Ending::Tab << QDate(2026, 11, 20);
        QTest::newRow("day typed, the rest kept")
            << nov14 << first << last << Selection::None << "25" << Ending::Enter << QDate(2026, 11, 25);
        QTest::newRow("year selected") << nov14 << first << last << Selection::Year << "2027" << Ending::Enter
                                       << QDate(2027, 11, 14);
        QTest::newRow("month and year selected")
            << nov14 << first << last << Selection::MonthAndYear << "01-2027" << Ending::Tab << QDate(2027, 1, 14);
        QTest::newRow("single digits with separators")
            << nov14 << first << last << Selection::All << "5-1-2027" << Ending::Enter << QDate(2027, 1, 5);
        // The day is typed before the month: 31 and 29 are not cut to the shown month's length.
        QTest::newRow("31st of a 30-day month shown")
            << nov14 << first << last << Selection::All << "31122026" << Ending::Enter << QDate(2026, 12, 31);
        QTest::newRow("leap day") << nov14 << first << last << Selection::All << "29022024" << Ending::Enter
                                  << QDate(2024, 2, 29);
        QTest::newRow("a typing error mended")
            << nov14 << first << last << Selection::All << "20112027<6" << Ending::Enter << QDate(2026, 11, 20);
        QTest::newRow("first day of the picker")
            << nov14 << first << last << Selection::All << "01011601" << Ending::Enter << first;
        QTest::newRow("last day of the picker")
            << nov14 << first << last << Selection::All << "31129999" << Ending::Enter << last;
        QTest::newRow("before the picker refused")
            << nov14 << first << last << Selection::All << "31121600" << Ending::Enter << nov14;
        QTest::newRow("no such day refused")
            << nov14 << first << last << Selection::All << "29022025" << Ending::Enter << nov14;
        QTest::newRow("half a date refused")
            << nov14 << first << last << Selection::All << "2011" << Ending::Tab << nov14;
        // A financial year: a date outside it is refused, also when its steps pass through dates inside.
        QTest::newRow("year: December") << QDate(2026, 7, 15) << fyStart << fyEnd << Selection::None << "01122026"
                                        << Ending::Enter << QDate(2026, 12, 1);
        QTest::newRow("year: next January") << QDate(2026, 7, 15) << fyStart << fyEnd << Selection::None << "15012027"
                                            << Ending::Enter << QDate(2027, 1, 15);
        QTest::newRow("year: first day over the last")
            << fyEnd << fyStart << fyEnd << Selection::None << "01042026" << Ending::Enter << fyStart;
        QTest::newRow("year: after the end refused")
            << fyEnd << fyStart << fyEnd << Selection::All << "01042027" << Ending::Enter << fyEnd;
        QTest::newRow("year: before the start refused") << QDate(2026, 7, 15) << fyStart << fyEnd << Selection::All
                                                        << "31032026" << Ending::Tab << QDate(2026, 7, 15);
    }
    void aTypedDateIsTakenWithinTheRange()
    {
        QFETCH(QDate, shown);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(Selection, selection);
        QFETCH(QString, keys);
        QFETCH(Ending, ending);
        QFETCH(QDate, expected);
        QWidget window;
        auto *box = new DatePicker(&window);
        auto *next = new QLineEdit(&window);
        next->move(0, 60);
        box->setDateRange(first, last);
        box->setDate(shown);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        typeInto(box, selection, keys, ending);
        QCOMPARE(box->date(), expected);
        QCOMPARE(textOf(box)->text(), expected.toString(QStringLiteral("dd-MM-yyyy")));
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

    void everyDateBoxTakesATypedDate_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("expected");
        for (int i = 0; i < int(dateBoxes().size()); ++i) {
            const QString name = QString::fromLatin1(dateBoxes()[std::size_t(i)].name);
            QTest::newRow(qPrintable(name + QStringLiteral(": typed"))) << i << "20-11-2026" << QDate(2026, 11, 20);
            QTest::newRow(qPrintable(name + QStringLiteral(": digits"))) << i << "15012027" << QDate(2027, 1, 15);
            // Outside the financial year in the registers, a date like any other elsewhere.
            QTest::newRow(qPrintable(name + QStringLiteral(": next year")))
                << i << "01042027" << (isRegister(name) ? QDate(2026, 7, 15) : QDate(2027, 4, 1));
        }
    }
    void everyDateBoxTakesATypedDate()
    {
        QFETCH(int, box);
        QFETCH(QString, keys);
        QFETCH(QDate, expected);
        DatePicker *picker = dateBoxes()[std::size_t(box)].open();
        QApplication::setActiveWindow(picker->window());
        QVERIFY(QTest::qWaitForWindowActive(picker->window()));
        picker->setDate(QDate(2026, 7, 15));
        typeInto(picker, Selection::All, keys, Ending::Enter);
        QCOMPARE(picker->date(), expected);
        QCOMPARE(textOf(picker)->text(), expected.toString(QStringLiteral("dd-MM-yyyy")));
    }
};

QTEST_MAIN(DatePickersTest)
#include "tst_datepickers.moc"
