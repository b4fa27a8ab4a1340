/*
 * Hands the program's company data file, through pl::required, to callers that need it open.
 */
#include "core/session/CompanyDatabase.h"

#include "core/session/ProgramState.h"

namespace pagelark {

pl::Database &companyDatabase()
{
    return pl::required(program().CompanyDb);
}

} // namespace pagelark
