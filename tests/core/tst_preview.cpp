/*
 * Drives the print-preview window through its hand-off from report templates, with each test
 * building a fresh program session whose scripted prompts record the messages, inputs and opened
 * files. A test first fills the Printing staging table, then hands a template path to
 * handOffReport and checks the window's zoom, button row, name label, PDF export and printing. The
 * test file writes the report template into the session's home folder in init, so each test can
 * hand off BookList.rpt by its backslash path. Screen-size tests resize the main window first, so
 * the layout checks measure a known workspace.
 */
#include "app/Windows.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/preview/frmPrint1.h"
#include "core/windows/shell/MDIForm1.h"
#include "core/windows/shell/Startup.h"
#include "platform/data/Settings.h"
#include "platform/printing/PrintModule.h"
#include "platform/report/ReportPageView.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/PdfText.h"
#include "tests/support/ProgramSession.h"

#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest>

using namespace pagelark;

namespace {

// Report layout used by every hand-off: the page header prints the c1 and c4 columns, each detail
// row prints T1 and T2, and the footer prints page numbers, so PDF text checks can find staged
// values.
const char *ListTemplate = R"(
[report]
title = Book List
page = A4
font = DejaVu Sans 9

[page-header height=14]
text 0 0 190 7 font="DejaVu Sans 14 bold" align=center | {c1}
text 0 7 190 5 align=center | {c4}

[detail height=6]
text 0 0 40 6 | {T1}
text 40 0 120 6 | {T2}

[page-footer height=6]
text 0 0 190 6 align=right | "Page " & PageNumber & " of " & TotalPages
)";

// The main window as it stands on a screen of this size, less the window manager's title bar.
void standOnScreen(const QSize &screen)
{
    MDIForm1 *main = mainWindow();
    main->showNormal();
    // Sizes the main window, not the screen itself, so the workspace the preview fills follows the
    // requested width.
    main->resize(screen.width(), screen.height() - 30);
    // Lets the resize and relayout finish before any test measures button or label positions.
    QApplication::processEvents();
}

// Where each button stands in the window, Print to Close in the row's order.
QList<int> buttonPlaces(const frmPrint1 *window)
{
    QList<int> places;
    // The order here fixes the indexes: index 0 is always Print, so mid(1) gives the buttons after
    // it.
    for (const QPushButton *button : {window->cmdPrint, window->cmdPrinterSetup, window->cmdWhatsapp, window->cmdPDF,
                                      window->cmdEmail, window->cmdClose})
        places.append(button->mapTo(window, QPoint(0, 0)).x());
    return places;
}

} // namespace

class PreviewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;
    // Points into m_session; valid only between init and cleanup, when the session is reset.
    pltest::ScriptedPrompts *m_prompts = nullptr;

    pltest::TestProgramFolder &home() { return m_session->home(); }

    // Empties Printing first so a test sees exactly its rows; e.g. rows 3 with prefix "Book"
    // stages T1 A-1..A-3 and T2 "Book 1".."Book 3", all with the same c1 and c4 header values.
    void fillPrinting(int rows, const QString &prefix)
    {
        auto &db = *program().RegistryDb;
        db.execute(QStringLiteral("DELETE FROM Printing"));
        // Groups the inserts into one transaction that is committed only after every row is
        // written.
        pl::Transaction tx(db);
        for (int i = 1; i <= rows; ++i)
            db.insert(QStringLiteral("Printing"), {{QStringLiteral("T1"), QStringLiteral("A-%1").arg(i)},
                                                   {QStringLiteral("T2"), QStringLiteral("%1 %2").arg(prefix).arg(i)},
                                                   {QStringLiteral("c1"), QStringLiteral("Riverside College Library")},
                                                   {QStringLiteral("c4"), QStringLiteral("Pune")}});
        tx.commit();
    }

private slots:
    void initTestCase()
    {
        // Fails the whole run up front, since the PDF text checks rely on this font being
        // installed.
        QVERIFY2(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")), "fonts are needed for PDF text");
    }

    void init()
    {
        // A new session per test, so windows, prompts and the home folder never carry over between
        // tests.
        m_session = std::make_unique<pltest::ProgramSession>(registerProgramWindows);
        m_prompts = &m_session->prompts();
        QFile file(home().file(QStringLiteral("BookList.rpt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ListTemplate);
        // Clears any printer factory a previous test set, such as the PDF printer in
        // printSendsOneCopyToThePrinter.
        frmPrint1::setPrinterFactory({});
    }

    void cleanup() { m_session.reset(); }

    void theHandOffShowsTheReportAtItsZoom()
    {
        fillPrinting(100, QStringLiteral("Book"));
        frmPrint1 *window = handOffReport({QStringLiteral("\\BookList.rpt")});
        QCOMPARE(window->lblRPTFileName->text(),
                 QStringLiteral("RPT File :") + home().file(QStringLiteral("BookList.rpt")));
        QCOMPARE(window->templatePath(), home().file(QStringLiteral("BookList.rpt")));
        // With no zoom given in the hand-off, the window opens at 115 percent.
        QCOMPARE(window->CRViewer1->zoomPercent(), 115);
        // One hundred staged rows of 6 units each need more than two pages.
        QVERIFY(window->CRViewer1->pageCount() >= 3);
        QVERIFY(window->isVisible());
        QVERIFY(window->cmdPrint->isVisibleTo(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("PRINT PREVIEW"));
        QCOMPARE(window->positionTwips(), QPoint(0, 0));
        // The window fills the workspace with every button in sight.
        const QSize workspace = mainWindow()->workspace()->viewport()->size();
        QCOMPARE(window->parentWidget()->size(), workspace);
        QVERIFY(window->cmdClose->mapTo(window, QPoint(window->cmdClose->width(), 0)).x() <= window->width());

        // The label catalogue hides Print for its own report; the next hand-off shows it again.
        handOffReport({QStringLiteral("\\BookList.rpt"), StagingTable::Printing, 100, true});
        // The catalogue hand-off passes zoom 100 explicitly, and the window takes it.
        QCOMPARE(window->CRViewer1->zoomPercent(), 100);
        QVERIFY(!window->cmdPrint->isVisibleTo(window));
        handOffReport({QStringLiteral("\\BookList.rpt")});
        QVERIFY(window->cmdPrint->isVisibleTo(window));
        // Escape closes the window even with focus on a button; flushDeletes then runs the pending
        // deletion so the registry no longer holds it.
        QTest::keyClick(window->cmdPDF, Qt::Key_Escape);
        pltest::ProgramSession::flushDeletes();
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmPrint1>());
        // A hand-off after the close loads a new window, and Print shows there too.
        QVERIFY(handOffReport({QStringLiteral("\\BookList.rpt")})
                    ->cmdPrint->isVisibleTo(pl::WindowRegistry::instance().loaded<frmPrint1>()));
    }

    void aMissingTemplateFailsTheHandOff()
    {
        // Hand-off resolves the template path and raises a run-time error when the file is absent.
        QVERIFY_THROWS_EXCEPTION(pl::RuntimeError, handOffReport({QStringLiteral("\\NoSuchReport.rpt")}));
    }

    void pdfHoldsWhatWasPreviewedAndNeverOverwrites()
    {
        fillPrinting(60, QStringLiteral("Previewed"));
        frmPrint1 *window = handOffReport({QStringLiteral("\\BookList.rpt")});
        // Another print fills the staging table after the preview was handed over.
        fillPrinting(3, QStringLiteral("Later"));
        // The PDF must come from the rows shown at hand-off, not from the "Later" rows staged
        // after it.
        window->cmdPDF->click();
        QCOMPARE(m_prompts->opened.size(), 1);
        const QString pdf = m_prompts->opened.first();
        // Ten digits with an optional -n suffix, the suffix showing up when a name is already
        // taken.
        QVERIFY(QFileInfo(pdf).fileName().contains(QRegularExpression(QStringLiteral("^\\d{10}(-\\d+)?\\.pdf$"))));
        QCOMPARE(QFileInfo(pdf).absolutePath(), home().file(QStringLiteral("PDFs")));
        const QString text = pltest::pdfText(pdf);
        QVERIFY2(text.contains(QLatin1String("Riverside College Library")), qPrintable(text.left(400)));
        QVERIFY(text.contains(QLatin1String("Previewed 60")));
        QVERIFY(!text.contains(QLatin1String("Later 1")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Page 1 of \\d"))));

        // A fixed moment makes the name predictable: 5 January, 09:08:07 gives 05 01 09 08 07, so
        // 0501090807.pdf.
        const QDateTime moment(QDate(2024, 1, 5), QTime(9, 8, 7));
        const QString first = window->exportPdf(moment);
        const QString second = window->exportPdf(moment);
        // Private to the user: reports hold the library's data.
        QCOMPARE(QFileInfo(first).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("0501090807.pdf"));
        // Same moment twice still yields two files; the first is never overwritten.
        QVERIFY(first != second);
        QVERIFY(QFile::exists(first) && QFile::exists(second));
    }

    void theButtonsKeepTheirPlacesWithOrWithoutPrint_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1366x768") << QSize(1366, 768);
    }
    void theButtonsKeepTheirPlacesWithOrWithoutPrint()
    {
        QFETCH(QSize, screen);
        standOnScreen(screen);
        fillPrinting(3, QStringLiteral("Book"));
        // The label catalogue on a fresh window, then a report with Print, then the catalogue again:
        // the buttons after Print never move.
        frmPrint1 *window = handOffReport({QStringLiteral("\\BookList.rpt"), StagingTable::Printing, 100, true});
        QApplication::processEvents();
        // Positions of the buttons after Print, measured on a fresh window where Print is hidden.
        const QList<int> othersWithoutPrint = buttonPlaces(window).mid(1);
        handOffReport({QStringLiteral("\\BookList.rpt")});
        QApplication::processEvents();
        QVERIFY(window->cmdPrint->isVisibleTo(window));
        const QList<int> places = buttonPlaces(window);
        QCOMPARE(places.mid(1), othersWithoutPrint);
        handOffReport({QStringLiteral("\\BookList.rpt"), StagingTable::Printing, 100, true});
        QApplication::processEvents();
        QVERIFY(!window->cmdPrint->isVisibleTo(window));
        QCOMPARE(buttonPlaces(window).mid(1), othersWithoutPrint);

        // Each button stands as far from Print as its own place says; the whole row is in sight,
        // at its own place where the workspace is wide enough, the name giving way where not.
        const QList<int> placesTwips{7320, 8640, 10200, 11760, 13080, 14400};
        for (int i = 0; i < places.size(); ++i)
            QCOMPARE(places[i] - places[0], pl::twipsToPixels(placesTwips[i] - placesTwips[0]));
        QVERIFY(places.last() + window->cmdClose->width() <= window->width());
        const int nameEnd = window->lblRPTFileName->mapTo(window, QPoint(window->lblRPTFileName->width(), 0)).x();
        QVERIFY(nameEnd <= places[0]);
        // Only a wide enough workspace keeps Print at its absolute place; at 1024 the row may
        // shift, with the checks above still holding for offsets.
        if (screen.width() >= 1366)
            QCOMPARE(places[0], pl::twipsToPixels(placesTwips[0]));
    }

    void aLongTemplateNameGivesWayWithAnEllipsis()
    {
        standOnScreen(QSize(1024, 768));
        fillPrinting(3, QStringLiteral("Book"));
        QVERIFY(QDir().mkpath(home().file(QStringLiteral("Reports"))));
        QFile file(home().file(QStringLiteral("Reports/BookIssueRegister.rpt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ListTemplate);
        file.close();
        // Backslash paths are relative to the program's home folder.
        frmPrint1 *window = handOffReport({QStringLiteral("\\Reports\\BookIssueRegister.rpt")});
        QApplication::processEvents();
        ElidedLabel *name = window->lblRPTFileName;
        const QString whole = QStringLiteral("RPT File :")
                              + home().file(QStringLiteral("Reports/BookIssueRegister.rpt"));
        QCOMPARE(name->text(), whole);
        // Guards the test itself: without an overlong name the elision checks below would pass
        // trivially.
        QVERIFY2(name->fontMetrics().horizontalAdvance(whole) > name->contentsRect().width(),
                 "the name is meant to be too long for the room it has");
        // Cut in the middle: it still says what it is and which template, and it fits its room.
        const QString shown = name->shownText();
        // U+2026 is the ellipsis character; the middle of the path is cut while the prefix and the
        // file name's end stay.
        QVERIFY2(shown.startsWith(QLatin1String("RPT File :")) && shown.endsWith(QLatin1String("Register.rpt"))
                     && shown.contains(QChar(0x2026)),
                 qPrintable(shown));
        QVERIFY(name->fontMetrics().horizontalAdvance(shown) <= name->contentsRect().width());
        // The tooltip always carries the whole text, so the cut part can still be read.
        QCOMPARE(name->toolTip(), whole);
        QCOMPARE(window->templatePath(), home().file(QStringLiteral("Reports/BookIssueRegister.rpt")));

        // A name that fits is shown whole.
        name->setText(QStringLiteral("RPT File :/x.rpt"));
        QCOMPARE(name->shownText(), name->text());
    }

    void pdfFileSaysWhereThePdfIsWhenNoProgramOpensIt_data()
    {
        QTest::addColumn<bool>("viewer");
        QTest::newRow("a PDF viewer") << true;
        QTest::newRow("no PDF viewer") << false;
    }
    void pdfFileSaysWhereThePdfIsWhenNoProgramOpensIt()
    {
        QFETCH(bool, viewer);
        fillPrinting(3, QStringLiteral("Book"));
        frmPrint1 *window = handOffReport({QStringLiteral("\\BookList.rpt")});
        // With shellOpens false, opening the PDF fails, and the window must then tell the user
        // where the file is.
        m_prompts->shellOpens = viewer;
        window->cmdPDF->click();
        QCOMPARE(m_prompts->opened.size(), 1);
        const QString pdf = m_prompts->opened.first();
        QVERIFY(QFileInfo(pdf).size() > 0);
        if (viewer) {
            QVERIFY(m_prompts->shown.empty());
        } else {
            // The message joins its sentence and the path with a carriage return.
            QCOMPARE(m_prompts->shownTexts(), QStringList{QStringLiteral("The report has been saved as\r") + pdf});
            QCOMPARE(m_prompts->lastMessage().icon, pl::MessageIcon::Information);
        }
    }

    void printSendsOneCopyToThePrinter()
    {
        fillPrinting(30, QStringLiteral("Printed"));
        frmPrint1 *window = handOffReport({QStringLiteral("\\BookList.rpt")});
        const QString pdf = home().file(QStringLiteral("printed.pdf"));
        // Prints into a PDF file, so the test can read what was sent to the printer without a real
        // device.
        frmPrint1::setPrinterFactory([pdf] { return pl::PrintModule::loaded().pdfPrinter(pdf); });
        window->cmdPrint->click();
        QVERIFY(m_prompts->shown.empty());
        QVERIFY(pltest::pdfText(pdf).contains(QLatin1String("Printed 30")));

        // Printer Setup asks first, then prints.
        QFile::remove(pdf);
        window->cmdPrinterSetup->click();
        QCOMPARE(m_prompts->printerSetupCount, 1);
        QVERIFY(QFile::exists(pdf));
    }

    void withoutAPrinterPrintSaysSo()
    {
        // Only a machine with no default printer can show the error path.
        if (!pl::PrintModule::loaded().defaultPrinterName().isEmpty())
            QSKIP("this machine has a default printer");
        fillPrinting(2, QStringLiteral("Book"));
        handOffReport({QStringLiteral("\\BookList.rpt")})->cmdPrint->click();
        QCOMPARE(m_prompts->shown.size(), size_t(1));
        QVERIFY(m_prompts->lastMessage().text.startsWith(QLatin1String("Error ")));
        // The error message box carries no title.
        QCOMPARE(m_prompts->lastMessage().shownTitle(), QString());
    }

    void theDesignerShortcutNeedsTheAccessWord_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("the word") << "qlom" << true;
        QTest::newRow("another case") << "QLOM" << false;
        QTest::newRow("empty") << "" << false;
    }
    void theDesignerShortcutNeedsTheAccessWord()
    {
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        fillPrinting(1, QStringLiteral("Book"));
        frmPrint1 *window = handOffReport({QStringLiteral("\\BookList.rpt")});
        // Queued before the double-click, since the password prompt takes its answer from the
        // scripted inputs.
        m_prompts->inputs.push_back(typed);
        QTest::mouseDClick(window->lblRPTFileName, Qt::LeftButton);
        QCOMPARE(m_prompts->inputRequests.size(), size_t(1));
        QVERIFY(m_prompts->inputRequests[0].masked);
        QCOMPARE(m_prompts->inputRequests[0].prompt, QStringLiteral("Enter Password"));
        // Only the exact lowercase word opens the template in the designer; a different case or
        // empty input opens nothing.
        QCOMPARE(m_prompts->opened, opens ? QStringList{window->templatePath()} : QStringList());
    }
};

// QTEST_MAIN builds the application and runs every private slot; the moc include supplies the
// meta-object code for a class defined in a .cpp file.
QTEST_MAIN(PreviewTest)
#include "tst_preview.moc"
