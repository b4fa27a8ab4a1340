/*
 * Tests UserStore on a fresh company file for each test, which holds user 2 as the only super user
 * and two ordinary positions, CLERK and Librarian. Adds, changes and removals are checked through
 * SignIn as well as through find and the raw Users table, so names and passwords must work as a
 * user types them, not only be stored. Refusals must leave the Users row count as it was, and a
 * failing write must roll back. No password may appear in the decrypted bytes of the file.
 */
#include "administration/rules/UserStore.h"
#include "core/rules/company/SignIn.h"
#include "tests/administration/StoreFixture.h"

#include <QDirIterator>
#include <QtTest>

using namespace pagelark;
using namespace admintest;

namespace {

// User 3 holding CLERK; in tests that also add a Users row with id 3, Clerk is that same user.
const SignedInUser Clerk{3, QStringLiteral("CLERK")};

QStringList namesOf(const std::vector<UserRow> &rows)
{
    QStringList names;
    for (const UserRow &row : rows)
        names << row.name;
    return names;
}

// Writes the Position row directly, with no rights rows, so positions exist for the user checks
// without going through PositionStore.
void addPosition(pl::Database &db, qint64 id, const QString &name)
{
    db.execute(QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES (?, ?)"), {id, name});
}

// One rights row for the User entry with the other three flags Y; the tests vary only Add.
void addUserRights(pl::Database &db, const QString &position, const QString &add)
{
    db.execute(
        QStringLiteral("INSERT INTO UserProfile (PositionID, Position, Entry, \"Add\", Modify, \"Delete\", Print) "
                       "VALUES (9, ?, 'User', ?, 'Y', 'Y', 'Y')"),
        {position, add});
}

// Empty text means accepted, so one QCOMPARE checks both outcomes.
QString refusalText(const std::optional<UserRefusal> &refusal)
{
    return refusal ? refusal->text : QString();
}

} // namespace

class UserStoreTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyFile> m_file;

    pl::Database &db() { return m_file->company(); }

    SignInCheck::Outcome signIn(const QString &name, const QString &password)
    {
        return SignIn(db()).check(name, password).outcome;
    }

    // Field order is id, name, position, password. A password of std::nullopt tells modify to keep
    // the stored one, while an empty string is a typed empty password and is refused.
    UserEntry entry(const QString &name, const QString &position, const std::optional<QString> &password, qint64 id = 0)
    {
        return {id, name, position, password};
    }

private slots:
    // Only user 2 exists, so a Users count of 1 in the refusal tests means nothing was written,
    // and the next new user gets id 3.
    void init()
    {
        m_file = std::make_unique<CompanyFile>();
        addUser(db(), 2, QStringLiteral("ADMIN"), SuperUserPosition, QStringLiteral("secret"),
                QStringLiteral("Head Librarian"));
        addPosition(db(), 1, QStringLiteral("CLERK"));
        addPosition(db(), 2, QStringLiteral("Librarian"));
    }
    void cleanup() { m_file.reset(); }

    // Sign-in ignores case in both name and password, also for letters outside ASCII. The password
    // stored is the lower-case form of the typed one, so the rows typed in upper case check that
    // case is folded when signing in.
    void aCreatedUserSignsIn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedPassword");
        QTest::newRow("as typed") << "asha"
                                  << "asha"
                                  << "pass word";
        QTest::newRow("name and password in another case") << "asha"
                                                           << "ASHA"
                                                           << "PASS WORD";
        QTest::newRow("a quote in the name") << "O'Brien"
                                             << "o'brien"
                                             << "it's mine";
        QTest::newRow("letters of another script") << "Ødegård"
                                                   << "ØDEGÅRD"
                                                   << "пароль";
    }
    void aCreatedUserSignsIn()
    {
        QFETCH(QString, name);
        QFETCH(QString, typedName);
        QFETCH(QString, typedPassword);
        UserStore store(db());
        UserEntry user = entry(name, QStringLiteral("CLERK"), typedPassword.toLower());
        QCOMPARE(refusalText(store.add(user, Admin)), QString());
        // 3 here, after user 2; an emptied table gives 1, as the next test shows.
        QCOMPARE(user.id, 3LL);
        QCOMPARE(store.find(3)->name, name);
        QCOMPARE(signIn(typedName, typedPassword), SignInCheck::Outcome::Accepted);
        // One extra character must give WrongPassword rather than UnknownUser, which shows the
        // name itself was found.
        QCOMPARE(signIn(typedName, typedPassword + u'x'), SignInCheck::Outcome::WrongPassword);
        const SignInCheck check = SignIn(db()).check(typedName, typedPassword);
        QCOMPARE(check.user.position, QStringLiteral("CLERK"));
    }

    void theFirstUserOfAnEmptyTableGetsOne()
    {
        db().execute(QStringLiteral("DELETE FROM Users"));
        UserEntry user = entry(QStringLiteral("first"), QStringLiteral("CLERK"), QStringLiteral("pw"));
        QVERIFY(!UserStore(db()).add(user, Admin));
        QCOMPARE(user.id, 1LL);
    }

    // field names the input the refusal points at. Names are trimmed of blanks and tabs before the
    // duplicate check and compared without case, an unknown position counts as no position, and a
    // non-super user may not give the reserved position in any case or spacing.
    void refusedEntriesChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("bySuperUser");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("field");
        const int name = int(UserField::Name);
        const int position = int(UserField::Position);
        const int password = int(UserField::Password);
        QTest::newRow("no name") << ""
                                 << "CLERK"
                                 << "pw" << true << "Enter User Name" << name;
        QTest::newRow("blank name") << "   "
                                    << "CLERK"
                                    << "pw" << true << "Enter User Name" << name;
        QTest::newRow("no password") << "asha"
                                     << "CLERK"
                                     << "" << true << "Enter Password" << password;
        QTest::newRow("no position") << "asha"
                                     << ""
                                     << "pw" << true << "Select a Position" << position;
        QTest::newRow("unknown position") << "asha"
                                          << "Janitor"
                                          << "pw" << true << "Select a Position" << position;
        QTest::newRow("taken name, other case") << "admin"
                                                << "CLERK"
                                                << "pw" << true << "User Name already exists" << name;
        QTest::newRow("taken name, trailing blank") << "ADMIN "
                                                    << "CLERK"
                                                    << "pw" << true << "User Name already exists" << name;
        QTest::newRow("taken name, blanks and case") << "  Admin\t"
                                                     << "CLERK"
                                                     << "pw" << true << "User Name already exists" << name;
        for (const char *spelling : {"SUPER USER", "super user", "Super User", " SUPER  USER "})
            QTest::addRow("clerk makes a '%s'", spelling)
                << "mallory" << spelling << "pw" << false << "Only a SUPER USER can give the position SUPER USER"
                << position;
    }
    void refusedEntriesChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, position);
        QFETCH(QString, password);
        QFETCH(bool, bySuperUser);
        QFETCH(QString, message);
        QFETCH(int, field);
        UserEntry user = entry(name, position, password);
        // Clerk has no User rights row here, which mayAdd treats as allowed, so its refusal comes
        // from the reserved position alone.
        const std::optional<UserRefusal> refusal = UserStore(db()).add(user, bySuperUser ? Admin : Clerk);
        QVERIFY(refusal);
        QCOMPARE(refusal->text, message);
        QCOMPARE(int(refusal->field), field);
        QCOMPARE(count(db(), QStringLiteral("SELECT Count(*) FROM Users")), 1LL);
    }

    // Any spelling of the reserved name is stored as SuperUserPosition itself.
    void aSuperUserGivesTheReservedPositionInItsOneSpelling()
    {
        UserEntry user = entry(QStringLiteral("deputy"), QStringLiteral("super user"), QStringLiteral("pw"));
        QVERIFY(!UserStore(db()).add(user, Admin));
        QCOMPARE(UserStore(db()).find(user.id)->position, SuperUserPosition);
    }

    // The Add flag of the User rights row must be exactly Y: a lower-case y denies, and a position
    // with no such row may add. The row is written for "clerk" while Clerk holds "CLERK", so the
    // lookup ignores case.
    void theUserRightsRowDecidesWhoMayAdd_data()
    {
        QTest::addColumn<QString>("add");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("Y") << "Y" << true;
        QTest::newRow("N") << "N" << false;
        QTest::newRow("lower-case y grants nothing") << "y" << false;
        QTest::newRow("no row at all") << "" << true;
    }
    void theUserRightsRowDecidesWhoMayAdd()
    {
        QFETCH(QString, add);
        QFETCH(bool, allowed);
        if (!add.isEmpty())
            addUserRights(db(), QStringLiteral("clerk"), add);
        UserStore store(db());
        QCOMPARE(store.mayAdd(Clerk), allowed);
        UserEntry user = entry(QStringLiteral("asha"), QStringLiteral("CLERK"), QStringLiteral("pw"));
        // add refuses by the same rule that mayAdd reports.
        QCOMPARE(refusalText(store.add(user, Clerk)),
                 allowed ? QString() : QStringLiteral("You are not allowed to add users"));
    }

    // Choices come from the Position rows, leaving out the reserved name whatever its case. A
    // super user gets SuperUserPosition appended once, spelled as the constant.
    void positionChoicesOfferTheReservedOneOnlyToASuperUser()
    {
        addPosition(db(), 3, QStringLiteral("super user")); // written by hand, offered to nobody
        UserStore store(db());
        QCOMPARE(store.positionChoices(Clerk), (std::vector<QString>{"CLERK", "Librarian"}));
        QCOMPARE(store.positionChoices(Admin), (std::vector<QString>{"CLERK", "Librarian", "SUPER USER"}));
    }

    // modify replaces name, position and password together and leaves UserFullName, which
    // UserEntry does not carry, untouched. Afterwards the old name is unknown, the new name with
    // the old password is a wrong password, and the new password works in another case.
    void aRenamedAndRepasswordedUserSignsInWithTheNewOnes()
    {
        addUser(db(), 3, QStringLiteral("asha"), QStringLiteral("CLERK"), QStringLiteral("old"),
                QStringLiteral("Asha Rao"));
        UserStore store(db());
        QVERIFY(!store.modify(entry(QStringLiteral("Asha R'"), QStringLiteral("Librarian"), QStringLiteral("new"), 3),
                              Admin));
        QCOMPARE(signIn(QStringLiteral("asha"), QStringLiteral("old")), SignInCheck::Outcome::UnknownUser);
        QCOMPARE(signIn(QStringLiteral("ASHA R'"), QStringLiteral("old")), SignInCheck::Outcome::WrongPassword);
        QCOMPARE(signIn(QStringLiteral("asha r'"), QStringLiteral("NEW")), SignInCheck::Outcome::Accepted);
        QCOMPARE(store.find(3)->position, QStringLiteral("Librarian"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT UserFullName FROM Users WHERE UserID = 3")).toString(),
                 QStringLiteral("Asha Rao"));
        QCOMPARE(count(db(), QStringLiteral("SELECT Count(*) FROM Users")), 2LL);
    }

    // Names are stored trimmed; one stored with blanks before they were trimmed still takes its name.
    void namesAreStoredTrimmedAndComparedSo()
    {
        UserStore store(db());
        UserEntry asha = entry(QStringLiteral("  asha "), QStringLiteral("CLERK"), QStringLiteral("pw"));
        QCOMPARE(refusalText(store.add(asha, Admin)), QString());
        QCOMPARE(store.find(asha.id)->name, QStringLiteral("asha"));
        QCOMPARE(signIn(QStringLiteral("ASHA"), QStringLiteral("pw")), SignInCheck::Outcome::Accepted);
        QCOMPARE(refusalText(store.modify(
                     entry(QStringLiteral(" Asha R "), QStringLiteral("CLERK"), std::nullopt, asha.id), Admin)),
                 QString());
        QCOMPARE(store.find(asha.id)->name, QStringLiteral("Asha R"));

        // Written by hand with a trailing blank. The duplicate check trims stored names too, so
        // "RAVI" collides with it both when added and when another user is renamed to it.
        addUser(db(), 9, QStringLiteral("Ravi "), QStringLiteral("CLERK"), QStringLiteral("old"));
        UserEntry ravi = entry(QStringLiteral("RAVI"), QStringLiteral("CLERK"), QStringLiteral("pw"));
        QCOMPARE(refusalText(store.add(ravi, Admin)), QStringLiteral("User Name already exists"));
        QCOMPARE(refusalText(store.modify(entry(QStringLiteral("ravi"), QStringLiteral("CLERK"), std::nullopt, asha.id),
                                          Admin)),
                 QStringLiteral("User Name already exists"));
        // The old row itself may keep its name, and is stored trimmed when changed.
        QCOMPARE(refusalText(store.modify(entry(QStringLiteral("Ravi "), QStringLiteral("CLERK"), std::nullopt, 9),
                                          Admin)),
                 QString());
        // Its own row is left out of the duplicate check, and the rewrite stores the trimmed name.
        QCOMPARE(store.find(9)->name, QStringLiteral("Ravi"));
    }

    void aChangeWithoutPasswordKeepsTheStoredOne()
    {
        addUser(db(), 3, QStringLiteral("asha"), QStringLiteral("CLERK"), QStringLiteral("kept"));
        const QString hashBefore = db().scalar(QStringLiteral("SELECT Password FROM Users WHERE UserID = 3"))
                                       .toString();
        UserStore store(db());
        QVERIFY(!store.modify(entry(QStringLiteral("asha"), QStringLiteral("Librarian"), std::nullopt, 3), Admin));
        // With std::nullopt the stored hash is kept unchanged, and the old password still signs
        // in.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Password FROM Users WHERE UserID = 3")).toString(), hashBefore);
        QCOMPARE(signIn(QStringLiteral("asha"), QStringLiteral("kept")), SignInCheck::Outcome::Accepted);
        // An emptied box is no password.
        QCOMPARE(refusalText(store.modify(entry(QStringLiteral("asha"), QStringLiteral("CLERK"), QString(), 3), Admin)),
                 QStringLiteral("Enter Password"));
    }

    // A position missing from the Position table is refused for a new user, but a user who already
    // has it may keep it.
    void aUserWhosePositionIsGoneKeepsIt()
    {
        addUser(db(), 3, QStringLiteral("asha"), QStringLiteral("Retired Role"), QStringLiteral("pw"));
        UserStore store(db());
        QVERIFY(!store.modify(entry(QStringLiteral("asha b"), QStringLiteral("Retired Role"), std::nullopt, 3), Admin));
        QCOMPARE(store.find(3)->position, QStringLiteral("Retired Role"));
    }

    // Clerk is user 3 here, so even changing its own password is refused, as are changes to user
    // 2; the sign-in and count afterwards show nothing changed.
    void onlyASuperUserChangesOrDeletesUsers()
    {
        addUser(db(), 3, QStringLiteral("asha"), QStringLiteral("CLERK"), QStringLiteral("pw"));
        UserStore store(db());
        const QString refused = QStringLiteral("Only a SUPER USER can change or delete users");
        QCOMPARE(refusalText(store.modify(
                     entry(QStringLiteral("asha"), QStringLiteral("CLERK"), QStringLiteral("x"), 3), Clerk)),
                 refused);
        QCOMPARE(refusalText(store.modify(entry(QStringLiteral("ADMIN"), SuperUserPosition, QStringLiteral("x"), 2),
                                          Clerk)),
                 refused);
        QCOMPARE(refusalText(store.remove(2, Clerk)), refused);
        QCOMPARE(signIn(QStringLiteral("admin"), QStringLiteral("secret")), SignInCheck::Outcome::Accepted);
        QCOMPARE(count(db(), QStringLiteral("SELECT Count(*) FROM Users")), 2LL);
    }

    void theSignedInAndTheLastSuperUserStay()
    {
        addUser(db(), 3, QStringLiteral("asha"), QStringLiteral("CLERK"), QStringLiteral("pw"));
        UserStore store(db());
        // otherAdmin claims the reserved position, but its Users row says CLERK; the
        // last-super-user rule counts from the Users rows, so user 2 is still the only one.
        const SignedInUser otherAdmin{3, SuperUserPosition}; // the signed-in one is 3, the only super user is 2
        QCOMPARE(refusalText(store.remove(2, otherAdmin)), QStringLiteral("The last SUPER USER cannot be deleted"));
        QCOMPARE(refusalText(store.modify(entry(QStringLiteral("ADMIN"), QStringLiteral("CLERK"), std::nullopt, 2),
                                          otherAdmin)),
                 QStringLiteral("The last SUPER USER must keep that position"));
        // User 2 is both the signed-in user and the last super user here; the message shows that
        // the signed-in check is made first.
        QCOMPARE(refusalText(store.remove(2, Admin)), QStringLiteral("The user who is signed in cannot be deleted"));
        QCOMPARE(store.find(2)->position, SuperUserPosition);

        QCOMPARE(refusalText(store.remove(3, Admin)), QString());
        QVERIFY(!store.find(3));
        // Removing an id that no longer exists is refused rather than passing silently.
        QCOMPARE(refusalText(store.remove(3, Admin)), QStringLiteral("This user no longer exists"));

        // With a second super user the first may go.
        addUser(db(), 4, QStringLiteral("deputy"), SuperUserPosition, QStringLiteral("pw"));
        QCOMPARE(refusalText(store.remove(2, SignedInUser{4, SuperUserPosition})), QString());
    }

    // With every insert into Users made to fail, modify throws. The row must come back whole in
    // name, position and password, with no transaction left open, so the write is undone as a
    // whole.
    void aFailureDuringAChangeLeavesTheOldRow()
    {
        addUser(db(), 3, QStringLiteral("asha"), QStringLiteral("CLERK"), QStringLiteral("pw"), QStringLiteral("Asha"));
        failInserts(db(), QStringLiteral("Users"));
        UserStore store(db());
        QVERIFY_THROWS_EXCEPTION(
            pl::RuntimeError,
            store.modify(entry(QStringLiteral("bea"), QStringLiteral("Librarian"), QStringLiteral("new"), 3), Admin));
        QVERIFY(!db().inTransaction());
        const std::optional<UserRow> kept = store.find(3);
        QVERIFY(kept);
        QCOMPARE(kept->name, QStringLiteral("asha"));
        QCOMPARE(kept->position, QStringLiteral("CLERK"));
        QCOMPARE(signIn(QStringLiteral("asha"), QStringLiteral("pw")), SignInCheck::Outcome::Accepted);
        QCOMPARE(count(db(), QStringLiteral("SELECT Count(*) FROM Users")), 2LL);
    }

    // The typed text is a prefix compared without case, also for letters outside ASCII, and
    // matched literally: *, %, _ and ? are no wildcards, and a quote needs no escaping. Text found
    // only inside a name matches nothing. The empty row fixes the order of the whole list.
    void theSearchMatchesTypedTextAsItself_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("empty lists all by name")
            << "" << QStringList{"*star", "50%", "a_b", "ADMIN", "anil", "O'Brien", "Ødegård"};
        QTest::newRow("prefix in any case") << "A" << QStringList{"a_b", "ADMIN", "anil"};
        QTest::newRow("star is a star") << "*" << QStringList{"*star"};
        QTest::newRow("percent is a percent") << "50%" << QStringList{"50%"};
        QTest::newRow("underscore is an underscore") << "a_" << QStringList{"a_b"};
        QTest::newRow("question mark matches nothing") << "?" << QStringList{};
        QTest::newRow("a quote") << "o'" << QStringList{"O'Brien"};
        QTest::newRow("other script, other case") << "øde" << QStringList{"Ødegård"};
        QTest::newRow("inside a name is no match") << "nil" << QStringList{};
    }
    void theSearchMatchesTypedTextAsItself()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        // Ids start at 3 to stay clear of user 2; these rows need no password because only names
        // are listed.
        qint64 id = 3;
        for (const char *name : {"anil", "a_b", "*star", "50%", "O'Brien", "Ødegård"})
            db().execute(QStringLiteral("INSERT INTO Users (UserID, UserName, UserPosition) VALUES (?, ?, 'CLERK')"),
                         {id++, QString::fromUtf8(name)});
        QCOMPARE(namesOf(UserStore(db()).list(typed)), listed);
    }

    // Adds one password, changes it to another, then copies the whole database into a plain file
    // with sqlcipher_export. It searches that file's raw bytes for each password, ADMIN's
    // included, in the typed and upper-case forms, as UTF-8 and as UTF-16.
    void noPasswordIsReadableInTheDecryptedFile()
    {
        UserStore store(db());
        UserEntry first = entry(QStringLiteral("asha"), QStringLiteral("CLERK"), QStringLiteral("Tangerine42"));
        QVERIFY(!store.add(first, Admin));
        QVERIFY(!store.modify(entry(QStringLiteral("asha"), QStringLiteral("CLERK"), QStringLiteral("Marmalade77"),
                                    first.id),
                              Admin));
        // A plain copy of the whole file, every page of it decrypted.
        const QString plain = m_file->home().file(QStringLiteral("plain.db"));
        QFile(plain).open(QIODevice::WriteOnly); // the file is opened without leave to create others
        db().executeScript(QStringLiteral("ATTACH DATABASE '%1' AS plaintext KEY '';"
                                          "SELECT sqlcipher_export('plaintext');"
                                          "DETACH DATABASE plaintext;")
                               .arg(plain));
        m_file->closeCompany();
        QFile file(plain);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains("asha")); // the export really holds the rows
        for (const QString &password :
             {QStringLiteral("Tangerine42"), QStringLiteral("Marmalade77"), QStringLiteral("secret")}) {
            for (const QString &form : {password, password.toUpper()}) {
                QVERIFY2(!bytes.contains(form.toUtf8()), qPrintable(form));
                // The UTF-16 code units of the QString in memory order, two bytes each.
                QVERIFY2(!bytes.contains(QByteArray(reinterpret_cast<const char *>(form.utf16()), form.size() * 2)),
                         qPrintable(form));
            }
        }
    }
};

QTEST_GUILESS_MAIN(UserStoreTest)
#include "tst_userstore.moc"
