// The ribbon's menu model: what the add operations store, the current tab, capacities and errors.

#include "platform/errors/RuntimeError.h"
#include "ribbon/KiteRibbon.h"
#include "tests/ribbon/RibbonFixtures.h"

#include <QTest>

using namespace pl::ribbon;

class RibbonModelTest : public QObject
{
    Q_OBJECT

private slots:
    void firstTabWithKeyBecomesCurrent_data();
    void firstTabWithKeyBecomesCurrent();
    void captionsJoinLinesButButtonCaptionKeepsThem();
    void addCatTakesTabBeforeCaption();
    void buttonToolTip_data();
    void buttonToolTip();
    void buttonTakesItsPictureWhenAdded();
    void tablesRefuseEntryBeyondCapacity_data();
    void tablesRefuseEntryBeyondCapacity();
    void badPictureFailsBeforeButtonIsCounted_data();
    void badPictureFailsBeforeButtonIsCounted();
    void storedPropertiesLeaveOutDefaults();
};

// Each row lists tab keys added in order and the key expected as current afterwards. An empty key
// is never made current, so the first row makes "1" current, the second skips "" and takes "2",
// and with only empty keys or no tabs the current tab stays empty.
void RibbonModelTest::firstTabWithKeyBecomesCurrent_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("current");
    QTest::newRow("first of two") << QStringList{"1", "2"} << "1";
    QTest::newRow("empty key skipped") << QStringList{"", "2"} << "2";
    QTest::newRow("only empty key") << QStringList{""} << "";
    QTest::newRow("none") << QStringList{} << "";
}

void RibbonModelTest::firstTabWithKeyBecomesCurrent()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, current);
    // Each tab gets the caption "Tab " plus its key. The size check shows that a tab with an empty
    // key is still stored even though it is never current.
    KiteRibbon ribbon;
    for (const QString &id : ids)
        ribbon.AddTab(id, QStringLiteral("Tab ") + id);
    QCOMPARE(ribbon.currentTab(), current);
    QCOMPARE(ribbon.model().tabs().size(), ids.size());
}

// Tab and group captions have each CR LF pair turned into one space, while a lone CR or LF is kept
// as it is (tab 2). A button caption is stored unchanged. The one-icon image list is set only
// because AddButton fails without a picture.
void RibbonModelTest::captionsJoinLinesButButtonCaptionKeepsThem()
{
    KiteRibbon ribbon;
    const QList<QIcon> icons = test::plainIcons(1);
    ribbon.setImageList(&icons);
    ribbon.AddTab(QStringLiteral("1"), QStringLiteral("Issue\r\nRegister"));
    ribbon.AddTab(QStringLiteral("2"), QStringLiteral("Lone\rCR and\nLF"));
    ribbon.AddCat(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Two\r\nLines"), false);
    ribbon.AddButton(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("Book\r\nIssue"), 1);

    QCOMPARE(ribbon.model().tabs().at(0).caption, QStringLiteral("Issue Register"));
    QCOMPARE(ribbon.model().tabs().at(1).caption, QStringLiteral("Lone\rCR and\nLF"));
    QCOMPARE(ribbon.model().cats().at(0).caption, QStringLiteral("Two Lines"));
    QCOMPARE(ribbon.model().buttons().at(0).caption, QStringLiteral("Book\r\nIssue"));
}

// AddCat takes the group's own key first and its tab second, so here "2" is the group and "1" is
// the tab that holds it; the last argument is stored as dlgButton.
void RibbonModelTest::addCatTakesTabBeforeCaption()
{
    KiteRibbon ribbon;
    ribbon.AddCat(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Transaction"), true);
    const RibbonCat cat = ribbon.model().cats().at(0);
    QCOMPARE(cat.id, QStringLiteral("2"));
    QCOMPARE(cat.tab, QStringLiteral("1"));
    QCOMPARE(cat.caption, QStringLiteral("Transaction"));
    QVERIFY(cat.dlgButton);
}

// Rows are caption, tool tip passed to AddButton, and stored tool tip. An empty tool tip falls
// back to the caption. Either source has CR LF joined into a space, even though the button caption
// itself keeps it.
void RibbonModelTest::buttonToolTip_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("stored");
    QTest::newRow("none: caption") << "New Book Entry"
                                   << ""
                                   << "New Book Entry";
    QTest::newRow("none: caption lines joined") << "Book\r\nIssue"
                                                << ""
                                                << "Book Issue";
    QTest::newRow("given") << "Ledger"
                           << "Member ledger"
                           << "Member ledger";
    QTest::newRow("given: lines joined") << "Ledger"
                                         << "Member\r\nledger"
                                         << "Member ledger";
}

void RibbonModelTest::buttonToolTip()
{
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    QFETCH(QString, stored);
    KiteRibbon ribbon;
    const QList<QIcon> icons = test::plainIcons(1);
    ribbon.setImageList(&icons);
    ribbon.AddButton(QStringLiteral("0"), QStringLiteral("1"), caption, 1, false, toolTip);
    QCOMPARE(ribbon.model().buttons().at(0).toolTip, stored);
}

// Picture numbers start at 1, so picture 1 is icons.at(0). After the button is added, slot 0 is
// overwritten with the second icon. The stored pixel still matching `first` shows that the button
// took its own 32x32 pixmap when it was added, rather than looking up the list later.
void RibbonModelTest::buttonTakesItsPictureWhenAdded()
{
    KiteRibbon ribbon;
    QList<QIcon> icons = test::plainIcons(2);
    ribbon.setImageList(&icons);
    ribbon.AddButton(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("New Book Entry"), 1);
    const QColor first = icons.at(0).pixmap(32, 32).toImage().pixelColor(5, 5);
    // A later change to the image list does not reach the stored button.
    icons[0] = icons.at(1);

    const RibbonButton button = ribbon.model().buttons().at(0);
    QCOMPARE(button.id, QStringLiteral("0"));
    QCOMPARE(button.subCat, QStringLiteral("1"));
    QCOMPARE(button.toolTip, QStringLiteral("New Book Entry"));
    QVERIFY(!button.more);
    QCOMPARE(button.picture.size(), QSize(32, 32));
    QCOMPARE(button.picture.toImage().pixelColor(5, 5), first);
}

// Column table picks the store that is filled: 0 tabs, 1 groups, 2 buttons. Capacity is how many
// entries that store accepts: 31, 31 and 91.
void RibbonModelTest::tablesRefuseEntryBeyondCapacity_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("capacity");
    QTest::newRow("tabs") << 0 << 31;
    QTest::newRow("groups") << 1 << 31;
    QTest::newRow("buttons") << 2 << 91;
}

// Keys 0 to capacity-1 fill the store exactly. The next add must throw RuntimeError 9, "Subscript
// out of range", and the unchanged count shows that the refused entry left nothing behind.
void RibbonModelTest::tablesRefuseEntryBeyondCapacity()
{
    QFETCH(int, table);
    QFETCH(int, capacity);
    KiteRibbon ribbon;
    const QList<QIcon> icons = test::plainIcons(1);
    ribbon.setImageList(&icons);
    const auto add = [&](int n) {
        const QString id = QString::number(n);
        if (table == 0)
            ribbon.AddTab(id, id);
        else if (table == 1)
            ribbon.AddCat(id, QStringLiteral("1"), id, false);
        else
            ribbon.AddButton(id, QStringLiteral("1"), id, 1);
    };
    const auto count = [&] {
        const RibbonModel &m = ribbon.model();
        return table == 0 ? m.tabs().size() : table == 1 ? m.cats().size() : m.buttons().size();
    };
    for (int n = 0; n < capacity; ++n)
        add(n);
    QCOMPARE(count(), capacity);
    try {
        add(capacity);
        QFAIL("an entry beyond the capacity was stored");
    } catch (const pl::RuntimeError &error) {
        QCOMPARE(error.number(), 9L);
        QCOMPARE(error.description(), QStringLiteral("Subscript out of range"));
    }
    QCOMPARE(count(), capacity);
}

// Without an image list the error is 91. With two icons, pictures 0 and 3 both give 35600, because
// only 1 and 2 are valid numbers.
void RibbonModelTest::badPictureFailsBeforeButtonIsCounted_data()
{
    QTest::addColumn<bool>("withImageList");
    QTest::addColumn<int>("picture");
    QTest::addColumn<long>("error");
    QTest::newRow("no image list") << false << 1 << 91L;
    QTest::newRow("picture 0") << true << 0 << 35600L;
    QTest::newRow("picture past the list") << true << 3 << 35600L;
}

void RibbonModelTest::badPictureFailsBeforeButtonIsCounted()
{
    QFETCH(bool, withImageList);
    QFETCH(int, picture);
    QFETCH(long, error);
    KiteRibbon ribbon;
    const QList<QIcon> icons = test::plainIcons(2);
    if (withImageList)
        ribbon.setImageList(&icons);
    try {
        ribbon.AddButton(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("Group"), picture);
        QFAIL("a button with no picture was stored");
    } catch (const pl::RuntimeError &raised) {
        QCOMPARE(raised.number(), error);
    }
    // Whatever the error, the failed AddButton leaves the button store empty.
    QCOMPARE(ribbon.model().buttons().size(), 0);
}

// storedProperties holds only values that differ from their defaults. setTheme(0) still reports a
// Theme change, yet neither Theme nor the colours are stored afterwards, while ButtonCenter true
// is.
void RibbonModelTest::storedPropertiesLeaveOutDefaults()
{
    KiteRibbon ribbon;
    QVariantMap initial = ribbon.storedProperties();
    // Before a theme the surface keeps its design colours, which differ from the stored defaults.
    QCOMPARE(initial.keys(), (QStringList{"BackColor", "ForeColor"}));

    QStringList changed;
    connect(&ribbon, &KiteRibbon::propertyChanged, this, [&](const QString &name) { changed << name; });
    ribbon.setTheme(0);
    ribbon.setButtonCenter(true);
    QCOMPARE(changed, (QStringList{"Theme", "ButtonCenter"}));
    QCOMPARE(ribbon.storedProperties(), (QVariantMap{{"ButtonCenter", true}}));

    // restoreProperties sets theme and buttonCenter on a fresh ribbon; backColor still holds the
    // colour that a fresh ribbon starts with.
    KiteRibbon restored;
    restored.restoreProperties({{"Theme", 2}, {"ButtonCenter", true}});
    QCOMPARE(restored.theme(), 2);
    QVERIFY(restored.buttonCenter());
    // Restoring applies no theme.
    QCOMPARE(restored.backColor(), 0x404040u);
}

QTEST_MAIN(RibbonModelTest)
#include "tst_ribbon_model.moc"
