#include "platform/widgets/KeyPreview.h"
#include "platform/widgets/Prompts.h"
#include "tests/support/ScriptedPrompts.h"
#include "platform/widgets/WindowRegistry.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

class frmSample : public QWidget
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmSample"};
};

} // namespace

class WindowFrameworkTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { pl::WindowRegistry::instance().reset(); }

    void aWindowIsMadeOnFirstTouchAndOnlyOnce()
    {
        auto &registry = pl::WindowRegistry::instance();
        int made = 0;
        registry.registerWindow(QStringLiteral("frmA"), [&made] {
            ++made;
            return new QWidget;
        });
        QVERIFY(!registry.isLoaded(QStringLiteral("frmA")));
        QWidget *first = registry.window(QStringLiteral("frmA"));
        QWidget *again = registry.window(QStringLiteral("frmA"));
        QCOMPARE(first, again);
        QCOMPARE(made, 1);
        QCOMPARE(first->objectName(), QStringLiteral("frmA"));
        QVERIFY(!registry.window(QStringLiteral("frmUnknown")));
    }

    void aWindowClassIsFoundByItsOwnName()
    {
        auto &registry = pl::WindowRegistry::instance();
        registry.registerWindow<frmSample>();
        QVERIFY(!registry.isLoaded<frmSample>());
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
        QCOMPARE(registry.loadOrder(), QStringList({"frmC", "frmA"}));

        QWidget *fresh = registry.window(QStringLiteral("frmB"));
        QVERIFY(fresh);
        QCOMPARE(registry.loadOrder(), QStringList({"frmC", "frmA", "frmB"}));
    }

    void theWindowSeesKeysBeforeItsControls()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *box = new QLineEdit(&window);
        layout->addWidget(box);
        QList<int> seen;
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
        QCOMPARE(box->text(), QStringLiteral("a"));
        QCOMPARE(late->text(), QStringLiteral("b"));
    }

    void scriptedPromptsAnswerAndRecord()
    {
        auto *prompts = pltest::ScriptedPrompts::install();
        prompts->answers.push_back(pl::MessageAnswer::No);
        QVERIFY(!pl::askYesNo(nullptr, QStringLiteral("Are You Sure")));
        QCOMPARE(pl::showMessage(nullptr, QStringLiteral("Saved"), pl::MessageIcon::Information, QString()),
                 pl::MessageAnswer::Ok);
        QCOMPARE(prompts->shownTexts(), QStringList({"Are You Sure", "Saved"}));
        QCOMPARE(prompts->shown[0].shownTitle(), QStringLiteral("Pagelark"));
        QCOMPARE(prompts->shown[1].shownTitle(), QString());
        QCOMPARE(prompts->shown[1].icon, pl::MessageIcon::Information);
    }
};

QTEST_MAIN(WindowFrameworkTest)
#include "tst_windowframework.moc"
