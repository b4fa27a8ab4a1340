#include "core/windows/controls/WindowHelpers.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScriptedPrompts.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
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
