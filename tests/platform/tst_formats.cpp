// Numbers and dates read and print by one set of rules: the windows' Val, the SQL function the stores order by,
// a field read from a data file and the report engine must all agree on every case.

#include "platform/data/Database.h"
#include "platform/data/Today.h"
#include "platform/data/ValueText.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportExpression.h"
#include "platform/widgets/Geometry.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <numeric>

namespace {

// The value of a report expression on one row whose every field holds value.
QVariant reportValue(const QString &expression, const QVariant &value)
{
    // parse fills fields with the names the expression uses, and the one-row table below takes
    // exactly those names as its columns, so every field in the expression reads the same value.
    QStringList fields;
    const pl::ReportExpression parsed = pl::ReportExpression::parse(expression, fields);
    pl::ReportData data;
    data.columns = fields;
    data.rows.append(QVector<QVariant>(fields.size(), value));
    // Field i of the expression reads column i: iota fills the list with 0, 1, 2, and so on, one
    // entry per field.
    std::vector<int> columns(size_t(fields.size()));
    std::iota(columns.begin(), columns.end(), 0);
    const int row = 0;
    pl::ReportEvalContext context;
    context.data = &data;
    context.fieldColumns = &columns;
    context.row = row;
    // The scope is the single row 0, so an aggregate such as sum sees one value. The pointer to
    // the local row is used only within the evaluate call below.
    context.scopeRows = &row;
    context.scopeSize = 1;
    return parsed.evaluate(context);
}

} // namespace

// Each number and date rule is checked through every path that uses it, so no path can drift from
// the others. The paths are the free functions, the SQL function, a field read from the database
// and a report expression.
class FormatsTest : public QObject
{
    Q_OBJECT

private:
    // Holds the database file and the built locale. It lives as long as the test object, so every
    // test can use both.
    QTemporaryDir m_dir;
    pl::DatabasePtr m_db;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // One database is shared by every test in this class; the tests here only run SELECTs
        // against it and create no table.
        m_db = pl::Database::create(m_dir.filePath(QStringLiteral("values.db")), QStringLiteral("k"));
    }

    void textReadsAsTheSameNumberEverywhere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // Each row pairs a text with the number every reader must make of it. Reading stops at the
        // first character that cannot continue a number, so "1,200" gives 1 and "  7x" gives 7.
        QTest::newRow("decimal") << "12.50" << 12.5;
        QTest::newRow("thousands comma stops") << "1,200" << 1.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("leading blanks, trailing junk") << "  7x" << 7.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("negative") << "-3.25kg" << -3.25;
        QTest::newRow("plus sign") << "+8" << 8.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("signed exponent, capital") << "2.5E-2 m" << 0.025;
        QTest::newRow("d exponent") << "1D2" << 100.0;
        // An exponent mark with no digits after it is dropped and the digits before it stand, so
        // "4e" reads as 4. In "1D2" the D is read as an exponent mark, giving 100.
        QTest::newRow("exponent without digits") << "4e" << 4.0;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("point only") << "." << 0.0;
        // A number past the range of a double reads as 0 rather than as infinity.
        QTest::newRow("too large for a number") << "1e999" << 0.0;
        QTest::newRow("digits of another script") << "\u0661\u0662" << 0.0;
    }
    void textReadsAsTheSameNumberEverywhere()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(pl::Val(text), expected);
        const QByteArray utf8 = text.toUtf8();
        // The byte form is given the UTF-8 length rather than a terminator, so both overloads are
        // held to the same result.
        QCOMPARE(pl::Val(utf8.constData(), utf8.size()), expected);
        QCOMPARE(pl::valueNumber(text), expected);
        // The SQL function, a text field read as a number, and the report's sums.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT val(?)"), {text}).toDouble(), expected);
        // Binding the text makes Cost a text column, so number() has to read it by the same rule.
        pl::Recordset field = m_db->query(QStringLiteral("SELECT ? AS Cost"), {text});
        QVERIFY(field.next());
        QCOMPARE(field.number(QStringLiteral("Cost")), expected);
        // sum over a one-row scope returns that row's value, read as a number.
        QCOMPARE(reportValue(QStringLiteral("sum({Cost})"), text).toDouble(), expected);
    }

    void aWholeNumberTextIsNothingButANumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("digits") << "42" << true << 42.0;
        // Unlike Val, the whole text must be a number here. Blanks at either end are allowed, but
        // "12 kg" is refused, and so are the words nan and inf.
        QTest::newRow("blanks around") << " -1.5e3 " << true << -1500.0;
        QTest::newRow("trailing text") << "12 kg" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("not a number word") << "nan" << false << 0.0;
        QTest::newRow("infinity word") << "inf" << false << 0.0;
    }
    void aWholeNumberTextIsNothingButANumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const std::optional<double> number = pl::numberFromText(text);
        QCOMPARE(number.has_value(), isNumber);
        // The value is compared only when a number came back.
        if (number)
            QCOMPARE(*number, value);
    }

    // A German user's C locale writes the decimal point as a comma; the program's numbers must not notice.
    void numbersReadTheSameUnderACommaLocale()
    {
        // localedef compiles the de_DE locale into the temporary directory, so no system-wide
        // locale is needed. The test is skipped when the tool or the locale sources are missing.
        const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
        if (localedef.isEmpty())
            QSKIP("localedef is not installed");
        QProcess build;
        build.start(localedef, {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                QStringLiteral("UTF-8"), m_dir.filePath(QStringLiteral("de_DE.UTF-8"))});
        QVERIFY(build.waitForFinished(60000));
        if (build.exitCode() != 0)
            QSKIP("the de_DE locale sources are not installed (Debian package locales)");
        // LOCPATH makes the C library look for the built locale in the temporary directory.
        // Without it setlocale fails, and the QVERIFY stops the test there.
        qputenv("LOCPATH", m_dir.path().toLocal8Bit());
        QVERIFY(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
        // All three results are taken while the comma locale is active, but they are compared only
        // after it is undone. A failed QCOMPARE returns at once and would otherwise leave
        // LC_NUMERIC and LOCPATH set for the tests that follow.
        const double bytes = pl::Val("12.5", 4);
        const double sql = m_db->scalar(QStringLiteral("SELECT val('12.5')")).toDouble();
        const QString printed = pl::numberText(12.5);
        std::setlocale(LC_NUMERIC, "C");
        qunsetenv("LOCPATH");
        QCOMPARE(bytes, 12.5);
        QCOMPARE(sql, 12.5);
        QCOMPARE(printed, QStringLiteral("12.5"));
    }

    void numbersPrintTheSameEverywhere_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // 2.3 * 3 is 6.8999999999999995 as a double, and printing with fifteen significant digits
        // rounds it back to 6.9. The sum 0.1 + 0.2 becomes 0.3 the same way.
        QTest::newRow("binary error hidden") << 2.3 * 3 << "6.9";
        QTest::newRow("whole") << 42.0 << "42";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative fraction") << -0.25 << "-0.25";
        // Fifteen digits print whole, but 1e15 needs sixteen and switches to E notation with a
        // sign and at least two exponent digits, giving 1E+15. Likewise 0.00001 gives 1E-05, while
        // 0.0001 stays plain.
        QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("large") << 1e15 << "1E+15";
        QTest::newRow("large negative") << -2.5e20 << "-2.5E+20";
        QTest::newRow("small") << 0.0001 << "0.0001";
        QTest::newRow("tiny") << 0.00001 << "1E-05";
        QTest::newRow("sum error hidden") << 0.1 + 0.2 << "0.3";
    }
    void numbersPrintTheSameEverywhere()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(pl::numberText(value), expected);
        QCOMPARE(pl::valueText(value), expected);
        // A real field of a data file as a text box shows it, and the same number on a report.
        pl::Recordset field = m_db->query(QStringLiteral("SELECT ? AS Cost"), {value});
        QVERIFY(field.next());
        QCOMPARE(field.text(QStringLiteral("Cost")), expected);
        // The & operator turns the number into text before joining, so the report prints "="
        // followed by the same form.
        QCOMPARE(reportValue(QStringLiteral("\"=\" & {Cost}"), value).toString(), QStringLiteral("=") + expected);
    }

    void numbersFormatByPattern_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two decimals") << 1234.5 << "0.00"
                                      << "1234.50";
        // 0.125 is exact in binary, so this row tests the rounding rule itself. Half goes away
        // from zero to .13, where rounding half to even would give .12.
        QTest::newRow("grouped") << 1234567.125 << "#,##0.00"
                                 << "1,234,567.13";
        QTest::newRow("half rounds away from zero") << 2.5 << "0"
                                                    << "3";
        QTest::newRow("negative half") << -2.5 << "0"
                                       << "-3";
        // -0.004 rounds to zero and must print without a minus sign.
        QTest::newRow("no minus zero") << -0.004 << "0.00"
                                       << "0.00";
    }
    void numbersFormatByPattern()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(pl::formatNumber(value, pattern), expected);
    }

    void datesAreReadInOneListOfForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        // Accepted forms are day, month name and year with two or four year digits in any letter
        // case; day, month and year in digits; the same with slashes; the stored year-month-day
        // form with or without a time; and the general date with a 12-hour time. Blanks around the
        // text are ignored.
        QTest::newRow("short form") << "05-Jan-24" << QDate(2024, 1, 5);
        QTest::newRow("short form, upper case") << "05-JAN-24" << QDate(2024, 1, 5);
        QTest::newRow("short form, one-digit day") << "5-Jan-24" << QDate(2024, 1, 5);
        QTest::newRow("short form, four-digit year") << "05-Jan-2024" << QDate(2024, 1, 5);
        QTest::newRow("two-digit year 30") << "01-Feb-30" << QDate(2030, 2, 1);
        QTest::newRow("two-digit year 77") << "01-Feb-77" << QDate(1977, 2, 1);
        QTest::newRow("register form") << "31-12-2023" << QDate(2023, 12, 31);
        QTest::newRow("register form, two-digit year") << "05-01-24" << QDate(2024, 1, 5);
        QTest::newRow("slashes") << "5/1/2024" << QDate(2024, 1, 5);
        QTest::newRow("slashes with month name") << "05/Jan/24" << QDate(2024, 1, 5);
        QTest::newRow("stored form") << "2024-01-05" << QDate(2024, 1, 5);
        QTest::newRow("stored form with time") << "2024-01-05 10:00:00" << QDate(2024, 1, 5);
        QTest::newRow("general date") << "05-Jan-24 3:04:05 PM" << QDate(2024, 1, 5);
        QTest::newRow("blanks around") << "  05-Jan-24 " << QDate(2024, 1, 5);
        QTest::newRow("leap day") << "29-Feb-24" << QDate(2024, 2, 29);
        // Invalid days and months are refused rather than rolled over. So is any text that mixes
        // separators, uses dots, spells the month out, has a three-digit year or carries anything
        // after the date.
        QTest::newRow("impossible day") << "31-Feb-24" << QDate();
        QTest::newRow("day 32") << "32-01-2024" << QDate();
        QTest::newRow("month 13") << "2024-13-01" << QDate();
        QTest::newRow("mixed separators") << "05-Jan/24" << QDate();
        QTest::newRow("dots") << "05.01.2024" << QDate();
        QTest::newRow("full month name") << "05-January-24" << QDate();
        QTest::newRow("three-digit year") << "05-01-024" << QDate();
        QTest::newRow("time out of range") << "2024-01-05 25:00:00" << QDate();
        QTest::newRow("trailing text") << "05-Jan-24 soon" << QDate();
        QTest::newRow("not a date") << "yesterday" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void datesAreReadInOneListOfForms()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        // Two-digit years are resolved against this fixed day, so "77" gives 1977 and "30" gives
        // 2030 whatever the real clock says. The clock stays fixed until this object goes out of
        // scope.
        const pl::FixedToday today(QDate(2026, 6, 15));
        QCOMPARE(pl::parseDate(text).value_or(QDate()), expected);
        QCOMPARE(pl::valueDate(text).value_or(QDate()), expected);
        // The report prints a date it reads in any pattern; a text that is no date prints as it stands.
        const QString printed = reportValue(QStringLiteral("date({T1}, \"yyyy-MM-dd\")"), text).toString();
        // An invalid expected date means the text is no date, and the report must then print the
        // text unchanged.
        QCOMPARE(printed, expected.isValid() ? pl::isoDate(expected) : text);
    }

    void twoDigitYearsReadAsTheYearNearestToday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("twoDigits");
        QTest::addColumn<int>("expected");
        // With today in 2026 the window runs from 1976 to 2075. A two-digit year is placed at most
        // 49 years ahead and at most 50 years back, so 75 gives 2075 and 76 gives 1976.
        const QDate in2026(2026, 12, 14);
        QTest::newRow("2026: 26 is this year") << in2026 << 26 << 2026;
        QTest::newRow("2026: 29") << in2026 << 29 << 2029;
        QTest::newRow("2026: 30") << in2026 << 30 << 2030;
        QTest::newRow("2026: 31") << in2026 << 31 << 2031;
        QTest::newRow("2026: 75, 49 years ahead") << in2026 << 75 << 2075;
        QTest::newRow("2026: 76, 50 years back") << in2026 << 76 << 1976;
        QTest::newRow("2026: 77") << in2026 << 77 << 1977;
        QTest::newRow("2026: 99") << in2026 << 99 << 1999;
        QTest::newRow("2026: 00") << in2026 << 0 << 2000;
        QTest::newRow("2026: 25, last year") << in2026 << 25 << 2025;
        // The window moves with the clock, a year at a time.
        QTest::newRow("31 Dec 2079: 29") << QDate(2079, 12, 31) << 29 << 2029;
        QTest::newRow("1 Jan 2080: 29") << QDate(2080, 1, 1) << 29 << 2129;
        QTest::newRow("1 Jan 2080: 30") << QDate(2080, 1, 1) << 30 << 2030;
        QTest::newRow("2000: 50") << QDate(2000, 6, 1) << 50 << 1950;
        QTest::newRow("2000: 49") << QDate(2000, 6, 1) << 49 << 2049;
        QTest::newRow("1999: 99") << QDate(1999, 6, 1) << 99 << 1999;
        QTest::newRow("1999: 00") << QDate(1999, 6, 1) << 0 << 2000;
    }
    void twoDigitYearsReadAsTheYearNearestToday()
    {
        QFETCH(QDate, today);
        QFETCH(int, twoDigits);
        QFETCH(int, expected);
        {
            const pl::FixedToday fixed(today);
            QCOMPARE(pl::yearOfTwoDigits(twoDigits), expected);
            // The stored short form and the register form read by it; the report prints the same year.
            const QString yy = QStringLiteral("%1").arg(twoDigits, 2, 10, QLatin1Char('0'));
            QCOMPARE(pl::parseDate(QStringLiteral("01-Apr-") + yy).value_or(QDate()), QDate(expected, 4, 1));
            QCOMPARE(pl::parseDate(QStringLiteral("31/03/") + yy).value_or(QDate()), QDate(expected, 3, 31));
            QCOMPARE(reportValue(QStringLiteral("date({T1}, \"yyyy\")"), QStringLiteral("05-Jan-") + yy).toString(),
                     QString::number(expected));
        }
        // The clock runs again.
        QCOMPARE(pl::today(), QDate::currentDate());
        QCOMPARE(pl::thisYear(), QDate::currentDate().year());
    }

    void dateTimesReadInTheStoredAndGeneralForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        const QDate day(2024, 7, 9);
        // Twelve-hour times map 12 AM to hour 0 and 12 PM to hour 12, and an hour over 12 with AM
        // or PM is refused. The stored form needs seconds, and a date alone reads as midnight.
        QTest::newRow("stored") << "2024-07-09 08:30:15" << QDateTime(day, QTime(8, 30, 15));
        QTest::newRow("general, morning") << "09-Jul-24 8:30:15 AM" << QDateTime(day, QTime(8, 30, 15));
        QTest::newRow("general, afternoon") << "09-Jul-24 8:30:15 pm" << QDateTime(day, QTime(20, 30, 15));
        QTest::newRow("midnight hour") << "09-Jul-24 12:05:00 AM" << QDateTime(day, QTime(0, 5));
        QTest::newRow("noon hour") << "09-Jul-24 12:05:00 PM" << QDateTime(day, QTime(12, 5));
        QTest::newRow("date only is midnight") << "09-Jul-24" << QDateTime(day, QTime(0, 0));
        QTest::newRow("hour 13 with PM") << "09-Jul-24 13:05:00 PM" << QDateTime();
        QTest::newRow("no seconds") << "2024-07-09 08:30" << QDateTime();
    }
    void dateTimesReadInTheStoredAndGeneralForms()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QCOMPARE(pl::parseDateTime(text).value_or(QDateTime()), expected);
    }

    void dateTimesRoundTripThroughTheStoredAndGeneralForms()
    {
        // generalDate writes its date part in the short date form, so that form is set here before
        // the round trips.
        pl::setShortDateFormat(QStringLiteral("dd-MMM-yy"));
        const QDateTime moment(QDate(2024, 7, 9), QTime(15, 4, 5));
        QCOMPARE(pl::isoDateTime(moment), QStringLiteral("2024-07-09 15:04:05"));
        QCOMPARE(pl::parseDateTime(pl::isoDateTime(moment)).value(), moment);
        QCOMPARE(pl::generalDate(moment), QStringLiteral("09-Jul-24 3:04:05 PM"));
        QCOMPARE(pl::parseDateTime(pl::generalDate(moment)).value(), moment);
        // At midnight the general date leaves the time out altogether.
        QCOMPARE(pl::generalDate(QDateTime(moment.date(), QTime(0, 0))), QStringLiteral("09-Jul-24"));
    }

    void datesUseEnglishMonthsWhateverTheLocale()
    {
        // With German as the default locale, a locale-based MMM would give German month names. The
        // expected English results show that formatting ignores the default locale, and the German
        // name is refused on reading.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QDate date(2024, 1, 5);
        QCOMPARE(pl::formatDate(date, QStringLiteral("dd-MMM-yy")), QStringLiteral("05-Jan-24"));
        QCOMPARE(pl::formatDate(QDate(2024, 3, 5), QStringLiteral("dd-MMM-yy")), QStringLiteral("05-Mar-24"));
        QCOMPARE(pl::formatDate(date, QStringLiteral("dd-MM-yyyy")), QStringLiteral("05-01-2024"));
        QVERIFY(!pl::parseDate(QStringLiteral("05-Mär-24")));
        // The short forms are written without the locale; they must read the same as the English locale writes them.
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        // Each of the four starting days is advanced through twelve months, and both short forms
        // must match what Qt's US English locale writes. The day in year 24 checks the year digits
        // for a year below 100.
        for (const QDate &day : {QDate(1930, 1, 1), QDate(2005, 6, 30), QDate(2029, 12, 9), QDate(24, 2, 29)}) {
            for (int month = 0; month < 12; ++month) {
                const QDate shown = day.addMonths(month);
                QCOMPARE(pl::formatDate(shown, QStringLiteral("dd-MMM-yy")), english.toString(shown, "dd-MMM-yy"));
                QCOMPARE(pl::formatDate(shown, QStringLiteral("dd-MM-yyyy")), english.toString(shown, "dd-MM-yyyy"));
            }
        }
        pl::setShortDateFormat(QStringLiteral("dd-MMM-yy"));
        QCOMPARE(pl::shortDate(QDate(2023, 12, 31)), QStringLiteral("31-Dec-23"));
        // Puts back the C default locale so that the tests after this one format under it.
        QLocale::setDefault(QLocale::c());
    }

    void twipsAndColours()
    {
        // The expected pixels are the twips divided by 15 and rounded. For example, 9765 / 15 =
        // 651, and 400 / 15 = 26.67 gives 27.
        QCOMPARE(pl::twipsToPixels(9765), 651);
        QCOMPARE(pl::twipsToPixels(QRect(990, 400, 1275, 375)), QRect(66, 27, 85, 25));
        // The colour number keeps red in its lowest byte, so 0xFEF7F3 gives red 0xF3, green 0xF7
        // and blue 0xFE. The first row reads the same in either byte order.
        QCOMPARE(pl::vbColor(0xC0FFC0), QColor(0xC0, 0xFF, 0xC0));
        QCOMPARE(pl::vbColor(0xFEF7F3), QColor(0xF3, 0xF7, 0xFE));
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        QCOMPARE(pl::roundHalfEven(2.5), 2LL);
        QCOMPARE(pl::roundHalfEven(3.5), 4LL);
    }
};

// Runs the private slots in order under a QCoreApplication with no GUI, feeding each data-driven
// test the rows from its _data slot.
QTEST_GUILESS_MAIN(FormatsTest)
#include "tst_formats.moc"
