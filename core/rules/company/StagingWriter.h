#pragma once
// Fills the staging table Printing of the registry file for one print: empties it, adds the print's rows,
// each with the company header, and commits everything as one transaction. Until the commit, and when a
// write fails, Printing keeps the rows it held before.

#include "core/rules/company/CompanyHeader.h"
#include "core/rules/session/DataFiles.h"
#include "platform/data/Database.h"

#include <QStringList>
#include <optional>

namespace pagelark {

class StagingWriter
{
public:
    // Opens the transaction, empties Printing and prepares one INSERT of these columns followed by the
    // header's. The column names come from the program, never from input.
    StagingWriter(RegistryFile registry, CompanyFile company, const QStringList &columns,
                  HeaderColumns header = HeaderColumns::All);

    // Adds one row: the values of the columns in their order; the header follows. The header is read from
    // the company file at the first row, so a print without rows needs no company row.
    // Throws pl::DbError (no current record) when the company file has no Company row.
    void add(QVariantList values);

    int rowsAdded() const { return m_rows; }

    // Commits the print; returns the number of rows added.
    int commit();

    // "T1", ..., "Tn".
    static QStringList textColumns(int first, int last);

private:
    pl::Database &m_company;
    HeaderColumns m_headerColumns;
    pl::Transaction m_transaction;
    pl::Statement m_insert;
    std::optional<CompanyHeader> m_header;
    int m_rows = 0;
};

} // namespace pagelark
