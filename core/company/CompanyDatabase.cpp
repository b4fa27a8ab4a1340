#include "core/company/CompanyDatabase.h"

#include "core/shell/ProgramState.h"

namespace pagelark {

pl::Database &companyDatabase()
{
    return pl::required(program().CompanyDb);
}

} // namespace pagelark
