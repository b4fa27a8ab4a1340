#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScriptedPrompts.h"
#include "core/controls/WindowHelpers.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace pagelark;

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

    void stripesFollowTheFont()
    {
        QFont small(QStringLiteral("DejaVu Sans"));
        small.setPointSize(8);
        QFont large = small;
        large.setPointSize(20);
        QVERIFY(stripeRowHeight(large) > stripeRowHeight(small));
    }

    void folderBrowseFlags_data()
    {
        QTest::addColumn<bool>("files");
        QTest::addColumn<bool>("newStyle");
        QTest::addColumn<bool>("domain");
        QTest::addColumn<bool>("ancestors");
        QTest::addColumn<bool>("editBox");
        QTest::addColumn<int>("flags");
        QTest::newRow("none") << false << false << false << false << false << 1;
        QTest::newRow("all") << true << true << true << true << true << (1 + 0x4000 + 0x40 + 2 + 8 + 0x10);
        QTest::newRow("new style and edit box") << false << true << false << false << true << (1 + 0x40 + 0x10);
    }
    void folderBrowseFlags()
    {
        QFETCH(bool, files);
        QFETCH(bool, newStyle);
        QFETCH(bool, domain);
        QFETCH(bool, ancestors);
        QFETCH(bool, editBox);
        QFETCH(int, flags);
        QCOMPARE(pagelark::folderBrowseFlags({files, newStyle, domain, ancestors, editBox}), flags);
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
        DownloadUrlToFile(QStringLiteral("http://127.0.0.1:1/Nexvane.exe"), target);
        QVERIFY(!QFile::exists(target));
    }

    void noDefaultPrinterGivesNothing()
    {
        // This machine has no printers; a machine with one gets that printer.
        const auto printer = GetDefaultPrinter();
        if (printer)
            QVERIFY(!printer->printerName().isEmpty());
        else
            QVERIFY(QPrinterInfo::defaultPrinterName().isEmpty());
    }
};

QTEST_MAIN(WindowHelpersTest)
#include "tst_windowhelpers.moc"
