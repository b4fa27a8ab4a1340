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

    // The search itself: a circle of three is found, a chain and a diamond are none.
    void circlesAreFound()
    {
        QVERIFY(findCircle({{"a", {"b"}}, {"b", {"c"}}, {"c", {}}, {"d", {"b", "c"}}}).isEmpty());
        QCOMPARE(findCircle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}), (QStringList{"a", "b", "c", "a"}));
    }
};

QTEST_MAIN(IncludeCirclesTest)
#include "tst_includecircles.moc"
