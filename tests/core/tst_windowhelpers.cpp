#include "core/windows/controls/Messages.h"
#include "core/windows/controls/ProposedNumber.h"
#include "core/windows/controls/WindowHelpers.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScriptedPrompts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace pagelark;

namespace {

// A window of three boxes, the middle one holding proposals, shown and active with the focus in the first.
struct ProposalDesk
{
    QWidget window;
    QLineEdit *before = new QLineEdit;
    QLineEdit *box = new QLineEdit;
    QLineEdit *after = new QLineEdit;
    ProposedNumber *proposal;

    explicit ProposalDesk(
        std::function<bool()> proposing = [] { return true; }, std::function<void()> again = {})
        : proposal(new ProposedNumber(box, std::move(proposing), std::move(again)))
    {
        auto *rows = new QVBoxLayout(&window);
        for (QLineEdit *edit : {before, box, after})
            rows->addWidget(edit);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("window not active");
        before->setFocus();
    }

    // What the box sees when a message box, another program or its own context menu takes the focus and
    // gives it back: the box never gives the focus to another control.
    void awayAndBack(Qt::FocusReason reason)
    {
        QFocusEvent leaving(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(box, &leaving);
        QFocusEvent coming(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(box, &coming);
    }
};

} // namespace

class WindowHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void reportListsGetTheTwoStripeColours()
    {
        QTreeWidget list;
        StripeListView(&list, 0xFFFFFF, 0xF3F3ED);
        QVERIFY(list.alternatingRowColors());
        QCOMPARE(list.palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
        QCOMPARE(list.palette().color(QPalette::AlternateBase), QColor(0xED, 0xF3, 0xF3));
    }

    void otherViewsLoseTheirStripes()
    {
        QListWidget icons;
        icons.setViewMode(QListView::IconMode);
        icons.setAlternatingRowColors(true);
        StripeListView(&icons, 0xFFFFFF, 0xF3F3ED);
        QVERIFY(!icons.alternatingRowColors());
        StripeListView(nullptr, 0xFFFFFF, 0xF3F3ED); // nothing to stripe, nothing raised
    }

    void pickFolderReturnsOnlyRealFolders()
    {
        auto *prompts = pltest::ScriptedPrompts::install();
        QTemporaryDir dir;
        prompts->folders = {dir.path(), QString(), QStringLiteral("/no/such/folder")};
        QCOMPARE(PickFolder(nullptr, QStringLiteral("Select Folder"), QStringLiteral("/no/such/start")), dir.path());
        QCOMPARE(PickFolder(nullptr, QStringLiteral("Select Folder"), dir.path()), QString()); // cancelled
        QCOMPARE(PickFolder(nullptr, QStringLiteral("Select Folder"), dir.path()), QString());
        QCOMPARE(prompts->folderRequests.first(), QStringLiteral("/no/such/start"));
    }

    void selectAllTextSelectsTheWholeBox()
    {
        QLineEdit box(QStringLiteral("SUPER USER"));
        box.setCursorPosition(3);
        SelectAllText(&box);
        QCOMPARE(box.selectedText(), QStringLiteral("SUPER USER"));
    }

    // However the focus lands in a box holding the window's proposal, the first key replaces the proposal.
    void aProposedNumberIsReplacedByTheFirstKey_data()
    {
        QTest::addColumn<QString>("way");
        for (const char *way : {"Tab", "Shift+Tab", "set by the window", "window activated", "click"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void aProposedNumberIsReplacedByTheFirstKey()
    {
        QFETCH(QString, way);
        ProposalDesk desk;
        desk.proposal->propose(QStringLiteral("35001"));
        if (way == QLatin1String("Tab")) {
            QTest::keyClick(desk.before, Qt::Key_Tab);
        } else if (way == QLatin1String("Shift+Tab")) {
            desk.after->setFocus();
            QTest::keyClick(desk.after, Qt::Key_Tab, Qt::ShiftModifier);
        } else if (way == QLatin1String("set by the window")) {
            desk.box->setFocus();
        } else if (way == QLatin1String("window activated")) {
            desk.box->setFocus(Qt::ActiveWindowFocusReason);
        } else {
            QTest::mouseClick(desk.box, Qt::LeftButton, {}, QPoint(desk.box->width() - 4, desk.box->height() / 2));
        }
        QVERIFY(desk.box->hasFocus());
        QCOMPARE(desk.box->selectedText(), QStringLiteral("35001"));
        QTest::keyClicks(desk.box, QStringLiteral("501"));
        QCOMPARE(desk.box->text(), QStringLiteral("501"));
        QVERIFY(!desk.proposal->holdsProposal());
    }

    // Arrow keys and a click in the box once it has the focus place the caret; a number typed stays when the
    // focus comes back from a message box, and is proposed over when it comes from another control.
    void aProposedNumberLeavesTheCaretToTheUser()
    {
        int proposals = 0;
        ProposedNumber *proposal = nullptr;
        ProposalDesk desk([] { return true; },
                          [&] {
                              ++proposals;
                              proposal->propose(QStringLiteral("35001"));
                          });
        proposal = desk.proposal;
        QTest::mouseClick(desk.box, Qt::LeftButton, {}, QPoint(desk.box->width() - 4, desk.box->height() / 2));
        QCOMPARE(proposals, 1);
        QCOMPARE(desk.box->selectedText(), QStringLiteral("35001"));
        // A second click is the user's choice of place.
        QTest::mouseClick(desk.box, Qt::LeftButton, {}, QPoint(2, desk.box->height() / 2));
        QVERIFY(!desk.box->hasSelectedText());
        QCOMPARE(desk.box->cursorPosition(), 0);
        SelectAllText(desk.box);
        QTest::keyClick(desk.box, Qt::Key_Left);
        QVERIFY(!desk.box->hasSelectedText());
        QTest::keyClicks(desk.box, QStringLiteral("7"));
        QCOMPARE(desk.box->text(), QStringLiteral("350071"));

        // Back from a message box or another program, what the box holds stays as typed.
        desk.awayAndBack(Qt::ActiveWindowFocusReason);
        QCOMPARE(proposals, 1);
        QCOMPARE(desk.box->text(), QStringLiteral("350071"));
        QVERIFY(!desk.box->hasSelectedText());

        // Come from another control, by a key or a click, the window proposes afresh, selected.
        desk.before->setFocus();
        desk.box->setFocus(Qt::TabFocusReason);
        QCOMPARE(proposals, 2);
        QCOMPARE(desk.box->selectedText(), QStringLiteral("35001"));
        QTest::keyClicks(desk.box, QStringLiteral("8"));
        QTest::mouseClick(desk.before, Qt::LeftButton);
        QTest::mouseClick(desk.box, Qt::LeftButton, {}, QPoint(2, desk.box->height() / 2));
        QCOMPARE(proposals, 3);
        QCOMPARE(desk.box->selectedText(), QStringLiteral("35001"));

        // Back from the box's own context menu the caret stays where the user left it.
        desk.box->setCursorPosition(2);
        desk.awayAndBack(Qt::PopupFocusReason);
        QCOMPARE(desk.box->cursorPosition(), 2);
        QVERIFY(!desk.box->hasSelectedText());
    }

    // While the window proposes nothing (a stored entry opened), the box is a plain one.
    void aBoxWithoutProposalIsPlain()
    {
        bool proposing = true;
        int proposals = 0;
        ProposalDesk desk([&] { return proposing; }, [&] { ++proposals; });
        desk.proposal->propose(QStringLiteral("4"));
        proposing = false;
        desk.box->setFocus();
        QCOMPARE(proposals, 0);
        QVERIFY(!desk.box->hasSelectedText());
        QVERIFY(!desk.proposal->holdsProposal());
    }

    // A message refusing what a box holds gives the focus back to the box with its whole text marked, kept so
    // when the window takes the focus back from the message box only afterwards: the first key replaces it.
    // The check may have run from the box (Enter there) or from a button after it (Save).
    void aRefusedBoxHasItsWholeTextMarked_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("fromTheBox");
        for (const char *kind : {"text box", "editable list", "spin box", "proposed number"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, Enter in it").arg(QLatin1String(kind))))
                << QString::fromLatin1(kind) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, a button after it").arg(QLatin1String(kind))))
                << QString::fromLatin1(kind) << false;
        }
    }
    void aRefusedBoxHasItsWholeTextMarked()
    {
        QFETCH(QString, kind);
        QFETCH(bool, fromTheBox);
        QWidget window;
        QWidget *box = nullptr;
        QLineEdit *line = nullptr;
        ProposedNumber *proposal = nullptr;
        if (kind == QLatin1String("editable list")) {
            auto *list = new QComboBox;
            list->setEditable(true);
            box = list;
            line = list->lineEdit();
        } else if (kind == QLatin1String("spin box")) {
            auto *spin = new QSpinBox;
            spin->setRange(0, 99999);
            box = spin;
            line = spin->findChild<QLineEdit *>();
        } else {
            box = line = new QLineEdit;
            // The window proposes afresh on any visit from another control: the refusal is none.
            if (kind == QLatin1String("proposed number"))
                proposal = new ProposedNumber(
                    line, [] { return true; }, [&] { proposal->propose(QStringLiteral("35001")); });
        }
        auto *save = new QPushButton(QStringLiteral("Save"));
        auto *rows = new QVBoxLayout(&window);
        rows->addWidget(box);
        rows->addWidget(save);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("9999"));
        const QString refused = line->text();
        if (!fromTheBox)
            save->setFocus();

        pltest::ScriptedPrompts *prompts = pltest::ScriptedPrompts::install();
        // The message box takes the window's activation while it is open.
        prompts->whileShown = [](const pl::Message &) { QApplication::setActiveWindow(nullptr); };
        tell(&window, QStringLiteral("Invalid Card No."), box);
        QCOMPARE(prompts->shownTexts(), QStringList{QStringLiteral("Invalid Card No.")});
        // The window manager gives the window back some time after the box has gone.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(box->hasFocus());
        QCOMPARE(line->selectedText(), refused);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("104"));
        QCOMPARE(line->text(), QStringLiteral("104"));
    }

    void httpGetTextNeverFails()
    {
        pltest::LocalHttpServer server;
        server.setRoute(QStringLiteral("/list"), {404, "missing"});
        QCOMPARE(HttpGetText(server.url(QStringLiteral("/list"))), QStringLiteral("missing"));
        QCOMPARE(HttpGetText(QStringLiteral("not an address")), QString());
        QCOMPARE(HttpGetText(QStringLiteral("http://127.0.0.1:1/")), QString());
    }

    void downloadToAnUnreachableAddressLeavesNoFile()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Nexvane.exe"));
        DownloadUrlToFile(QStringLiteral("http://127.0.0.1:1/Nexvane.exe"), target, 1024);
        QVERIFY(!QFile::exists(target));
    }

    void noDefaultPrinterGivesNothing()
    {
        // This machine has no printers; a machine with one gets that printer.
        const auto printer = GetDefaultPrinterName();
        if (printer)
            QCOMPARE(*printer, QPrinterInfo::defaultPrinterName());
        else
            QVERIFY(QPrinterInfo::defaultPrinterName().isEmpty());
    }
};

QTEST_MAIN(WindowHelpersTest)
#include "tst_windowhelpers.moc"
