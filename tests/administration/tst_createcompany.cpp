#include "administration/rules/CompanyCreation.h"
#include "administration/rules/StateNames.h"
#include "administration/windows/frmCreateCompany.h"
#include "app/Windows.h"
#include "core/rules/company/CompanyOpener.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/company/frmLogin.h"
#include "core/windows/controls/ChildWindow.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/data/IdleWriteBack.h"
#include "platform/data/IdleWriteBackTries.h"
#include "platform/data/Settings.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/DateBoxWays.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/OdbcIni.h"
#include "tests/support/ProgramSession.h"
#include "tests/support/WindowKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

#include <mutex>

using namespace pagelark;

namespace {

// The data log's warnings while it lives, from any thread (the write-back logs from its own), and the handler
// before put back when it goes.
class DataWarnings
{
public:
    // Installs keep as the message handler and remembers the one it replaced.
    DataWarnings() { m_previous = qInstallMessageHandler(keep); }
    // Puts the replaced handler back, so later cases log as before.
    ~DataWarnings() { qInstallMessageHandler(m_previous); }
    // Copying is deleted because each copy would put the previous handler back on its own.
    DataWarnings(const DataWarnings &) = delete;
    DataWarnings &operator=(const DataWarnings &) = delete;

    // Returns a copy of the kept lines taken under the lock, since the write-back thread may add
    // lines meanwhile.
    QStringList lines() const
    {
        const std::lock_guard guard(lock());
        return kept();
    }

private:
    // The mutex and the list are function-local statics, because keep is a plain function with no
    // object to reach.
    static std::mutex &lock()
    {
        static std::mutex mutex;
        return mutex;
    }
    // The list is never cleared, so a later instance also sees lines kept by an earlier one;
    // callers filter by path.
    static QStringList &kept()
    {
        static QStringList messages;
        return messages;
    }
    static void keep(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Only warnings of the pagelark.data category are kept; every other message is dropped,
        // not passed to the previous handler.
        if (type == QtWarningMsg && qstrcmp(context.category, "pagelark.data") == 0) {
            const std::lock_guard guard(lock());
            kept() << message;
        }
    }

    QtMessageHandler m_previous = nullptr;
};

void flushDeletes()
{
    pltest::ProgramSession::flushDeletes();
}

// Null when the creation window is not loaded.
frmCreateCompany *creationWindow()
{
    return pl::WindowRegistry::instance().loaded<frmCreateCompany>();
}

frmCompanyList *companyList()
{
    return pl::WindowRegistry::instance().loaded<frmCompanyList>();
}

// Waits up to ten seconds for the list to finish reading; on timeout it only warns, and the
// comparison that follows fails.
void waitForList(frmCompanyList *list)
{
    if (!QTest::qWaitFor([list] { return !list->isReading(); }, 10000))
        qWarning("the company list is still reading");
}

// Collects the first column of each top-level row, top to bottom.
QStringList listedNames(const frmCompanyList *list)
{
    QStringList names;
    for (int row = 0; row < list->Lv1->topLevelItemCount(); ++row)
        names << list->Lv1->topLevelItem(row)->text(0);
    return names;
}

// Types into a box the way a user does, focus first.
void type(QWidget *box, const QString &text)
{
    // Focus first, so the box's focus rules run before the typing.
    box->setFocus();
    QTest::keyClicks(box, text);
}

// Every change made in a folder while it lives: files created, written, renamed, deleted or changed in mode.
class FolderChanges
{
public:
    // The descriptor is non-blocking, so names can read until no events remain instead of waiting
    // for more.
    explicit FolderChanges(const QString &folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // If inotify cannot start, no watch is added and isWatching reports false.
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                              IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~FolderChanges()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderChanges(const FolderChanges &) = delete;
    FolderChanges &operator=(const FolderChanges &) = delete;

    bool isWatching() const { return m_fd >= 0; }
    // The names of the files changed so far.
    QStringList names() const
    {
        // Reading consumes the events, so each call returns only the changes made since the
        // previous call.
        QStringList changed;
        // The buffer is aligned for inotify_event so that events can be read in place.
        alignas(inotify_event) char buffer[4096];
        ssize_t length;
        // The loop stops when read returns no more data, which a non-blocking descriptor does once
        // every event is read.
        while ((length = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // An event with no name part gives an empty name.
                changed << QFile::decodeName(event->len ? event->name : "");
                // Each event is its header plus len bytes of name, so this steps to the next event
                // in the buffer.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return changed;
    }

private:
    // Negative when inotify could not be started.
    int m_fd;
};

} // namespace

class CreateCompanyTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;
    pltest::TestProgramFolder *m_home = nullptr;
    pltest::ScriptedPrompts *m_prompts = nullptr;

    // Opens the creation window from the company list with its button.
    frmCreateCompany *openCreation()
    {
        auto *list = showWindow<frmCompanyList>();
        // The list must finish reading before its New button is clicked.
        waitForList(list);
        QTest::mouseClick(list->cmdNew, Qt::LeftButton);
        // The list goes away when the creation window opens, so deferred deletions are flushed
        // before the window is fetched.
        flushDeletes();
        return creationWindow();
    }

    // Fills the window with a company that can be created.
    static void fillIn(frmCreateCompany *w, const QString &name, const QString &user, const QString &password)
    {
        type(w->txtCompanyName, name);
        type(w->txtCity, QStringLiteral("Nashik"));
        // Typing Mah completes to a state in the box.
        type(w->txtState->lineEdit(), QStringLiteral("Mah"));
        w->txtstatecode->setFocus(); // leaving the state box looks its code up
        type(w->txtMobile, QStringLiteral("9876543210"));
        type(w->txtGSTNo, QStringLiteral("27ABCDE1234F1Z5"));
        // The user name is cleared and typed after the focus is set, replacing any default in the
        // box.
        w->txtUserName->setFocus();
        w->txtUserName->clear();
        QTest::keyClicks(w->txtUserName, user);
        // The password is cleared before typing, so only the given password is in the box.
        w->txtPassword->clear();
        type(w->txtPassword, password);
    }

    QString dataFolder(const QString &name) const
    {
        // cleanPath gives the same form as CompanyFolder, so the two compare equal.
        return QDir::cleanPath(m_home->file(QStringLiteral("Data/") + name));
    }

    long long registryCount() const
    {
        // Counts the registry's Company rows; zero proves a refused or failed creation wrote
        // nothing there.
        return program().RegistryDb->scalar(QStringLiteral("SELECT count(*) FROM Company")).toLongLong();
    }

private slots:
    void init()
    {
        m_session = std::make_unique<pltest::ProgramSession>(registerProgramWindows);
        pltest::ProgramSession::registerStandIn(frmLogin::WindowName);
        m_home = &m_session->home();
        m_prompts = &m_session->prompts();
    }

    void cleanup() { m_session.reset(); }

    // The rows follow the order of the checks: each row fails only the first check listed for it,
    // and an empty message means the company is accepted.
    void theEntriesAreCheckedInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "Pls Enter CompanyName First";
        QTest::newRow("no state") << "Lib"
                                  << ""
                                  << "27"
                                  << "9876543210"
                                  << "Pls Enter State Name";
        QTest::newRow("state without code") << "Lib"
                                            << "Jammu & Kashmir"
                                            << ""
                                            << "9876543210"
                                            << "Pls Enter Proper State Name";
        QTest::newRow("no mobile") << "Lib"
                                   << "Goa"
                                   << "30"
                                   << ""
                                   << "Pls Enter Mobile No.";
        QTest::newRow("nine digits") << "Lib"
                                     << "Goa"
                                     << "30"
                                     << "987654321"
                                     << "Pls Enter 10 Digit Mobile No.";
        // Blanks count as content: a name, state and code of blanks and ten blanks as the mobile
        // number all pass.
        QTest::newRow("blanks are content") << " "
                                            << " "
                                            << " "
                                            << "          "
                                            << "";
        QTest::newRow("no password") << "Lib"
                                     << "Goa"
                                     << "30"
                                     << "9876543210"
                                     << "Pls Enter Password for the first user";
        // One hundred characters is the longest name accepted.
        QTest::newRow("longest name") << QString(100, u'L') << "Goa"
                                      << "30"
                                      << "9876543210"
                                      << "";
        // One character more is refused with its own message.
        QTest::newRow("name too long for a file name") << QString(101, u'L') << "Goa"
                                                       << "30"
                                                       << "9876543210"
                                                       << "The company name can have at most 100 characters";
    }
    void theEntriesAreCheckedInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, state);
        QFETCH(QString, code);
        QFETCH(QString, mobile);
        QFETCH(QString, message);
        NewCompany company;
        company.name = name;
        company.state = state;
        company.stateCode = code;
        company.mobile = mobile;
        // The password is empty only in the no password row, so every other row passes that check.
        company.password = QTest::currentDataTag() == QLatin1String("no password") ? QString() : QStringLiteral("pw");
        const auto refusal = checkNewCompany(company);
        // With no refusal the message is compared as an empty string.
        QCOMPARE(refusal ? refusal->text : QString(), message);
    }

    void theWindowRefusesBadEntriesWithItsTextsAndWritesNothing()
    {
        frmCreateCompany *w = openCreation();
        QVERIFY(w);
        QVERIFY(!companyList());
        // The name box takes no more than any backup file name has room for.
        type(w->txtCompanyName, QString(120, u'L'));
        // Of the 120 characters typed, the box keeps 100.
        QCOMPARE(w->txtCompanyName->text().size(), 100);
        w->txtCompanyName->clear();
        type(w->txtCompanyName, QStringLiteral("Lake Library"));
        // A state whose code was wiped: the code box is where the user must go on.
        type(w->txtState->lineEdit(), QStringLiteral("Jammu & Kashmir"));
        type(w->txtMobile, QStringLiteral("987654321"));
        // The code box is emptied after the state is typed, so the state check refuses first.
        w->txtstatecode->clear();
        // The window shows the refusal with the title Don't Create Company and the information
        // icon.
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        QCOMPARE(m_prompts->lastMessage().text, QStringLiteral("Pls Enter Proper State Name"));
        QCOMPARE(m_prompts->lastMessage().shownTitle(), QStringLiteral("Don't Create Company"));
        QCOMPARE(m_prompts->lastMessage().icon, pl::MessageIcon::Information);
        // After a refusal the focus goes to the box that failed.
        QCOMPARE(QApplication::focusWidget(), w->txtstatecode);

        // With a code, the next failing check is the mobile number of nine digits.
        QTest::keyClicks(w->txtstatecode, QStringLiteral("01"));
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        QCOMPARE(m_prompts->lastMessage().text, QStringLiteral("Pls Enter 10 Digit Mobile No."));
        QCOMPARE(QApplication::focusWidget(), w->txtMobile);

        // The refused number is marked: the whole number typed replaces it. An empty first-user password is
        // refused too.
        QTest::keyClicks(w->txtMobile, QStringLiteral("9876543210"));
        // Typing into the refused box replaces its whole text because the refusal left it
        // selected.
        QCOMPARE(w->txtMobile->text(), QStringLiteral("9876543210"));
        // An emptied password box is refused next, with the focus sent to it.
        w->txtPassword->clear();
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        QCOMPARE(m_prompts->lastMessage().text, QStringLiteral("Pls Enter Password for the first user"));
        QCOMPARE(QApplication::focusWidget(), w->txtPassword);
        // After three refusals nothing is in the registry, no Data 1 folder exists and the window
        // is still open.
        QCOMPARE(registryCount(), 0);
        QVERIFY(!QFileInfo::exists(dataFolder(QStringLiteral("Data 1"))));
        QVERIFY(creationWindow());
    }

    void creatingACompanyWritesEveryPartAndListsIt()
    {
        frmCreateCompany *w = openCreation();
        QCOMPARE(w->windowTitle(), QStringLiteral("CREATE COMPANY"));
        QVERIFY(w->autoFillBackground()); // paints its own background
        // A new company is offered folder Data and number 1 before anything is typed.
        QCOMPARE(w->labpath->text(), QStringLiteral("Data"));
        QCOMPARE(w->labcompanyid->text(), QStringLiteral("1"));
        QCOMPARE(w->txtPassword->echoMode(), QLineEdit::Password);
        fillIn(w, QStringLiteral("Lake Library"), QStringLiteral("admin"), QStringLiteral("Secret9"));
        w->DTPicker1->setDate(QDate(2024, 4, 1));
        w->DTPicker2->setDate(QDate(2025, 3, 31));
        // Leaving the state box on Mah set code 27, and leaving the GST box took the PAN from the
        // GST number.
        QCOMPARE(w->txtstatecode->text(), QStringLiteral("27"));
        QCOMPARE(w->txtpanno->text(), QStringLiteral("ABCDE1234F"));
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        flushDeletes();

        QCOMPARE(
            m_prompts->lastMessage().text,
            QStringLiteral("New Company has been sucessfully created\r\rIn the next screen you will be prompted to "
                           "login to the company\r\rSign in as the first user admin with the password typed in "
                           "this window (preset from the setting company/firstUserPreset unless you changed "
                           "it).\rChange it later in Users."));
        QCOMPARE(m_prompts->lastMessage().shownTitle(), QStringLiteral("Company Created Sucessfully"));
        const QString folder = dataFolder(QStringLiteral("Data 1"));
        QCOMPARE(program().CompanyFolder, folder);

        pl::Recordset registry = program().RegistryDb->query(QStringLiteral("SELECT * FROM Company"));
        QVERIFY(registry.next());
        // The registry row holds the company's number, PAN, folder and financial year, with dates
        // as yyyy-MM-dd.
        QCOMPARE(registry.number(QStringLiteral("CompanyID")), 1.0);
        QCOMPARE(registry.text(QStringLiteral("CompanyName")), QStringLiteral("Lake Library"));
        QCOMPARE(registry.text(QStringLiteral("ITPan")), QStringLiteral("ABCDE1234F"));
        QCOMPARE(registry.text(QStringLiteral("path")), folder);
        QCOMPARE(registry.text(QStringLiteral("StartDate")), QStringLiteral("2024-04-01"));
        QCOMPARE(registry.text(QStringLiteral("EndDate")), QStringLiteral("2025-03-31"));
        QVERIFY(!registry.next());

        pl::Database &db = *program().CompanyDb;
        // The company file is Quillon12.mdb inside the new folder.
        QCOMPARE(db.path(), folder + QStringLiteral("/Quillon12.mdb"));
        pl::Recordset company = db.query(QStringLiteral("SELECT * FROM Company"));
        QVERIFY(company.next());
        QCOMPARE(company.text(QStringLiteral("CompanyName")), QStringLiteral("Lake Library"));
        QCOMPARE(company.text(QStringLiteral("city")), QStringLiteral("Nashik"));
        QCOMPARE(company.text(QStringLiteral("EnableSED")), QStringLiteral("Maharashtra"));
        QCOMPARE(company.text(QStringLiteral("SubName")), QStringLiteral("27"));
        QCOMPARE(company.text(QStringLiteral("DutyType")), QStringLiteral("27ABCDE1234F1Z5"));
        QVERIFY(!company.next());
        // In the company file the year is written as dd-MMM-yy, so 1 April 2024 to 31 March 2025
        // becomes 01-Apr-24 31-Mar-25.
        QCOMPARE(db.scalar(QStringLiteral("SELECT StartDate || ' ' || EndDate FROM FinancialYear")).toString(),
                 QStringLiteral("01-Apr-24 31-Mar-25"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM FinancialYear")).toInt(), 1);
        pl::Recordset user = db.query(QStringLiteral("SELECT * FROM Users"));
        QVERIFY(user.next());
        // The first user gets number 2, the user name as full name and the SUPER USER position.
        QCOMPARE(user.number(QStringLiteral("UserID")), 2.0);
        QCOMPARE(user.text(QStringLiteral("UserName")), QStringLiteral("admin"));
        QCOMPARE(user.text(QStringLiteral("UserFullName")), QStringLiteral("admin"));
        QCOMPARE(user.text(QStringLiteral("UserPosition")), QStringLiteral("SUPER USER"));
        // The hash is checked against secret9, the lowercase form of the Secret9 typed.
        QVERIFY(pl::PasswordHash::verify(QStringLiteral("secret9"), user.text(QStringLiteral("Password"))));
        // Account 1 takes the state name and its code.
        QCOMPARE(db.scalar(QStringLiteral("SELECT State || '/' || OT23 FROM Account WHERE AccountID = 1")).toString(),
                 QStringLiteral("Maharashtra/27"));

        // Back in the company list, which finds the new company.
        QVERIFY(!creationWindow());
        // After creation the company list is shown again and lists the new company.
        frmCompanyList *list = companyList();
        QVERIFY(list);
        waitForList(list);
        QCOMPARE(listedNames(list), QStringList({"Lake Library"}));
    }

    // The company is built in a folder of its own and renamed into place: that folder's file, written back by the
    // creation itself before the renaming, is no longer looked for by the write-back, so the data log says
    // nothing of it.
    void theBuildingFolderLeavesNoWriteBackBehind()
    {
        // A 20 ms idle delay makes the write-backs happen within the case; the scope guard
        // restores IdleMs on every exit.
        pl::idleWriteBack::setIdleDelay(20);
        const auto restore = qScopeGuard([] { pl::idleWriteBack::setIdleDelay(pl::idleWriteBack::IdleMs); });
        // Warnings are kept from before the creation starts.
        const DataWarnings warnings;
        frmCreateCompany *w = openCreation();
        fillIn(w, QStringLiteral("Lake Library"), QStringLiteral("admin"), QStringLiteral("pw"));
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        flushDeletes();
        QVERIFY(m_prompts->shownTexts().filter(QStringLiteral("Error")).isEmpty());
        // The registry's row, committed after the renaming, is written back after every file committed before it.
        const QString registry = program().RegistryDb->path();
        // Waits up to 20 seconds until the registry reports no failed write-back tries.
        QTRY_VERIFY_WITH_TIMEOUT(!pl::idleWriteBack::failedTries(registry), 20000);
        // An earlier case's files, removed with its folder, may still be looked for.
        QCOMPARE(warnings.lines().filter(m_home->path()), QStringList());
    }

    // However the focus arrives in a financial-year box, the date typed (whole, or with a two-digit year) or
    // stepped with a key or the wheel is the year the company gets; a date the box cannot take is refused and
    // no company is made with the date from before.
    void theTypedOrSteppedFinancialYearIsStoredHoweverTheFocusArrives_data()
    {
        // True when the starting date box is tried, false for the closing date box.
        QTest::addColumn<bool>("start");
        // The date the box shows before the focus arrives (the starting date shows 01-04-2026 when the closing
        // date is tried, the closing date 31-03-2025 when the starting date is).
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<pltest::WayIn>("way");
        // Digits typed, or the name of a step.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");
        // Each way of arriving takes the next of the four typed forms in turn, cycling through
        // them with n across both boxes.
        const QStringList typedStart{"01042026", "1-4-2026", "1-4-26", "010426"};
        const QStringList typedClose{"31032027", "31-03-2027", "31-3-27", "310327"};
        int n = 0;
        for (const bool start : {true, false}) {
            // Enter is added to the ways every box is arrived in.
            std::vector<pltest::WayIn> ways = pltest::allWaysIn();
            ways.push_back(pltest::WayIn::Enter);
            for (const pltest::WayIn way : ways) {
                // Every typed row must store the year from 1 April 2026 to 31 March 2027.
                const QString keys = (start ? typedStart : typedClose)[n++ % typedStart.size()];
                QTest::addRow("%s, %s, %s", start ? "starting date" : "closing date", pltest::wayName(way),
                              qPrintable(keys))
                    << start << (start ? QDate(2024, 4, 1) : QDate(2025, 3, 31)) << way << keys
                    << "01-Apr-26 31-Mar-27";
            }
        }
        // Each stepped row starts from a date that the named step, in the section the focus
        // arrives in, must turn into the expected year.
        const auto stepped = [](bool start, const QDate &shown, pltest::WayIn way, pltest::Step step) {
            QTest::addRow("%s, %s, %s", start ? "starting date" : "closing date", pltest::wayName(way),
                          pltest::stepName(step))
                << start << shown << way << QString::fromLatin1(pltest::stepName(step)) << "01-Apr-26 31-Mar-27";
        };
        stepped(true, QDate(2026, 4, 2), pltest::WayIn::Tab, pltest::Step::Down);
        stepped(true, QDate(2026, 3, 1), pltest::WayIn::ClickMonth, pltest::Step::WheelUp);
        stepped(true, QDate(2025, 4, 1), pltest::WayIn::ClickYear, pltest::Step::Up);
        stepped(true, QDate(2026, 3, 22), pltest::WayIn::MessageClosed, pltest::Step::PageUp);
        stepped(false, QDate(2027, 4, 1), pltest::WayIn::ShiftTab, pltest::Step::Down);
        stepped(false, QDate(2026, 3, 31), pltest::WayIn::ClickAfterMessage, pltest::Step::WheelUp);
        // 31 February 2026 does not exist, and the empty stored value marks this row as one to be
        // refused.
        QTest::addRow("no such day") << true << QDate(2024, 4, 1) << pltest::WayIn::ClickYear << "31022026"
                                     << "";
    }
    void theTypedOrSteppedFinancialYearIsStoredHoweverTheFocusArrives()
    {
        QFETCH(bool, start);
        QFETCH(QDate, shown);
        QFETCH(pltest::WayIn, way);
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        frmCreateCompany *w = openCreation();
        fillIn(w, QStringLiteral("Lake Library"), QStringLiteral("admin"), QStringLiteral("Secret9"));
        // The box not tried is preset to its part of the expected year, so the stored year depends
        // only on the box tried.
        w->DTPicker1->setDate(start ? shown : QDate(2026, 4, 1));
        w->DTPicker2->setDate(start ? QDate(2025, 3, 31) : shown);
        DatePicker *box = start ? w->DTPicker1 : w->DTPicker2;
        // The focus comes from a neighbour: txtdealsin before the starting date, DTPicker1 before
        // the closing date.
        pltest::arriveIn(box, way, start ? static_cast<QWidget *>(w->txtdealsin) : w->DTPicker1);
        // arriveIn may fail the case itself, and then the rest is skipped.
        if (QTest::currentTestFailed())
            return;
        // Prompts shown so far are counted, so later checks look only at new ones.
        const qsizetype told = m_prompts->shown.size();
        pltest::typeOrStep(box, keys);
        // The refusal names the date and the days of February 2026; the focus stays in the box,
        // nothing is created and the box keeps its earlier date.
        if (stored.isEmpty()) {
            QTest::mouseClick(w->cmdsave, Qt::LeftButton);
            QApplication::processEvents();
            QCOMPARE(m_prompts->shownTexts().mid(told),
                     QStringList({QStringLiteral("Invalid Date: 31-02-2026\r\nType a day from 1 to 28: February 2026 "
                                                 "has 28 days.")}));
            QVERIFY(box->hasFocus());
            QCOMPARE(registryCount(), 0);
            QCOMPARE(box->date(), shown);
            return;
        }
        // Enter from the starting date sets the closing date a year on.
        pltest::pressKey(Qt::Key_Return);
        // Typing or stepping a valid date shows no message.
        QCOMPARE(m_prompts->shown.size(), told);
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        flushDeletes();
        QCOMPARE(registryCount(), 1);
        // The year stored in the company file is compared in its dd-MMM-yy form.
        QCOMPARE(program()
                     .CompanyDb->scalar(QStringLiteral("SELECT StartDate || ' ' || EndDate FROM FinancialYear"))
                     .toString(),
                 stored);
    }

    // The template is only read: no log or index appears beside it, and its bytes and time stay as they were.
    // Rows a writer killed before writing its log back left in that log still reach the new company.
    void theTemplateIsNeverOpened_data()
    {
        QTest::addColumn<bool>("leftLog");
        QTest::newRow("template alone") << false;
        QTest::newRow("template with a log left by a killed writer") << true;
    }
    void theTemplateIsNeverOpened()
    {
        QFETCH(bool, leftLog);
        // The template is the file every new company is copied from.
        const QString templateFile = m_home->file(QStringLiteral("DB/Quillon12_Backup.mdb"));
        if (leftLog) {
            // Another program writes a row and is killed before its log is written back. Written by the sqlcipher
            // shell rather than through a connection of ours, whose commit would have the template written back
            // a moment later, while the folder is watched below.
            const QByteArray failed = pltest::commitAndKill(
                templateFile, pl::Settings::dataPassword().toUtf8(),
                "INSERT INTO Group1 (GroupID, GroupName) VALUES (9, 'From the log');");
            // commitAndKill returns the error text, empty when the row was committed and the
            // writer killed.
            QVERIFY2(failed.isEmpty(), failed.constData());
            // The killed writer's row is still only in the template's log.
            QVERIFY(QFileInfo(templateFile + QStringLiteral("-wal")).size() > 0);
        }
        const QDir templateFolder = QFileInfo(templateFile).dir();
        // The listing before creation includes hidden files, so any log or index that appeared
        // would show in the comparison.
        const QStringList filesBefore = templateFolder.entryList(QDir::Files | QDir::Hidden);
        QFile file(templateFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The template's bytes and modification time are taken before the creation, for the
        // comparisons after it.
        const QByteArray bytes = file.readAll();
        file.close();
        const QDateTime modified = QFileInfo(templateFile).lastModified();
        // The watch starts after the setup, so only changes made by the creation are counted.
        const FolderChanges changes(templateFolder.path());
        QVERIFY(changes.isWatching());

        frmCreateCompany *w = openCreation();
        fillIn(w, QStringLiteral("Lake Library"), QStringLiteral("admin"), QStringLiteral("pw"));
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        flushDeletes();

        QVERIFY(m_prompts->shownTexts().filter(QStringLiteral("Error")).isEmpty());
        // No file in the template's folder is created, written, renamed, deleted or changed in
        // mode.
        QCOMPARE(changes.names(), QStringList());
        QCOMPARE(templateFolder.entryList(QDir::Files | QDir::Hidden), filesBefore);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == bytes);
        QCOMPARE(QFileInfo(templateFile).lastModified(), modified);

        // The new company opens, and holds the template's rows, those of its log included.
        const QString created = dataFolder(QStringLiteral("Data 1/Quillon12.mdb"));
        // The program's connection to the new company is dropped before the file is opened
        // directly.
        program().CompanyDb.reset();
        const pl::DatabasePtr company = pl::Database::open(created, pl::Settings::dataPassword());
        QCOMPARE(company->scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(),
                 QStringLiteral("Lake Library"));
        // The row from the log reaches the new company only in the row that left a log.
        QCOMPARE(
            company->scalar(QStringLiteral("SELECT count(*) FROM Group1 WHERE GroupName = 'From the log'")).toInt(),
            leftLog ? 1 : 0);
    }

    void twoCompaniesAreListedFilteredAndOpenedInTurn()
    {
        // Each company is created through the window in turn, so they get folders Data 1 and Data
        // 2.
        for (const QString name : {"Lake Library", "Hill Readers"}) {
            frmCreateCompany *w = openCreation();
            fillIn(w, name, QStringLiteral("admin"), QStringLiteral("pw"));
            QTest::mouseClick(w->cmdsave, Qt::LeftButton);
            flushDeletes();
        }
        QCOMPARE(registryCount(), 2);
        frmCompanyList *list = companyList();
        waitForList(list);
        // Companies are listed in the order they were created.
        QCOMPARE(listedNames(list), QStringList({"Lake Library", "Hill Readers"}));

        // Typing h narrows the list to the names that match.
        QTest::keyClick(list->Lv1, 'h');
        waitForList(list);
        QCOMPARE(listedNames(list), QStringList({"Hill Readers"}));
        // Backspace takes the filter back before the companies are opened.
        QTest::keyClick(list->Lv1, Qt::Key_Backspace);
        waitForList(list);

        for (const QString folder : {"Data 1", "Data 2"}) {
            list = showWindow<frmCompanyList>();
            waitForList(list);
            // Data 1 is the first row and Data 2 the second.
            const int row = folder == QLatin1String("Data 1") ? 0 : 1;
            list->Lv1->setCurrentItem(list->Lv1->topLevelItem(row));
            QTest::keyClick(list->Lv1, Qt::Key_Return);
            flushDeletes();
            QCOMPARE(program().CompanyFolder, dataFolder(folder));
            // Opening a company leaves its FinancialYear table with an OT10 column.
            QVERIFY(program().CompanyDb->columnExists(QStringLiteral("FinancialYear"), QStringLiteral("OT10")));
            QVERIFY(pl::WindowRegistry::instance().isLoaded<frmLogin>());
            pl::WindowRegistry::instance().unload<frmLogin>();
            flushDeletes();
        }
        // The user data source's DBQ points at the company opened last.
        QCOMPARE(pltest::odbcUserValue(CompanyDataSourceName, QStringLiteral("DBQ")),
                 dataFolder(QStringLiteral("Data 2/Quillon12.mdb")));
        QVERIFY(m_prompts->shownTexts().filter(QStringLiteral("Error")).isEmpty());
    }

    void theNumberSkipsFoldersThatExistAndNeverOverwritesOne()
    {
        // The registry's highest number is 4, so the window offers 5.
        program().RegistryDb->execute(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName) VALUES (4, 'Old')"));
        // Folders Data 5 and Data 6 already exist, so the creation skips both and uses Data 7.
        for (const QString folder : {"Data 5", "Data 6"})
            QDir().mkpath(dataFolder(folder));
        // A file already in Data 5 must keep its bytes.
        QFile keep(dataFolder(QStringLiteral("Data 5/Quillon12.mdb")));
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("someone else's");
        keep.close();

        frmCreateCompany *w = openCreation();
        QCOMPARE(w->labcompanyid->text(), QStringLiteral("5"));
        fillIn(w, QStringLiteral("Lake Library"), QStringLiteral("admin"), QStringLiteral("pw"));
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        flushDeletes();
        // The company goes into Data 7 and the registry records number 7 for it.
        QCOMPARE(program().CompanyFolder, dataFolder(QStringLiteral("Data 7")));
        QCOMPARE(program().RegistryDb->scalar(QStringLiteral("SELECT max(CompanyID) FROM Company")).toInt(), 7);
        QVERIFY(keep.open(QIODevice::ReadOnly));
        QCOMPARE(keep.readAll(), QByteArray("someone else's"));
    }

    // One row removes the template and the other the Data folder before creating.
    void aCreationThatFailsSaysSoAndLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::newRow("no template") << "template";
        QTest::newRow("no Data folder") << "data";
    }
    void aCreationThatFailsSaysSoAndLeavesNothingBehind()
    {
        QFETCH(QString, broken);
        frmCreateCompany *w = openCreation();
        // The open company before the attempt; a failed creation must leave it as the program's
        // company.
        const pl::DatabasePtr before = program().CompanyDb;
        if (broken == QLatin1String("template"))
            m_home->remove(QStringLiteral("DB/Quillon12_Backup.mdb"));
        else
            QDir(m_home->file(QStringLiteral("Data"))).removeRecursively();
        fillIn(w, QStringLiteral("Lake Library"), QStringLiteral("admin"), QStringLiteral("pw"));
        QTest::mouseClick(w->cmdsave, Qt::LeftButton);
        flushDeletes();
        // A missing template gives error 53, a missing Data folder error 76, both under the
        // program's title.
        const QString expected =
            broken == QLatin1String("template")
                ? QStringLiteral("Error 53\r File not found \r\n\rPlease Contact Your Programvendor")
                : QStringLiteral("Error 76\r Path not found \r\n\rPlease Contact Your Programvendor");
        QCOMPARE(m_prompts->lastMessage().text, expected);
        QCOMPARE(m_prompts->lastMessage().shownTitle(), pl::ProgramTitle);
        QCOMPARE(registryCount(), 0);
        // No Data 1 folder and no registry row remain, and the creation window stays open while
        // the company list does not return.
        QVERIFY(!QFileInfo::exists(dataFolder(QStringLiteral("Data 1"))));
        QCOMPARE(program().CompanyDb, before);
        QVERIFY(creationWindow());
        QVERIFY(!companyList());
    }

    void closeAndEscReturnToTheCompanyList()
    {
        frmCreateCompany *w = openCreation();
        // Escape in any box closes the window and brings back the company list.
        QTest::keyClick(w->txtCity, Qt::Key_Escape);
        flushDeletes();
        QVERIFY(!creationWindow());
        QVERIFY(companyList());
        w = openCreation();
        // The Close button does the same.
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        flushDeletes();
        QVERIFY(!creationWindow());
        QVERIFY(companyList());
    }

    void enterMovesOnAndAppliesTheNameAndYearRules()
    {
        frmCreateCompany *w = openCreation();
        type(w->txtCompanyName, QStringLiteral("city public library"));
        // Enter in the name box puts the name in proper case and moves on to the address.
        QTest::keyClick(w->txtCompanyName, Qt::Key_Return);
        QCOMPARE(w->txtCompanyName->text(), QStringLiteral("City Public Library"));
        QCOMPARE(QApplication::focusWidget(), w->txtaddress);
        w->DTPicker1->setDate(QDate(2024, 4, 1));
        w->DTPicker1->setFocus();
        // Enter in the starting date sets the closing date one year on, 1 April 2024 giving 31
        // March 2025, and moves the focus there.
        QTest::keyClick(w->DTPicker1, Qt::Key_Return);
        QCOMPARE(w->DTPicker2->date(), QDate(2025, 3, 31));
        QCOMPARE(QApplication::focusWidget(), w->DTPicker2);
        // Enter in the password box moves to Create without creating or showing a message.
        w->txtPassword->setFocus();
        QTest::keyClick(w->txtPassword, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->cmdsave);
        QVERIFY(m_prompts->shown.empty());
    }

    void properCaseRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("lower case") << "city public library"
                                    << "City Public Library";
        QTest::newRow("capitals stay") << "CITY PUBLIC LIBRARY"
                                       << "CITY PUBLIC LIBRARY";
        // Each word of a mixed-case name keeps only its first capital: McLean becomes Mclean.
        QTest::newRow("mixed") << "McLean Library"
                               << "Mclean Library";
        // A name of digits only stays as it is.
        QTest::newRow("digits only") << "123"
                                     << "123";
    }
    void properCaseRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(properCaseName(typed), stored);
    }

    void financialYearRules_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("defaultStart");
        QTest::addColumn<QDate>("defaultEnd");
        QTest::addColumn<QDate>("endFromStart");
        // A year runs from 1 April to 31 March: 15 March 2025 falls in the year that began on 1
        // April 2024, and a year from 15 March 2025 ends on 14 March 2026.
        QTest::newRow("15 March") << QDate(2025, 3, 15) << QDate(2024, 4, 1) << QDate(2025, 3, 31)
                                  << QDate(2026, 3, 14);
        QTest::newRow("1 April 2025") << QDate(2025, 4, 1) << QDate(2025, 4, 1) << QDate(2026, 3, 31)
                                      << QDate(2026, 3, 31);
        // A year from 1 April 2024 ends on 31 March 2025, across the leap day.
        QTest::newRow("1 April 2024") << QDate(2024, 4, 1) << QDate(2024, 4, 1) << QDate(2025, 3, 31)
                                      << QDate(2025, 3, 31);
        // The year from 1 March 2023 ends on 29 February 2024, the leap day.
        QTest::newRow("1 March 2023") << QDate(2023, 3, 1) << QDate(2022, 4, 1) << QDate(2023, 3, 31)
                                      << QDate(2024, 2, 29);
        // From 29 February 2024 the year ends on 28 February 2025.
        QTest::newRow("29 February") << QDate(2024, 2, 29) << QDate(2023, 4, 1) << QDate(2024, 3, 31)
                                     << QDate(2025, 2, 28);
    }
    void financialYearRules()
    {
        QFETCH(QDate, date);
        QFETCH(QDate, defaultStart);
        QFETCH(QDate, defaultEnd);
        QFETCH(QDate, endFromStart);
        // defaultFinancialYear gives the April to March year containing the date, financialYearEnd
        // the end of a year that starts on it.
        const YearRange year = defaultFinancialYear(date);
        QCOMPARE(year.start, defaultStart);
        QCOMPARE(year.end, defaultEnd);
        QCOMPARE(financialYearEnd(date), endFromStart);
    }

    void gstNumberSetsThePanWhenLeft_data()
    {
        QTest::addColumn<QString>("gst");
        QTest::addColumn<QString>("pan");
        // The PAN is the GST number from its third character on, at most ten characters:
        // 27ABCDE1234F1Z5 gives ABCDE1234F.
        QTest::newRow("full") << "27ABCDE1234F1Z5"
                              << "ABCDE1234F";
        QTest::newRow("code only") << "27"
                                   << "";
        // A shorter GST number gives only what follows its first two characters, and 27 alone
        // gives an empty PAN.
        QTest::newRow("short") << "27ABC"
                               << "ABC";
        QTest::newRow("empty") << ""
                               << "";
    }
    void gstNumberSetsThePanWhenLeft()
    {
        QFETCH(QString, gst);
        QFETCH(QString, pan);
        frmCreateCompany *w = openCreation();
        // A PAN typed before the GST number is replaced when the GST box is left, even by an empty
        // one.
        type(w->txtpanno, QStringLiteral("TYPEDPAN"));
        type(w->txtGSTNo, gst);
        w->txtcstno->setFocus();
        QCOMPARE(w->txtpanno->text(), pan);
    }

    void theMobileBoxTakesOnlyANumberOfTenCharacters()
    {
        frmCreateCompany *w = openCreation();
        // Characters other than digits are not taken: 98a7-6 leaves 9876.
        type(w->txtMobile, QStringLiteral("98a7-6"));
        QCOMPARE(w->txtMobile->text(), QStringLiteral("9876"));
        // Backspace removes the last digit.
        QTest::keyClick(w->txtMobile, Qt::Key_Backspace);
        QCOMPARE(w->txtMobile->text(), QStringLiteral("987"));
        // Typing stops at ten digits, so of the nine digits typed only six are kept.
        QTest::keyClicks(w->txtMobile, QStringLiteral("654321099"));
        QCOMPARE(w->txtMobile->text(), QStringLiteral("9876543210"));
    }

    void theStateListAndCodes()
    {
        QCOMPARE(stateList().size(), 40);
        // The list has 40 entries with some repeated: the 16th repeats the first and the last
        // repeats the 34th.
        QCOMPARE(stateList().at(15), stateList().at(0));
        QCOMPARE(stateList().at(39), stateList().at(33));
        // Other spellings of a state, as in the code table, find the same code.
        QCOMPARE(gstStateCode(QStringLiteral("Andhra Pradesh")), std::optional<QString>(QStringLiteral("37")));
        QCOMPARE(gstStateCode(QStringLiteral("Jammu and Kashmir")), std::optional<QString>(QStringLiteral("01")));
        QCOMPARE(gstStateCode(QStringLiteral("Andrapradesh(New)")), std::optional<QString>(QStringLiteral("37")));
        QCOMPARE(gstStateCode(QStringLiteral("Karnataka")), std::optional<QString>(QStringLiteral("29")));
        QCOMPARE(gstStateCode(QStringLiteral("Karnatka")), std::optional<QString>(QStringLiteral("29")));
        // punjab in lower case finds no code.
        QCOMPARE(gstStateCode(QStringLiteral("punjab")), std::nullopt);
        int withCode = 0;
        // Counts the entries of the list that have a code; all 40 must have one.
        for (const QString &state : stateList())
            withCode += gstStateCode(state).has_value() ? 1 : 0;
        QCOMPARE(withCode, 40); // every state chosen from the list has its code
    }

    void aStatePickedJustBeforeCreatingGivesItsCode()
    {
        frmCreateCompany *w = openCreation();
        fillIn(w, QStringLiteral("Lake Library"), QStringLiteral("admin"), QStringLiteral("Secret9"));
        // The code is cleared, so only the state chosen last can fill it.
        w->txtstatecode->clear();
        // The state is the last thing chosen, and Create is pressed by its access key: the focus never leaves the box.
        w->txtState->setFocus();
        // The state is set while the box keeps the focus, and cmdsave->click() does not move it.
        w->txtState->setCurrentText(QStringLiteral("Bihar"));
        w->cmdsave->click();
        flushDeletes();
        // The code is looked up when Create is pressed, so Bihar still gets 10 and the company is
        // created.
        QCOMPARE(w->txtstatecode->text(), QStringLiteral("10"));
        QVERIFY(m_prompts->lastMessage().text.startsWith(QStringLiteral("New Company has been sucessfully created")));
        QCOMPARE(registryCount(), 1);
    }

    void theStateBoxCompletesWhileTyping()
    {
        frmCreateCompany *w = openCreation();
        QLineEdit *box = w->txtState->lineEdit();
        box->setFocus();
        // The box offers the 40 entries of the state list.
        QCOMPARE(w->txtState->count(), 40);
        // Typing a letter completes to the first matching entry and selects the completed part.
        QTest::keyClick(box, 'p');
        QCOMPARE(box->text(), QStringLiteral("Pondicherry"));
        QCOMPARE(box->selectedText(), QStringLiteral("ondicherry"));
        QTest::keyClick(box, 'u');
        QCOMPARE(box->text(), QStringLiteral("Punjab"));
        QCOMPARE(box->selectedText(), QStringLiteral("njab"));
        // The arrows never step through the list.
        QTest::keyClick(box, Qt::Key_Down);
        // The arrow keys leave the completed text as it is.
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->text(), QStringLiteral("Punjab"));
        // Enter moves the focus to the code box and fills it with the state's code.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->txtstatecode);
        QCOMPARE(w->txtstatecode->text(), QStringLiteral("03"));

        // A later visit keeps 40 entries; a state the code table spells differently still gets its code.
        box->setFocus();
        // A later visit to the box still has 40 entries, so they are not added again.
        QCOMPARE(w->txtState->count(), 40);
        box->selectAll();
        // Typing over a selection completes again from the typed part.
        QTest::keyClicks(box, QStringLiteral("Odi"));
        QCOMPARE(box->text(), QStringLiteral("Odisha"));
        // Leaving the box looks the code up for a state the code table spells differently.
        w->txtPhone->setFocus();
        QCOMPARE(w->txtstatecode->text(), QStringLiteral("21"));
        // Chosen from the list itself, with the mouse.
        box->setFocus();
        // The popup list is opened so a state can be picked with the mouse.
        w->txtState->showPopup();
        QAbstractItemView *list = w->txtState->view();
        const QModelIndex karnataka = list->model()->index(w->txtState->findText(QStringLiteral("Karnataka")), 0);
        list->scrollTo(karnataka);
        // The state is clicked in the list's own view.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(karnataka).center());
        // The popup closes after the click.
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(w->txtState->currentText(), QStringLiteral("Karnataka"));
        w->txtPhone->setFocus();
        QCOMPARE(w->txtstatecode->text(), QStringLiteral("29"));

        // Backspace right after a completion only removes the completed part.
        box->setFocus();
        box->clear();
        // g completes to Goa.
        QTest::keyClick(box, 'g');
        QCOMPARE(box->text(), QStringLiteral("Goa"));
        // Backspace right after a completion removes the completed part, leaving G.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("G"));
        // Deleting the whole text completes to the first entry, all of it selected.
        box->selectAll();
        // Deleting the whole text completes to the first entry with all of it selected.
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QStringLiteral("Jammu & Kashmir"));
        QCOMPARE(box->selectedText(), QStringLiteral("Jammu & Kashmir"));
    }
};

// QTEST_MAIN makes a full application object, which the creation window and the company list need.
QTEST_MAIN(CreateCompanyTest)
#include "tst_createcompany.moc"
