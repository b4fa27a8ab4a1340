/*
 * Tests PositionStore on a fresh company file for each test, whose only user is user 2 with the
 * reserved SuperUserPosition. Each position is one Position row plus five UserProfile rights rows
 * in a fixed entry order: Book, Card, User, Book Issue, Book Receipt. The tests read those rows
 * back directly, through RightsRow::lookup, and through find and list. They cover adding and
 * renaming a position. They also check that refusals and writes failing part-way leave both tables
 * as they were, that a held position cannot be removed, and how the search list and rights rows
 * without a Position row behave.
 */
#include "administration/rules/PositionStore.h"
#include "core/rules/session/RightsRow.h"
#include "tests/administration/StoreFixture.h"

#include <QtTest>

using namespace pagelark;
using namespace admintest;

namespace {

// Signed-in user 3 with an ordinary position, used wherever a change must be refused because it is
// not made by a super user.
const SignedInUser Clerk{3, QStringLiteral("CLERK")};

// Turns an accepted call (no refusal) into an empty string, so one QCOMPARE checks both that a
// refusal came and its exact text.
QString refusalText(const std::optional<PositionRefusal> &refusal)
{
    return refusal ? refusal->text : QString();
}

// The rights rows of a position as "Entry:AMDP" texts, in the order they were written.
QStringList rightsRows(pl::Database &db, qint64 positionId)
{
    // Joins the four Y/N flags in the order Add, Modify, Delete, Print, so "YNNN" means add only.
    // Add and Delete are quoted because they are SQL keywords. Ordering by rowid gives the order
    // in which the store inserted the rows, which ties each index of rights to its entry.
    pl::Recordset rows = db.query(
        QStringLiteral("SELECT Position, Entry, \"Add\" || Modify || \"Delete\" || Print AS Flags "
                       "FROM UserProfile WHERE PositionID = ? ORDER BY rowid"),
        {positionId});
    QStringList result;
    while (rows.next())
        result << rows.text(QStringLiteral("Position")) + u'/' + rows.text(QStringLiteral("Entry")) + u':'
                      + rows.text(QStringLiteral("Flags"));
    return result;
}

// Keeps the order that list returns, so comparing against an expected list also checks the sort.
QStringList namesOf(const std::vector<PositionRow> &rows)
{
    QStringList names;
    for (const PositionRow &row : rows)
        names << row.name;
    return names;
}

// An id of 0 marks a new position, whose id add fills in; the rights start all cleared, as the
// NNNN rows of the first test show.
PositionEntry position(const QString &name, qint64 id = 0)
{
    PositionEntry entry;
    entry.id = id;
    entry.name = name;
    return entry;
}

} // namespace

class PositionStoreTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyFile> m_file;

    pl::Database &db() { return m_file->company(); }

    // Adds as Admin and returns the id that add wrote into the entry. A refusal only prints a
    // warning, so callers that need a real id check it themselves.
    qint64 save(PositionEntry entry)
    {
        const std::optional<PositionRefusal> refusal = PositionStore(db()).add(entry, Admin);
        if (refusal)
            qWarning("refused: %s", qPrintable(refusal->text));
        return entry.id;
    }

private slots:
    void init()
    {
        m_file = std::make_unique<CompanyFile>();
        // Positions start empty, so the first one saved gets id 1.
        addUser(db(), 2, QStringLiteral("ADMIN"), SuperUserPosition, QStringLiteral("secret"));
    }
    void cleanup() { m_file.reset(); }

    void aNewPositionWritesOneRowPerEntry()
    {
        PositionEntry clerk = position(QStringLiteral("Clerk"));
        clerk.rights[0].add = true; // Book
        clerk.rights[1].add = true; // Card
        QCOMPARE(save(clerk), 1LL);
        QCOMPARE(db().scalar(QStringLiteral("SELECT PositionName FROM Position WHERE PositionID = 1")).toString(),
                 QStringLiteral("Clerk"));
        // Every entry gets a row even when all its flags are N, so a position always has exactly
        // five rights rows, written in this entry order.
        QCOMPARE(rightsRows(db(), 1), (QStringList{"Clerk/Book:YNNN", "Clerk/Card:YNNN", "Clerk/User:NNNN",
                                                   "Clerk/Book Issue:NNNN", "Clerk/Book Receipt:NNNN"}));

        PositionEntry desk = position(QStringLiteral("Desk"));
        desk.rights[4].print = true; // Book Receipt only
        QCOMPARE(save(desk), 2LL);
        // mid(3) skips the three cleared rows and checks that print on index 4 lands on Book
        // Receipt alone.
        QCOMPARE(rightsRows(db(), 2).mid(3), (QStringList{"Desk/Book Issue:NNNN", "Desk/Book Receipt:NNNY"}));

        const std::optional<PositionEntry> found = PositionStore(db()).find(1);
        QVERIFY(found);
        QCOMPARE(found->name, QStringLiteral("Clerk"));
        QVERIFY(found->rights == clerk.rights);
    }

    void theRightsRowIsFoundByTheWholeNameInAnyCase()
    {
        PositionEntry starred = position(QStringLiteral("Desk*"));
        starred.rights[0] = {true, true, false, false};
        save(starred);
        PositionEntry plain = position(QStringLiteral("Desk A"));
        save(plain);
        // The name is matched whole and without regard to case: "desk*" finds "Desk*", "Desk" is
        // no prefix match, and the ? in "D?sk*" is no wildcard.
        const RightsRow found = RightsRow::lookup(db(), QStringLiteral("Book"), QStringLiteral("desk*"));
        QVERIFY(found.found);
        // The brace list goes add, modify, delete (remove here), print, so {true, true, false,
        // false} reads back as add and modify only.
        QVERIFY(found.add && found.modify && !found.remove);
        QVERIFY(!RightsRow::lookup(db(), QStringLiteral("Book"), QStringLiteral("Desk A")).add);
        QVERIFY(!RightsRow::lookup(db(), QStringLiteral("Book"), QStringLiteral("Desk")).found);
        QVERIFY(!RightsRow::lookup(db(), QStringLiteral("Book"), QStringLiteral("D?sk*")).found);
    }

    // The reserved name is caught in any case and with blanks around it or doubled inside it, and
    // a name that differs from a stored one only in case counts as taken. A non-super user gets
    // the rights message for every name, the reserved one included, so that check comes before the
    // reserved-name check.
    void refusedPositionsChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bySuperUser");
        QTest::addColumn<QString>("message");
        const QString reserved = QStringLiteral("SUPER USER is kept for the first user and cannot be a position name");
        QTest::newRow("empty") << "" << true << "Enter Position Name";
        QTest::newRow("blanks") << "   " << true << "Enter Position Name";
        QTest::newRow("taken, other case") << "CLERK" << true << "Position Name already exists";
        for (const char *spelling : {"SUPER USER", "super user", "Super User", " SUPER  USER "}) {
            QTest::addRow("super user makes '%s'", spelling) << spelling << true << reserved;
            QTest::addRow("clerk makes '%s'", spelling)
                << spelling << false << "Only a SUPER USER can change positions and rights";
        }
        QTest::newRow("clerk makes any position")
            << "Helper" << false << "Only a SUPER USER can change positions and rights";
    }
    // Every row starts from one saved position with its five rights rows, then tries an entry with
    // every flag set, so any row a refused add wrote would show in the counts.
    void refusedPositionsChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(bool, bySuperUser);
        QFETCH(QString, message);
        save(position(QStringLiteral("Clerk")));
        PositionEntry entry = position(name);
        entry.rights.fill({true, true, true, true});
        QCOMPARE(refusalText(PositionStore(db()).add(entry, bySuperUser ? Admin : Clerk)), message);
        QCOMPARE(count(db(), QStringLiteral("SELECT Count(*) FROM Position")), 1LL);
        QCOMPARE(count(db(), QStringLiteral("SELECT Count(*) FROM UserProfile")), 5LL);
        QVERIFY(!RightsRow::lookup(db(), QStringLiteral("User"), SuperUserPosition).found);
    }

    // QVERIFY on the returned optional passes only when a refusal comes back. Renaming into the
    // reserved name is refused even for Admin, and Clerk may not remove the position.
    void aNonSuperUserCannotRenameIntoTheReservedName()
    {
        const qint64 id = save(position(QStringLiteral("Clerk")));
        PositionStore store(db());
        for (const SignedInUser &by : {Clerk, Admin})
            QVERIFY(store.modify(position(QStringLiteral("super user"), id), by));
        QVERIFY(store.remove(id, Clerk));
        QCOMPARE(store.find(id)->name, QStringLiteral("Clerk"));
    }

    // A rename keeps PositionID and rewrites the five rights rows under the new name. It carries
    // the new name to users whose UserPosition matched the old one in another case (user 3 has
    // "clerk"), but not to users of other positions. The quote in the new name must survive
    // storage.
    void aChangeKeepsTheKeyAndCarriesTheNameToItsUsers()
    {
        const qint64 clerk = save(position(QStringLiteral("Clerk")));
        const qint64 other = save(position(QStringLiteral("Other")));
        addUser(db(), 3, QStringLiteral("asha"), QStringLiteral("clerk"), QStringLiteral("pw"));
        addUser(db(), 4, QStringLiteral("bea"), QStringLiteral("Other"), QStringLiteral("pw"));
        PositionEntry renamed = position(QStringLiteral("Desk O'Neill"), clerk);
        renamed.rights[2] = {true, false, false, true};
        PositionStore store(db());
        QCOMPARE(refusalText(store.modify(renamed, Admin)), QString());
        QCOMPARE(count(db(), QStringLiteral("SELECT Count(*) FROM Position WHERE PositionID = ?"), {clerk}), 1LL);
        QCOMPARE(rightsRows(db(), clerk).value(2), QStringLiteral("Desk O'Neill/User:YNNY"));
        QCOMPARE(rightsRows(db(), clerk).size(), 5);
        QCOMPARE(db().scalar(QStringLiteral("SELECT UserPosition FROM Users WHERE UserID = 3")).toString(),
                 QStringLiteral("Desk O'Neill"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT UserPosition FROM Users WHERE UserID = 4")).toString(),
                 QStringLiteral("Other"));
        QVERIFY(RightsRow::lookup(db(), QStringLiteral("User"), QStringLiteral("Desk O'Neill")).add);
        // Saving under its own name again is no duplicate.
        QCOMPARE(refusalText(store.modify(renamed, Admin)), QString());
        // A rename into another position's name that differs only in case is refused and leaves
        // that position as it was.
        QCOMPARE(refusalText(store.modify(position(QStringLiteral("other"), clerk), Admin)),
                 QStringLiteral("Position Name already exists"));
        QCOMPARE(store.find(other)->name, QStringLiteral("Other"));
    }

    // failInserts makes inserts into UserProfile fail for the Book Issue entry, the fourth of the
    // five rows, so both modify and add throw part-way through. The checks show that every change
    // of the failed call is undone, including the renamed user, and that no transaction is left
    // open.
    void aFailureDuringAChangeLeavesTheOldRows()
    {
        PositionEntry clerk = position(QStringLiteral("Clerk"));
        clerk.rights[0] = {true, true, true, true};
        const qint64 id = save(clerk);
        addUser(db(), 3, QStringLiteral("asha"), QStringLiteral("Clerk"), QStringLiteral("pw"));
        const QStringList before = rightsRows(db(), id);
        failInserts(db(), QStringLiteral("UserProfile"), QStringLiteral("NEW.Entry = 'Book Issue'"));
        PositionEntry renamed = position(QStringLiteral("Desk"), id);
        QVERIFY_THROWS_EXCEPTION(pl::RuntimeError, PositionStore(db()).modify(renamed, Admin));
        QVERIFY(!db().inTransaction());
        QCOMPARE(rightsRows(db(), id), before);
        QCOMPARE(db().scalar(QStringLiteral("SELECT PositionName FROM Position WHERE PositionID = ?"), {id}).toString(),
                 QStringLiteral("Clerk"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT UserPosition FROM Users WHERE UserID = 3")).toString(),
                 QStringLiteral("Clerk"));
        // A new position that fails part-way leaves nothing either.
        PositionEntry fresh = position(QStringLiteral("Fresh"));
        // The failing insert set up above still stands, so adding fails at the same row; neither a
        // Position row nor any rights row of the new position may remain.
        QVERIFY_THROWS_EXCEPTION(pl::RuntimeError, PositionStore(db()).add(fresh, Admin));
        QCOMPARE(count(db(), QStringLiteral("SELECT Count(*) FROM Position")), 1LL);
        QCOMPARE(count(db(), QStringLiteral("SELECT Count(*) FROM UserProfile")), 5LL);
    }

    // A position is held while any user's UserPosition equals its name in any case (user 3 holds
    // "CLERK" against "Clerk"). Removing an unheld position deletes its Position row and every
    // rights row with its id.
    void aHeldPositionStays()
    {
        const qint64 clerk = save(position(QStringLiteral("Clerk")));
        const qint64 spare = save(position(QStringLiteral("Spare")));
        addUser(db(), 3, QStringLiteral("asha"), QStringLiteral("CLERK"), QStringLiteral("pw"));
        PositionStore store(db());
        QCOMPARE(refusalText(store.remove(clerk, Admin)),
                 QStringLiteral("Users still hold this position: give them another one first"));
        QCOMPARE(refusalText(store.remove(spare, Clerk)),
                 QStringLiteral("Only a SUPER USER can change positions and rights"));
        QCOMPARE(refusalText(store.remove(spare, Admin)), QString());
        QCOMPARE(rightsRows(db(), clerk).size(), 5);
        QVERIFY(rightsRows(db(), spare).isEmpty());
        QCOMPARE(count(db(), QStringLiteral("SELECT Count(*) FROM Position")), 1LL);
    }

    // The list takes names from Position rows and from rights rows that have no Position row
    // ("Orphan"). It leaves out the reserved name in any case and from either table. It filters by
    // a prefix compared without case, also for letters outside ASCII, and takes the typed text
    // literally: "*" finds only the name starting with a star, and "C*" finds nothing.
    void theListShowsEveryPositionButTheReservedOne_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("all") << "" << QStringList{"*Night", "Clerk", "clerk 2", "Orphan", "Óscar"};
        QTest::newRow("prefix in any case") << "CL" << QStringList{"Clerk", "clerk 2"};
        QTest::newRow("star is a star") << "*" << QStringList{"*Night"};
        QTest::newRow("a star matches no other name") << "C*" << QStringList{};
        QTest::newRow("other script") << "ós" << QStringList{"Óscar"};
    }
    void theListShowsEveryPositionButTheReservedOne()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        for (const char *name : {"Clerk", "clerk 2", "*Night", "Óscar"})
            save(position(QString::fromUtf8(name)));
        // Rows of the reserved name written by hand, and rights rows whose Position row is gone.
        db().execute(
            QStringLiteral("INSERT INTO UserProfile (PositionID, Position, Entry) VALUES (20, 'super user', 'Book')"));
        db().execute(QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES (21, 'SUPER USER')"));
        db().execute(QStringLiteral("INSERT INTO UserProfile (PositionID, Position, Entry, \"Add\") "
                                    "VALUES (30, 'Orphan', 'Card', 'Y')"));
        QCOMPARE(namesOf(PositionStore(db()).list(typed)), listed);
    }

    // Rights rows whose Position row is missing still make a position. nextPositionId counts their
    // id (7 gives 8), find takes the name from them and clears the entries that have no row, and
    // modify writes the missing Position row and the four missing rights rows.
    void orphanedRightsRowsCanBeSavedWhole()
    {
        db().execute(
            QStringLiteral("INSERT INTO UserProfile (PositionID, Position, Entry, \"Add\", Modify, \"Delete\", Print) "
                           "VALUES (7, 'Orphan', 'Card', 'Y', 'N', 'N', 'N')"));
        PositionStore store(db());
        QCOMPARE(store.nextPositionId(), 8LL);
        std::optional<PositionEntry> orphan = store.find(7);
        QVERIFY(orphan);
        QVERIFY(orphan->rights[1].add);
        QVERIFY(!orphan->rights[0].add); // an entry without a row starts cleared
        QCOMPARE(refusalText(store.modify(*orphan, Admin)), QString());
        QCOMPARE(db().scalar(QStringLiteral("SELECT PositionName FROM Position WHERE PositionID = 7")).toString(),
                 QStringLiteral("Orphan"));
        QCOMPARE(rightsRows(db(), 7).size(), 5);
    }

    // With both tables empty the next id is 1, and find returns nothing rather than an empty
    // position.
    void theFirstPositionGetsOne()
    {
        QCOMPARE(PositionStore(db()).nextPositionId(), 1LL);
        QVERIFY(!PositionStore(db()).find(1));
    }
};

QTEST_GUILESS_MAIN(PositionStoreTest)
#include "tst_positionstore.moc"
