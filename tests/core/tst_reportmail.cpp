/*
 * Drives a report preview window through its Email and Whatsapp buttons against a local SMTP
 * server and scripted prompts, then checks what was asked, shown and sent. Each test gets a fresh
 * program session from init, which writes a small letter template and points the mail settings at
 * the test server. previewLetter fills the Printing table and passes the letter to handOffReport
 * to get the window. Mail goes out off the window's thread, so tests wait on mailFinished. The
 * Whatsapp path writes a row into the wa table and starts an external sender, which here is a
 * shell script that records each start.
 */
#include "app/Windows.h"
#include "core/rules/mail/MailPassword.h"
#include "core/rules/mail/MessageHandOff.h"
#include "core/rules/mail/ReportMail.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/preview/frmPrint1.h"
#include "platform/data/Settings.h"
#include "platform/net/MailSender.h"
#include "tests/support/LocalSmtpServer.h"
#include "tests/support/PdfText.h"
#include "tests/support/ProgramSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace pagelark;

namespace {

// The template prints field c1 in the page header and T1 in each detail line; both are filled from
// the Printing row that previewLetter writes, and its fonts are why initTestCase requires DejaVu
// Sans.
const char *LetterTemplate = R"(
[report]
title = Overdue Letter
page = A4
font = DejaVu Sans 10

[page-header height=10]
text 0 0 190 8 font="DejaVu Sans 14 bold" align=center | {c1}

[detail height=7]
text 0 0 190 7 | {T1}
)";

// The sender address and the password the test server is built with; a company row holding another
// password is refused at login.
const QString Sender = QStringLiteral("library.desk@gmail.com");
const QString SenderPassword = QStringLiteral("s3cret pass");
// The ten-digit number typed at the Whatsapp prompt; the stored number carries 91 in front of it.
const QString Number = QStringLiteral("9876543210");

const QString NoSender = QStringLiteral("-");

} // namespace

class ReportMailTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::LocalSmtpServer> m_server;
    std::unique_ptr<pltest::ProgramSession> m_session;
    // Points into m_session and is set again in every init, since the session is remade for each
    // test.
    pltest::ScriptedPrompts *m_prompts = nullptr;

    pltest::TestProgramFolder &home() { return m_session->home(); }
    pl::Database &company() { return *program().CompanyDb; }
    pl::Database &messages() { return *program().MessageDb; }

    // The host is always the loopback address; only the port, CA file and timeout vary from test
    // to test.
    void useServer(int port, const QString &caFile, int timeoutSeconds = 20)
    {
        pl::Settings::setValue(QStringLiteral("mail/host"), QStringLiteral("127.0.0.1"));
        pl::Settings::setValue(QStringLiteral("mail/port"), port);
        pl::Settings::setValue(QStringLiteral("mail/caFile"), caFile);
        pl::Settings::setValue(QStringLiteral("mail/timeoutSeconds"), timeoutSeconds);
    }

    // The company's row, and its mail password where the program keeps it: in the secret store.
    void addCompanyRow(const QString &password, const QString &mobile = QStringLiteral("9822012345"))
    {
        company().execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, Address2, mobile, OT3) "
                                         "VALUES (?, ?, ?, ?, ?)"),
                          {QStringLiteral("Riverside College Library"), QStringLiteral("12 Ring Road"),
                           QStringLiteral("Pune 411001"), mobile, Sender});
        // The password goes through MailPassword for the company folder, and the test stops unless
        // it was kept in the secret store.
        QCOMPARE(MailPassword(program().CompanyFolder).keep(password), MailPassword::KeptIn::SecretStore);
    }

    frmPrint1 *previewLetter()
    {
        auto &registry = *program().RegistryDb;
        // Clears earlier rows so the letter holds exactly the one detail line inserted next.
        registry.execute(QStringLiteral("DELETE FROM Printing"));
        registry.insert(QStringLiteral("Printing"),
                        {{QStringLiteral("T1"), QStringLiteral("Overdue notice for Asha Verma")},
                         {QStringLiteral("c1"), QStringLiteral("Riverside College Library")}});
        // Returns the preview window for the Letter.rpt that init wrote into the program folder.
        return handOffReport({QStringLiteral("\\Letter.rpt")});
    }

    QStringList pdfs() { return QDir(home().file(QStringLiteral("PDFs"))).entryList({QStringLiteral("*.pdf")}); }

    // Clicks Email and waits for the mail to end.
    bool mailFromPreview(frmPrint1 *window, int waitMs = 30000)
    {
        QSignalSpy finished(window, &frmPrint1::mailFinished);
        window->cmdEmail->click();
        // When the click ends the mail at once, as when a check fails before any server is tried,
        // there is nothing to wait for; otherwise it waits up to waitMs for mailFinished.
        return !window->isSendingMail() || finished.wait(waitMs);
    }

    void waitingMessage(const QString &number, const QString &pdf, const QString &text)
    {
        MessageHandOff::writeMessage(messages(), number, pdf, text);
    }

    QVariantList waitingRow()
    {
        // Rows counts the whole wa table, so a test can see whether a new message replaced the
        // waiting one or was added beside it.
        pl::Recordset rs = messages().query(QStringLiteral("SELECT T1, wanumber, M1, Msg, "
                                                           "(SELECT COUNT(*) FROM wa) AS Rows FROM wa"));
        // Returns an empty list when the table has no row, which a test can compare like any
        // other.
        if (!rs.next())
            return {};
        return {rs.value(0), rs.value(1), rs.value(2), rs.value(3), rs.value(4)};
    }

    // A stand-in for the external sender: notes each start in started.txt beside itself.
    QString installStandInSender()
    {
        const QString program = home().file(QStringLiteral("wa/wa"));
        QFile script(program);
        if (!script.open(QIODevice::WriteOnly))
            return {};
        // The script appends one line with its argument count and working folder to started.txt
        // beside itself, so a test sees whether it ran, with what arguments and where.
        script.write("#!/bin/sh\necho \"started with $# arguments in $PWD\" >> \"$(dirname \"$0\")/started.txt\"\n");
        script.close();
        // Owner execute permission lets the program start the script directly.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return home().file(QStringLiteral("wa/started.txt"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")), "fonts are needed for PDF text");
        // One server serves the whole run, so the tests after the first compare message counts
        // taken before they send.
        m_server = std::make_unique<pltest::LocalSmtpServer>(Sender, SenderPassword);
        QVERIFY2(m_server->isRunning(), "the test mail server did not start");
    }

    void init()
    {
        // A fresh session per test, with its own program folder and scripted prompts.
        m_session = std::make_unique<pltest::ProgramSession>(registerProgramWindows);
        m_prompts = &m_session->prompts();
        m_session->openTemplateCompany(QStringLiteral("Riverside College Library"));
        // The sender address that the mail checks look at; the sender-check test overwrites it
        // after the company row is written.
        program().CurrentCompanyEmail = Sender;
        QFile file(home().file(QStringLiteral("Letter.rpt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(LetterTemplate);
        useServer(m_server->port(), m_server->caFile());
    }

    void cleanup()
    {
        m_session.reset();
        // Every mail, even one that failed or timed out, must end with the busy cursor removed.
        QVERIFY(!QApplication::overrideCursor());
    }

    void theMailArrivesWithThePdfAndTheRecipientIsAskedOnce()
    {
        addCompanyRow(SenderPassword);
        frmPrint1 *window = previewLetter();
        m_prompts->inputs = {QStringLiteral("reader@school.example")};
        QSignalSpy finished(window, &frmPrint1::mailFinished);
        window->cmdEmail->click();
        // The window waits with a busy cursor while the server is talked to off its thread.
        QVERIFY(window->isSendingMail());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QVERIFY(!window->cmdEmail->isEnabled());
        QVERIFY(finished.wait(30000));
        // The signal's first argument reports whether the mail was sent.
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(window->cmdEmail->isEnabled());

        QCOMPARE(m_prompts->inputRequests.size(), size_t(1));
        QCOMPARE(m_prompts->inputRequests.front().prompt, QStringLiteral("Enter Email ID"));
        QCOMPARE(m_prompts->inputRequests.front().title, std::optional<QString>(QStringLiteral("Email ID")));
        QCOMPARE(m_prompts->shown.size(), size_t(1));
        QCOMPARE(m_prompts->lastMessage().text, QStringLiteral("Email(s) sent sucessfully."));
        QCOMPARE(m_prompts->lastMessage().icon, pl::MessageIcon::Information);
        QCOMPARE(m_prompts->lastMessage().shownTitle(), QStringLiteral("Sucess"));

        QCOMPARE(m_server->messages().size(), 1);
        const QJsonObject mail = pltest::LocalSmtpServer::describe(m_server->messages().first());
        QCOMPARE(mail[u"from"].toString(), QStringLiteral("Riverside College Library <library.desk@gmail.com>"));
        QCOMPARE(mail[u"to"].toString(), QStringLiteral("Hello <reader@school.example>"));
        QCOMPARE(mail[u"subject"].toString().trimmed(), QStringLiteral("Kindly Find Attached herewith"));
        QVERIFY(!mail[u"date"].toString().isEmpty());
        QCOMPARE(mail[u"mime_version"].toString(), QStringLiteral("1.0"));
        QCOMPARE(mail[u"body"].toString(), QStringLiteral("Kindly Find Attached here with\n\n......"));
        QCOMPARE(mail[u"mail_from"].toString(), Sender);
        QCOMPARE(mail[u"rcpt_tos"].toArray(), QJsonArray({QStringLiteral("reader@school.example")}));
        const QJsonArray attachments = mail[u"attachments"].toArray();
        QCOMPARE(attachments.size(), 1);
        const QJsonObject pdf = attachments.first().toObject();
        QCOMPARE(pdf[u"type"].toString(), QStringLiteral("application/pdf"));
        // The attachment carries the name of the PDF the window exported into the PDFs folder, and
        // that PDF's text holds the detail line from the Printing row.
        QCOMPARE(pdf[u"filename"].toString(), QFileInfo(window->MailAttachmentPath).fileName());
        QCOMPARE(QFileInfo(window->MailAttachmentPath).absolutePath(), home().file(QStringLiteral("PDFs")));
        QVERIFY(pltest::pdfText(pdf[u"saved"].toString()).contains(QLatin1String("Overdue notice for Asha Verma")));

        // The next mail from the same preview goes to the same recipient without asking.
        QVERIFY(mailFromPreview(window));
        // Still one prompt, because the window kept the recipient from the first mail.
        QCOMPARE(m_prompts->inputRequests.size(), size_t(1));
        QCOMPARE(m_server->messages().size(), 2);
        QCOMPARE(m_prompts->lastMessage().text, QStringLiteral("Email(s) sent sucessfully."));
    }

    void aRefusedLoginShowsTheFailure()
    {
        // The stored password is one the server rejects, so the login fails and no message
        // arrives.
        addCompanyRow(QStringLiteral("not the password"));
        frmPrint1 *window = previewLetter();
        // The recipient is typed into the field, so no prompt answer is scripted.
        window->txtToEmail->setText(QStringLiteral("reader@school.example"));
        const int before = m_server->messages().size();
        QVERIFY(mailFromPreview(window));
        QCOMPARE(m_prompts->shownTexts(), QStringList{MailTexts::failed()});
        QCOMPARE(m_prompts->lastMessage().icon, pl::MessageIcon::Critical);
        QCOMPARE(m_prompts->lastMessage().shownTitle(), QStringLiteral("Error"));
        QCOMPARE(m_server->messages().size(), before);
    }

    void aSilentServerIsGivenUpWithinTheTimeLimit()
    {
        // A second server in Silent mode; the 2-second timeout set next must end the mail well
        // inside the spy's 20-second wait.
        pltest::LocalSmtpServer silent(Sender, SenderPassword, pltest::LocalSmtpServer::Mode::Silent);
        QVERIFY(silent.isRunning());
        useServer(silent.port(), silent.caFile(), 2);
        addCompanyRow(SenderPassword);
        frmPrint1 *window = previewLetter();
        window->txtToEmail->setText(QStringLiteral("reader@school.example"));
        QSignalSpy finished(window, &frmPrint1::mailFinished);
        window->cmdEmail->click();
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // The window stays responsive meanwhile: its events are handled while the spy waits.
        QVERIFY(finished.wait(20000));
        QCOMPARE(m_prompts->shownTexts(), QStringList{MailTexts::failed()});
    }

    void theServerCertificateIsVerified()
    {
        // Without the test's CA the server's certificate is not trusted, so nothing is sent.
        const pl::MailServer untrusted{QStringLiteral("127.0.0.1"), m_server->port(), QString(), 5};
        const pl::MailMessage message = reportMail(QStringLiteral("Riverside"), Sender,
                                                   QStringLiteral("reader@school.example"), QString());
        const int before = m_server->messages().size();
        QVERIFY(!pl::MailSender::send(untrusted, Sender, SenderPassword, message).sent);
        QCOMPARE(m_server->messages().size(), before);
        // A line break in a name would start a header of its own: refused before anything goes out.
        pl::MailMessage injected = message;
        injected.from.displayName = QStringLiteral("Riverside\r\nBcc: someone@else.example");
        const pl::MailServer trusted{QStringLiteral("127.0.0.1"), m_server->port(), m_server->caFile(), 5};
        QVERIFY(!pl::MailSender::send(trusted, Sender, SenderPassword, injected).sent);
        QCOMPARE(m_server->messages().size(), before);
        // A display name holding a comma or an apostrophe is put in double quotes, so it stays one
        // address.
        QCOMPARE(pl::MailSender::headerAddress({QStringLiteral("St. Mary's, Pune"), Sender}),
                 QByteArray("\"St. Mary's, Pune\" <library.desk@gmail.com>"));
    }

    void theSenderAndRecipientAreChecked_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("answer");   // typed at the recipient prompt; "" is Cancel
        QTest::addColumn<QString>("expected"); // the one message shown
        QTest::addColumn<int>("icon");

        const QString example = QStringLiteral("yourname@gmail.com");
        const QString tried = MailTexts::failed(); // the checks passed and the unreachable server was tried
        const int critical = int(pl::MessageIcon::Critical);
        // These first rows pass the checks and reach the unreachable server: the domain match
        // ignores case, and a recipient with blanks and two @ signs is still passed on.
        QTest::newRow("sender at the provider") << Sender << "reader@school.example" << tried << critical;
        QTest::newRow("provider domain in capitals") << "Library.Desk@GMAIL.COM"
                                                     << "reader@school.example" << tried << critical;
        QTest::newRow("recipient with blanks and two @") << Sender << "a reader@school@example" << tried << critical;
        QTest::newRow("sender at another domain")
            << "desk@school.example"
            << "reader@school.example" << MailTexts::senderNotAtProvider(example) << critical;
        QTest::newRow("sender without @")
            << "library.desk.gmail.com"
            << "reader@school.example" << MailTexts::senderNotAtProvider(example) << critical;
        QTest::newRow("recipient without @")
            << Sender << "reader.school.example" << MailTexts::recipientInvalid(example) << critical;
        // An empty answer stands for Cancel, which gives the no-recipient text with no icon,
        // whatever the sender.
        QTest::newRow("prompt cancelled") << Sender << "" << MailTexts::noRecipient() << int(pl::MessageIcon::None);
        QTest::newRow("prompt cancelled, no sender") << ""
                                                     << "" << MailTexts::noRecipient() << int(pl::MessageIcon::None);
    }
    void theSenderAndRecipientAreChecked()
    {
        QFETCH(QString, sender);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        QFETCH(int, icon);
        // Nothing listens on port 1: a mail that passes the checks fails at once.
        useServer(1, m_server->caFile());
        addCompanyRow(SenderPassword);
        // Overrides the sender set in init after the company row is written, so each row's own
        // sender is the one checked.
        program().CurrentCompanyEmail = sender;
        frmPrint1 *window = previewLetter();
        m_prompts->inputs = {answer};
        QVERIFY(mailFromPreview(window));
        QCOMPARE(m_prompts->shownTexts(), QStringList{expected});
        QCOMPARE(int(m_prompts->lastMessage().icon), icon);
        // Only the failed send shows the Error title; each check message shows the program title.
        QCOMPARE(m_prompts->lastMessage().shownTitle(),
                 expected == MailTexts::failed() ? QStringLiteral("Error") : pl::ProgramTitle);
        // The PDF is made before anything is asked, and stays.
        QCOMPARE(pdfs().size(), 1);
    }

    void theMessageRowIsWrittenAndTheSenderStarted_data()
    {
        QTest::addColumn<bool>("companyRow");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("from");

        // Each \\n in these strings is a literal backslash followed by n, as the Msg column holds
        // it, not a line break.
        const QString closing = QStringLiteral(
            "\\n\\n\\nWhatsapp Send Through : tst_reportmail\\nhttps://pagelark.example/");
        // With no mobile the Contact line is left out, and with no company row only the closing
        // remains.
        QTest::newRow("company with a mobile")
            << true << "9822012345"
            << QStringLiteral("*Riverside College Library*\\n12 Ring Road\\nPune 411001\\nContact : *9822012345*")
                   + closing;
        QTest::newRow("company without a mobile")
            << true << "" << QStringLiteral("*Riverside College Library*\\n12 Ring Road\\nPune 411001") + closing;
        QTest::newRow("no company row") << false << "" << closing;
    }
    void theMessageRowIsWrittenAndTheSenderStarted()
    {
        QFETCH(bool, companyRow);
        QFETCH(QString, mobile);
        QFETCH(QString, from);
        if (companyRow)
            addCompanyRow(SenderPassword, mobile);
        const QString started = installStandInSender();
        // An older message is already waiting; after the send the table still holds one row, so it
        // was replaced.
        waitingMessage(QStringLiteral("1111111111"), QStringLiteral("/old.pdf"), QStringLiteral("older message"));
        frmPrint1 *window = previewLetter();
        m_prompts->inputs = {Number};
        window->cmdWhatsapp->click();

        QCOMPARE(m_prompts->inputRequests.size(), size_t(1));
        QCOMPARE(m_prompts->inputRequests.front().prompt, QStringLiteral("Enter Whatsapp Without CountryCode"));
        QCOMPARE(m_prompts->inputRequests.front().title, std::optional<QString>(QStringLiteral("Whatsapp No.")));
        QVERIFY2(m_prompts->shown.empty(), qPrintable(m_prompts->shownTexts().join(u'|')));
        const QVariantList row = waitingRow();
        QCOMPARE(row.value(4).toInt(), 1);
        // T1 holds N/A and the number is stored with 91 in front.
        QCOMPARE(row.value(0).toString(), QStringLiteral("N/A"));
        QCOMPARE(row.value(1).toString(), QStringLiteral("91") + Number);
        const QString pdf = row.value(2).toString();
        QCOMPARE(QFileInfo(pdf).absolutePath(), home().file(QStringLiteral("PDFs")));
        // The PDF name is ten digits, an underscore, then the typed number.
        QVERIFY(QFileInfo(pdf).fileName().contains(QRegularExpression(QStringLiteral("^\\d{10}_9876543210\\.pdf$"))));
        QVERIFY(pltest::pdfText(pdf).contains(QLatin1String("Overdue notice for Asha Verma")));
        QCOMPARE(row.value(3).toString(), QStringLiteral("File has been Generated To\\n\\nFrom :-\\n") + from);

        // The sender runs on its own, without arguments, in its folder.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(started), 10000);
        QFile record(started);
        QVERIFY(record.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(record.readAll()).trimmed(),
                 QStringLiteral("started with 0 arguments in ") + home().file(QStringLiteral("wa")));

        // The number typed last is offered again.
        m_prompts->inputs = {QString()};
        window->cmdWhatsapp->click();
        QCOMPARE(m_prompts->inputRequests.back().defaultText, Number);
        QCOMPARE(waitingRow().value(2).toString(), pdf);
    }

    void anyNumberButTenDigitsIsRefused_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("refused"); // false: Cancel, which says nothing
        QTest::newRow("cancelled") << "" << false;
        QTest::newRow("with a blank") << "98765 43210" << true;
        QTest::newRow("with country code") << "+919876543210" << true;
        QTest::newRow("nine digits") << "987654321" << true;
        QTest::newRow("eleven digits") << "98765432101" << true;
        QTest::newRow("a path") << "../../../tmp/x" << true;
        // Full-width digits are refused too, so only ASCII digits pass.
        QTest::newRow("wide digits") << QStringLiteral("９８７６５４３２１０") << true;
    }
    void anyNumberButTenDigitsIsRefused()
    {
        QFETCH(QString, answer);
        QFETCH(bool, refused);
        const QString started = installStandInSender();
        waitingMessage(QStringLiteral("1111111111"), QStringLiteral("/old.pdf"), QStringLiteral("older message"));
        const QVariantList before = waitingRow();
        frmPrint1 *window = previewLetter();
        m_prompts->inputs = {answer};
        window->cmdWhatsapp->click();
        // Whether refused or cancelled, the waiting row stays as it was, no PDF is made and no
        // sender starts; the short wait gives a started sender time to write its record before the
        // check.
        QCOMPARE(m_prompts->shownTexts(), refused ? QStringList{MessageTexts::numberRefused()} : QStringList());
        QCOMPARE(waitingRow(), before);
        QVERIFY(pdfs().isEmpty());
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(started));
    }

    void aFailedExportKeepsTheWaitingMessage()
    {
        const QString started = installStandInSender();
        waitingMessage(QStringLiteral("1111111111"), QStringLiteral("/old.pdf"), QStringLiteral("older message"));
        const QVariantList before = waitingRow();
        // A file where the PDF folder should be: the export cannot write.
        QVERIFY(QDir(home().file(QStringLiteral("PDFs"))).removeRecursively());
        QFile blocker(home().file(QStringLiteral("PDFs")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        frmPrint1 *window = previewLetter();
        m_prompts->inputs = {Number};
        window->cmdWhatsapp->click();
        QCOMPARE(m_prompts->shown.size(), size_t(1));
        // The export error begins with "Error ", has no icon and shows under the program title,
        // and the waiting row and the sender stay untouched.
        QVERIFY(m_prompts->lastMessage().text.startsWith(QLatin1String("Error ")));
        QCOMPARE(m_prompts->lastMessage().icon, pl::MessageIcon::None);
        QCOMPARE(m_prompts->lastMessage().shownTitle(), pl::ProgramTitle);
        QCOMPARE(waitingRow(), before);
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(started));
    }

    void withoutASenderProgramTheMessageWaits_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none set up") << "" << MessageTexts::senderNotSetUp();
        // The test itself, once the session exists, swaps this placeholder for the missing-program
        // text built from the full path in its own program folder.
        QTest::newRow("not there") << "wa/sender" << QStringLiteral("program folder");
    }
    void withoutASenderProgramTheMessageWaits()
    {
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        pl::Settings::setValue(QStringLiteral("messaging/senderProgram"), setting);
        if (expected == QLatin1String("program folder"))
            expected = MessageTexts::senderMissing(home().file(QStringLiteral("wa/sender")));
        frmPrint1 *window = previewLetter();
        m_prompts->inputs = {Number};
        window->cmdWhatsapp->click();
        QCOMPARE(m_prompts->shownTexts(), QStringList{expected});
        QCOMPARE(m_prompts->lastMessage().icon, pl::MessageIcon::Information);
        // Even without a sender program the message row is written and left waiting.
        QCOMPARE(waitingRow().value(1).toString(), QStringLiteral("91") + Number);
    }

    void withoutTheMessageFileNothingIsAsked()
    {
        // With the message database removed, the Whatsapp button stops before the number prompt
        // and before any PDF is made.
        home().remove(QStringLiteral("wa/WaDB.mdb"));
        frmPrint1 *window = previewLetter();
        window->cmdWhatsapp->click();
        QCOMPARE(m_prompts->shownTexts(), QStringList{MessageTexts::noMessageFile()});
        QCOMPARE(m_prompts->lastMessage().icon, pl::MessageIcon::Information);
        // This message shows with an empty title, unlike the others, which use the program title.
        QCOMPARE(m_prompts->lastMessage().shownTitle(), QString());
        QVERIFY(m_prompts->inputRequests.empty());
        QVERIFY(pdfs().isEmpty());
    }
};

QTEST_MAIN(ReportMailTest)
#include "tst_reportmail.moc"
