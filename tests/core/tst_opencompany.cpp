/*
 * Tests opening a company from the company list. This covers the upgrade scripts that bring older
 * company and package files up to date, the ODBC user data source registered for the opened file,
 * the stored numeric columns and triggers that keep Book and Card numbers in step even when
 * another program writes the file, and how a failed opening is reported. Each case starts the
 * program through the fixture's startProgram, keeps the session's program folder and scripted
 * prompts, makes companies with makeCompany and opens one by pressing Enter or double-clicking its
 * row. DataWarnings collects warnings of the data log category while it lives, so cases can
 * require an upgrade to stay quiet. runInShell drives the sqlcipher shell to show that the file
 * works for a program that lacks this program's SQL functions.
 */
#include "catalogue/rules/BookStore.h"
#include "catalogue/rules/CardStore.h"
#include "core/rules/company/CompanyOpener.h"
#include "platform/data/ValueText.h"
#include "tests/core/tst_companylist_fixture.h"
#include "tests/support/OdbcIni.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace pagelark;
using namespace companyfixture;

namespace {

// The warnings the data log gives about the case's own program folder while it lives; every message still
// reaches the test's own output. An earlier case's write-back may still give up on a file removed with its
// folder, with a line that names that file: it is no warning of this case.
class DataWarnings
{
public:
    // Installing keep returns the handler it replaces. That handler is stored in the member, for
    // the destructor to restore, and in the static that keep forwards to. The kept list is cleared
    // so an earlier instance's messages do not carry over.
    explicit DataWarnings(const QString &ownFolder) : m_previous(qInstallMessageHandler(keep))
    {
        kept().clear();
        previous() = m_previous;
        folder() = ownFolder;
    }
    ~DataWarnings() { qInstallMessageHandler(m_previous); }
    // A copy would restore the handler a second time, so copying is deleted.
    DataWarnings(const DataWarnings &) = delete;
    DataWarnings &operator=(const DataWarnings &) = delete;

    QStringList messages() const { return kept(); }

private:
    // The state is static because a QtMessageHandler is a plain function pointer with no object to
    // reach.
    static QStringList &kept()
    {
        static QStringList messages;
        return messages;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static QString &folder()
    {
        static QString path;
        return path;
    }
    static bool isOwn(const QString &message)
    {
        // Messages that do not start with "The log of " always count; those that do count only
        // when they contain this case's folder path, so a line naming an earlier case's removed
        // folder is dropped.
        return !message.startsWith(QLatin1String("The log of ")) || message.contains(folder());
    }
    static void keep(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Only warnings and criticals of the pagelark.data category are kept. Every message, kept
        // or not, still goes on to the previous handler.
        if ((type == QtWarningMsg || type == QtCriticalMsg) && qstrcmp(context.category, "pagelark.data") == 0
            && isOwn(message))
            kept() << message;
        if (previous())
            previous()(type, context, message);
    }

    QtMessageHandler m_previous;
};

} // namespace

class OpenCompanyTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;
    // Both point into m_session and are valid only until cleanup resets it.
    pltest::TestProgramFolder *m_home = nullptr;
    pltest::ScriptedPrompts *m_prompts = nullptr;

    // Reads a key from the company's own section of the ODBC user file.
    static QString dsnValue(const QString &key) { return pltest::odbcUserValue(CompanyDataSourceName, key); }

    // Chooses the listed company of that name with Enter.
    static void openFromList(const QString &name)
    {
        // Exactly one row must match, so companies made in one case need distinct names.
        frmCompanyList *list = showCompanyList();
        QVERIFY(list);
        const QList<QTreeWidgetItem *> rows = list->Lv1->findItems(name, Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        list->Lv1->setCurrentItem(rows.front());
        QTest::keyClick(list->Lv1, Qt::Key_Return);
        // Opening unloads the list and loads the login window; flushing lets the registry checks
        // that follow see both changes.
        flushDeletes();
    }

    // Runs SQL in the plain sqlcipher shell: another program, without any function of this one.
    static QString runInShell(const QString &file, const QString &sql)
    {
        QProcess shell;
        // The SQL goes in on standard input, and closing the write channel ends the shell's input
        // so it exits. The trimmed standard error is empty when every statement succeeded.
        shell.start(QStringLiteral("sqlcipher"), {file});
        if (!shell.waitForStarted())
            return QStringLiteral("the sqlcipher shell did not start");
        // The key and the page size of the program's files are all another program needs to know.
        shell.write(
            (QStringLiteral("PRAGMA key = '%1';\nPRAGMA cipher_page_size = 4096;\n").arg(Password) + sql).toUtf8());
        shell.closeWriteChannel();
        shell.waitForFinished();
        return QString::fromUtf8(shell.readAllStandardError()).trimmed();
    }

    // A text as an SQL literal whatever characters it holds.
    static QString textLiteral(const QString &text)
    {
        // For example, "7" becomes CAST(X'37' AS TEXT). Quotes, control characters and non-ASCII
        // digits pass through without any escaping.
        return QStringLiteral("CAST(X'%1' AS TEXT)").arg(QString::fromLatin1(text.toUtf8().toHex()));
    }

    // Each trigger as SQLite keeps it: name, table and statement.
    static QStringList triggers(pl::Database &db)
    {
        QStringList found;
        // Ordering by name makes the lists of two files comparable line by line.
        for (pl::Recordset row = db.query(QStringLiteral("SELECT name || ' ON ' || tbl_name || ': ' || sql AS t "
                                                         "FROM sqlite_master WHERE type = 'trigger' ORDER BY name"));
             row.next();)
            found << row.text(QStringLiteral("t"));
        return found;
    }

    // The result lists table.column for each present column, in table order then column order, for
    // an exact comparison.
    static QStringList upgradedColumns(pl::Database &db)
    {
        QStringList present;
        for (const QString &table : {QStringLiteral("DbInfo"), QStringLiteral("FinancialYear")}) {
            for (const char *column : {"ON1", "ON5", "OT1", "OT10"}) {
                if (db.columnExists(table, QLatin1String(column)))
                    present << table + QLatin1Char('.') + QLatin1String(column);
            }
        }
        return present;
    }

private slots:
    void init()
    {
        m_session = startProgram();
        m_home = &m_session->home();
        m_prompts = &m_session->prompts();
    }
    void cleanup() { m_session.reset(); }

    void theUpgradeScriptsRunStatementByStatement()
    {
        // The expected output shows comment lines dropped, the closing ';' removed, blank
        // statements skipped, and an inline "-- the key" cut off, leaving the space before it.
        const QStringList statements = schemaStatements(QStringLiteral(
            "-- a comment line\nALTER TABLE A ADD COLUMN B REAL;\n\n-- another\nCREATE TABLE IF NOT EXISTS C (\n"
            "    id INTEGER -- the key\n);\n"));
        QCOMPARE(statements, QStringList({"ALTER TABLE A ADD COLUMN B REAL",
                                          "CREATE TABLE IF NOT EXISTS C (\n    id INTEGER \n)"}));
    }

    void openingACompanyUpgradesItRegistersTheSourceAndSignsIn()
    {
        const QString folder = makeCompany(*m_home, QStringLiteral("Data 1"), {{"River Library", "Goa"}});
        // Package.mdb as an older version shipped it: without the help-video tables.
        program().PackageDb->execute(QStringLiteral("DROP TABLE IF EXISTS VideosLink"));
        program().PackageDb->execute(QStringLiteral("DROP TABLE IF EXISTS MainVideos"));

        openFromList(QStringLiteral("River Library"));
        // No prompt means that the upgrade and the opening ran without a message.
        QVERIFY(m_prompts->shown.empty());
        QCOMPARE(program().CompanyFolder, folder);
        QCOMPARE(program().CompanyDb->path(), folder + QStringLiteral("/Quillon12.mdb"));
        // DbInfo gains only ON1 and ON5, while FinancialYear gains all four columns.
        QCOMPARE(upgradedColumns(*program().CompanyDb),
                 QStringList({"DbInfo.ON1", "DbInfo.ON5", "FinancialYear.ON1", "FinancialYear.ON5", "FinancialYear.OT1",
                              "FinancialYear.OT10"}));
        QVERIFY(program().PackageDb->tableExists(QStringLiteral("VideosLink")));
        QVERIFY(program().PackageDb->columnExists(QStringLiteral("MainVideos"), QStringLiteral("ON1")));
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmCompanyList>());
        QVERIFY(pl::WindowRegistry::instance().loaded(frmLogin::WindowName)->isVisible());

        QCOMPARE(dsnValue(QStringLiteral("Driver")), CompanyDataSourceDriver);
        // DBQ and Database both name the same company file.
        QCOMPARE(dsnValue(QStringLiteral("DBQ")), folder + QStringLiteral("/Quillon12.mdb"));
        QCOMPARE(dsnValue(QStringLiteral("Database")), folder + QStringLiteral("/Quillon12.mdb"));
        QCOMPARE(dsnValue(QStringLiteral("UID")), QStringLiteral("Admin"));
        QCOMPARE(dsnValue(QStringLiteral("OemToAnsi")), QStringLiteral("No"));
        // No password goes into the ODBC file.
        QCOMPARE(dsnValue(QStringLiteral("PWD")), QString());
        QFile ini(m_home->odbcIni());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // This is a byte search over the whole file, beyond the single PWD key.
        QVERIFY(!ini.readAll().contains("quorvantel"));
    }

    void openingAgainChangesNothingAndKeepsTheVideoRows()
    {
        makeCompany(*m_home, QStringLiteral("Data 1"), {{"River Library", "Goa"}});
        openFromList(QStringLiteral("River Library"));
        // These rows are added after the first opening; finding them after the second shows that
        // the upgrade keeps existing tables and their data.
        program().PackageDb->execute(QStringLiteral("INSERT INTO VideosLink (SerialNo, Title) VALUES (1, 'Intro')"));
        program().CompanyDb->execute(
            QStringLiteral("INSERT INTO FinancialYear (StartDate, OT1) VALUES ('01-Apr-24', 'kept')"));
        // The login window is unloaded so that the list can be shown and used again.
        pl::WindowRegistry::instance().unload<frmLogin>();
        flushDeletes();

        // An up-to-date file runs no statement that fails, so the data log stays quiet.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(" \\| SQL: ")));
        openFromList(QStringLiteral("River Library"));
        QVERIFY(m_prompts->shown.empty());
        QCOMPARE(program().PackageDb->scalar(QStringLiteral("SELECT Title FROM VideosLink")).toString(),
                 QStringLiteral("Intro"));
        QCOMPARE(program().CompanyDb->scalar(QStringLiteral("SELECT OT1 FROM FinancialYear")).toString(),
                 QStringLiteral("kept"));
    }

    void aTriggerIsOneStatementOfAnUpgradeScript()
    {
        // The trigger body's inner ';' stays inside one statement that ends at END, and the ';'
        // inside the quoted 'x;y' does not split the last statement.
        const QStringList statements = schemaStatements(QStringLiteral(
            "ALTER TABLE A ADD COLUMN B REAL;\n-- a trigger\nCREATE TRIGGER IF NOT EXISTS T AFTER INSERT ON A\n"
            "BEGIN\n    UPDATE A SET B = 1;\n    UPDATE A SET B = 2;\nEND;\nUPDATE A SET B = 'x;y';\n"));
        QCOMPARE(statements, QStringList({"ALTER TABLE A ADD COLUMN B REAL",
                                          "CREATE TRIGGER IF NOT EXISTS T AFTER INSERT ON A\n"
                                          "BEGIN\n    UPDATE A SET B = 1;\n    UPDATE A SET B = 2;\nEND",
                                          "UPDATE A SET B = 'x;y'"}));
    }

    // A company file made before the book list read stored numeric values gets them, their indexes and
    // the triggers that keep them in step.
    void anOlderCompanyFileGetsTheStoredNumericValues()
    {
        const QString folder = makeCompany(*m_home, QStringLiteral("Data 1"), {{"Old Books", "Goa"}});
        {
            // The inner block releases this handle before the program opens the file. The rebuilt
            // Book lacks the stored value columns, and the Voucher index is gone.
            const pl::DatabasePtr db = pl::Database::open(folder + QStringLiteral("/Quillon12.mdb"), Password);
            db->executeScript(QStringLiteral("DROP TABLE Book; DROP INDEX Voucher_Type_SrNo;"
                                             "CREATE TABLE Book (BookID INTEGER PRIMARY KEY, AccessionNo TEXT COLLATE "
                                             "NOCASE, title TEXT COLLATE NOCASE,"
                                             " Subject TEXT COLLATE NOCASE, Edition TEXT COLLATE NOCASE, OT11 TEXT "
                                             "COLLATE NOCASE, OT14 TEXT COLLATE NOCASE);"
                                             "INSERT INTO Book (BookID, AccessionNo, OT14) VALUES (1, '12A', 'BC'), "
                                             "(2, 'R7', '30'), (3, NULL, NULL);"));
        }
        openFromList(QStringLiteral("Old Books"));
        pl::Database &db = *program().CompanyDb;
        const auto values = [&](long long id) {
            pl::Recordset row = db.query(QStringLiteral("SELECT AccessionVal, BarcodeVal FROM Book WHERE BookID = ?"),
                                         {id});
            return row.next()
                       ? QStringList{row.text(QStringLiteral("AccessionVal")), row.text(QStringLiteral("BarcodeVal"))}
                       : QStringList{};
        };
        // AccessionVal comes from AccessionNo and BarcodeVal from OT14. '12A' gives 12, and 'BC'
        // gives 0. In book 2, 'R7' gives 0 and '30' gives 30. NULL gives 0.
        QCOMPARE(values(1), (QStringList{"12", "0"}));
        QCOMPARE(values(2), (QStringList{"0", "30"}));
        QCOMPARE(values(3), (QStringList{"0", "0"}));
        // The plans show that the upgrade created the indexes again, each one covering its query.
        QCOMPARE(db.queryPlan({QStringLiteral("SELECT Max(AccessionVal) FROM Book"), {}}),
                 QStringList{"SEARCH TABLE Book USING COVERING INDEX Book_AccessionVal"});
        QCOMPARE(db.queryPlan({QStringLiteral("SELECT Max(SrNo) FROM Voucher WHERE TransactionType = 'Issue'"), {}}),
                 QStringList{"SEARCH TABLE Voucher USING COVERING INDEX Voucher_Type_SrNo (TransactionType=?)"});
        QCOMPARE(db.queryPlan({QStringLiteral("SELECT 1 FROM Book WHERE AccessionNo = '1'"), {}}),
                 QStringList{"SEARCH TABLE Book USING COVERING INDEX Book_Filter_AccessionNo (AccessionNo=?)"});
        // The insert trigger turns '5x' into 5. The update of AccessionNo alone then moves
        // AccessionVal to 9 and leaves BarcodeVal at 5.
        db.execute(QStringLiteral("INSERT INTO Book (BookID, AccessionNo, OT14) VALUES (4, '44', '5x')"));
        QCOMPARE(values(4), (QStringList{"44", "5"}));
        db.execute(QStringLiteral("UPDATE Book SET AccessionNo = '9' WHERE BookID = 4"));
        QCOMPARE(values(4), (QStringList{"9", "5"}));
    }

    // Another program inserts and updates rows of every table that has a trigger; the stored numbers are
    // the ones the program itself would store, and the program finds the rows by number.
    void aPlainShellWritesBooksAndCards()
    {
        const QString folder = makeCompany(*m_home, QStringLiteral("Data 1"), {{"Shared Books", "Goa"}});
        const QString file = folder + QStringLiteral("/Quillon12.mdb");
        // The texts cover leading spaces and control characters, exponents written with e, d or D,
        // a comma, hex, signs, overflow, long digit runs, full-width digits and letters. The
        // expected values come from pl::Val, so the shell's stored numbers must match the
        // program's own parsing.
        const QStringList texts = {QStringLiteral("7"),
                                   QStringLiteral(" 12.5x"),
                                   QStringLiteral("1e3"),
                                   QStringLiteral("4e"),
                                   QStringLiteral("1d3"),
                                   QStringLiteral("1.5D+3"),
                                   QStringLiteral("1,200"),
                                   QStringLiteral("abc"),
                                   QString(),
                                   QStringLiteral("-.5"),
                                   QStringLiteral("+5"),
                                   QStringLiteral(" - 5"),
                                   QStringLiteral("1e400"),
                                   QStringLiteral("-1e400"),
                                   QStringLiteral("\v7"),
                                   QStringLiteral("\t8"),
                                   QStringLiteral("\f9"),
                                   QStringLiteral("\r\n10"),
                                   QStringLiteral("0x10"),
                                   QStringLiteral("5ed3"),
                                   QStringLiteral("00042"),
                                   QStringLiteral("9007199254740993"),
                                   QStringLiteral("0.1"),
                                   QStringLiteral("123456789012.345"),
                                   QStringLiteral("１２"),
                                   QStringLiteral("12345678901234567890123"),
                                   QStringLiteral("2.5e-3"),
                                   QStringLiteral("R-17"),
                                   QStringLiteral("9780306406157")};
        const int count = int(texts.size());
        QString sql;
        // Each row gets the same text in AccessionNo and OT14, so the insert triggers fill both
        // stored values.
        for (int i = 0; i < count; ++i)
            sql += QStringLiteral("INSERT INTO Book (BookID, AccessionNo, OT14, title) VALUES (%1, %2, %2, 'x');\n")
                       .arg(i + 1)
                       .arg(textLiteral(texts[i]));
        // Each barcode then takes the next row's text, and the first accession number another one.
        for (int i = 0; i < count; ++i)
            sql += QStringLiteral("UPDATE Book SET OT14 = %1 WHERE BookID = %2;\n")
                       .arg(textLiteral(texts[(i + 1) % count]))
                       .arg(i + 1);
        // Card 2 is inserted with the integer 16 and then updated to '21'. The next statement
        // shows that the shell rejects 'x' as a card number with a conversion error.
        sql += QStringLiteral("UPDATE Book SET AccessionNo = '77' WHERE BookID = 1;\n"
                              "INSERT INTO Card (CardID, CardNo, Name) VALUES (1, '15', 'Asha');\n"
                              "INSERT INTO Card (CardID, CardNo, Name) VALUES (2, 16, 'Ravi');\n"
                              "UPDATE Card SET CardNo = '21' WHERE CardID = 2;\n");
        // An empty error output means that every statement ran in the plain shell.
        QCOMPARE(runInShell(file, sql), QString());
        QVERIFY(runInShell(file, QStringLiteral("INSERT INTO Card (CardID, CardNo) VALUES (3, 'x');"))
                    .contains(QLatin1String("Data type conversion error")));

        openFromList(QStringLiteral("Shared Books"));
        pl::Database &db = *program().CompanyDb;
        for (int i = 0; i < count; ++i) {
            pl::Recordset row = db.query(QStringLiteral("SELECT AccessionVal, BarcodeVal FROM Book WHERE BookID = ?"),
                                         {i + 1});
            QVERIFY(row.next());
            // Book 1's accession number was later overwritten with '77'.
            const double accession = i == 0 ? 77.0 : pl::Val(texts[i]);
            const double barcode = pl::Val(texts[(i + 1) % count]);
            // The comparison is exact on doubles, and the failure message shows the source text
            // and the stored text.
            QVERIFY2(row.value(QStringLiteral("AccessionVal")).toDouble() == accession,
                     qPrintable(texts[i] + QStringLiteral(": ") + row.text(QStringLiteral("AccessionVal"))));
            QVERIFY2(row.value(QStringLiteral("BarcodeVal")).toDouble() == barcode,
                     qPrintable(texts[(i + 1) % count] + QStringLiteral(": ")
                                + row.text(QStringLiteral("BarcodeVal"))));
        }
        // The expected value shows the largest stored accession coming from the 23-digit text, and
        // the next number is printed in exponent form.
        QCOMPARE(BookStore(db).nextAccessionNo(), QStringLiteral("1.23456789012346E+22"));
        // The largest card number is 21, so the next is 22, and card 2 holds the updated 21 rather
        // than 16.
        QCOMPARE(CardStore(db).nextCardNo(), 22LL);
        QCOMPARE(CardStore(db).find(2)->cardNo, 21LL);
    }

    // Files made before keep no stored SQL that calls a function only this program has.
    void anOlderFileLosesTriggersThatCallTheProgramsFunctions()
    {
        const QString folder = makeCompany(*m_home, QStringLiteral("Data 1"), {{"Old Triggers", "Goa"}});
        const QString file = folder + QStringLiteral("/Quillon12.mdb");
        // The replacement triggers call val, which the plain shell lacks, so any insert through
        // the shell fails, as the next check shows.
        pl::Database::open(file, Password)
            ->executeScript(QStringLiteral(
                "DROP TRIGGER Book_numbers_insert; DROP TRIGGER Book_numbers_update;"
                "CREATE TRIGGER Book_values_insert AFTER INSERT ON Book "
                "WHEN NEW.AccessionVal IS NOT IFNULL(val(NEW.AccessionNo), 0) "
                "BEGIN UPDATE Book SET AccessionVal = IFNULL(val(AccessionNo), 0) WHERE BookID = NEW.BookID; END;"
                "CREATE TRIGGER Book_values_update AFTER UPDATE OF AccessionNo ON Book "
                "WHEN NEW.AccessionVal IS NOT IFNULL(val(NEW.AccessionNo), 0) "
                "BEGIN UPDATE Book SET AccessionVal = IFNULL(val(AccessionNo), 0) WHERE BookID = NEW.BookID; END;"));
        QVERIFY(runInShell(file, QStringLiteral("INSERT INTO Book (BookID, AccessionNo) VALUES (1, '7');"))
                    .contains(QLatin1String("no such function: val")));

        openFromList(QStringLiteral("Old Triggers"));
        pl::Database &db = *program().CompanyDb;
        // After opening, no stored non-table SQL mentions val(, ucase( or jetlike(, and both
        // Book_numbers triggers exist again.
        QCOMPARE(db.scalar(QStringLiteral("SELECT Count(*) FROM sqlite_master WHERE type <> 'table' AND ("
                                          "sql LIKE '%val(%' OR sql LIKE '%ucase(%' OR sql LIKE '%jetlike(%')"))
                     .toLongLong(),
                 0LL);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Count(*) FROM sqlite_master WHERE type = 'trigger' "
                                          "AND name LIKE 'Book_numbers_%'"))
                     .toLongLong(),
                 2LL);
        // Dropping the program's handle closes the file before the shell writes to it.
        program().CompanyDb.reset();
        QCOMPARE(runInShell(file, QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title) VALUES (1, '7', "
                                                 "'Seven');\nUPDATE Book SET AccessionNo = '8' WHERE BookID = 1;")),
                 QString());
        // The shell inserted '7' and then updated it to '8'. The restored triggers kept the stored
        // value at 8, so the next number is 9.
        QCOMPARE(BookStore(*pl::Database::open(file, Password)).nextAccessionNo(), QStringLiteral("9"));
    }

    // The template and the upgrade take the Book triggers from one text: an older file, once opened, holds the
    // very triggers of a new one, nothing more.
    void anUpgradedOlderFileHasTheTemplatesTriggers_data()
    {
        // The three rows are an older Book with no triggers, with triggers that call val(), and
        // without the stored value columns. Each must end with exactly the shipped triggers.
        QTest::addColumn<QString>("older");
        QTest::newRow("no Book triggers") << "DROP TRIGGER Book_numbers_insert; DROP TRIGGER Book_numbers_update;";
        QTest::newRow("triggers that called val()")
            << "DROP TRIGGER Book_numbers_insert; DROP TRIGGER Book_numbers_update;"
               "CREATE TRIGGER Book_values_insert AFTER INSERT ON Book BEGIN SELECT val(NEW.AccessionNo); END;"
               "CREATE TRIGGER Book_values_update AFTER UPDATE OF AccessionNo ON Book "
               "BEGIN SELECT val(NEW.AccessionNo); END;";
        QTest::newRow("Book without the stored values")
            << "DROP TABLE Book; CREATE TABLE Book (BookID INTEGER PRIMARY KEY, AccessionNo TEXT COLLATE NOCASE, "
               "title TEXT COLLATE NOCASE, Subject TEXT COLLATE NOCASE, Edition TEXT COLLATE NOCASE, "
               "OT11 TEXT COLLATE NOCASE, OT14 TEXT COLLATE NOCASE);";
    }
    void anUpgradedOlderFileHasTheTemplatesTriggers()
    {
        QFETCH(QString, older);
        const QString folder = makeCompany(*m_home, QStringLiteral("Data 1"), {{"Older Library", "Goa"}});
        pl::Database::open(folder + QStringLiteral("/Quillon12.mdb"), Password)->executeScript(older);

        openFromList(QStringLiteral("Older Library"));
        // The backup file under DB in the program folder supplies the expected full trigger texts.
        const QStringList shipped = triggers(
            *pl::Database::open(m_home->file(QStringLiteral("DB/Quillon12_Backup.mdb")), Password));
        QCOMPARE(triggers(*program().CompanyDb), shipped);
        QStringList names;
        for (const QString &trigger : shipped)
            names << trigger.section(u':', 0, 0);
        QCOMPARE(names, (QStringList{"Book_numbers_insert ON Book", "Book_numbers_update ON Book",
                                     "Card_CardNo_number_insert ON Card", "Card_CardNo_number_update ON Card"}));
    }

    void aCompanyFileWithoutDbInfoStillOpens()
    {
        const QString folder = makeCompany(*m_home, QStringLiteral("Data 1"), {{"Old Library", "Goa"}});
        // Even with DbInfo dropped, opening needs no prompt, reaches the login window and still
        // upgrades FinancialYear.
        pl::Database::open(folder + QStringLiteral("/Quillon12.mdb"), Password)
            ->execute(QStringLiteral("DROP TABLE DbInfo"));
        openFromList(QStringLiteral("Old Library"));
        QVERIFY(m_prompts->shown.empty());
        QVERIFY(pl::WindowRegistry::instance().isLoaded<frmLogin>());
        QVERIFY(program().CompanyDb->columnExists(QStringLiteral("FinancialYear"), QStringLiteral("OT10")));
    }

    // A file an older version or another program made lacks what some upgrade statements work on; they can
    // never succeed there, and each opening passes over them without a warning, as over columns already there.
    void openingAnOlderFileTwiceLogsNoWarning()
    {
        const QString folder = makeCompany(*m_home, QStringLiteral("Data 1"), {{"Old Library", "Goa"}});
        // The older file has no DbInfo, and its Book lacks the NOCASE collations and the stored
        // value columns.
        pl::Database::open(folder + QStringLiteral("/Quillon12.mdb"), Password)
            ->executeScript(QStringLiteral("DROP TABLE DbInfo; DROP TABLE Book;"
                                           "CREATE TABLE Book (BookID INTEGER PRIMARY KEY, AccessionNo TEXT, "
                                           "title TEXT, Subject TEXT, Edition TEXT, OT11 TEXT, OT14 TEXT);"));
        // One collector spans both openings, so a warning from either one fails the case.
        DataWarnings warnings(m_home->path());
        for (int opening = 0; opening < 2; ++opening) {
            openFromList(QStringLiteral("Old Library"));
            QVERIFY(m_prompts->shown.empty());
            QVERIFY(pl::WindowRegistry::instance().isLoaded<frmLogin>());
            pl::WindowRegistry::instance().unload<frmLogin>();
            flushDeletes();
        }
        QCOMPARE(warnings.messages(), QStringList());
        // What fits the file was still done.
        pl::Database &db = *program().CompanyDb;
        QVERIFY(db.columnExists(QStringLiteral("FinancialYear"), QStringLiteral("OT10")));
        QVERIFY(db.columnExists(QStringLiteral("Book"), QStringLiteral("AccessionVal")));
        // group_concat gives NULL when no name matches, which splits into one element. A count of
        // 2 therefore means exactly two of the three names exist.
        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(name) FROM sqlite_master WHERE name IN "
                                          "('Book_AccessionVal', 'Book_Filter_title', 'Book_Out')"))
                     .toString()
                     .split(u',')
                     .size(),
                 2);
    }

    // Only a statement that does not fit the file is passed over quietly: a fault of the statement itself or
    // a failure while it runs is still logged.
    void upgradeStatementsThatCannotFitPassQuietly_data()
    {
        // runs is whether runEachStatement counts the statement as run, and warned is whether one
        // data warning was logged.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<bool>("warned");
        // Statements that cannot fit the file, whether because of an existing column, the case of
        // a name, a missing table or a missing column, are neither counted nor warned about.
        // "Index already there" runs because IF NOT EXISTS succeeds.
        QTest::newRow("column already there") << "ALTER TABLE T ADD COLUMN a REAL" << false << false;
        QTest::newRow("column there, other case") << "alter table t add column A real" << false << false;
        QTest::newRow("column of a missing table") << "ALTER TABLE Missing ADD COLUMN a REAL" << false << false;
        QTest::newRow("index on a missing column")
            << "CREATE INDEX IF NOT EXISTS T_b ON T (b) WHERE status > 'A'" << false << false;
        QTest::newRow("update of a missing column") << "UPDATE T SET a = b WHERE b IS NULL" << false << false;
        QTest::newRow("insert into a missing column") << "INSERT INTO T (b) VALUES (1)" << false << false;
        QTest::newRow("index already there") << "CREATE INDEX IF NOT EXISTS T_a ON T (a)" << true << false;
        QTest::newRow("new column") << "ALTER TABLE T ADD COLUMN b REAL" << true << false;
        QTest::newRow("syntax error") << "CREAT INDEX T_c ON T (a)" << false << true;
        // The table already holds id 1, so this insert fails on the primary key while running.
        QTest::newRow("fails while running") << "INSERT INTO T (id) VALUES (1)" << false << true;
    }
    void upgradeStatementsThatCannotFitPassQuietly()
    {
        QFETCH(QString, statement);
        QFETCH(bool, runs);
        QFETCH(bool, warned);
        QTemporaryDir dir;
        // A standalone database in a temporary folder isolates runEachStatement from any company.
        const pl::DatabasePtr db = pl::Database::create(dir.filePath(QStringLiteral("upgrade.db")), Password);
        db->executeScript(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY, a REAL);"
                                         "CREATE INDEX T_a ON T (a); INSERT INTO T (id) VALUES (1);"));
        DataWarnings warnings(m_home->path());
        // The return value is the number of statements that ran.
        QCOMPARE(runEachStatement(*db, {statement}), runs ? 1 : 0);
        QCOMPARE(warnings.messages().size(), warned ? 1 : 0);
    }

    void theDataSourceNamesTheCompanyOpenedLast()
    {
        makeCompany(*m_home, QStringLiteral("Data 1"), {{"First Library", "Goa"}});
        const QString second = makeCompany(*m_home, QStringLiteral("Data 2"), {{"Second Library", "Goa"}});
        openFromList(QStringLiteral("First Library"));
        pl::WindowRegistry::instance().unload<frmLogin>();
        flushDeletes();
        openFromList(QStringLiteral("Second Library"));
        // After the second opening, DBQ names the second company's file.
        QCOMPARE(dsnValue(QStringLiteral("DBQ")), second + QStringLiteral("/Quillon12.mdb"));
        QCOMPARE(program().CompanyFolder, second);
    }

    void aCompanyThatFailsToOpenSaysWhyAndStaysInTheList_data()
    {
        QTest::addColumn<bool>("emptied");
        QTest::addColumn<QString>("start");
        // The rows cover a file removed after listing and a file cut to zero bytes, and each row
        // expects its own message start.
        QTest::newRow("file removed") << false << "Error 14\r ";
        QTest::newRow("file of 0 bytes") << true << "Error 26\r ";
    }
    void aCompanyThatFailsToOpenSaysWhyAndStaysInTheList()
    {
        QFETCH(bool, emptied);
        QFETCH(QString, start);
        const QString folder = makeCompany(*m_home, QStringLiteral("Data 1"), {{"Gone Library", "Goa"}});
        frmCompanyList *list = showCompanyList();
        // The current connection and DBQ are kept so the case can check that a failed opening
        // changes neither.
        const pl::DatabasePtr before = program().CompanyDb;
        const QString dsnBefore = dsnValue(QStringLiteral("DBQ"));
        // The file goes away, or is cut to nothing, after it was listed.
        if (emptied)
            QVERIFY(QFile::resize(folder + QStringLiteral("/Quillon12.mdb"), 0));
        else
            QVERIFY(QFile::remove(folder + QStringLiteral("/Quillon12.mdb")));
        // A double-click is a press, a release and the double-click itself.
        const QPoint row = list->Lv1->visualItemRect(list->Lv1->topLevelItem(0)).center();
        QTest::mouseClick(list->Lv1->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list->Lv1->viewport(), Qt::LeftButton, {}, row);
        flushDeletes();
        // Exactly one prompt appears, and it shows with an empty title.
        QCOMPARE(m_prompts->shown.size(), size_t(1));
        QVERIFY2(m_prompts->lastMessage().text.startsWith(start), qPrintable(m_prompts->lastMessage().text));
        QCOMPARE(m_prompts->lastMessage().shownTitle(), QString());
        QCOMPARE(dsnValue(QStringLiteral("DBQ")), dsnBefore);
        QVERIFY(pl::WindowRegistry::instance().isLoaded<frmCompanyList>());
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmLogin>());
        // The same connection object is still in place, so the failed opening did not replace it.
        QCOMPARE(program().CompanyDb, before);
    }
};

// The full GUI main is needed because the cases show and click widgets.
QTEST_MAIN(OpenCompanyTest)
#include "tst_opencompany.moc"
