// Writes the sample card sheet shipped in the program folder: the card import's layout with a few
// example members, to copy rows from.

#include "catalogue/rules/CardSheet.h"

#include <QCoreApplication>
#include <cstdio>

// Writes a sample card sheet with three example members to the path given as the only argument,
// under a placeholder library name. A local helper builds each CardRecord from plain UTF-8 texts.
// CardSheet::writeRows pulls records through a callback that assigns the next one until the list
// is exhausted. Exit status is 2 for a wrong argument count, 1 when writing throws, and 0
// otherwise.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pagelark_mkcardsample OUTPUT.xlsx\n");
        return 2;
    }
    // Sets only the card number, group, roll number, name, father's name, address, city, distt and
    // first contact; every other field of CardRecord keeps its default value.
    const auto member = [](qint64 cardNo, const char *group, const char *rollNo, const char *name, const char *father,
                           const char *address, const char *city, const char *distt, const char *contact) {
        pagelark::CardRecord card;
        card.cardNo = cardNo;
        card.groupName = QString::fromUtf8(group);
        card.rollNo = QString::fromUtf8(rollNo);
        card.name = QString::fromUtf8(name);
        card.fatherName = QString::fromUtf8(father);
        card.address = QString::fromUtf8(address);
        card.city = QString::fromUtf8(city);
        card.distt = QString::fromUtf8(distt);
        card.contact1 = QString::fromUtf8(contact);
        return card;
    };
    const std::vector<pagelark::CardRecord> cards = {
        member(101, "Class 10", "10-A-01", "Asha Verma", "Ramesh Verma", "House 12, Model Town", "Ludhiana", "Ludhiana",
               "9814000001"),
        member(102, "Class 10", "10-A-02", "Gurpreet Singh", "Harjit Singh", "Village Dhandari Kalan", "Dhandari",
               "Ludhiana", "9814000002"),
        member(103, "Staff", "T-07", "Meena Kumari", "Sohan Lal", "Staff Quarters 3", "Khanna", "Ludhiana",
               "9814000003"),
    };
    std::size_t next = 0;
    try {
        pagelark::CardSheet::writeRows(QString::fromLocal8Bit(argv[1]), QStringLiteral("YOUR LIBRARY NAME"),
                                       [&](pagelark::CardRecord &card) {
                                           // Once next reaches 3, returning false tells writeRows
                                           // there are no more members.
                                           if (next == cards.size())
                                               return false;
                                           // Replaces the whole record writeRows passed in, so
                                           // nothing it held before survives; next moves on after
                                           // the copy.
                                           card = cards[next++];
                                           return true;
                                       });
    } catch (const std::exception &error) {
        std::fprintf(stderr, "pagelark_mkcardsample: %s\n", error.what());
        return 1;
    }
    return 0;
}
