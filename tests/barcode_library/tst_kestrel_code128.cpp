/*
 * Checks the Code 128 function of the loaded library: the exact result codes for chosen texts, the
 * empty-string refusals, how characters without a Windows-1252 code are handled, and that each
 * symbol decodes back to its text once drawn. Results are compared as Unicode code points, because
 * the library returns its glyphs as UTF-8. The glyph and refusal rows also check that the caller's
 * argument comes back unchanged.
 */
#include "tests/barcode_library/BarcodeScanner.h"
#include "tests/barcode_library/KestrelLibrary.h"

#include <QtTest>

using Function = KestrelLibrary::Function;
using Codes = QList<int>;

namespace {

// Unicode of each result character; the glyphs used all share their Windows-1252 code.
Codes codesOf(const QByteArray &utf8)
{
    Codes codes;
    // toUcs4 gives one value per character, so a two-byte UTF-8 glyph such as Ë counts once, as
    // 203.
    for (const char32_t c : QString::fromUtf8(utf8).toUcs4())
        codes << int(c);
    return codes;
}

QByteArray code128(const QByteArray &text)
{
    const KestrelLibrary::Call call = KestrelLibrary::call(Function::Code128, text);
    // A NULL result is turned into a marker text, so an empty refusal and a NULL result never
    // compare equal.
    return call.isNull ? QByteArray("<null>") : call.result;
}

} // namespace

class TestKestrelCode128 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void glyphCodes_data();
    void glyphCodes();
    void refusals_data();
    void refusals();
    void characterOutsideCodePageCountsAsQuestionMark();
    void renderedSymbolDecodes_data();
    void renderedSymbolDecodes();
};

void TestKestrelCode128::initTestCase()
{
    QString error;
    // Stops the whole run when the library or one of its entry points is missing, since every row
    // calls through it.
    QVERIFY2(KestrelLibrary::load(&error), qPrintable(error));
}

void TestKestrelCode128::glyphCodes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Codes>("codes");

    // Each row gives the full code sequence up to the closing 211, so a change in set choice,
    // value or weighted sum shows up as a mismatch.
    QTest::newRow("four digits start in set C") << QByteArray("1234") << Codes{210, 44, 66, 114, 211};
    QTest::newRow("odd leading digits end in set B") << QByteArray("12345") << Codes{210, 44, 66, 205, 53, 86, 211};
    QTest::newRow("letters in set B") << QByteArray("Hello") << Codes{209, 72, 101, 108, 108, 111, 108, 211};
    QTest::newRow("four digits end the text") << QByteArray("AB1234") << Codes{209, 65, 66, 204, 44, 66, 207, 211};
    QTest::newRow("last four places are digits") << QByteArray("A12345") << Codes{209, 65, 49, 204, 55, 77, 96, 211};
    QTest::newRow("four digits inside stay in B")
        << QByteArray("A1234B") << Codes{209, 65, 49, 50, 51, 52, 66, 122, 211};
    QTest::newRow("six digits inside switch")
        << QByteArray("A123456B") << Codes{209, 65, 204, 44, 66, 88, 205, 66, 112, 211};
    QTest::newRow("one digit") << QByteArray("1") << Codes{209, 49, 50, 211};
    QTest::newRow("three digits") << QByteArray("123") << Codes{209, 49, 50, 51, 40, 211};
    // Code 203 is copied as it is and weighs as value 98.
    QTest::newRow("code 203 passes through") << QByteArray("A\xc3\x8b"
                                                           "B")
                                             << Codes{209, 65, 203, 66, 55, 211};
    // Pairs worth 95 to 99 are written as codes 200 to 204.
    QTest::newRow("high pairs") << QByteArray("95969798") << Codes{210, 200, 201, 202, 203, 77, 211};
}

void TestKestrelCode128::glyphCodes()
{
    QFETCH(QByteArray, text);
    QFETCH(Codes, codes);

    const KestrelLibrary::Call call = KestrelLibrary::call(Function::Code128, text);
    QVERIFY(!call.isNull);
    QCOMPARE(codesOf(call.result), codes);
    // Code 128 writes nothing back, so the argument must come back as it was passed.
    QCOMPARE(call.chaineAfter, text);
}

void TestKestrelCode128::refusals_data()
{
    QTest::addColumn<QByteArray>("text");

    // A refused text gives an empty string, not NULL. é is refused here even though Windows-1252
    // has a code for it.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("tab") << QByteArray("A\tB");
    QTest::newRow("line feed") << QByteArray("AB\n");
    QTest::newRow("e acute") << QByteArray("caf\xc3\xa9");
    QTest::newRow("euro sign") << QByteArray("\xe2\x82\xac 5");
    QTest::newRow("delete") << QByteArray("A\x7f");
}

void TestKestrelCode128::refusals()
{
    QFETCH(QByteArray, text);

    const KestrelLibrary::Call call = KestrelLibrary::call(Function::Code128, text);
    QVERIFY(!call.isNull);
    QCOMPARE(call.result, QByteArray(""));
    QCOMPARE(call.chaineAfter, text);
}

void TestKestrelCode128::characterOutsideCodePageCountsAsQuestionMark()
{
    // A character with no Windows-1252 code, or a byte that is not UTF-8 at all, is encoded as if
    // it were '?'. This differs from é, which is refused outright.
    QCOMPARE(code128("A\xe4\xb8\xad"
                     "B"),
             code128("A?B")); // U+4E2D
    QCOMPARE(code128("A\xff"
                     "B"),
             code128("A?B")); // not UTF-8 at all
}

void TestKestrelCode128::renderedSymbolDecodes_data()
{
    QTest::addColumn<QByteArray>("text");

    for (const char *text : {"1234", "12345", "Hello", "AB1234", "A12345", "A1234B", "A123456B", "1", "123", "0042",
                             "000000", "9876543210", "Order 20240517-0001, shelf B7",
                             " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", "ABCdef12345678ghi90", "1a2b3c4d5e6f"})
        QTest::newRow(text) << QByteArray(text);

    // Longer than a 16-bit weighted sum allows: glyph 329 onwards.
    QByteArray mixed;
    // Each piece is 13 bytes, because the number stays six digits up to 100000 + 59*7919 = 567221.
    // Sixty pieces give 780 bytes of mixed letters, digits and punctuation.
    for (int i = 0; i < 60; ++i)
        mixed += "Book-" + QByteArray::number(100000 + i * 7919) + "/" + QByteArray(1, char('a' + i % 26));
    QTest::newRow("long mixed text") << mixed;
    QTest::newRow("long letters") << QByteArray(900, 'z');
}

void TestKestrelCode128::renderedSymbolDecodes()
{
    QFETCH(QByteArray, text);

    const QByteArray glyphs = code128(text);
    // Both a refusal and NULL fail here, since the round trip only means something for an accepted
    // text.
    QVERIFY(!glyphs.isEmpty() && glyphs != "<null>");
    const BarcodeScanner::Reading reading = BarcodeScanner::readGlyphs(kestrel::Symbology::Code128, glyphs);
    QVERIFY2(reading.found, qPrintable(reading.error));
    // The inputs are plain ASCII, so the UTF-8 text the scanner returns must match them byte for
    // byte.
    QCOMPARE(reading.text, text);
}

QTEST_MAIN(TestKestrelCode128)
#include "tst_kestrel_code128.moc"
