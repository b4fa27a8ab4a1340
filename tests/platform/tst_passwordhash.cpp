/*
 * Checks the password hash: a stored hash never contains the password text, verify matches the
 * password in any letter case, two hashes of one password differ, and verify rejects a wrong or
 * empty password and a stored plain-text password.
 */
#include "platform/crypto/PasswordHash.h"

#include <QtTest>

class PasswordHashTest : public QObject
{
    Q_OBJECT

private slots:
    void matchesInAnyCaseAndNeverStoresTheText()
    {
        const QString stored = pl::PasswordHash::hash(QStringLiteral("Secret1"));
        QVERIFY(!stored.contains(QLatin1String("Secret1"), Qt::CaseInsensitive));
        QVERIFY(pl::PasswordHash::verify(QStringLiteral("secret1"), stored));
        QVERIFY(pl::PasswordHash::verify(QStringLiteral("SECRET1"), stored));
        QVERIFY(!pl::PasswordHash::verify(QStringLiteral("secret2"), stored));
        QVERIFY(!pl::PasswordHash::verify(QString(), stored));
        // Salted: the same password hashes differently each time.
        QVERIFY(pl::PasswordHash::hash(QStringLiteral("Secret1")) != stored);
    }

    void aPlainTextInTheColumnNeverMatches()
    {
        // Even an empty password against an empty stored value fails.
        QVERIFY(!pl::PasswordHash::verify(QStringLiteral("admin"), QStringLiteral("admin")));
        QVERIFY(!pl::PasswordHash::verify(QString(), QString()));
    }
};

QTEST_GUILESS_MAIN(PasswordHashTest)
#include "tst_passwordhash.moc"
