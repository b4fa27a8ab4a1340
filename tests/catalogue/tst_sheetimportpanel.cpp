// The import panel of the book list and of the card window, driven through the windows: an import
// that a row stops, that finds the data file held by another program or that the user cancels stores
// nothing and says so, the same way in both.

#include "catalogue/rules/BookSheetExport.h"
#include "catalogue/rules/CardSheet.h"
#include "catalogue/windows/SheetImportPanel.h"
#include "catalogue/windows/frmBookList.h"
#include "catalogue/windows/frmLibraryCard.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/data/Settings.h"
#include "tests/catalogue/BookFixture.h"
#include "tests/support/PythonScript.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <optional>

using namespace pagelark;
using namespace booktest;

namespace {

qint64 rows(const QString &table)
{
    return db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
}

// A sheet long enough that the import is still running when Cancel is pressed.
void writeLongSheet(const QString &window, const QString &path)
{
    constexpr int Rows = 20000;
    int next = 0;
    if (window == QLatin1String("book")) {
        BookSheetExport::writeRows(path, QStringLiteral("Library"), [&next](BookSheetExport::Row &row) {
            if (next == Rows)
                return false;
            ++next;
            row[2] = QStringLiteral("C%1").arg(next);
            row[3] = QStringLiteral("Title %1 of a sheet long enough to take a while to read").arg(next);
            return true;
        });
    } else {
        CardSheet::writeRows(path, QStringLiteral("Library"), [&next](CardRecord &card) {
            if (next == Rows)
                return false;
            ++next;
            card.cardNo = 1000 + next;
            card.name = QStringLiteral("Member %1 of a sheet long enough to take a while to read").arg(next);
            return true;
        });
    }
}

// Presses the Cancel of the progress bar as soon as it shows.
void cancelTheProgressSoon()
{
    QTimer::singleShot(0, [] {
        auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (auto *cancel = progress ? progress->findChild<QPushButton *>() : nullptr)
            cancel->click();
    });
}

} // namespace

class TestSheetImportPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

    // The window's import panel, shown as its Import command shows it.
    SheetImportPanel *openPanel(const QString &window)
    {
        SheetImportPanel *panel = nullptr;
        if (window == QLatin1String("book")) {
            auto *list = showWindow<frmBookList>();
            list->cmdImport->click();
            panel = list->fraImport;
        } else {
            auto *cards = showWindow<frmLibraryCard>();
            QTest::mouseClick(cards->lblImport, Qt::LeftButton);
            panel = cards->fraImport;
        }
        mainWindow()->activateWindow();
        if (!QTest::qWaitForWindowActive(mainWindow()))
            qWarning("main window not active");
        return panel;
    }

private slots:
    void init()
    {
        m_session = startWithCompany();
        addBook(1, QStringLiteral("OLD-1"), QStringLiteral("Already on the shelf"));
        db().execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName) VALUES (1, 'Class 10')"));
        db().execute(QStringLiteral("INSERT INTO Card (CardID, CardNo, Name) VALUES (1, 41, 'Existing')"));
    }

    void cleanup() { m_session.reset(); }

    void aStoppedImportSaysNothingWasAdded_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("sheet"); // "mistakes": the sheet with faulty rows, "long": one to cancel
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("held"); // another connection keeps a write open on the data file
        QTest::addColumn<QString>("message");
        QTest::newRow("card import, row 6 without a card number")
            << "card"
            << "mistakes" << 4 << 6 << false
            << "Error 13\r Row 6: Enter Card No.\r"
               "No card was imported. Once row 6 is mended, rows 4 to 6 can be imported again.";
        QTest::newRow("card import from 7, a bad card number in row 8")
            << "card"
            << "mistakes" << 7 << 9 << false
            << "Error 13\r Row 8: Card No. must be a whole number\r"
               "No card was imported. Once row 8 is mended, rows 7 to 9 can be imported again.";
        QTest::newRow("book import, row 10 refused by the book table")
            << "book"
            << "mistakes" << 4 << 11 << false
            << "Error 19\r Row 10: refused\r"
               "No book was imported. Once row 10 is mended, rows 4 to 11 can be imported again.";
        // Good rows that only the other program's write stands in the way of.
        QTest::newRow("card import, the data file held by another program")
            << "card"
            << "mistakes" << 4 << 4 << true
            << "The data file is in use by another program, so no card was imported.\r"
               "Try again once that program is done with it.";
        QTest::newRow("book import, the data file held by another program")
            << "book"
            << "mistakes" << 4 << 5 << true
            << "The data file is in use by another program, so no book was imported.\r"
               "Try again once that program is done with it.";
        QTest::newRow("card import cancelled")
            << "card"
            << "long" << 4 << 20003 << false << "The import was cancelled: no card was imported.";
        QTest::newRow("book import cancelled")
            << "book"
            << "long" << 4 << 20003 << false << "The import was cancelled: no book was imported.";
    }

    void aStoppedImportSaysNothingWasAdded()
    {
        QFETCH(QString, window);
        QFETCH(QString, sheet);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, held);
        QFETCH(QString, message);
        const QString path = m_session->home().file(window + u'-' + sheet + QStringLiteral(".xlsx"));
        const bool cancel = sheet == QLatin1String("long");
        if (cancel)
            writeLongSheet(window, path);
        else if (window == QLatin1String("card"))
            pltest::runPython(QStringLiteral("tests/catalogue/sheets/write_card_mistakes.py"), {path});
        else
            pltest::runPython(QStringLiteral("tests/catalogue/sheets/write_import.py"), {path});
        // A value the book table refuses; the card rows above are refused by the card number's rule.
        db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Book WHEN NEW.AccessionNo = '503' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

        SheetImportPanel *panel = openPanel(window);
        QVERIFY(panel->isVisible());
        panel->txtPath->setText(path);
        panel->txtFromRow->setText(QString::number(from));
        panel->txtToRow->setText(QString::number(to));
        if (cancel)
            cancelTheProgressSoon();
        const pl::DatabasePtr other = held ? pl::Database::open(db().path(), pl::Settings::dataPassword()) : nullptr;
        std::optional<pl::Transaction> otherWrite;
        if (other)
            otherWrite.emplace(*other);
        const std::size_t shown = m_session->prompts().shown.size();
        QTest::mouseClick(panel->cmdImportData, Qt::LeftButton);

        QCOMPARE(m_session->prompts().shown.size(), shown + 1);
        const pl::Message &said = m_session->prompts().lastMessage();
        QCOMPARE(said.text, message);
        QCOMPARE(said.icon, pl::MessageIcon::Information);
        QCOMPARE(rows(QStringLiteral("Book")), 1);
        QCOMPARE(rows(QStringLiteral("Card")), 1);
        // The panel stays open with its boxes as typed, so the same rows can be imported again, and the
        // focus is back on the button that started it.
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->txtFromRow->text(), QString::number(from));
        QCOMPARE(panel->txtToRow->text(), QString::number(to));
        QTRY_COMPARE(QApplication::focusWidget(), panel->cmdImportData);
    }

    // Choosing a workbook proposes its last row as the To row; the row typed over it is the last one imported,
    // however the focus came into the box.
    void theToRowTypedReplacesTheSheetsLastRow_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("click") << "click";
        QTest::newRow("Tab from From") << "Tab from From";
    }
    void theToRowTypedReplacesTheSheetsLastRow()
    {
        QFETCH(QString, way);
        const QString path = m_session->home().file(QStringLiteral("cards.xlsx"));
        int next = 0;
        CardSheet::writeRows(path, QStringLiteral("Library"), [&next](CardRecord &card) {
            if (next == 6)
                return false;
            ++next;
            card.cardNo = 100 + next;
            card.name = QStringLiteral("Member %1").arg(next);
            return true;
        });
        SheetImportPanel *panel = openPanel(QStringLiteral("card"));
        m_session->prompts().files.push_back(path);
        panel->cmdSelectExcelFile->click();
        mainWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        const QString lastRow = panel->txtToRow->text();
        QVERIFY(!lastRow.isEmpty());
        panel->txtFromRow->setText(QStringLiteral("4"));
        if (way == QLatin1String("click")) {
            QTest::mouseClick(panel->txtToRow, Qt::LeftButton);
        } else {
            panel->txtFromRow->setFocus();
            QTest::keyClick(panel->txtFromRow, Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), panel->txtToRow);
        QCOMPARE(panel->txtToRow->selectedText(), lastRow);
        QTest::keyClicks(panel->txtToRow, QStringLiteral("6"));
        QCOMPARE(panel->txtToRow->text(), QStringLiteral("6"));
        QTest::mouseClick(panel->cmdImportData, Qt::LeftButton);
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(CardNo) FROM (SELECT CardNo FROM Card WHERE "
                                            "CardID > 1 ORDER BY CardNo)"))
                     .toString(),
                 QStringLiteral("101,102,103"));
    }
};

QTEST_MAIN(TestSheetImportPanel)
#include "tst_sheetimportpanel.moc"
