#pragma once
// The staging rows of the book list print: one Printing row per ticked book, with the book's
// catalogue columns and the company header.

#include "core/rules/session/DataFiles.h"

#include <vector>

namespace pagelark {

class BookListPrint
{
public:
    BookListPrint(CompanyFile company, RegistryFile registry) : m_company(company), m_registry(registry) {}

    // Empties Printing and writes the books of these keys in this order, all or nothing. A key whose
    // book has gone since the list was filled is left out. Returns the number of rows written.
    // Throws pl::RuntimeError (no current record when a book is printed and table Company is empty).
    int stage(const std::vector<qint64> &bookIds);

    // The template the rows are printed with, from the program folder.
    static QString templateName() { return QStringLiteral("\\BookList.rpt"); }

private:
    CompanyFile m_company;
    RegistryFile m_registry;
};

} // namespace pagelark
