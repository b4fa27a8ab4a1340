#include "administration/rules/CompanyInformation.h"
#include "core/session/ProgramState.h"
#include "tests/administration/StoreFixture.h"

#include <QtTest>

using namespace pagelark;
using namespace admintest;

namespace {

void addCompany(pl::Database &db, const QString &name, const QVariant &mailPassword = QVariant())
{
    db.execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, city, phone, email, OT3, OT4) "
                              "VALUES (?, 'Main Road', 'Northtown', '0123', 'old@example.org', 'old@example.org', ?)"),
               {name, mailPassword});
}

QVariant companyValue(pl::Database &db, const QString &column, int row = 0)
{
    pl::Recordset rows = db.query(QStringLiteral("SELECT %1 FROM Company ORDER BY rowid").arg(column));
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

    pl::Database &db() { return m_file->db(); }

private slots:
    void init() { m_file = std::make_unique<CompanyFile>(); }
    void cleanup() { m_file.reset(); }

    void readsTheLastRowAndOnlyWhetherAPasswordIsStored()
    {
        CompanyInformation info(db());
        QVERIFY(!info.read());
        addCompany(db(), QStringLiteral("First"), QStringLiteral("hunter2"));
        QVERIFY(info.read()->mailPasswordStored);
        addCompany(db(), QStringLiteral("Second"));
        const std::optional<CompanyInfo> shown = info.read();
        QCOMPARE(shown->name, QStringLiteral("Second"));
        QCOMPARE(shown->city, QStringLiteral("Northtown"));
        QCOMPARE(shown->senderEmail, QStringLiteral("old@example.org"));
        QVERIFY(!shown->mailPasswordStored);
    }

    void applyWritesEveryValueWholeIntoEveryRow()
    {
        addCompany(db(), QStringLiteral("First"), QStringLiteral("kept"));
        addCompany(db(), QStringLiteral("Second"), QStringLiteral("kept"));
        const QString longName = QStringLiteral("St. Mary's Higher Secondary School and Junior College of Arts");
        QVERIFY(longName.size() > 50);
        CompanyInfoChange change{longName,
                                 QStringLiteral("12 O'Connell St"),
                                 QStringLiteral("D'Souza Nagar"),
                                 QStringLiteral("+91 22 1234"),
                                 QStringLiteral("desk@school.example"),
                                 std::nullopt};
        QCOMPARE(CompanyInformation(db()).apply(change), 2);
        for (int row : {0, 1}) {
            QCOMPARE(companyValue(db(), QStringLiteral("CompanyName"), row).toString(), longName);
            QCOMPARE(companyValue(db(), QStringLiteral("Address"), row).toString(), QStringLiteral("12 O'Connell St"));
            QCOMPARE(companyValue(db(), QStringLiteral("city"), row).toString(), QStringLiteral("D'Souza Nagar"));
            QCOMPARE(companyValue(db(), QStringLiteral("phone"), row).toString(), QStringLiteral("+91 22 1234"));
            QCOMPARE(companyValue(db(), QStringLiteral("OT3"), row).toString(), QStringLiteral("desk@school.example"));
            QCOMPARE(companyValue(db(), QStringLiteral("OT4"), row).toString(), QStringLiteral("kept"));
        }
        QCOMPARE(CompanyInformation(db()).read()->name, longName);

        change.mailPassword = QStringLiteral("n3w'pass");
        CompanyInformation(db()).apply(change);
        QCOMPARE(companyValue(db(), QStringLiteral("OT4")).toString(), QStringLiteral("n3w'pass"));
        change.mailPassword = QString();
        CompanyInformation(db()).apply(change);
        QCOMPARE(companyValue(db(), QStringLiteral("OT4")).toString(), QString());
        QVERIFY(!CompanyInformation(db()).read()->mailPasswordStored);
    }

    void applyWithoutACompanyRowWritesNothing()
    {
        const CompanyInfoChange change{QStringLiteral("Name"), {}, {}, {}, QStringLiteral("a@b.example"), {}};
        QCOMPARE(CompanyInformation(db()).apply(change), 0);
        QCOMPARE(count(db(), QStringLiteral("SELECT Count(*) FROM Company")), 0LL);
    }

    void theSignedInProgramTakesTheNewDetails()
    {
        ProgramState state;
        state.CurrentCompanyName = QStringLiteral("Old");
        state.CurrentUserName = QStringLiteral("ADMIN");
        takeSignedInDetails(state, {QStringLiteral("New"), QStringLiteral("Road"), QStringLiteral("Southtown"),
                                    QStringLiteral("1"), QStringLiteral("new@example.org"), QStringLiteral("pw")});
        QCOMPARE(state.CurrentCompanyName, QStringLiteral("New"));
        QCOMPARE(state.CurrentCompanyCity, QStringLiteral("Southtown"));
        QCOMPARE(state.CurrentCompanyEmail, QStringLiteral("new@example.org"));
        QCOMPARE(state.CurrentUserName, QStringLiteral("ADMIN"));
    }
};

QTEST_GUILESS_MAIN(CompanyInformationTest)
#include "tst_companyinformation.moc"
