#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <functional>

namespace {

// Each source file's pair (its .h and .cpp) with the pairs whose headers it includes.
using IncludeGraph = QHash<QString, QSet<QString>>;

IncludeGraph includesUnder(const QString &root, const QStringList &folders)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\\.h\""),
                                            QRegularExpression::MultilineOption);
    IncludeGraph graph;
    for (const QString &folder : folders) {
        QDirIterator files(root + u'/' + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(path));
            const QString unit = QDir(root).relativeFilePath(path).section(u'.', 0, 0);
            QSet<QString> &uses = graph[unit];
            for (const QRegularExpressionMatch &match : include.globalMatch(QString::fromUtf8(file.readAll())))
                if (match.captured(1) != unit)
                    uses.insert(match.captured(1));
        }
    }
    return graph;
}

// A chain of includes that comes back to where it started, or an empty list.
QStringList findCircle(const IncludeGraph &graph)
{
    enum class Visit { Open, Done };
    QHash<QString, Visit> visits;
    QStringList path;
    std::function<QStringList(const QString &)> walk = [&](const QString &unit) -> QStringList {
        visits[unit] = Visit::Open;
        path << unit;
        for (const QString &next : graph.value(unit)) {
            if (!graph.contains(next))
                continue;
            if (!visits.contains(next)) {
                const QStringList circle = walk(next);
                if (!circle.isEmpty())
                    return circle;
            } else if (visits.value(next) == Visit::Open) {
                return path.mid(path.indexOf(next)) << next;
            }
        }
        path.removeLast();
        visits[unit] = Visit::Done;
        return {};
    };
    QStringList units = graph.keys();
    units.sort();
    for (const QString &unit : units)
        if (!visits.contains(unit))
            if (const QStringList circle = walk(unit); !circle.isEmpty())
                return circle;
    return {};
}

// The folders a bullet of the README's source layout names, in its order: the bullet is the one that
// starts with `bullet` (say "  - `platform/`:"), its lines run to the next bullet of the same or a higher level.
QStringList readmeFolderOrder(const QString &readme, const QString &bullet)
{
    const qsizetype start = readme.indexOf(bullet);
    if (start < 0)
        return {};
    const qsizetype indent = bullet.indexOf(u'-');
    QString text;
    for (const QString &line : readme.mid(start).split(u'\n')) {
        const qsizetype dash = line.indexOf(QStringLiteral("- "));
        const bool bulletLine = dash >= 0 && line.left(dash).trimmed().isEmpty();
        if (!text.isEmpty() && (line.trimmed().isEmpty() || (bulletLine && dash <= indent)))
            break;
        text += line + u'\n';
    }
    static const QRegularExpression folder(QStringLiteral("`([a-z]+)/`"));
    QStringList folders;
    for (const QRegularExpressionMatch &match : folder.globalMatch(text))
        folders << match.captured(1);
    if (!folders.isEmpty())
        folders.removeFirst(); // the bullet's own folder
    return folders;
}

// The includes that reach from a folder under `base` to one named after it in `order`, or out of `base`
// into one of `above` (folders that build on it), as "from -> to" lines.
QStringList includesAgainstOrder(const IncludeGraph &graph, const QString &base, const QStringList &order,
                                 const QStringList &above)
{
    const auto folderIn = [](const QString &unit, const QString &under) {
        return unit.startsWith(under + u'/') ? unit.mid(under.size() + 1).section(u'/', 0, 0) : QString();
    };
    QStringList wrong;
    for (auto unit = graph.cbegin(); unit != graph.cend(); ++unit) {
        const qsizetype from = order.indexOf(folderIn(unit.key(), base));
        if (from < 0)
            continue;
        for (const QString &used : unit.value()) {
            const qsizetype to = order.indexOf(folderIn(used, base));
            const bool upward = std::any_of(above.cbegin(), above.cend(),
                                            [&](const QString &top) { return used.startsWith(top + u'/'); });
            if (to > from || upward)
                wrong << unit.key() + QStringLiteral(" -> ") + used;
        }
    }
    wrong.sort();
    return wrong;
}

} // namespace

class IncludeCirclesTest : public QObject
{
    Q_OBJECT

private slots:
    // Two windows that need each other go through the window registry or a signal instead.
    void noAreaIncludesInACircle()
    {
        const IncludeGraph graph = includesUnder(qEnvironmentVariable("PAGELARK_SOURCE_DIR"),
                                                 {QStringLiteral("catalogue"), QStringLiteral("circulation"),
                                                  QStringLiteral("registers"), QStringLiteral("administration")});
        QVERIFY(graph.contains(QStringLiteral("catalogue/windows/frmBook")));
        const QStringList circle = findCircle(graph);
        QVERIFY2(circle.isEmpty(), qPrintable(circle.join(QStringLiteral(" -> "))));
    }

    // Each folder of platform/ and of core's rules/ and windows/ includes only the folders the README names
    // before it, and the README names every folder there is.
    void foldersFollowTheReadmeOrder_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("bullet");
        QTest::addColumn<QStringList>("above");
        // What builds on each: the areas and the program for all three; the ribbon is below core's windows.
        const QStringList areas{QStringLiteral("catalogue"), QStringLiteral("circulation"), QStringLiteral("registers"),
                                QStringLiteral("administration"), QStringLiteral("app")};
        QTest::newRow("platform") << QStringLiteral("platform") << QStringLiteral("  - `platform/`:")
                                  << (QStringList(areas) << QStringLiteral("core") << QStringLiteral("ribbon"));
        QTest::newRow("core rules") << QStringLiteral("core/rules") << QStringLiteral("    - `rules/`:")
                                    << (QStringList(areas)
                                        << QStringLiteral("core/windows") << QStringLiteral("ribbon"));
        QTest::newRow("core windows") << QStringLiteral("core/windows") << QStringLiteral("    - `windows/`:") << areas;
    }

    void foldersFollowTheReadmeOrder()
    {
        QFETCH(QString, base);
        QFETCH(QString, bullet);
        QFETCH(QStringList, above);
        const QString root = qEnvironmentVariable("PAGELARK_SOURCE_DIR");
        QFile readme(root + QStringLiteral("/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QStringList order = readmeFolderOrder(QString::fromUtf8(readme.readAll()), bullet);

        QStringList onDisk = QDir(root + u'/' + base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QStringList named = order;
        onDisk.sort();
        named.sort();
        QCOMPARE(named, onDisk);

        const QStringList wrong = includesAgainstOrder(includesUnder(root, {base}), base, order, above);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // The order check itself: a folder may include those before it, not one after it nor an area above.
    void includesAgainstTheOrderAreFound()
    {
        const IncludeGraph graph{{"platform/data/Database", {"platform/libraries/LoadedLibrary"}},
                                 {"platform/libraries/LoadedLibrary", {"platform/data/RuntimeError"}},
                                 {"platform/widgets/Prompts", {"core/windows/controls/Messages"}}};
        QCOMPARE(includesAgainstOrder(graph, "platform", {"libraries", "data", "widgets"}, {"core"}),
                 (QStringList{"platform/libraries/LoadedLibrary -> platform/data/RuntimeError",
                              "platform/widgets/Prompts -> core/windows/controls/Messages"}));
        const QString readme = QStringLiteral("  - `app/`: x\n  - `platform/`: our, `a/` (b `c/`),\n"
                                              "    `d/` (e).\n  - `core/`, like: `f/`\n");
        QCOMPARE(readmeFolderOrder(readme, QStringLiteral("  - `platform/`:")), (QStringList{"a", "c", "d"}));
    }

    // The search itself: a circle of three is found, a chain and a diamond are none.
    void circlesAreFound()
    {
        QVERIFY(findCircle({{"a", {"b"}}, {"b", {"c"}}, {"c", {}}, {"d", {"b", "c"}}}).isEmpty());
        QCOMPARE(findCircle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}), (QStringList{"a", "b", "c", "a"}));
    }
};

QTEST_MAIN(IncludeCirclesTest)
#include "tst_includecircles.moc"
