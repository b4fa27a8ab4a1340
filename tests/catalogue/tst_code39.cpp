#include "catalogue/rules/LabelBarcodeFit.h"
#include "catalogue/windows/DrawBar.h"
#include "catalogue/windows/PictureBox.h"
#include "tests/catalogue/Code39Reader.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace pagelark;

namespace {

// A box without a border, as the label run and the entry window's preview use it.
std::unique_ptr<PictureBox> box(int width, int height)
{
    auto surface = std::make_unique<PictureBox>();
    surface->setBoxSize(QSize(width, height));
    return surface;
}

// Element widths along the middle of the bars: runs of black and white, starting at the left edge.
QList<int> runsOf(const QImage &image, int row)
{
    QList<int> runs;
    bool black = false;
    int length = 0;
    for (int x = 0; x < image.width(); ++x) {
        const bool isBlack = qGray(image.pixel(x, row)) < 128;
        if (isBlack != black && length > 0) {
            runs.append(length);
            length = 0;
        }
        black = isBlack;
        ++length;
    }
    runs.append(length);
    return runs;
}

} // namespace

class Code39Test : public QObject
{
    Q_OBJECT

private slots:
    void drawnCodesReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::newRow("one digit") << "1"
                                   << "1";
        QTest::newRow("accession") << "10542"
                                   << "10542";
        QTest::newRow("small letters read as capitals") << "abc"
                                                        << "ABC";
        QTest::newRow("every symbol") << "AZ-. $/+%09"
                                      << "AZ-. $/+%09";
        QTest::newRow("whole alphabet") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                        << "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        QTest::newRow("characters without a pattern draw nothing") << "A#B@C"
                                                                   << "ABC";
        QTest::newRow("accents and lower punctuation draw nothing") << "X[_é!?Y"
                                                                    << "XY";
    }
    void drawnCodesReadBack()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        auto surface = box(200, 80);
        DrawBarcode(text, *surface);
        QCOMPARE(booktest::readCode39(surface->image()), read);
    }

    void narrowWidthFollowsHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("narrow");
        QTest::newRow("80") << 80 << 2;
        QTest::newRow("60: 1.5 to 2") << 60 << 2;
        QTest::newRow("100: 2.5 to 2") << 100 << 2;
        QTest::newRow("140: 3.5 to 4") << 140 << 4;
        QTest::newRow("59") << 59 << 1;
        QTest::newRow("10: at least 1") << 10 << 1;
    }
    void narrowWidthFollowsHeight()
    {
        QFETCH(int, height);
        QFETCH(int, narrow);
        QCOMPARE(code39NarrowWidth(height), narrow);
        if (height < 60)
            return;
        // The drawn elements: a narrow white first, then the start character's narrow bar.
        auto surface = box(300, height);
        DrawBarcode(QStringLiteral("1"), *surface);
        const QList<int> runs = runsOf(surface->image(), 2);
        QCOMPARE(runs.value(0), narrow);
        QCOMPARE(runs.value(1), narrow);
        QCOMPARE(runs.value(3), narrow); // start character's second bar after a wide space
        QCOMPARE(runs.value(2), 2 * narrow);
    }

    // Printed labels draw with their own narrow and wide elements: wide bars and wide spaces alike,
    // the box fitted to the code as the label's picture width counts it.
    void givenElementWidthsDrawAndReadBack_data()
    {
        QTest::addColumn<int>("narrow");
        QTest::addColumn<int>("wide");
        QTest::newRow("twice, as the preview") << 2 << 4;
        QTest::newRow("twice, three pixels") << 3 << 6;
        QTest::newRow("2.5 times") << 2 << 5;
        QTest::newRow("2.25 times") << 4 << 9;
    }
    void givenElementWidthsDrawAndReadBack()
    {
        QFETCH(int, narrow);
        QFETCH(int, wide);
        const QString text = QStringLiteral("9780131103627");
        auto surface = box(200, 80);
        drawCode39(text, *surface, narrow, wide);
        QCOMPARE(surface->innerWidth(), code39Width(int(text.size()), narrow, wide));
        QCOMPARE(surface->height(), 80);
        QCOMPARE(booktest::readCode39(surface->image()), text);
        // Start "*": a narrow white, a narrow bar, a wide space, a narrow bar, a narrow space, a wide bar.
        const QList<int> runs = runsOf(surface->image(), 2);
        QCOMPARE(runs.mid(0, 6), (QList<int>{narrow, narrow, wide, narrow, narrow, wide}));
        for (const int run : runs.mid(1, runs.size() - 2))
            QVERIFY2(run == narrow || run == wide, qPrintable(QString::number(run)));

        if (wide == 2 * narrow && narrow == code39NarrowWidth(80)) {
            auto preview = box(200, 80);
            DrawBarcode(text, *preview);
            QCOMPARE(surface->image(), preview->image());
        }
    }

    void boxFitsTheCode()
    {
        // "1": start, 1 and stop are 39 narrow widths; the box holds one more narrow at the end.
        auto surface = box(500, 80);
        DrawBarcode(QStringLiteral("1"), *surface);
        QCOMPARE(surface->innerWidth(), 41 * 2);
        QCOMPARE(booktest::readCode39(surface->image()), QStringLiteral("1"));
        QCOMPARE(surface->height(), 80);

        // Characters without patterns take no room: "A#" is as wide as "A".
        auto other = box(500, 80);
        DrawBarcode(QStringLiteral("A#"), *other);
        QCOMPARE(other->innerWidth(), (13 * 3 + 2) * 2);
    }

    void captionIsCentredBelowTheBars()
    {
        auto surface = box(300, 80);
        surface->setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
        DrawBarcode(QStringLiteral("ab"), *surface);
        const QImage image = surface->image();
        const double th = surface->textHeight(QStringLiteral("AB"));
        const int barBottom = int(80 - 1.5 * th);
        // Under the bars only the caption is drawn, and it sits in the middle.
        int left = image.width(), right = -1;
        for (int y = barBottom + 1; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        QVERIFY(right > left);
        QVERIFY(qAbs((left + right) / 2.0 - image.width() / 2.0) <= 3);
    }

    void emptyTextOnlyClears()
    {
        auto surface = box(300, 80);
        DrawBarcode(QStringLiteral("123"), *surface);
        const int width = surface->width();
        DrawBarcode(QString(), *surface);
        QCOMPARE(surface->width(), width);
        QImage blank(surface->image().size(), surface->image().format());
        blank.fill(Qt::white);
        QCOMPARE(surface->image(), blank);
    }

    void aBoxWithoutWidthDrawsNothing()
    {
        auto surface = box(0, 80);
        DrawBarcode(QStringLiteral("123"), *surface);
        QCOMPARE(surface->innerWidth(), 0);
        QCOMPARE(surface->width(), 0);
    }

    void shorterTextReplacesTheLonger()
    {
        auto surface = box(300, 80);
        DrawBarcode(QStringLiteral("123456789"), *surface);
        DrawBarcode(QStringLiteral("7"), *surface);
        QCOMPARE(surface->innerWidth(), 41 * 2);
        QCOMPARE(booktest::readCode39(surface->image()), QStringLiteral("7"));

        auto fresh = box(300, 80);
        DrawBarcode(QStringLiteral("7"), *fresh);
        QCOMPARE(surface->image(), fresh->image());
    }

    void smallLettersDrawTheSameAsCapitals()
    {
        auto small = box(300, 80);
        auto capitals = box(300, 80);
        DrawBarcode(QStringLiteral("abc"), *small);
        DrawBarcode(QStringLiteral("ABC"), *capitals);
        QCOMPARE(small->image(), capitals->image());
    }

    void starInsideIsDrawnAsStartStop()
    {
        // "1*2" carries the start/stop pattern in the middle: its bars equal those of start and stop.
        auto surface = box(400, 80);
        DrawBarcode(QStringLiteral("1*2"), *surface);
        const QList<int> runs = runsOf(surface->image(), 2);
        // Each character is 10 runs (5 white-then-black pairs, wide spaces merged into the white).
        const QList<int> start = runs.mid(0, 10);
        const QList<int> middle = runs.mid(20, 10);
        QCOMPARE(middle, start);
    }

    void lowBoxShowsNoBars()
    {
        auto surface = box(300, 12);
        surface->setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
        DrawBarcode(QStringLiteral("1"), *surface);
        QVERIFY(1.5 * surface->textHeight(QStringLiteral("1")) > 12);
        // Only the caption draws: no column is black from top to the caption.
        QCOMPARE(qGray(surface->image().pixel(2 * code39NarrowWidth(12), 0)), qGray(QColor(Qt::white).rgb()));
    }

    void keptPictureIsRemoved()
    {
        auto surface = box(300, 80);
        QImage picture(300, 80, QImage::Format_RGB32);
        picture.fill(Qt::red);
        surface->setPicture(picture);
        DrawBarcode(QStringLiteral("5"), *surface);
        QCOMPARE(booktest::readCode39(surface->image()), QStringLiteral("5"));
        for (int x = 0; x < surface->image().width(); ++x)
            QVERIFY(surface->image().pixelColor(x, 0) != QColor(Qt::red));
    }
};

QTEST_MAIN(Code39Test)
#include "tst_code39.moc"
