#include "platform/widgets/Geometry.h"
#include "platform/data/VbFormat.h"

#include <QtTest>

class FormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void numbersShowUpToFifteenDigits_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("binary error hidden") << 2.3 * 3 << "6.9";
        QTest::newRow("whole") << 42.0 << "42";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative fraction") << -0.25 << "-0.25";
        QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("large") << 1e15 << "1E+15";
        QTest::newRow("small") << 0.0001 << "0.0001";
        QTest::newRow("tiny") << 0.00001 << "1E-05";
        QTest::newRow("sum error hidden") << 0.1 + 0.2 << "0.3";
    }
    void numbersShowUpToFifteenDigits()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(pl::numberText(value), expected);
    }

    void datesUseEnglishMonthsWhateverTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QDate date(2024, 1, 5);
        QCOMPARE(pl::formatDate(date, QStringLiteral("dd-MMM-yy")), QStringLiteral("05-Jan-24"));
        QCOMPARE(pl::formatDate(QDate(2024, 3, 5), QStringLiteral("dd-MMM-yy")), QStringLiteral("05-Mar-24"));
        QCOMPARE(pl::formatDate(date, QStringLiteral("dd-MM-yyyy")), QStringLiteral("05-01-2024"));
        pl::setShortDateFormat(QStringLiteral("dd-MMM-yy"));
        QCOMPARE(pl::shortDate(QDate(2023, 12, 31)), QStringLiteral("31-Dec-23"));
        QLocale::setDefault(QLocale::c());
    }

    void generalDateShowsOnlyWhatIsSet()
    {
        pl::setShortDateFormat(QStringLiteral("dd-MMM-yy"));
        QCOMPARE(pl::generalDate(QDateTime(QDate(2024, 1, 5), QTime(15, 4, 5))), QStringLiteral("05-Jan-24 3:04:05 PM"));
        QCOMPARE(pl::generalDate(QDateTime(QDate(2024, 1, 5), QTime(0, 0))), QStringLiteral("05-Jan-24"));
    }

    void datesAreReadInEveryTypedForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("short form") << "05-Jan-24" << QDate(2024, 1, 5);
        QTest::newRow("short form, upper case") << "05-JAN-24" << QDate(2024, 1, 5);
        QTest::newRow("two-digit year 29") << "01-Feb-29" << QDate(2029, 2, 1);
        QTest::newRow("two-digit year 30") << "01-Feb-30" << QDate(1930, 2, 1);
        QTest::newRow("register form") << "31-12-2023" << QDate(2023, 12, 31);
        QTest::newRow("slashes") << "5/1/2024" << QDate(2024, 1, 5);
        QTest::newRow("iso") << "2024-01-05" << QDate(2024, 1, 5);
        QTest::newRow("iso with time") << "2024-01-05 10:00:00" << QDate(2024, 1, 5);
        QTest::newRow("impossible day") << "31-Feb-24" << QDate();
        QTest::newRow("not a date") << "yesterday" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void datesAreReadInEveryTypedForm()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const auto parsed = pl::parseDate(text);
        QCOMPARE(parsed.value_or(QDate()), expected);
    }

    void dateTimesRoundTripThroughTheStoredForm()
    {
        const QDateTime moment(QDate(2024, 7, 9), QTime(8, 30, 15));
        QCOMPARE(pl::isoDateTime(moment), QStringLiteral("2024-07-09 08:30:15"));
        QCOMPARE(pl::parseDateTime(pl::isoDateTime(moment)).value(), moment);
        QCOMPARE(pl::parseDateTime(QStringLiteral("09-Jul-24 8:30:15 AM")).value(), moment);
    }

    void twipsAndColours()
    {
        QCOMPARE(pl::twipsToPixels(9765), 651);
        QCOMPARE(pl::twipsToPixels(QRect(990, 400, 1275, 375)), QRect(66, 27, 85, 25));
        QCOMPARE(pl::vbColor(0xC0FFC0), QColor(0xC0, 0xFF, 0xC0));
        QCOMPARE(pl::vbColor(0xFEF7F3), QColor(0xF3, 0xF7, 0xFE));
        QCOMPARE(pl::toVbColor(QColor(0xF3, 0xF7, 0xFE)), 0xFEF7F3u);
        QCOMPARE(pl::roundHalfEven(2.5), 2LL);
        QCOMPARE(pl::roundHalfEven(3.5), 4LL);
    }
};

QTEST_GUILESS_MAIN(FormatsTest)
#include "tst_formats.moc"
