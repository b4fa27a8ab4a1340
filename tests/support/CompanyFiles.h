#pragma once
// The fixture every store and print test starts from: a throw-away program folder with a company data file
// made from the shipped template, and the company, registry and label files open.

#include "platform/data/Database.h"
#include "tests/support/TestProgramFolder.h"

namespace pltest {

class CompanyFiles
{
public:
    CompanyFiles();

    pl::Database &company() { return *m_company; }
    pl::Database &registry() { return *m_registry; }
    pl::Database &labels() { return *m_labels; }
    TestProgramFolder &home() { return m_home; }
    // The open company file, for a test that hands it to the program's state.
    const pl::DatabasePtr &companyFile() const { return m_company; }
    // The company file, "Data/Data 1/Quillon12.mdb" in the program folder.
    QString companyPath() const;
    // Closes the company file, so a test can copy, replace or reopen it.
    void closeCompany() { m_company.reset(); }

    qint64 count(pl::Database &db, const QString &table);

private:
    TestProgramFolder m_home;
    pl::DatabasePtr m_company;
    pl::DatabasePtr m_registry;
    pl::DatabasePtr m_labels;
};

} // namespace pltest
