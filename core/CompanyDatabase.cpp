#include "CompanyDatabase.h"

#include "ProgramState.h"

namespace pagelark {

pl::Database &companyDatabase()
{
    if (!program().CompanyDb)
        throw pl::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
    return *program().CompanyDb;
}

} // namespace pagelark
