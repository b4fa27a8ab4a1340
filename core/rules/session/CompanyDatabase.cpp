/*
 * Hands out the company database held in the shared program state.
 */
#include "core/rules/session/CompanyDatabase.h"

#include "core/rules/session/ProgramState.h"

namespace pagelark {

pl::Database &companyDatabase()
{
    return pl::required(program().CompanyDb);
}

} // namespace pagelark
