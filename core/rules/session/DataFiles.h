#pragma once
// The registry file (Companies12.mdb: the company list, the paths, the staging table Printing) and the open
// company's file are both a pl::Database. A call that needs the two takes them as two types of their own, so
// they cannot be handed over the wrong way round, and a plain database passes for neither.

#include "platform/data/Database.h"

namespace pagelark {

template<typename Role>
class DataFile
{
public:
    explicit DataFile(pl::Database &db) : m_db(&db) {}

    pl::Database &db() const { return *m_db; }

private:
    pl::Database *m_db;
};

struct RegistryRole;
struct CompanyRole;
using RegistryFile = DataFile<RegistryRole>;
using CompanyFile = DataFile<CompanyRole>;

// The files the program has open; a run-time error (91) when one is not open.
RegistryFile registryFile();
CompanyFile companyFile();

} // namespace pagelark
