/*
 * Checks the PDF417 function in two ways: by reading its glyph output back into codewords and
 * comparing them with expected values, and by drawing each symbol and decoding it with zxing-cpp.
 * readSymbol parses the row layout and maps every three-letter group to a codeword through the
 * cluster tables of Pdf417Tables. A SymbolReading therefore carries rows, columns, error
 * correction level, the codewords in row order, and the row indicators kept apart. Further tests
 * pin the layout chosen for each data size, the refusal of overlong text, the error correction
 * coefficients and the cluster tables themselves.
 */
#include "barcode_library/Class1.h"
#include "barcode_library/Pdf417Tables.h"
#include "tests/barcode_library/BarcodeScanner.h"
#include "tests/barcode_library/KestrelLibrary.h"

#include <QCryptographicHash>
#include <QtTest>

#include <numeric>

using Function = KestrelLibrary::Function;
using Codewords = QList<int>;

namespace {

// A glyph result read back into codewords with the font's letter tables.
struct SymbolReading
{
    // Stays false when the text breaks the row format; the other fields may then be partly filled.
    bool wellFormed = false;
    int rows = 0;
    int columns = 0;
    // Stays -1 unless at least two rows were read.
    int level = -1;
    Codewords codewords; // rows x columns, row indicators left out
    Codewords leftIndicators;
    Codewords rightIndicators;

    // Data codewords: after the length descriptor, before padding and error correction.
    Codewords data() const
    {
        // The first codeword is the length descriptor and counts itself, so count - 1 codewords
        // follow. With {2, 29, …}, data() is {29}. Trailing 900s are dropped as padding.
        const int count = codewords.value(0);
        Codewords data = codewords.mid(1, count - 1);
        while (!data.isEmpty() && data.last() == 900)
            data.removeLast();
        return data;
    }
};

int codewordOf(int cluster, const QByteArray &letters)
{
    // Three reverse lookups are built once. Each cluster table is a run of three-letter glyphs,
    // with codeword v at offset 3 * v.
    static const auto lookups = [] {
        std::array<QHash<QByteArray, int>, 3> maps;
        for (size_t c = 0; c < 3; ++c) {
            const std::string_view glyphs = kestrel::pdf417::ClusterGlyphs[c];
            for (int v = 0; v < kestrel::pdf417::CodewordCount; ++v)
                maps[c].insert(QByteArray(glyphs.data() + 3 * v, 3), v);
        }
        return maps;
    }();
    // Returns -1 for a glyph not in that cluster's table, which readSymbol treats as a malformed
    // symbol.
    return lookups[size_t(cluster)].value(letters, -1);
}

SymbolReading readSymbol(const QByteArray &glyphs)
{
    SymbolReading symbol;
    // Every symbol ends with '-' and CRLF. The final CRLF is chopped so that split('\n') yields no
    // empty last row.
    if (!glyphs.endsWith("-\r\n"))
        return symbol;
    const QList<QByteArray> rows = glyphs.chopped(2).split('\n');
    symbol.rows = int(rows.size());
    for (int r = 0; r < symbol.rows; ++r) {
        QByteArray row = rows[r];
        if (row.endsWith('\r'))
            row.chop(1);
        // A row is '+*', then three letters and '*' per codeword, then '-': 3 + 4 * n bytes. For
        // example, one data column plus its two indicators gives 15 bytes.
        if (!row.startsWith("+*") || !row.endsWith('-') || (row.size() - 3) % 4 != 0)
            return symbol;
        const int perRow = int(row.size() - 3) / 4; // indicators included
        if (r == 0)
            symbol.columns = perRow - 2;
        if (perRow - 2 != symbol.columns)
            return symbol;
        for (int i = 0; i < perRow; ++i) {
            if (row.at(2 + 4 * i + 3) != '*')
                return symbol;
            // Rows cycle through the three clusters, so row r is looked up in table r % 3.
            const int value = codewordOf(r % 3, row.mid(2 + 4 * i, 3));
            if (value < 0)
                return symbol;
            if (i == 0)
                symbol.leftIndicators << value;
            else if (i == perRow - 1)
                symbol.rightIndicators << value;
            else
                symbol.codewords << value;
        }
    }
    if (symbol.rows >= 2)
        symbol.level = (symbol.leftIndicators[1] - (symbol.rows - 1) % 3) / 3;
    symbol.wellFormed = true;
    return symbol;
}

QByteArray pdf417(const QByteArray &text)
{
    const KestrelLibrary::Call call = KestrelLibrary::call(Function::PDF417, text);
    return call.isNull ? QByteArray("<null>") : call.result;
}

QByteArray toUtf8(const QByteArray &windows1252)
{
    // Latin-1 and Windows-1252 share every code outside 128 to 159, so for these inputs fromLatin1
    // gives the intended characters.
    return QString::fromLatin1(windows1252).toUtf8(); // the tests use no codes 128 to 159 here
}

} // namespace

class TestKestrelPdf417 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dataCodewords_data();
    void dataCodewords();
    void zeroBytesGroup();
    void singleLetterSymbol();
    void alphabetTwice();
    void capacityLimits_data();
    void capacityLimits();
    void layoutByDataCount();
    void overlongTextsAreRefused_data();
    void overlongTextsAreRefused();
    void errorCorrectionCoefficients();
    void clusterTables();
    void renderedSymbolDecodes_data();
    void renderedSymbolDecodes();
};

void TestKestrelPdf417::initTestCase()
{
    QString error;
    QVERIFY2(KestrelLibrary::load(&error), qPrintable(error));
}

void TestKestrelPdf417::dataCodewords_data()
{
    QTest::addColumn<QByteArray>("text"); // Windows-1252 with no codes 128 to 159
    QTest::addColumn<Codewords>("codewords");

    QTest::newRow("A") << QByteArray("A") << Codewords{29};
    QTest::newRow("Ab") << QByteArray("Ab") << Codewords{27, 59};
    QTest::newRow("aB") << QByteArray("aB") << Codewords{810, 811};
    QTest::newRow("a!") << QByteArray("a!") << Codewords{810, 880};
    QTest::newRow("A b") << QByteArray("A b") << Codewords{26, 811};
    QTest::newRow("#a") << QByteArray("#a") << Codewords{855, 810};
    QTest::newRow("ab1234cd") << QByteArray("ab1234cd") << Codewords{810, 58, 32, 94, 812, 119};
    QTest::newRow("tab") << QByteArray("Tab\there") << Codewords{597, 1, 882, 214, 514};
    QTest::newRow("cr lf") << QByteArray("a\r\nb") << Codewords{810, 865, 345, 897, 59};
    // Seven digits between letters stay in text, while eight switch to numeric. At the end of the
    // text seven digits already switch, and at the start eight are needed, as the rows below show.
    QTest::newRow("7 digits between text")
        << QByteArray("ABC1234567DEF") << Codewords{1, 88, 32, 94, 156, 238, 94, 179};
    QTest::newRow("8 digits between text")
        << QByteArray("ABC12345678DEF") << Codewords{1, 89, 902, 138, 628, 478, 900, 94, 179};
    QTest::newRow("6 digits end") << QByteArray("ABC123456") << Codewords{1, 88, 32, 94, 156};
    QTest::newRow("7 digits end") << QByteArray("ABC1234567") << Codewords{1, 89, 902, 13, 782, 767};
    QTest::newRow("7 digits start") << QByteArray("1234567DEF") << Codewords{841, 63, 125, 187, 843, 125};
    QTest::newRow("8 digits start") << QByteArray("12345678DEF") << Codewords{902, 138, 628, 478, 900, 94, 179};
    // The digits with a 1 put in front are written in base 900: 11234567 = 13*810000 + 782*900 +
    // 767. A lone "1" becomes 11 the same way.
    QTest::newRow("digits only") << QByteArray("1234567") << Codewords{902, 13, 782, 767};
    QTest::newRow("one digit") << QByteArray("1") << Codewords{902, 11};
    QTest::newRow("45 ones") << QByteArray(45, '1') << Codewords{902, 485, 624, 195, 647, 193, 431, 299, 2,
                                                                 752, 141, 640, 160, 581, 556, 711, 11};
    QTest::newRow("text then byte") << QByteArray("A\x07"
                                                  "B")
                                    << Codewords{29, 901, 7, 66};
    QTest::newRow("byte shift in text") << QByteArray("AB\x07"
                                                      "CD")
                                        << Codewords{1, 913, 7, 900, 63};
    // Three digits between bytes stay in the byte run as their ASCII values 49 to 51, while the
    // four-digit row below switches to numeric.
    QTest::newRow("short digits between bytes") << QByteArray("\x07"
                                                              "123\x07")
                                                << Codewords{901, 7, 49, 50, 51, 7};
    // A single byte after a numeric run needs a byte latch: the one-byte shift is a text-mode codeword.
    QTest::newRow("byte after numeric") << QByteArray("\x07"
                                                      "1234\x07")
                                        << Codewords{913, 7, 902, 12, 434, 901, 7};
    QTest::newRow("byte numeric text") << QByteArray("\x07"
                                                     "1AB")
                                       << Codewords{913, 7, 902, 11, 900, 1};
    QTest::newRow("digit joins bytes") << QByteArray("1\x07"
                                                     "AB")
                                       << Codewords{901, 49, 7, 900, 1};
    // Six bytes take five codewords in base 900. The seventh byte of the next row is left over and
    // written as its own value, the final 1.
    QTest::newRow("six bytes") << QByteArray("\x01\x02\x03\x04\x05\x06") << Codewords{924, 1, 620, 89, 74, 846};
    QTest::newRow("seven bytes") << QByteArray(7, '\x01') << Codewords{901, 1, 614, 144, 886, 681, 1};
}

void TestKestrelPdf417::dataCodewords()
{
    QFETCH(QByteArray, text);
    QFETCH(Codewords, codewords);

    // The text is converted to UTF-8 before the call. Only data() is compared, so the descriptor,
    // padding and error correction are left out.
    const SymbolReading symbol = readSymbol(pdf417(toUtf8(text)));
    QVERIFY(symbol.wellFormed);
    QCOMPARE(symbol.data(), codewords);
}

void TestKestrelPdf417::zeroBytesGroup()
{
    // NUL cannot cross the C interface; the class takes it.
    std::string text("\0\0\0\0\0\x07", 6);
    const std::string glyphs = kestrel::Class1().pdf417(text);
    // The five zero bytes and the 7 form one six-byte group whose base-900 value is 7. After the
    // first codeword, this gives four 0s and a 7.
    QCOMPARE(readSymbol(QByteArray::fromStdString(glyphs)).data(), (Codewords{924, 0, 0, 0, 0, 7}));
}

void TestKestrelPdf417::singleLetterSymbol()
{
    const QByteArray glyphs = pdf417("A");
    // The whole glyph text is pinned, so any change to clustering, indicators or error correction
    // shows up here.
    const QByteArray expected = "+*unk*ypy*urA*-\r\n+*yog*yrj*yos*-\r\n+*pjk*Dcb*pDw*-\r\n+*fxy*wsr*pxy*-\r\n"
                                "+*psc*rxb*psk*-\r\n+*yrB*luw*xjB*-\r\n+*dts*odk*dvk*-\r\n+*xFA*Czg*pzj*-\r\n"
                                "+*drs*bkd*dly*-\r\n+*csa*frA*css*-\r\n";
    QCOMPARE(glyphs, expected);
    const SymbolReading symbol = readSymbol(glyphs);
    // One data column: descriptor 2, data codeword 29 and the eight error correction codewords of
    // level 2, ten rows in all.
    QCOMPARE(symbol.codewords, (Codewords{2, 29, 478, 509, 903, 637, 74, 490, 760, 21}));
    QCOMPARE(symbol.level, 2);
}

void TestKestrelPdf417::alphabetTwice()
{
    const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const QByteArray glyphs = pdf417(alphabet + alphabet);
    QVERIFY(glyphs.startsWith("+*yoz*psy*xfs*xfs*-\r\n"));
    const SymbolReading symbol = readSymbol(glyphs);
    // 26 data codewords plus the descriptor make 27, and one pad makes 28. With eight error
    // correction codewords that fills 2 columns by 18 rows.
    QCOMPARE(symbol.columns, 2);
    QCOMPARE(symbol.rows, 18);
    QCOMPARE(symbol.level, 2);
    QCOMPARE(symbol.codewords.first(), 28); // 26 data codewords and one pad
    QCOMPARE(symbol.codewords.at(27), 900);
}

void TestKestrelPdf417::capacityLimits_data()
{
    QTest::addColumn<int>("letters");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");

    // Two letters fill one codeword, so 1718 letters give 859. At level 5, 859 + 1 + 64 = 924 fits
    // 14 by 66. One more codeword drops the symbol to level 4: 893 codewords in 14 by 64.
    QTest::newRow("859 codewords") << 1718 << 5 << 14 << 66;
    QTest::newRow("860 codewords") << 1720 << 4 << 14 << 64;
    // 910 data codewords leave room only for level 1: 911 + 4 = 915 = 15 by 61.
    QTest::newRow("910 codewords") << 1820 << 1 << 15 << 61;
}

void TestKestrelPdf417::capacityLimits()
{
    QFETCH(int, letters);
    QFETCH(int, level);
    QFETCH(int, columns);
    QFETCH(int, rows);

    const QByteArray glyphs = pdf417(QByteArray(letters, 'A'));
    const SymbolReading symbol = readSymbol(glyphs);
    QVERIFY(symbol.wellFormed);
    QCOMPARE(symbol.level, level);
    QCOMPARE(symbol.columns, columns);
    QCOMPARE(symbol.rows, rows);
    // letters / 2 holds because every row uses an even number of letters.
    QCOMPARE(symbol.data().size(), letters / 2);

    const BarcodeScanner::Reading reading = BarcodeScanner::readGlyphs(kestrel::Symbology::PDF417, glyphs);
    QVERIFY2(reading.found, qPrintable(reading.error));
    QCOMPARE(reading.text, QByteArray(letters, 'A'));
}

void TestKestrelPdf417::layoutByDataCount()
{
    struct Band
    {
        int lastCount;
        int level;
        int columns;
    };
    // Up to and including lastCount data codewords: final level and columns.
    const Band bands[] = {{25, 2, 1},   {40, 2, 2},   {48, 3, 2},   {85, 3, 3},   {130, 3, 4},  {160, 3, 5},
                          {165, 4, 5},  {223, 4, 6},  {288, 4, 7},  {320, 4, 8},  {327, 5, 8},  {405, 5, 9},
                          {490, 5, 10}, {581, 5, 11}, {680, 5, 12}, {784, 5, 13}, {859, 5, 14}, {891, 4, 14},
                          {896, 3, 14}, {898, 3, 15}, {906, 2, 15}, {910, 1, 15}};
    // count is not reset between bands, so the loop covers every count from 1 to 910 once,
    // checking each against the band it falls in.
    int count = 1;
    for (const Band &band : bands) {
        for (; count <= band.lastCount; ++count) {
            const QByteArray glyphs = pdf417(QByteArray(2 * count, 'A'));
            const SymbolReading symbol = readSymbol(glyphs);
            QVERIFY2(symbol.wellFormed, qPrintable(QString::number(count)));
            QCOMPARE(symbol.data().size(), qsizetype(count));
            QCOMPARE(symbol.level, band.level);
            QCOMPARE(symbol.columns, band.columns);
            QVERIFY(symbol.rows >= 10 && symbol.rows <= 66);
            // The grid excludes the indicators, so descriptor, data, padding and error correction
            // must fill rows * columns exactly.
            QCOMPARE(symbol.rows * symbol.columns, symbol.codewords.size());
            // Each row is 4 * (columns + 2) + 3 bytes plus CRLF, which gives 4 * columns + 13. A
            // one-column, 10-row symbol is therefore 170 bytes.
            QCOMPARE(glyphs.size(), qsizetype(symbol.rows * (4 * symbol.columns + 13)));
        }
    }
    // Counts past 910 are refused with an empty string rather than NULL.
    for (const int refused : {911, 912, 1000})
        QCOMPARE(pdf417(QByteArray(2 * refused, 'A')), QByteArray(""));
}

void TestKestrelPdf417::overlongTextsAreRefused_data()
{
    QTest::addColumn<QByteArray>("text");

    // Refusal must hold for letters, digits and raw bytes alike, including lengths far past the
    // limit.
    QTest::newRow("911 codewords of letters") << QByteArray(1822, 'A');
    QTest::newRow("32767 letters") << QByteArray(32767, 'A');
    QTest::newRow("40000 letters") << QByteArray(40000, 'a');
    QTest::newRow("100000 digits") << QByteArray(100000, '7');
    QTest::newRow("40000 bytes") << QByteArray(40000, '\x01');
}

void TestKestrelPdf417::overlongTextsAreRefused()
{
    QFETCH(QByteArray, text);
    const KestrelLibrary::Call call = KestrelLibrary::call(Function::PDF417, text);
    QVERIFY(!call.isNull);
    QCOMPARE(call.result, QByteArray(""));
    QCOMPARE(call.chaineAfter, text);
}

void TestKestrelPdf417::errorCorrectionCoefficients()
{
    const std::vector<std::vector<int>> published = {
        {27, 917},
        {522, 568, 723, 809},
        {237, 308, 436, 284, 646, 653, 428, 379},
        {274, 562, 232, 755, 599, 524, 801, 132, 295, 116, 442, 428, 295, 42, 176, 65},
        {361, 575, 922, 525, 176, 586, 640, 321, 536, 742, 677, 742, 687, 284, 193, 517,
         273, 494, 263, 147, 593, 800, 571, 320, 803, 133, 231, 390, 685, 330, 63,  410},
        {539, 422, 6,   93,  862, 771, 453, 106, 610, 287, 107, 505, 733, 877, 381, 612, 723, 476, 462, 172, 430, 609,
         858, 822, 543, 376, 511, 400, 672, 762, 283, 184, 440, 35,  519, 31,  460, 594, 225, 535, 517, 352, 605, 158,
         651, 201, 488, 502, 648, 733, 717, 83,  404, 97,  280, 771, 840, 629, 4,   381, 843, 623, 264, 543},
    };
    // Levels 0 to 5 are compared in full with the listed coefficients.
    for (int level = 0; level < int(published.size()); ++level)
        QCOMPARE(kestrel::pdf417::rsCoefficients(level), published[size_t(level)]);

    // Level n has 2^(n+1) coefficients, so 128 at level 6 and 512 at level 8. For these two levels
    // only the size, the sum and the first value are checked.
    const std::vector<int> &level6 = kestrel::pdf417::rsCoefficients(6);
    QCOMPARE(level6.size(), size_t(128));
    QCOMPARE(std::accumulate(level6.begin(), level6.end(), 0), 59929);
    QCOMPARE(kestrel::pdf417::rsCoefficients(8).size(), size_t(512));
    QCOMPARE(kestrel::pdf417::rsCoefficients(8).front(), 352);
}

void TestKestrelPdf417::clusterTables()
{
    // One SHA-256 digest per glyph table, so any edit to a table fails this test.
    const char *sha256[3] = {"53a30d273d7055ab4fd7bfadc31884e017a5ae8aad75959d2fc34972e109dc29",
                             "72926ea0d66e48bc1c5c606e4aacbfb567a6e2ace2bf595b2c4e9409d1127cb6",
                             "56552f25024bb5d23cbb28a13be7d3ebc160e0c4b54382811be367f2241ff234"};
    for (size_t c = 0; c < 3; ++c) {
        const std::string_view glyphs = kestrel::pdf417::ClusterGlyphs[c];
        // 929 codewords of three letters each, the layout codewordOf relies on.
        QCOMPARE(glyphs.size(), size_t(3 * 929));
        const QByteArray hash = QCryptographicHash::hash(QByteArrayView(glyphs.data(), qsizetype(glyphs.size())),
                                                         QCryptographicHash::Sha256);
        QCOMPARE(hash.toHex(), QByteArray(sha256[c]));
    }
    // A direct check on the start of the first table, alongside its digest.
    QCOMPARE(kestrel::pdf417::ClusterGlyphs[0].substr(0, 9), std::string_view("urAxfsypy"));
}

void TestKestrelPdf417::renderedSymbolDecodes_data()
{
    QTest::addColumn<QByteArray>("text"); // UTF-8

    const char *texts[] = {
        "A",
        "Hello, World!",
        "aB",
        "a!",
        "A b",
        "#a",
        "ab1234cd",
        "Tab\there",
        "a\r\nb",
        "Line one\nLine two\r\n",
        "ABC1234567DEF",
        "ABC12345678DEF",
        "1234567DEF",
        "12345678DEF",
        "1234567",
        "1",
        "A\x07"
        "B",
        "AB\x07"
        "CD",
        "\x07"
        "123\x07",
        "\x07"
        "1234\x07",
        "\x07"
        "1AB",
        "1\x07"
        "AB",
        "12345\x07",
        "\x07"
        "12345678",
        "\x01\x02\x03\x04\x05\x06",
        "\x01\x01\x01\x01\x01\x01\x01",
        "[{}]|~`",
        "a[b]c",
        "...aaa",
        "###AAA",
        "x=y+z; #1 & $2 % ^",
        "mixed ABC abc 123 !?",
        "caf\xc3\xa9 \xe2\x82\xac"
        "5 \xe2\x80\x94 Gr\xc3\xb6\xc3\x9f"
        "e",
        "\xc3\x9cn\xc3\xaf"
        "c\xc3\xb6"
        "d\xc3\xa9",
        "ISBN 978-0-14-300723-4; Accession 000123; Shelf B/7",
    };
    for (const char *text : texts)
        QTest::newRow(QByteArray(text).toPercentEncoding(" ,;!#").constData()) << QByteArray(text);

    QTest::newRow("two numeric groups") << QByteArray(45, '1');
    QTest::newRow("long number") << QByteArray("9").repeated(500);
    QByteArray mixed;
    // Grows to at least 1000 bytes. Each line mixes letters, long digit runs, quotes, é and a line
    // feed.
    for (int i = 0; mixed.size() < 1000; ++i)
        mixed += "Book " + QByteArray::number(i * 7919) + ": \"Title\" vol." + QByteArray::number(i % 9) + " \xc3\xa9"
                 + "d. " + QByteArray::number(123456789LL * i) + "\n";
    QTest::newRow("long mixed text") << mixed;
}

void TestKestrelPdf417::renderedSymbolDecodes()
{
    QFETCH(QByteArray, text);

    const QByteArray glyphs = pdf417(text);
    // The glyph text must also parse as a well-formed symbol before it is drawn.
    QVERIFY(readSymbol(glyphs).wellFormed);
    const BarcodeScanner::Reading reading = BarcodeScanner::readGlyphs(kestrel::Symbology::PDF417, glyphs);
    QVERIFY2(reading.found, qPrintable(reading.error));
    // read() returns UTF-8 taken from a Windows-1252 reading, so characters such as é and € must
    // come back equal to the UTF-8 input.
    QCOMPARE(reading.text, text);
}

QTEST_MAIN(TestKestrelPdf417)
#include "tst_kestrel_pdf417.moc"
