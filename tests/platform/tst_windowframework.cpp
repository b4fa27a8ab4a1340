/*
 * Tests the window helpers: reading pictures from bytes, a registry that makes named windows on
 * first use, a key preview that shows a window its keys before its controls, and scripted answers
 * to message prompts. The picture tests tell whether image plugins are loaded by walking the
 * process's shared objects, so the first of them must run before anything writes a picture through
 * Qt. The registry is one instance for the process, and cleanup resets it after each test, so one
 * test's registrations and load order do not leak into the next.
 */
#include "platform/widgets/KeyPreview.h"
#include "platform/widgets/PictureBytes.h"
#include "platform/widgets/Prompts.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/ScriptedPrompts.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <link.h>

namespace {

// A window class whose WindowName is its class name, so the registry can find it by type.
class frmSample : public QWidget
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmSample"};
};

// Whether an image-format plugin has been loaded into the process.
bool imagePluginLoaded()
{
    bool found = false;
    // Walks each shared object loaded in the process and sets found when its path holds an
    // imageformats folder, where Qt's image plugins live; returning 0 lets the walk go on to the
    // end.
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/imageformats/"))
                *static_cast<bool *>(data) = true;
            return 0;
        },
        &found);
    return found;
}

// Encodes an image into memory in the named format. A failure aborts the whole run through qFatal,
// since every caller needs real bytes.
QByteArray pictureFile(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        qFatal("cannot write a %s picture", format);
    return bytes;
}

QImage samplePicture()
{
    // Seven by five, with one yellow pixel in the last corner, so a reader that flips, mirrors or
    // drops the last row or column fails the colour checks.
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x80, 0xC0));
    image.setPixelColor(6, 4, Qt::yellow);
    return image;
}

} // namespace

class WindowFrameworkTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, so each test starts with no windows registered or loaded.
    void cleanup() { pl::WindowRegistry::instance().reset(); }

    // First of the tests: no other test has had a reason to load an image plugin yet. Writing a picture
    // through Qt loads them, so the pictures here come from a file and from bytes laid out by hand.
    void picturesQtReadsItselfLoadNoImagePlugin()
    {
        QVERIFY2(!imagePluginLoaded(), "loaded before the test");
        // PAGELARK_SOURCE_DIR must point at the source tree, or the open fails.
        QFile icon(qEnvironmentVariable("PAGELARK_SOURCE_DIR") + QStringLiteral("/resources/ribbon/SILVER/120.png"));
        QVERIFY(icon.open(QIODevice::ReadOnly));
        const QPixmap png = pl::pixmapFromBytes(icon.readAll());
        // Two pixels, blue then red: the file header, the information header (24 bits a pixel, no
        // compression), then the one row, its blue-green-red bytes padded to four.
        const QByteArray bmp = QByteArray::fromHex("424d3e000000000000003600000028000000020000000100000001001800"
                                                   "000000000800000000000000000000000000000000000000"
                                                   "ff00000000ff0000");
        const QImage read = pl::pixmapFromBytes(bmp).toImage();
        // Checked before the comparisons below, which open the file through QImage.
        QVERIFY(!imagePluginLoaded());

        QVERIFY(!png.isNull());
        QCOMPARE(png.size(), QImage(icon.fileName()).size());
        QCOMPARE(read.size(), QSize(2, 1));
        QCOMPARE(read.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(read.pixelColor(1, 0), QColor(Qt::red));
    }

    void picturesAreReadWhateverTheirFormat_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("PNG") << QByteArray("PNG");
        QTest::newRow("BMP") << QByteArray("BMP");
        QTest::newRow("PPM, found by its content") << QByteArray("PPM");
        QTest::newRow("ICO, read by a plugin") << QByteArray("ICO");
    }

    void picturesAreReadWhateverTheirFormat()
    {
        QFETCH(QByteArray, format);
        // Each format is written by Qt and then read back through pixmapFromBytes.
        const QImage read = pl::pixmapFromBytes(pictureFile(samplePicture(), format.constData())).toImage();
        QCOMPARE(read.size(), QSize(7, 5));
        QCOMPARE(read.pixelColor(0, 0), QColor(0x20, 0x80, 0xC0));
        QCOMPARE(read.pixelColor(6, 4), QColor(Qt::yellow));
    }

    void bytesThatAreNoPictureGiveNone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("not a picture");
        // The first 40 bytes of a valid PNG, cut off before the picture data ends.
        QTest::newRow("a PNG cut short") << pictureFile(samplePicture(), "PNG").left(40);
        QTest::newRow("BM and nothing more") << QByteArray("BM");
    }

    void bytesThatAreNoPictureGiveNone()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(pl::pixmapFromBytes(bytes).isNull());
    }

    void aWindowIsMadeOnFirstTouchAndOnlyOnce()
    {
        auto &registry = pl::WindowRegistry::instance();
        int made = 0;
        // The factory counts its calls, so a second make would show as made == 2.
        registry.registerWindow(QStringLiteral("frmA"), [&made] {
            ++made;
            return new QWidget;
        });
        QVERIFY(!registry.isLoaded(QStringLiteral("frmA")));
        QWidget *first = registry.window(QStringLiteral("frmA"));
        QWidget *again = registry.window(QStringLiteral("frmA"));
        QCOMPARE(first, again);
        QCOMPARE(made, 1);
        // The registry gives the made window the name it was registered under.
        QCOMPARE(first->objectName(), QStringLiteral("frmA"));
        // A name never registered gives null rather than an error.
        QVERIFY(!registry.window(QStringLiteral("frmUnknown")));
    }

    void aWindowClassIsFoundByItsOwnName()
    {
        auto &registry = pl::WindowRegistry::instance();
        registry.registerWindow<frmSample>();
        QVERIFY(!registry.isLoaded<frmSample>());
        // loaded only reports a window already made; it never makes one, unlike window.
        QVERIFY(!registry.loaded<frmSample>());
        frmSample *window = registry.window<frmSample>();
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("frmSample"));
        QCOMPARE(registry.loaded<frmSample>(), window);
        QCOMPARE(registry.loadOrder(), QStringList{"frmSample"});
        registry.unload<frmSample>();
        QVERIFY(!registry.isLoaded<frmSample>());

        // Something else standing under the name is no frmSample.
        registry.registerWindow(frmSample::WindowName, [] { return new QWidget; });
        QVERIFY(!registry.window<frmSample>());
        QVERIFY(registry.isLoaded<frmSample>());
    }

    void loadOrderFollowsLoadsAndUnloads()
    {
        auto &registry = pl::WindowRegistry::instance();
        for (const char *name : {"frmA", "frmB", "frmC"})
            registry.registerWindow(QString::fromLatin1(name), [] { return new QWidget; });
        // A window that touches another while it loads still comes first.
        registry.registerWindow(QStringLiteral("frmD"), [&registry] {
            registry.window(QStringLiteral("frmC"));
            return new QWidget;
        });
        registry.window(QStringLiteral("frmB"));
        registry.window(QStringLiteral("frmD"));
        registry.window(QStringLiteral("frmA"));
        QCOMPARE(registry.loadOrder(), QStringList({"frmB", "frmD", "frmC", "frmA"}));

        registry.unload(QStringLiteral("frmD"));
        delete registry.loaded(QStringLiteral("frmB")); // a window destroyed by itself is forgotten too
        // Unloading D and destroying B both drop them from the order; C and A keep theirs.
        QCOMPARE(registry.loadOrder(), QStringList({"frmC", "frmA"}));

        QWidget *fresh = registry.window(QStringLiteral("frmB"));
        QVERIFY(fresh);
        // A window made again goes to the end of the order, not back to its old place.
        QCOMPARE(registry.loadOrder(), QStringList({"frmC", "frmA", "frmB"}));
    }

    void theWindowSeesKeysBeforeItsControls()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *box = new QLineEdit(&window);
        layout->addWidget(box);
        QList<int> seen;
        // Each key the window sees is recorded; returning true keeps the key from the control.
        pl::KeyPreview::install(&window, [&seen](QKeyEvent *event) {
            seen << event->key();
            return event->key() == Qt::Key_Escape; // the window keeps Esc, lets the rest through
        });
        // A control added later is watched as well.
        auto *late = new QLineEdit(&window);
        layout->addWidget(late);

        QTest::keyClick(box, Qt::Key_Escape);
        QTest::keyClick(box, 'a');
        QTest::keyClick(late, 'b');
        // Enter is left unhandled by the line edit and travels to the window: it is still seen once.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(seen, QList<int>({Qt::Key_Escape, Qt::Key_A, Qt::Key_B, Qt::Key_Return}));
        // Esc never reaches the box, so only a shows in it, and the control added later gets its
        // b.
        QCOMPARE(box->text(), QStringLiteral("a"));
        QCOMPARE(late->text(), QStringLiteral("b"));
    }

    void scriptedPromptsAnswerAndRecord()
    {
        auto *prompts = pltest::ScriptedPrompts::install();
        // Answers are queued in order; askYesNo takes this No and returns false.
        prompts->answers.push_back(pl::MessageAnswer::No);
        QVERIFY(!pl::askYesNo(nullptr, QStringLiteral("Are You Sure")));
        // With no scripted answer left, the message gives Ok.
        QCOMPARE(pl::showMessage(nullptr, QStringLiteral("Saved"), pl::MessageIcon::Information, QString()),
                 pl::MessageAnswer::Ok);
        QCOMPARE(prompts->shownTexts(), QStringList({"Are You Sure", "Saved"}));
        // askYesNo shows the program's own title, while showMessage, given an empty title, records
        // an empty one.
        QCOMPARE(prompts->shown[0].shownTitle(), QStringLiteral("Pagelark"));
        QCOMPARE(prompts->shown[1].shownTitle(), QString());
        QCOMPARE(prompts->shown[1].icon, pl::MessageIcon::Information);
    }
};

QTEST_MAIN(WindowFrameworkTest)
#include "tst_windowframework.moc"
