/*
 * Runs the book, card and group entry checks on typed values and compares the first refusal each
 * returns with the expected message and the field it names. A small adapter turns any optional
 * Refusal into a Shown record, mapping the refusal's field enum to a readable name by its position
 * in a list, so one data table covers all three entry kinds. Rows whose expected refusal and field
 * are empty stand for entries that pass.
 */
#include "catalogue/rules/EntryChecks.h"

#include <QTest>

using namespace pagelark;

namespace {

// What a check refused, with its field named; all empty when the entry passes.
struct Shown
{
    QString text;
    QString field;
    // Defaults to Information, so an entry that passes, which yields a default Shown, still meets
    // the test's icon check.
    RefusalIcon icon = RefusalIcon::Information;
};

// The refusal's field enum is cast to int and used as an index into fieldNames, so each list must
// follow the enum's order; an index past the end gives an empty name through QStringList::value.
template<typename Field>
Shown shown(const std::optional<Refusal<Field>> &refusal, const QStringList &fieldNames)
{
    // No refusal means the entry passes: text and field stay empty and the icon keeps its default.
    if (!refusal)
        return {};
    return {refusal->text, fieldNames.value(int(refusal->field)), refusal->icon};
}

// Any entry kind other than book or card is taken as a group, which has one field, so second is
// not passed on there.
Shown check(const QString &entry, const QString &first, const QString &second)
{
    if (entry == QLatin1String("book"))
        return shown(checkBookEntry(first, second), {QStringLiteral("accession"), QStringLiteral("title")});
    if (entry == QLatin1String("card"))
        return shown(checkCardEntry(first, second), {QStringLiteral("card no"), QStringLiteral("name")});
    return shown(checkGroupEntry(first), {QStringLiteral("group name")});
}

} // namespace

class EntryChecksTest : public QObject
{
    Q_OBJECT

private slots:
    void theFirstRefusalNamesItsField_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("first");  // book: accession; card: card number; group: name
        QTest::addColumn<QString>("second"); // book: title; card: name
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("field");

        // With both fields empty, only the accession is named: it is checked before the title.
        QTest::newRow("book: both empty, accession first") << "book"
                                                           << ""
                                                           << ""
                                                           << "Enter Accession No."
                                                           << "accession";
        QTest::newRow("book: no accession") << "book"
                                            << ""
                                            << "Kidnapped"
                                            << "Enter Accession No."
                                            << "accession";
        QTest::newRow("book: no title") << "book"
                                        << "105"
                                        << ""
                                        << "Enter Title"
                                        << "title";
        // Book fields are not trimmed: a space counts as an entry in both.
        QTest::newRow("book: blanks are an entry") << "book"
                                                   << " "
                                                   << "  "
                                                   << ""
                                                   << "";
        QTest::newRow("book: any accession text") << "book"
                                                  << "A-12'"
                                                  << "Kidnapped"
                                                  << ""
                                                  << "";

        QTest::newRow("card: both empty, number first") << "card"
                                                        << ""
                                                        << ""
                                                        << "Enter Card No."
                                                        << "card no";
        // Both the number and the name are faulty here, but the number's refusal is the one
        // returned.
        QTest::newRow("card: letters in the number, no name") << "card"
                                                              << "12A"
                                                              << ""
                                                              << "Card No. must be a whole number"
                                                              << "card no";
        // The number must parse and also be above zero: 0 is a whole number but still refused.
        QTest::newRow("card: number 0") << "card"
                                        << "0"
                                        << "Asha"
                                        << "Card No. must be greater than 0"
                                        << "card no";
        QTest::newRow("card: no name") << "card"
                                       << "12"
                                       << ""
                                       << "Enter Card Name"
                                       << "name";
        // Blanks inside and around the card number do not stop it, so " 1 2 " passes.
        QTest::newRow("card: blanks in the number are ignored") << "card"
                                                                << " 1 2 "
                                                                << "Asha"
                                                                << ""
                                                                << "";
        // A name of one space passes, like the book fields.
        QTest::newRow("card: a name of blanks") << "card"
                                                << "12"
                                                << " "
                                                << ""
                                                << "";

        QTest::newRow("group: no name") << "group"
                                        << ""
                                        << ""
                                        << "Enter Group Name"
                                        << "group name";
        // A group name of blanks passes as well.
        QTest::newRow("group: a name of blanks") << "group"
                                                 << "  "
                                                 << ""
                                                 << ""
                                                 << "";
        QTest::newRow("group: named") << "group"
                                      << "Staff"
                                      << ""
                                      << ""
                                      << "";
    }

    void theFirstRefusalNamesItsField()
    {
        QFETCH(QString, entry);
        QFETCH(QString, first);
        QFETCH(QString, second);
        // The entry kind picks the check; second is unused for groups.
        const Shown refused = check(entry, first, second);
        // QTEST compares each member with the named column of the current data row.
        QTEST(refused.text, "refusal");
        QTEST(refused.field, "field");
        // Entry checks only ask for what is missing: none is a critical refusal.
        QCOMPARE(refused.icon, RefusalIcon::Information);
    }
};

QTEST_GUILESS_MAIN(EntryChecksTest)
#include "tst_entrychecks.moc"
