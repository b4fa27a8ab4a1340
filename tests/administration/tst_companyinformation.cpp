/*
 * Tests CompanyInformation, which reads and rewrites the Company table of a company file, together
 * with MailPassword, which keeps the sender's mail password in a secret store for the company
 * folder instead of the OT4 column. init gives every case a fresh CompanyFile, and info() builds a
 * new CompanyInformation on each call, so no object carries state between steps. storedPassword
 * first makes MailPassword forget what this run remembers, so it reports what the store itself
 * holds. The cases need a test keyring, which initTestCase checks once.
 */
#include "administration/rules/CompanyInformation.h"
#include "core/rules/mail/MailPassword.h"
#include "core/rules/session/ProgramState.h"
#include "tests/administration/StoreFixture.h"

#include <QFileInfo>
#include <QtTest>

using namespace pagelark;
using namespace admintest;

namespace {

// Adds a Company row with fixed address fields, the same address in email and OT3, and the given
// mail password, NULL by default, in OT4.
void addCompany(pl::Database &db, const QString &name, const QVariant &mailPassword = QVariant())
{
    db.execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, city, phone, email, OT3, OT4) "
                              "VALUES (?, 'Main Road', 'Northtown', '0123', 'old@example.org', 'old@example.org', ?)"),
               {name, mailPassword});
}

// Returns the column's value in the given row, counting from 0 in insertion order, or an invalid
// QVariant when there are fewer rows; the column name is pasted into the SQL.
QVariant companyValue(pl::Database &db, const QString &column, int row = 0)
{
    pl::Recordset rows = db.query(QStringLiteral("SELECT %1 FROM Company ORDER BY rowid").arg(column));
    // next is called row + 1 times, so row 0 needs one successful step.
    for (int i = 0; i <= row; ++i)
        if (!rows.next())
            return QVariant();
    return rows.value(0);
}

} // namespace

class CompanyInformationTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyFile> m_file;

    pl::Database &db() { return m_file->company(); }
    // The folder of the company file.
    QString folder() { return QFileInfo(m_file->companyPath()).path(); }
    // A new object on every call, built on the company database and its folder.
    CompanyInformation info() { return CompanyInformation(db(), folder()); }

    // What the secret store itself holds for the company, not what this run keeps in memory.
    std::optional<QString> storedPassword()
    {
        // Without forgetting, current could answer from what this run remembers rather than from
        // the store.
        MailPassword::forgetThisRun();
        return MailPassword(folder()).current();
    }

private slots:
    void initTestCase()
    {
        // The secret store cases are only meaningful with the test keyring, set by running through
        // the wrapper.
        QVERIFY2(qEnvironmentVariableIsSet("PAGELARK_TEST_KEYRING"), "run through tests/support/with-keyring");
    }
    void init() { m_file = std::make_unique<CompanyFile>(); }
    void cleanup() { m_file.reset(); }

    void readsTheLastRowAndOnlyWhetherAPasswordIsKnown()
    {
        // With no Company row, read gives no information at all.
        QVERIFY(!info().read());
        addCompany(db(), QStringLiteral("First"));
        // mailPasswordStored reports only whether the store holds a password, never the password.
        QVERIFY(!info().read()->mailPasswordStored);
        MailPassword(folder()).keep(QStringLiteral("hunter2"));
        QVERIFY(info().read()->mailPasswordStored);
        // With a second row, read shows the last row.
        addCompany(db(), QStringLiteral("Second"));
        const std::optional<CompanyInfo> shown = info().read();
        QCOMPARE(shown->name, QStringLiteral("Second"));
        QCOMPARE(shown->city, QStringLiteral("Northtown"));
        QCOMPARE(shown->senderEmail, QStringLiteral("old@example.org"));
        QVERIFY(shown->mailPasswordStored);
    }

    // Two rows with passwords of their own: an untouched password box gives every row the current one,
    // which lives in the secret store, and no row keeps one in the file.
    void applyWritesEveryValueWholeIntoEveryRow()
    {
        addCompany(db(), QStringLiteral("First"), QStringLiteral("first-pass"));
        addCompany(db(), QStringLiteral("Second"), QStringLiteral("second-pass"));
        // The name is checked to exceed 50 characters, and the texts carry quotes, so both are
        // shown to be written whole.
        const QString longName = QStringLiteral("St. Mary's Higher Secondary School and Junior College of Arts");
        QVERIFY(longName.size() > 50);
        CompanyInfoChange change{longName,
                                 QStringLiteral("12 O'Connell St"),
                                 QStringLiteral("D'Souza Nagar"),
                                 QStringLiteral("+91 22 1234"),
                                 QStringLiteral("desk@school.example"),
                                 std::nullopt};
        // apply reports how many rows it wrote and whether the password was kept only for this
        // run.
        const CompanyInfoApplied applied = info().apply(change);
        QCOMPARE(applied.rows, 2);
        QVERIFY(!applied.passwordForThisRunOnly);
        for (int row : {0, 1}) {
            QCOMPARE(companyValue(db(), QStringLiteral("CompanyName"), row).toString(), longName);
            QCOMPARE(companyValue(db(), QStringLiteral("Address"), row).toString(), QStringLiteral("12 O'Connell St"));
            QCOMPARE(companyValue(db(), QStringLiteral("city"), row).toString(), QStringLiteral("D'Souza Nagar"));
            QCOMPARE(companyValue(db(), QStringLiteral("phone"), row).toString(), QStringLiteral("+91 22 1234"));
            QCOMPARE(companyValue(db(), QStringLiteral("OT3"), row).toString(), QStringLiteral("desk@school.example"));
            // Sign-in reads the sender address from email.
            QCOMPARE(companyValue(db(), QStringLiteral("email"), row).toString(),
                     QStringLiteral("desk@school.example"));
            // OT4 is emptied in every row, so no row keeps a password in the file.
            QCOMPARE(companyValue(db(), QStringLiteral("OT4"), row).toString(), QString());
        }
        // The current password was the first row's: the one the mail went out with.
        QCOMPARE(storedPassword(), std::optional<QString>(QStringLiteral("first-pass")));
        QCOMPARE(info().read()->name, longName);

        // A new password with a quote in it replaces the stored one unchanged, and OT4 stays
        // empty.
        change.mailPassword = QStringLiteral("n3w'pass");
        info().apply(change);
        QCOMPARE(storedPassword(), std::optional<QString>(QStringLiteral("n3w'pass")));
        QCOMPARE(companyValue(db(), QStringLiteral("OT4")).toString(), QString());
        // An empty password is stored as empty, and read then reports no password stored.
        change.mailPassword = QString();
        info().apply(change);
        QCOMPARE(storedPassword(), std::optional<QString>(QString()));
        QVERIFY(!info().read()->mailPasswordStored);
    }

    void applyWithoutACompanyRowWritesNothing()
    {
        // Without any Company row, apply writes no row, adds none, and stores no password.
        const CompanyInfoChange change{QStringLiteral("Name"), {}, {}, {}, QStringLiteral("a@b.example"),
                                       QStringLiteral("pw")};
        QCOMPARE(info().apply(change).rows, 0);
        QCOMPARE(count(db(), QStringLiteral("SELECT Count(*) FROM Company")), 0LL);
        QCOMPARE(storedPassword(), std::optional<QString>(QString()));
    }

    void theSignedInProgramTakesTheNewDetails()
    {
        // A signed-in program's state with an old company name and a user.
        ProgramState state;
        state.CurrentCompanyName = QStringLiteral("Old");
        state.CurrentUserName = QStringLiteral("ADMIN");
        // takeSignedInDetails copies the new name, city and email into the state.
        takeSignedInDetails(state, {QStringLiteral("New"), QStringLiteral("Road"), QStringLiteral("Southtown"),
                                    QStringLiteral("1"), QStringLiteral("new@example.org"), QStringLiteral("pw")});
        QCOMPARE(state.CurrentCompanyName, QStringLiteral("New"));
        QCOMPARE(state.CurrentCompanyCity, QStringLiteral("Southtown"));
        QCOMPARE(state.CurrentCompanyEmail, QStringLiteral("new@example.org"));
        // The signed-in user is left as it was.
        QCOMPARE(state.CurrentUserName, QStringLiteral("ADMIN"));
    }
};

QTEST_GUILESS_MAIN(CompanyInformationTest)
#include "tst_companyinformation.moc"
