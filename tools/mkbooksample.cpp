// Writes the sample book sheet shipped in the program folder: the import's layout with a few
// example books, to copy rows from.

#include "catalogue/rules/BookSheetExport.h"

#include <QCoreApplication>
#include <cstdio>

// Writes a sample book sheet with three example books to the path given as the only argument,
// under a placeholder library name. BookSheetExport::writeRows pulls rows one at a time through
// the callback, which copies the next book into the row until the list runs out and then returns
// false. Exit status is 2 for a wrong argument count, 1 when writing throws, and 0 otherwise.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pagelark_mkbooksample OUTPUT.xlsx\n");
        return 2;
    }
    using Row = pagelark::BookSheetExport::Row;
    // Each inner list holds the columns from 1 upward, so entry k goes to column k + 1. Every list
    // needs at least BookSheetColumnCount - 1 entries, or the copy below reads past its end.
    const std::vector<std::vector<QString>> books = {
        {"05-Jan-24",
         "1001",
         "Concepts of Physics Part 1",
         "H. C. Verma",
         "Physics",
         "Bharati Bhawan",
         "2nd",
         "2019",
         "480",
         "1",
         "Purchase",
         "B-112",
         "325",
         "XI",
         "530 VER",
         "",
         "",
         "Rack 4",
         "Mechanics",
         "9788177091878",
         "1001",
         "Text Book",
         "Science"},
        {"05-Jan-24",
         "1002",
         "Organic Chemistry",
         "Morrison and Boyd",
         "Chemistry",
         "Pearson",
         "7th",
         "2011",
         "1508",
         "1",
         "Purchase",
         "B-112",
         "895.5",
         "XII",
         "547 MOR",
         "",
         "",
         "Rack 6",
         "Carbon compounds",
         "9788131704813",
         "1002",
         "Reference",
         "Science"},
        {"12-Feb-24",
         "1003",
         "A History of Modern India",
         "Ishita Banerjee-Dube",
         "History",
         "Cambridge",
         "1st",
         "2015",
         "520",
         "1",
         "Gift",
         "",
         "0",
         "BA",
         "954 BAN",
         "",
         "Donated by the alumni",
         "Rack 11",
         "Modern India",
         "9781107065475",
         "1003",
         "General",
         "Arts"},
    };
    // Index of the next book to hand out; the callback captures it by reference, so it advances
    // from one call to the next.
    std::size_t next = 0;
    try {
        pagelark::BookSheetExport::writeRows(QString::fromLocal8Bit(argv[1]), QStringLiteral("YOUR LIBRARY NAME"),
                                             [&](Row &row) {
                                                 // On the fourth call next equals 3, the size of the
                                                 // list, so returning false ends the sheet.
                                                 if (next == books.size())
                                                     return false;
                                                 // Column 0 is left as writeRows supplied it. On the
                                                 // second call next is 1, so column 3 gets
                                                 // books[1][2], "Organic Chemistry".
                                                 for (int c = 1; c < pagelark::BookSheetColumnCount; ++c)
                                                     row[std::size_t(c)] = books[next][std::size_t(c - 1)];
                                                 ++next;
                                                 return true;
                                             });
    } catch (const std::exception &error) {
        std::fprintf(stderr, "pagelark_mkbooksample: %s\n", error.what());
        return 1;
    }
    return 0;
}
