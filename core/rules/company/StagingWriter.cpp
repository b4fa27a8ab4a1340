/*
 * Fills the Printing table for one print. The constructor opens a transaction on the registry
 * database, prepares the INSERT and deletes the old rows inside that transaction. add appends each
 * row's values with the company header. commit ends the transaction and reports the row count.
 * Member order matters: m_transaction is declared, and so built, before m_insert and before the
 * DELETE runs.
 */
#include "core/rules/company/StagingWriter.h"

namespace pagelark {

namespace {

pl::Statement prepareInsert(pl::Database &registryDb, QStringList columns, HeaderColumns header)
{
    // columns is taken by value, so appending the header names leaves the caller's list untouched.
    columns << CompanyHeader::columnNames(header);
    return registryDb.prepare(QStringLiteral("INSERT INTO Printing (%1) VALUES (%2)")
                                  .arg(columns.join(QStringLiteral(", ")),
                                       QStringLiteral("?, ").repeated(int(columns.size()) - 1) + u'?'));
}

} // namespace

StagingWriter::StagingWriter(RegistryFile registry, CompanyFile company, const QStringList &columns,
                             HeaderColumns header)
    : m_company(company.db()), m_headerColumns(header), m_transaction(registry.db()),
      m_insert(prepareInsert(registry.db(), columns, header))
{
    registry.db().execute(QStringLiteral("DELETE FROM Printing"));
}

void StagingWriter::add(QVariantList values)
{
    // The header is read once, at the first row, and reused for every later row.
    if (!m_header)
        m_header = CompanyHeader::read(m_company);
    values << m_header->values(m_headerColumns);
    m_insert.execute(values);
    ++m_rows;
}

int StagingWriter::commit()
{
    m_transaction.commit();
    return m_rows;
}

QStringList StagingWriter::textColumns(int first, int last)
{
    QStringList columns;
    // textColumns(1, 3) gives T1, T2, T3; first greater than last gives an empty list.
    for (int i = first; i <= last; ++i)
        columns << QStringLiteral("T%1").arg(i);
    return columns;
}

} // namespace pagelark
