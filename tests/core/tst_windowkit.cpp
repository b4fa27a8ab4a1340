/*
 * Tests the entry-window kit through a minimal note window and the error guard. guarded and
 * attempted run a callable and trap what it throws, and the tests read any message from the
 * session's scripted prompts. frmNote is registered with the program windows in every new session,
 * fetched from the window registry by noteWindow with two stored records, and then driven through
 * setMode, openForUpdate and clearFields while the tests watch the save caption, the frame and the
 * delete button. init opens the template company and sets the user position to Clerk before each
 * test, and the rights test inserts UserProfile rows for that position before the window is
 * fetched.
 */
#include "app/Windows.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/EntryWindow.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/shell/MDIForm1.h"
#include "tests/support/ProgramSession.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <map>

using namespace pagelark;

namespace {

// The smallest entry window: a title and a remark, stored in a map, with the rights entry "Note".
class frmNote : public EntryWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmNote"};

    frmNote()
        : EntryWindow(QStringLiteral("Note")), cmdSave(new QPushButton), cmdDelete(new QPushButton),
          fraForm(new QFrame), txtTitle(new QLineEdit(fraForm)), txtRemark(new QLineEdit(fraForm))
    {
        // Only the buttons and the frame go into the layout; the two line edits are children of
        // fraForm, so disabling the frame also disables them.
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(cmdSave);
        layout->addWidget(cmdDelete);
        layout->addWidget(fraForm);
        // The tests below expect fraForm to be enabled only while adding or updating, cmdDelete
        // only while updating, and clearFields to empty both line edits of the last list.
        setControls({cmdSave, cmdDelete, fraForm, txtTitle, {txtTitle, txtRemark}});
        // Run in the constructor, so the rights test already sees cmdSave shown or hidden as soon
        // as noteWindow returns, before any record is opened.
        GetUserPositionAdd();
    }

    using EntryWindow::clearFields;
    using EntryWindow::setMode;

    QPushButton *cmdSave;
    QPushButton *cmdDelete;
    QFrame *fraForm;
    QLineEdit *txtTitle;
    QLineEdit *txtRemark;

    // Records by key; loadRecord reads only this map, and noteWindow refills it with keys 1 and 2
    // each time the window is fetched.
    std::map<qint64, QString> stored;
    // The store fails after the title is filled.
    bool storeFails = false;

protected:
    // An unknown key returns false before any field is touched, which the unknown-key test relies
    // on to find its typed title unchanged. With storeFails set, the title is written first and
    // the error is thrown after, so a failing load leaves a partly filled window; the tests expect
    // that error shown as "Error 3021\r No current record." and the mode kept as it was.
    bool loadRecord(qint64 key) override
    {
        const auto note = stored.find(key);
        if (note == stored.end())
            return false;
        txtTitle->setText(note->second);
        if (storeFails)
            throw pl::RuntimeError(pl::ErrorNumber::NoCurrentRecord, QStringLiteral("No current record."));
        // Key 2, for example, gives "remark 2".
        txtRemark->setText(QStringLiteral("remark %1").arg(key));
        return true;
    }
};

// Passed to each new ProgramSession, so frmNote is registered alongside the program's own windows
// for every test.
void registerWindows()
{
    registerProgramWindows();
    pl::WindowRegistry::instance().registerWindow<frmNote>([] { mainWindow(); });
}

// Adds one UserProfile row for the Clerk position that init assigns; Print is always 'Y', and the
// Add and Delete columns are quoted because both are SQL keywords.
void addRights(const QString &entry, const QString &add, const QString &modify, const QString &remove)
{
    program().CompanyDb->execute(
        QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"Add\", Modify, \"Delete\", Print) "
                       "VALUES ('Clerk', ?, ?, ?, ?, 'Y')"),
        {entry, add, modify, remove});
}

} // namespace

class WindowKitTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

    pltest::ScriptedPrompts &prompts() { return m_session->prompts(); }

    // Fetches the registered instance and resets its records, so a test sees key 1 as "First", key
    // 2 as "Second" and every other key as missing.
    frmNote *noteWindow()
    {
        frmNote *note = pl::WindowRegistry::instance().window<frmNote>();
        note->stored = {{1, QStringLiteral("First")}, {2, QStringLiteral("Second")}};
        return note;
    }

private slots:
    void init()
    {
        // Each test gets its own session, created here and released in cleanup; the Clerk position
        // set next is the one addRights writes rights rows for.
        m_session = std::make_unique<pltest::ProgramSession>(registerWindows);
        m_session->openTemplateCompany();
        program().CurrentUserPosition = QStringLiteral("Clerk");
    }
    void cleanup() { m_session.reset(); }

    void guardedShowsTheTrappedError_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("text");
        QTest::addColumn<pl::MessageIcon>("icon");
        QTest::addColumn<QString>("title");
        // The style column indexes the styles array in the test: 0 is the default ErrorMessage,
        // which keeps the blank after "\r", shows no icon and the program title; 1 is the
        // information style with its icon and an empty shown title; 2 drops the blank and uses the
        // information icon under the program title.
        QTest::newRow("usual box") << 0 << "Error 9\r Subscript out of range" << pl::MessageIcon::None
                                   << pl::ProgramTitle;
        QTest::newRow("information") << 1 << "Error 9\r Subscript out of range" << pl::MessageIcon::Information << "";
        QTest::newRow("without the blank")
            << 2 << "Error 9\rSubscript out of range" << pl::MessageIcon::Information << pl::ProgramTitle;
    }
    void guardedShowsTheTrappedError()
    {
        QFETCH(int, style);
        QFETCH(QString, text);
        QFETCH(pl::MessageIcon, icon);
        QFETCH(QString, title);
        const ErrorMessage styles[] = {{},
                                       ErrorMessage::information(),
                                       {&ErrorMessage::textWithoutBlank, pl::MessageIcon::Information}};
        QWidget window;
        QStringList steps;
        // guarded returns false when the callable throws; steps proves the callable ran up to the
        // throw, and exactly one message with an OK button is expected.
        const bool done = guarded(
            &window,
            [&steps] {
                steps << QStringLiteral("before");
                throw pl::subscriptOutOfRange();
            },
            styles[style]);
        QVERIFY(!done);
        QCOMPARE(steps, QStringList{"before"});
        QCOMPARE(prompts().shown.size(), std::size_t(1));
        QCOMPARE(prompts().lastMessage().text, text);
        QCOMPARE(prompts().lastMessage().icon, icon);
        QCOMPARE(prompts().lastMessage().shownTitle(), title);
        QCOMPARE(prompts().lastMessage().buttons, pl::MessageButtons::Ok);
    }

    void guardedRunsAQuietActionQuietly()
    {
        QWidget window;
        bool ran = false;
        // With no throw, guarded returns true and shows nothing; attempted returns false on a
        // throw yet also shows no message.
        QVERIFY(guarded(&window, [&ran] { ran = true; }));
        QVERIFY(ran);
        QVERIFY(prompts().shown.empty());
        QVERIFY(!attempted([] { throw pl::objectNotSet(); }));
        QVERIFY(prompts().shown.empty());
    }

    void theModeDrivesTheButtons_data()
    {
        QTest::addColumn<EntryMode>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("fieldsOpen");
        QTest::addColumn<bool>("deleteOpen");
        QTest::newRow("new") << EntryMode::Idle << "&New" << false << false;
        QTest::newRow("save") << EntryMode::Adding << "&Save" << true << false;
        QTest::newRow("update") << EntryMode::Updating << "&Update" << true << true;
    }
    void theModeDrivesTheButtons()
    {
        QFETCH(EntryMode, mode);
        QFETCH(QString, caption);
        QFETCH(bool, fieldsOpen);
        QFETCH(bool, deleteOpen);
        frmNote *note = noteWindow();
        QCOMPARE(note->mode(), EntryMode::Idle);
        // Switching to Updating first means every row, the Idle one too, is reached from another
        // mode rather than from the starting state.
        note->setMode(EntryMode::Updating);
        note->setMode(mode);
        QCOMPARE(note->mode(), mode);
        QCOMPARE(note->cmdSave->text(), caption);
        QCOMPARE(note->fraForm->isEnabled(), fieldsOpen);
        QCOMPARE(note->cmdDelete->isEnabled(), deleteOpen);
    }

    void openingARecordFillsTheWindowForUpdate()
    {
        frmNote *note = noteWindow();
        // Loads key 2, shows the window and switches to Updating, with no prompt on success.
        note->openForUpdate(2);
        QVERIFY(note->isVisible());
        QCOMPARE(note->txtTitle->text(), QStringLiteral("Second"));
        QCOMPARE(note->txtRemark->text(), QStringLiteral("remark 2"));
        QCOMPARE(note->mode(), EntryMode::Updating);
        QCOMPARE(note->cmdSave->text(), QStringLiteral("&Update"));
        QVERIFY(note->cmdDelete->isEnabled());
        QVERIFY(prompts().shown.empty());

        // clearFields also returns the window to Idle, which closes the frame again.
        note->clearFields();
        QVERIFY(note->txtTitle->text().isEmpty());
        QVERIFY(note->txtRemark->text().isEmpty());
        QCOMPARE(note->mode(), EntryMode::Idle);
        QVERIFY(!note->fraForm->isEnabled());
    }

    void anUnknownKeyLeavesTheWindowAsItWas_data()
    {
        QTest::addColumn<EntryMode>("mode");
        QTest::newRow("while entering a new record") << EntryMode::Adding;
        QTest::newRow("while a record is open") << EntryMode::Updating;
    }
    void anUnknownKeyLeavesTheWindowAsItWas()
    {
        QFETCH(EntryMode, mode);
        frmNote *note = noteWindow();
        note->setMode(mode);
        note->txtTitle->setText(QStringLiteral("typed"));
        // Key 99 is not stored, so loadRecord returns false; the kit then shows "Record not found"
        // with the information icon and keeps both the typed title and the mode, so the delete
        // button stays as that mode set it.
        note->openForUpdate(99);
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Record not found"));
        QCOMPARE(prompts().lastMessage().icon, pl::MessageIcon::Information);
        QCOMPARE(note->txtTitle->text(), QStringLiteral("typed"));
        QCOMPARE(note->mode(), mode);
        QCOMPARE(note->cmdDelete->isEnabled(), mode == EntryMode::Updating);
    }

    void aFailingLoadKeepsThePreviousMode()
    {
        frmNote *note = noteWindow();
        note->setMode(EntryMode::Adding);
        note->storeFails = true;
        // storeFails makes loadRecord throw after setting the title, so "First" remains while the
        // Adding mode and its disabled delete button are kept.
        note->openForUpdate(1);
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Error 3021\r No current record."));
        QCOMPARE(note->txtTitle->text(), QStringLiteral("First"));
        QCOMPARE(note->mode(), EntryMode::Adding);
        QVERIFY(!note->cmdDelete->isEnabled());
    }

    void rightsOfTheWindowsOwnEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("row"); // Add, Modify, Delete
        QTest::addColumn<bool>("saveAtLoad");
        QTest::addColumn<bool>("saveWhenOpen");
        QTest::addColumn<bool>("deleteWhenOpen");
        // Each row gives Add, Modify and Delete for an entry, then the expected visibility of
        // cmdSave at load, of cmdSave after a record is opened and of cmdDelete after it is
        // opened. With only a "Book" row, nothing limits the Note window and every button is
        // expected to show.
        QTest::newRow("all granted") << "Note" << QStringList{"Y", "Y", "Y"} << true << true << true;
        QTest::newRow("modify only") << "Note" << QStringList{"N", "Y", "N"} << false << false << false;
        QTest::newRow("add only") << "Note" << QStringList{"Y", "N", "N"} << true << false << false;
        QTest::newRow("another window's row") << "Book" << QStringList{"N", "N", "N"} << true << true << true;
    }
    void rightsOfTheWindowsOwnEntry()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, row);
        QFETCH(bool, saveAtLoad);
        QFETCH(bool, saveWhenOpen);
        QFETCH(bool, deleteWhenOpen);
        addRights(entry, row[0], row[1], row[2]);
        frmNote *note = noteWindow();
        // isHidden reports only an explicit hide, so it can be checked before the window has been
        // shown; isVisible would be false for every button of an unshown window.
        QCOMPARE(!note->cmdSave->isHidden(), saveAtLoad);
        note->openForUpdate(1);
        QCOMPARE(!note->cmdSave->isHidden(), saveWhenOpen);
        QCOMPARE(!note->cmdDelete->isHidden(), deleteWhenOpen);
    }
};

QTEST_MAIN(WindowKitTest)
#include "tst_windowkit.moc"
