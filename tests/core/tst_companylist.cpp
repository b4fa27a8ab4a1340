/*
 * Drives the company selection window end to end against company folders built on disk under the
 * program's Data folder. Each slot starts a fresh program session in init and drops it in cleanup,
 * so folders, recorded prompts and open windows never carry over from one slot to the next. A slot
 * builds folders with makeCompany, opens the list with showCompanyList, which waits until reading
 * has ended, then acts on it with key and mouse clicks. It then checks the tree's rows, the labels
 * and what the scripted prompts recorded. One slot calls walkCompanyFolders directly to pin down
 * the folder order the list's row order depends on.
 */
#include "administration/windows/frmCreateCompany.h"
#include "core/rules/company/CompanyFolders.h"
#include "tests/core/tst_companylist_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace pagelark;
using namespace companyfixture;

class CompanyListTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;
    // Both point at objects the session hands out, so each init sets them again, and they must not
    // be used after cleanup has reset the session.
    pltest::TestProgramFolder *m_home = nullptr;
    pltest::ScriptedPrompts *m_prompts = nullptr;

    // Builds an absolute, cleaned path under the home's Data folder. With no argument it gives the
    // Data folder itself, and data("a/x") gives that folder plus "/a/x". Folders are made and
    // expected paths are written through this one helper, so both sides of a comparison have the
    // same form.
    QString data(const QString &relative = QString()) const
    {
        return QDir::cleanPath(QDir(m_home->file(QStringLiteral("Data"))).filePath(relative));
    }

    // Sends the keys one at a time. After each key it waits until the list no longer reports
    // reading, so no check that follows sees a half-built list. Keys must be Latin-1; any other
    // character turns into a zero character.
    static void typeInList(frmCompanyList *list, const QString &keys)
    {
        for (QChar key : keys) {
            // The key goes to the tree rather than to the focused widget, because the tree is
            // where typed letters act.
            QTest::keyClick(list->Lv1, key.toLatin1());
            waitForList(list);
        }
    }

private slots:
    void init()
    {
        // Every slot gets its own program with an empty home folder, so each test builds exactly
        // the companies it checks.
        m_session = startProgram();
        m_home = &m_session->home();
        m_prompts = &m_session->prompts();
    }
    // Resetting the session ends the program, closing its windows and files before the next init.
    void cleanup() { m_session.reset(); }

    void theWalkFindsEveryFolderOnceLevelByLevel()
    {
        // The folders are made out of name order, so the name order checked below comes from the
        // walk and not from the order of creation. mkpath also makes the in-between folders b and
        // b/deep.
        for (const QString folder : {"b/deep/deeper", "a/x", "c"})
            QDir().mkpath(data(folder));
        // A link back up the tree is not followed, so the walk ends and lists each folder once.
        QFile::link(data(), data(QStringLiteral("a/loop")));
        // The walk returns the folders it visited and any errors it met along the way.
        const FolderWalk walk = walkCompanyFolders(data());
        // The root comes first, then its children a, b and c in name order, then the next level
        // (a/x, b/deep), then b/deep/deeper. The loop link appears nowhere, not even as
        // data("a/loop").
        QCOMPARE(walk.folders, QStringList({data(), data("a"), data("b"), data("c"), data("a/x"), data("b/deep"),
                                            data("b/deep/deeper")}));
        // Skipping the link back up the tree is not reported as an error.
        QVERIFY(walk.errors.isEmpty());
    }

    void theListShowsTheCompaniesFoundAtAnyDepth()
    {
        // Data 2 gets two rows and Data 1/inner/Data 9 one row three levels down. Data 3 is a
        // company file with no rows at all.
        makeCompany(*m_home, QStringLiteral("Data 2"), {{"Zenith Library", "Pune"}, {"Alpha Library", ""}});
        makeCompany(*m_home, QStringLiteral("Data 1/inner/Data 9"), {{"Deep Library", "Agra"}});
        makeCompany(*m_home, QStringLiteral("Data 3"), {});
        // A null city is stored as a database NULL, while Alpha Library's "" is stored as empty
        // text. Both show as an empty cell in the city column below.
        makeCompany(*m_home, QStringLiteral("Data 4"), {{"No City", QString()}});
        // Only the exact file name counts.
        QDir().mkpath(data("Data 5"));
        // A lower-case copy and a copy with an extra suffix. Neither adds a row to the list,
        // because only the exact file name is read.
        QFile::copy(data("Data 2/Quillon12.mdb"), data("Data 5/quillon12.mdb"));
        QFile::copy(data("Data 2/Quillon12.mdb"), data("Data 5/Quillon12.mdb.bak"));

        frmCompanyList *list = showCompanyList();
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("SELECT COMPANY"));
        // The path box shows the word "Data" rather than a full path when the program's own Data
        // folder is the root.
        QCOMPARE(list->txtPath->text(), QStringLiteral("Data"));
        QVERIFY(list->Lv1->hasFocus());
        // Reading good files shows no message at all.
        QVERIFY(m_prompts->shown.empty());
        // Folders in walk order, the rows of one file in name order.
        QCOMPARE(column(list->Lv1, 0), QStringList({"Alpha Library", "Zenith Library", "No City", "Deep Library"}));
        // The city is in column 3. An empty city and a NULL city both come out as empty text.
        QCOMPARE(column(list->Lv1, 3), QStringList({"", "Pune", "", "Agra"}));
        // The hidden columns carry each row's folder (column 2) and data file (column 1). Clicking
        // a row and the F10 and F12 keys act through these columns.
        QCOMPARE(list->Lv1->topLevelItem(3)->text(2), data("Data 1/inner/Data 9"));
        QCOMPARE(list->Lv1->topLevelItem(3)->text(1), data("Data 1/inner/Data 9/Quillon12.mdb"));
        // The folder and file columns stay hidden, so the librarian sees only the name and the
        // city.
        QVERIFY(list->Lv1->isColumnHidden(1) && list->Lv1->isColumnHidden(2));
        QCOMPARE(list->Lv1->headerItem()->text(0), QStringLiteral("Company Name"));
        // The company database is the last company file read.
        QCOMPARE(QFileInfo(program().CompanyDb->path()).absolutePath(), data("Data 1/inner/Data 9"));
    }

    void aCompanyFileInTwoFoldersIsListedTwiceButNeverTwiceForOneWalk()
    {
        makeCompany(*m_home, QStringLiteral("Data 1"), {{"Twin Library", "Goa"}});
        QDir().mkpath(data("Data 2"));
        // A byte copy of the same company file, so two folders hold identical data.
        QFile::copy(data("Data 1/Quillon12.mdb"), data("Data 2/Quillon12.mdb"));
        frmCompanyList *list = showCompanyList();
        // A company is listed once per folder where its file was found, not once per company.
        QCOMPARE(column(list->Lv1, 0), QStringList({"Twin Library", "Twin Library"}));
        // Return in the path box reads the tree again. The count staying at 2, not 4, shows that a
        // new read replaces the rows instead of adding to them.
        QTest::keyClick(list->txtPath, Qt::Key_Return);
        waitForList(list);
        QCOMPARE(list->Lv1->topLevelItemCount(), 2);
    }

    void brokenOrMissingDataFilesAreReportedAndTheRestListed()
    {
        makeCompany(*m_home, QStringLiteral("Data 1"), {{"Good Library", "Goa"}});
        QDir().mkpath(data("Data 2"));
        // A file with the right name but no database in it, made of 4096 'x' bytes.
        QFile junk(data("Data 2/Quillon12.mdb"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        makeCompany(*m_home, QStringLiteral("Data 3"), {{"Late Library", "Goa"}});
        // The table the list reads from is dropped, so this file opens but cannot be read.
        pl::Database::open(data("Data 3/Quillon12.mdb"), Password)->execute(QStringLiteral("DROP TABLE Company"));
        QDir().mkpath(data("Data 4")); // no data file at all: nothing to say
        makeCompany(*m_home, QStringLiteral("Data 5"), {{"Last Library", "Goa"}});

        frmCompanyList *list = showCompanyList();
        // Both broken files are skipped and reading goes on after them, so Last Library in Data 5
        // is still listed.
        QCOMPARE(column(list->Lv1, 0), QStringList({"Good Library", "Last Library"}));
        // One message for each broken folder, in walk order. The empty Data 4 adds none.
        QCOMPARE(m_prompts->shown.size(), size_t(2));
        // The message text is the error code, a "\r" and the database's own text.
        QCOMPARE(m_prompts->shown[0].text, QStringLiteral("Error 26\r file is encrypted or is not a database"));
        QCOMPARE(m_prompts->shown[0].icon, pl::MessageIcon::Information);
        // Messages about a company file show no title. Compare the program title on the path
        // message below.
        QCOMPARE(m_prompts->shown[0].shownTitle(), QString());
        QCOMPARE(m_prompts->shown[1].text, QStringLiteral("Error 1\r no such table: Company"));
    }

    void aRootThatDoesNotExistIsReportedAndListsNothing_data()
    {
        QTest::addColumn<QString>("root");
        // An absolute path that does not exist.
        QTest::newRow("missing folder") << "/no/such/folder";
        // Only "Data" exactly stands for the program's Data folder.
        QTest::newRow("other letter case") << "data";
    }
    void aRootThatDoesNotExistIsReportedAndListsNothing()
    {
        QFETCH(QString, root);
        makeCompany(*m_home, QStringLiteral("Data 1"), {{"Good Library", "Goa"}});
        frmCompanyList *list = showCompanyList();
        // One row is listed first, so an empty list afterwards shows that the old rows were
        // cleared and not merely left unchanged.
        QCOMPARE(list->Lv1->topLevelItemCount(), 1);
        list->txtPath->setText(root);
        list->txtPath->setFocus();
        // Return in the path box reads the tree again from the text typed there.
        QTest::keyClick(list->txtPath, Qt::Key_Return);
        waitForList(list);
        QCOMPARE(list->Lv1->topLevelItemCount(), 0);
        // The path message keeps the same "Error <code>\r<text>" shape as the file errors, but it
        // carries the program title.
        QCOMPARE(m_prompts->lastMessage().text, QStringLiteral("Error 76\rPath not found"));
        QCOMPARE(m_prompts->lastMessage().shownTitle(), pl::ProgramTitle);
        QCOMPARE(m_prompts->lastMessage().icon, pl::MessageIcon::Information);
    }

    void typedLettersFilterTheListAndBackspaceClearsTheFilter()
    {
        // Four names: two begin with "Ab" in different letter case, one begins with "Ac", and one
        // has no "a" followed by "b".
        makeCompany(*m_home, QStringLiteral("Data 1"), {{"Abbey Library", "A"}, {"Zoo Books", "Z"}});
        makeCompany(*m_home, QStringLiteral("Data 2"), {{"ABC Readers", "B"}, {"Acme", "C"}});
        frmCompanyList *list = showCompanyList();
        QCOMPARE(list->Lv1->topLevelItemCount(), 4);

        typeInList(list, QStringLiteral("aB"));
        // The filter ignores letter case: "aB" keeps Abbey Library and ABC Readers but drops Acme
        // and Zoo Books.
        QCOMPARE(column(list->Lv1, 0), QStringList({"Abbey Library", "ABC Readers"}));
        // The label shows the letters exactly as typed, with their case.
        QCOMPARE(list->lblSearch->text(), QStringLiteral("Search : aB"));
        // Digits, blanks and punctuation change nothing.
        typeInList(list, QStringLiteral("1 .*"));
        QCOMPARE(list->lblSearch->text(), QStringLiteral("Search : aB"));
        QCOMPARE(list->Lv1->topLevelItemCount(), 2);
        // The filter grows to "aBc", which only ABC Readers still matches.
        typeInList(list, QStringLiteral("c"));
        QCOMPARE(column(list->Lv1, 0), QStringList({"ABC Readers"}));

        // One Backspace clears the whole filter, not just the last letter: the label empties and
        // all four rows come back.
        QTest::keyClick(list->Lv1, Qt::Key_Backspace);
        waitForList(list);
        QCOMPARE(list->lblSearch->text(), QString());
        QCOMPARE(list->Lv1->topLevelItemCount(), 4);
    }

    void keysOnAnEmptyListDoNothing()
    {
        frmCompanyList *list = showCompanyList();
        QCOMPARE(list->Lv1->topLevelItemCount(), 0);
        // Return, F10 and F12 are the keys that act on a selected row. With no rows, none of them
        // may prompt, open anything or close the list.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_F10, Qt::Key_F12})
            QTest::keyClick(list->Lv1, key);
        QTest::mouseDClick(list->Lv1->viewport(), Qt::LeftButton);
        QVERIFY(m_prompts->shown.empty());
        // The prompts also record every folder or file the program asked to open, so an empty list
        // here means nothing was opened.
        QVERIFY(m_prompts->opened.isEmpty());
        QVERIFY(pl::WindowRegistry::instance().isLoaded<frmCompanyList>());
        // The sign-in window stays closed, so no company was taken from the empty list.
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmLogin>());
    }

    void f10AndF12OpenTheFolderAndTheDataFile()
    {
        // makeCompany returns the cleaned folder path, which is the same text the list keeps in
        // its hidden folder column.
        const QString folder = makeCompany(*m_home, QStringLiteral("Data 1"), {{"Shelf Library", "Goa"}});
        frmCompanyList *list = showCompanyList();
        QTest::keyClick(list->Lv1, Qt::Key_F10);
        QTest::keyClick(list->Lv1, Qt::Key_F12);
        // F10 opens the selected row's folder and F12 its data file, recorded in the order the
        // keys were pressed.
        QCOMPARE(m_prompts->opened, QStringList({folder, folder + QStringLiteral("/Quillon12.mdb")}));
    }

    void clickingARowShowsItsFolderAndItsLastEntryDate()
    {
        const QString withVouchers = makeCompany(*m_home, QStringLiteral("Data 1"), {{"Busy Library", "Goa"}});
        makeCompany(*m_home, QStringLiteral("Data 2"), {{"Quiet Library", "Goa"}});
        // Two vouchers dated 30-12-2024 and 07-01-2025 are added to the first company only.
        const pl::DatabasePtr db = pl::Database::open(withVouchers + QStringLiteral("/Quillon12.mdb"), Password);
        db->execute(
            QStringLiteral("INSERT INTO Voucher (VoucherID, Date) VALUES (1, '2024-12-30'), (2, '2025-01-07')"));

        frmCompanyList *list = showCompanyList();
        // Clicks the middle of a row's rectangle in the viewport, which is where a user would
        // click.
        const auto click = [list](int row) {
            const QRect rect = list->Lv1->visualItemRect(list->Lv1->topLevelItem(row));
            QTest::mouseClick(list->Lv1->viewport(), Qt::LeftButton, {}, rect.center());
        };
        // Data 1 comes before Data 2 in walk order, so row 0 is Busy Library.
        click(0);
        // The search box takes the clicked row's folder.
        QCOMPARE(list->txtSearch->text(), withVouchers);
        // The later of the two voucher dates is shown, in dd-MM-yyyy form: 2025-01-07 becomes
        // 07-01-2025.
        QCOMPARE(list->lblLastEntry->text(), QStringLiteral("Last Entry Date :   07-01-2025"));
        click(1);
        // A company with no vouchers keeps the label text and its three blanks, with no date after
        // them.
        QCOMPARE(list->lblLastEntry->text(), QStringLiteral("Last Entry Date :   "));
    }

    void browsingForARootRescansAndCancellingChangesNothing()
    {
        makeCompany(*m_home, QStringLiteral("Data 1"), {{"Home Library", "Goa"}});
        QTemporaryDir other;
        QDir().mkpath(other.filePath(QStringLiteral("Data 7")));
        // The other root gets a copy of the home company, renamed below, so its rows can be told
        // apart from the home rows.
        QFile::copy(data("Data 1/Quillon12.mdb"), other.filePath(QStringLiteral("Data 7/Quillon12.mdb")));
        pl::Database::open(other.filePath(QStringLiteral("Data 7/Quillon12.mdb")), Password)
            ->execute(QStringLiteral("UPDATE Company SET CompanyName = 'Away Library'"));

        frmCompanyList *list = showCompanyList();
        // An empty folder answer stands for a cancelled browse. No wait is needed afterwards,
        // because nothing is read again.
        m_prompts->folders.push_back(QString());
        QTest::mouseClick(list->cmdEdit, Qt::LeftButton);
        // Cancelling leaves both the path box and the rows as they were.
        QCOMPARE(list->txtPath->text(), QStringLiteral("Data"));
        QCOMPARE(column(list->Lv1, 0), QStringList({"Home Library"}));

        // The next browse answers with the temporary root.
        m_prompts->folders.push_back(other.path());
        QTest::mouseClick(list->cmdEdit, Qt::LeftButton);
        waitForList(list);
        // A browsed root is shown as an absolute path, never as the word "Data".
        QCOMPARE(list->txtPath->text(), QDir(other.path()).absolutePath());
        QCOMPARE(column(list->Lv1, 0), QStringList({"Away Library"}));

        // A browsed root lasts only as long as the window.
        list->Unload();
        // Unloading only schedules the window's deletion, so deferred deletes are run before the
        // window is shown again.
        flushDeletes();
        list = showCompanyList();
        QCOMPARE(list->txtPath->text(), QStringLiteral("Data"));
    }

    void f3GoesToCompanyCreationAndEscEndsTheProgram()
    {
        frmCompanyList *list = showCompanyList();
        // F3 is pressed in the path box and not in the tree, so the key works wherever the focus
        // is within the window.
        QTest::keyClick(list->txtPath, Qt::Key_F3);
        // Going to company creation closes the list, so the two windows are never loaded together.
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmCompanyList>());
        QVERIFY(pl::WindowRegistry::instance().isLoaded<frmCreateCompany>());
        // The creation window is closed and deleted so that the list can be shown again on its
        // own.
        pl::WindowRegistry::instance().unload<frmCreateCompany>();
        flushDeletes();

        list = showCompanyList();
        // A guarded pointer, because Escape may delete the main window as well as hide it.
        QPointer<MDIForm1> main = mainWindow();
        QVERIFY(main->isVisible());
        // Escape in the list closes it and leaves the main window either deleted or hidden.
        QTest::keyClick(list->Lv1, Qt::Key_Escape);
        flushDeletes();
        QVERIFY(!main || !main->isVisible());
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmCompanyList>());
    }
};

// Builds the application object that the widgets need and runs every private slot. The moc include
// after it is needed because the QObject class is declared in this .cpp file.
QTEST_MAIN(CompanyListTest)
#include "tst_companylist.moc"
