/*
 * Checks the EAN-8 and EAN-13 functions. They take exactly 7 or 12 ASCII digits, return a glyph
 * string and write the check digit back into the caller's buffer; anything else is refused with an
 * empty string and the buffer is left as it was. Further tests pin down when the write-back fits
 * the buffer, when a buffer is unusable so NULL comes back, and that each symbol, drawn at its
 * standard width, decodes to the extended digits. Rows carry the function as a data column, so one
 * test body serves both symbologies.
 */
#include "tests/barcode_library/BarcodeScanner.h"
#include "tests/barcode_library/KestrelLibrary.h"

#include <QtTest>

using Function = KestrelLibrary::Function;
// Lets QTest hold Function values in data columns.
Q_DECLARE_METATYPE(KestrelLibrary::Function)

class TestKestrelEan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void encodesAndAppendsCheckDigit_data();
    void encodesAndAppendsCheckDigit();
    void refusesAndLeavesArgument_data();
    void refusesAndLeavesArgument();
    void secondCallOnExtendedArgumentIsRefused();
    void writeBackNeedsRoom_data();
    void writeBackNeedsRoom();
    void unusableBufferGivesNull();
    void renderedSymbolDecodes_data();
    void renderedSymbolDecodes();
};

void TestKestrelEan::initTestCase()
{
    QString error;
    QVERIFY2(KestrelLibrary::load(&error), qPrintable(error));
}

void TestKestrelEan::encodesAndAppendsCheckDigit_data()
{
    QTest::addColumn<Function>("function");
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<QByteArray>("glyphs");
    QTest::addColumn<QByteArray>("argumentAfter");

    // The written-back argument gains the EAN check digit. For 9638507, the digits weighted
    // 3,1,3,… from the left sum to 27+6+9+8+15+0+21 = 86, and 90 - 86 gives 4.
    QTest::newRow("ean8 1234567") << Function::EAN8 << QByteArray("1234567") << QByteArray(":BCDE*fgha+")
                                  << QByteArray("12345670");
    QTest::newRow("ean8 9638507") << Function::EAN8 << QByteArray("9638507") << QByteArray(":JGDI*fahe+")
                                  << QByteArray("96385074");
    // With twelve digits the weights start at 1: 400638133393 sums to 89, which gives check digit
    // 1.
    QTest::newRow("ean13 400638133393") << Function::EAN13 << QByteArray("400638133393")
                                        << QByteArray("4AKGDSL*dddjdb+") << QByteArray("4006381333931");
    QTest::newRow("ean13 590123412345") << Function::EAN13 << QByteArray("590123412345")
                                        << QByteArray("5JKLCDO*bcdefh+") << QByteArray("5901234123457");
    QTest::newRow("ean13 zeros") << Function::EAN13 << QByteArray("000000000000") << QByteArray("0AAAAAA*aaaaaa+")
                                 << QByteArray("0000000000000");
}

void TestKestrelEan::encodesAndAppendsCheckDigit()
{
    QFETCH(Function, function);
    QFETCH(QByteArray, digits);
    QFETCH(QByteArray, glyphs);
    QFETCH(QByteArray, argumentAfter);

    const KestrelLibrary::Call call = KestrelLibrary::call(function, digits);
    QVERIFY(!call.isNull);
    QCOMPARE(call.result, glyphs);
    QCOMPARE(call.chaineAfter, argumentAfter);
}

void TestKestrelEan::refusesAndLeavesArgument_data()
{
    QTest::addColumn<Function>("function");
    QTest::addColumn<QByteArray>("text");

    // Wrong length, a non-digit anywhere, or a surrounding space all lead to refusal. The eight-
    // and thirteen-digit rows show that the caller cannot supply the check digit.
    QTest::newRow("ean8 empty") << Function::EAN8 << QByteArray();
    QTest::newRow("ean8 six digits and space") << Function::EAN8 << QByteArray("123456 ");
    QTest::newRow("ean8 letter") << Function::EAN8 << QByteArray("12345a7");
    QTest::newRow("ean8 eight digits") << Function::EAN8 << QByteArray("12345678");
    QTest::newRow("ean8 leading space") << Function::EAN8 << QByteArray(" 1234567");
    // Seven characters, one of them two bytes long in UTF-8: counted as one, refused as no digit.
    QTest::newRow("ean8 non-ascii") << Function::EAN8 << QByteArray("123456\xc3\xa9");
    // A digit outside ASCII is refused like any other non-ASCII character.
    QTest::newRow("ean8 arabic-indic digit") << Function::EAN8 << QByteArray("123456\xd9\xa7");
    QTest::newRow("ean13 eleven digits") << Function::EAN13 << QByteArray("40063813339");
    QTest::newRow("ean13 thirteen digits") << Function::EAN13 << QByteArray("4006381333931");
    // In ASCII, '/' sits just below '0' and ':' just above '9', so these two rows test both ends
    // of the digit range.
    QTest::newRow("ean13 slash") << Function::EAN13 << QByteArray("40063813339/");
    QTest::newRow("ean13 colon") << Function::EAN13 << QByteArray("40063813339:");
}

void TestKestrelEan::refusesAndLeavesArgument()
{
    QFETCH(Function, function);
    QFETCH(QByteArray, text);

    const KestrelLibrary::Call call = KestrelLibrary::call(function, text);
    QVERIFY(!call.isNull);
    QCOMPARE(call.result, QByteArray(""));
    QCOMPARE(call.chaineAfter, text);
}

void TestKestrelEan::secondCallOnExtendedArgumentIsRefused()
{
    // The first call grows the buffer to eight digits. Passing that back is a wrong-length
    // argument, so the second call refuses and writes nothing.
    const KestrelLibrary::Call first = KestrelLibrary::call(Function::EAN8, "1234567");
    QCOMPARE(first.chaineAfter, QByteArray("12345670"));
    const KestrelLibrary::Call second = KestrelLibrary::call(Function::EAN8, first.chaineAfter);
    QCOMPARE(second.result, QByteArray(""));
    QCOMPARE(second.chaineAfter, QByteArray("12345670"));
}

void TestKestrelEan::writeBackNeedsRoom_data()
{
    QTest::addColumn<Function>("function");
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<bool>("fits");

    // Capacity counts the NUL: seven digits, the check digit and the NUL need 9 bytes. A capacity
    // of 8 leaves no room for the terminator after the write-back.
    QTest::newRow("ean8 exact room") << Function::EAN8 << QByteArray("1234567") << 9 << true;
    QTest::newRow("ean8 no room for check digit") << Function::EAN8 << QByteArray("1234567") << 8 << false;
    QTest::newRow("ean13 exact room") << Function::EAN13 << QByteArray("400638133393") << 14 << true;
    QTest::newRow("ean13 no room for check digit") << Function::EAN13 << QByteArray("400638133393") << 13 << false;
}

void TestKestrelEan::writeBackNeedsRoom()
{
    QFETCH(Function, function);
    QFETCH(QByteArray, digits);
    QFETCH(int, capacity);
    QFETCH(bool, fits);

    const KestrelLibrary::Call call = KestrelLibrary::call(function, digits, capacity);
    // Without room, the function returns NULL instead of a glyph string, and the argument keeps
    // its original digits.
    QCOMPARE(call.isNull, !fits);
    // With room, the argument grows by exactly one character, the check digit.
    QCOMPARE(call.chaineAfter.size(), digits.size() + (fits ? 1 : 0));
    QVERIFY(call.chaineAfter.startsWith(digits));
}

void TestKestrelEan::unusableBufferGivesNull()
{
    // Not terminated inside the buffer the caller names.
    const KestrelLibrary::Call unterminated = KestrelLibrary::call(Function::EAN8, "1234567", 7);
    // At capacity 7, call() writes no NUL and strnlen stops at 7, so the argument reads back
    // unchanged.
    QVERIFY(unterminated.isNull);
    QCOMPARE(unterminated.chaineAfter, QByteArray("1234567"));

    // Capacity 0 gives a buffer with no NUL at all.
    QVERIFY(KestrelLibrary::call(Function::EAN13, "", 0).isNull);
}

void TestKestrelEan::renderedSymbolDecodes_data()
{
    QTest::addColumn<Function>("function");
    QTest::addColumn<QByteArray>("digits");

    QTest::newRow("ean8 1234567") << Function::EAN8 << QByteArray("1234567");
    QTest::newRow("ean8 9638507") << Function::EAN8 << QByteArray("9638507");
    QTest::newRow("ean8 0000000") << Function::EAN8 << QByteArray("0000000");
    QTest::newRow("ean8 8888888") << Function::EAN8 << QByteArray("8888888");
    // Every leading digit, so every parity pattern of the left half is drawn once.
    const char *ean13[] = {"012345678901", "112233445566", "234567890123", "345678901234", "456789012345",
                           "567890123456", "678901234567", "789012345678", "890123456789", "978014300723"};
    for (const char *digits : ean13)
        QTest::newRow(qPrintable(QStringLiteral("ean13 %1").arg(QLatin1String(digits))))
            << Function::EAN13 << QByteArray(digits);
}

void TestKestrelEan::renderedSymbolDecodes()
{
    QFETCH(Function, function);
    QFETCH(QByteArray, digits);

    const KestrelLibrary::Call call = KestrelLibrary::call(function, digits);
    QVERIFY(!call.result.isEmpty());
    const auto symbology = function == Function::EAN8 ? kestrel::Symbology::EAN8 : kestrel::Symbology::EAN13;
    const kestrel::ModuleMatrix modules = kestrel::glyphsToModules(symbology, call.result.toStdString());
    // The symbol must be one row high, with the standard 67 and 95 module widths of EAN-8 and
    // EAN-13.
    QCOMPARE(modules.height, 1);
    QCOMPARE(modules.width, function == Function::EAN8 ? 67 : 95);

    const BarcodeScanner::Reading reading = BarcodeScanner::readGlyphs(symbology, call.result);
    QVERIFY2(reading.found, qPrintable(reading.error));
    // The scanner reports every digit including the check digit, so the expected text is the
    // written-back argument, not the input.
    QCOMPARE(reading.text, call.chaineAfter);
}

QTEST_MAIN(TestKestrelEan)
#include "tst_kestrel_ean.moc"
