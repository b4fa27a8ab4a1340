/*
 * Returns the open company database from the program state through pl::required.
 */
#include "CompanyDatabase.h"

#include "ProgramState.h"

namespace pagelark {

pl::Database &companyDatabase()
{
    return pl::required(program().CompanyDb);
}

} // namespace pagelark
