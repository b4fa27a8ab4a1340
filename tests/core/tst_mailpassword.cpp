// The mail password out of every file. Run twice: with a real secret store (GNOME Keyring on a session bus of
// the test's own, tests/support/with-keyring), and with none, where it is asked at the first mail of a run and
// kept in memory only. Either way no data file, backup, setting or log holds it afterwards.

#include "administration/rules/CompanyBackup.h"
#include "administration/windows/frmCompanyInformation.h"
#include "app/Windows.h"
#include "core/rules/mail/MailPassword.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmLogin.h"
#include "core/windows/preview/frmPrint1.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/data/Settings.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/LocalSmtpServer.h"
#include "tests/support/ProgramSession.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace pagelark;

namespace {

const char *LetterTemplate = R"(
[report]
title = Letter
page = A4
font = DejaVu Sans 10

[detail height=7]
text 0 0 190 7 | {T1}
)";

const QString Sender = QStringLiteral("library.desk@gmail.com");
// The account's password, as it was left in the file by an older version and as the server wants it.
const QString AccountPassword = QStringLiteral("Acct-pw 7Qx!");
const QString Recipient = QStringLiteral("reader@school.example");

// Every message the program logs in a test, to look for the password in.
QStringList &loggedMessages()
{
    static QStringList messages;
    return messages;
}

void keepLogged(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedMessages().append(message);
}

} // namespace

class MailPasswordTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::LocalSmtpServer> m_server;
    std::unique_ptr<pltest::ProgramSession> m_session;
    pltest::ScriptedPrompts *m_prompts = nullptr;
    bool m_storeRuns = false;

    pl::Database &company() { return *program().CompanyDb; }
    QString folder() { return program().CompanyFolder; }

    void addCompanyRows(const QStringList &passwords)
    {
        for (const QString &password : passwords)
            company().execute(QStringLiteral("INSERT INTO Company (CompanyName, city, email, OT3, OT4) "
                                             "VALUES ('Riverside College Library', 'Pune', ?, ?, ?)"),
                              {Sender, Sender, password});
    }

    void signIn()
    {
        company().execute(QStringLiteral("INSERT INTO Users (UserID, UserName, UserPosition, Password) "
                                         "VALUES (2, 'ADMIN', 'SUPER USER', ?)"),
                          {pl::PasswordHash::hash(QStringLiteral("secret"))});
        auto *login = showWindow<frmLogin>();
        QVERIFY(login);
        login->txtUserName->setText(QStringLiteral("admin"));
        login->txtPassword->setText(QStringLiteral("secret"));
        login->cmdLogin->click();
        pltest::ProgramSession::flushDeletes();
        QVERIFY2(!pl::WindowRegistry::instance().isLoaded<frmLogin>(), qPrintable(m_prompts->shownTexts().join('|')));
    }

    // Previews a letter and mails it; whether the server took it.
    bool mailALetter()
    {
        program().RegistryDb->execute(QStringLiteral("DELETE FROM Printing"));
        program().RegistryDb->insert(QStringLiteral("Printing"), {{QStringLiteral("T1"), QStringLiteral("Overdue")}});
        frmPrint1 *window = handOffReport({QStringLiteral("\\Letter.rpt")});
        if (!window)
            return false;
        window->txtToEmail->setText(Recipient);
        QSignalSpy finished(window, &frmPrint1::mailFinished);
        window->cmdEmail->click();
        if (!window->isSendingMail() || !finished.wait(30000))
            return false;
        return finished.first().first().toBool();
    }

    // The files under the folder whose bytes hold the text.
    static QStringList filesHolding(const QString &root, const QString &text)
    {
        QStringList holding;
        QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
                holding.append(file.fileName());
        }
        return holding;
    }

    // The tables of a data file, opened with the data password anyone can read, whose values hold the text.
    static QStringList tablesHolding(const QString &dataFile, const QString &text)
    {
        QStringList holding;
        const pl::DatabasePtr db = pl::Database::open(dataFile, pl::Settings::dataPassword());
        QStringList tables;
        for (pl::Recordset names = db->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
             names.next();)
            tables.append(names.text(QStringLiteral("name")));
        for (const QString &table : tables) {
            pl::Recordset rows = db->query(QStringLiteral("SELECT * FROM [%1]").arg(table));
            while (rows.next()) {
                for (int column = 0; column < rows.fieldCount(); ++column) {
                    if (rows.value(column).toString().contains(text))
                        holding.append(table);
                }
            }
        }
        return holding;
    }

    // No data file, backup, setting or log of the program holds the password.
    void verifyNothingHolds(const QString &password)
    {
        const QString home = m_session->home().path();
        QCOMPARE(filesHolding(home, password), QStringList());
        QCOMPARE(filesHolding(QFileInfo(pl::Settings::fileName()).absolutePath(), password), QStringList());
        QCOMPARE(tablesHolding(company().path(), password), QStringList());
        QCOMPARE(tablesHolding(m_session->home().file(QStringLiteral("Companies12.mdb")), password), QStringList());

        const QString archive = CompanyBackup(home).makeArchive(CompanyFile(company()),
                                                                RegistryFile(*program().RegistryDb),
                                                                program().CurrentCompanyName,
                                                                QDateTime::currentDateTime());
        QCOMPARE(filesHolding(QFileInfo(archive).absolutePath(), password), QStringList());
        const QString unpacked = m_session->home().file(QStringLiteral("unpacked.mdb"));
        QFile copy(unpacked);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(CompanyBackup::readSingleEntry(archive));
        copy.close();
        QCOMPARE(tablesHolding(unpacked, password), QStringList());
        QFile::remove(unpacked);

        for (const QString &message : loggedMessages())
            QVERIFY2(!message.contains(password), qPrintable(message));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")), "fonts are needed for PDFs");
        m_storeRuns = qEnvironmentVariableIsSet("PAGELARK_TEST_KEYRING");
        qInstallMessageHandler(keepLogged);
        m_server = std::make_unique<pltest::LocalSmtpServer>(Sender, AccountPassword);
        QVERIFY2(m_server->isRunning(), "the test mail server did not start");
    }

    void init()
    {
        MailPassword::forgetThisRun();
        loggedMessages().clear();
        m_session = std::make_unique<pltest::ProgramSession>(registerProgramWindows);
        m_prompts = &m_session->prompts();
        m_session->openTemplateCompany(QStringLiteral("Riverside College Library"));
        QFile letter(m_session->home().file(QStringLiteral("Letter.rpt")));
        QVERIFY(letter.open(QIODevice::WriteOnly));
        letter.write(LetterTemplate);
        letter.close();
        pl::Settings::setValue(QStringLiteral("mail/host"), QStringLiteral("127.0.0.1"));
        pl::Settings::setValue(QStringLiteral("mail/port"), m_server->port());
        pl::Settings::setValue(QStringLiteral("mail/caFile"), m_server->caFile());
    }

    void cleanup() { m_session.reset(); }

    // Two rows with passwords of their own: the first row's, the one mail went out with, moves to the store.
    void aPasswordInTheFileMovesToTheStoreAtSignIn()
    {
        if (!m_storeRuns)
            QSKIP("needs the secret store");
        addCompanyRows({AccountPassword, QStringLiteral("second-row-pw")});
        signIn();
        QCOMPARE(company().scalar(QStringLiteral("SELECT Count(*) FROM Company WHERE OT4 <> ''")).toLongLong(), 0LL);
        MailPassword::forgetThisRun();
        QCOMPARE(MailPassword(folder()).current(), std::optional<QString>(AccountPassword));
        // Another tool of the desktop finds it in the keyring too.
        QProcess secretTool;
        secretTool.start(QStringLiteral("secret-tool"),
                         {QStringLiteral("lookup"), QStringLiteral("user"), MailPassword::storeKey(folder()),
                          QStringLiteral("server"), QStringLiteral("Pagelark")});
        QVERIFY(secretTool.waitForFinished());
        QCOMPARE(QString::fromUtf8(secretTool.readAllStandardOutput()).trimmed(), AccountPassword);

        QVERIFY(mailALetter());
        QVERIFY(m_prompts->inputRequests.empty());
        verifyNothingHolds(AccountPassword);
        verifyNothingHolds(QStringLiteral("second-row-pw"));
    }

    // Typed in Library Info, the password goes to the store and replaces the one there.
    void aTypedPasswordGoesToTheStore()
    {
        if (!m_storeRuns)
            QSKIP("needs the secret store");
        addCompanyRows({QString()});
        QCOMPARE(MailPassword(folder()).keep(QStringLiteral("an old one")), MailPassword::KeptIn::SecretStore);
        signIn();
        auto *info = showWindow<frmCompanyInformation>();
        QVERIFY(!info->txtPassword->placeholderText().isEmpty());
        info->txtPassword->setFocus();
        QTest::keyClicks(info->txtPassword, AccountPassword);
        info->cmdApply->click();
        QCOMPARE(m_prompts->shownTexts(), QStringList{QStringLiteral("Company Update")});
        MailPassword::forgetThisRun();
        QCOMPARE(MailPassword(folder()).current(), std::optional<QString>(AccountPassword));
        QVERIFY(mailALetter());
        verifyNothingHolds(AccountPassword);
    }

    // No store: the first mail of the run asks, saying why; later mails do not; nothing is written anywhere.
    void withoutAStoreTheFirstMailAsks()
    {
        if (m_storeRuns)
            QSKIP("needs a desktop without a secret store");
        addCompanyRows({QString()});
        signIn();
        m_prompts->inputs = {AccountPassword};
        QVERIFY(mailALetter());
        QCOMPARE(m_prompts->inputRequests.size(), size_t(1));
        QCOMPARE(m_prompts->inputRequests.front().prompt, MailPassword::noStorePrompt());
        QVERIFY(m_prompts->inputRequests.front().masked);
        QVERIFY(mailALetter());
        QCOMPARE(m_prompts->inputRequests.size(), size_t(1));
        verifyNothingHolds(AccountPassword);

        // Cancelled, the mail is not sent and nothing is kept.
        MailPassword::forgetThisRun();
        m_prompts->inputs = {QString()};
        QVERIFY(!mailALetter());
        QCOMPARE(MailPassword(folder()).current(), std::nullopt);
    }

    // No store: a password left in the file serves this run from memory and leaves the file.
    void withoutAStoreAPasswordInTheFileServesThisRunOnly()
    {
        if (m_storeRuns)
            QSKIP("needs a desktop without a secret store");
        addCompanyRows({AccountPassword});
        signIn();
        QCOMPARE(company().scalar(QStringLiteral("SELECT OT4 FROM Company")).toString(), QString());
        QVERIFY(mailALetter());
        QVERIFY(m_prompts->inputRequests.empty());
        verifyNothingHolds(AccountPassword);
    }

    // No store: Library Info says why a typed password lasts only until the program closes.
    void withoutAStoreLibraryInfoSaysWhy()
    {
        if (m_storeRuns)
            QSKIP("needs a desktop without a secret store");
        addCompanyRows({QString()});
        signIn();
        auto *info = showWindow<frmCompanyInformation>();
        info->txtPassword->setFocus();
        QTest::keyClicks(info->txtPassword, AccountPassword);
        info->cmdApply->click();
        QCOMPARE(m_prompts->shownTexts(),
                 (QStringList{QStringLiteral("Company Update"), MailPassword::keptForThisRunMessage()}));
        QVERIFY(mailALetter());
        QVERIFY(m_prompts->inputRequests.empty());
        verifyNothingHolds(AccountPassword);
    }
};

QTEST_MAIN(MailPasswordTest)
#include "tst_mailpassword.moc"
