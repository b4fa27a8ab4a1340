/*
 * Wraps the program state's open registry and company databases in their role types.
 */
#include "core/rules/session/DataFiles.h"

#include "core/rules/session/ProgramState.h"

namespace pagelark {

RegistryFile registryFile()
{
    return RegistryFile(pl::required(program().RegistryDb));
}

CompanyFile companyFile()
{
    return CompanyFile(pl::required(program().CompanyDb));
}

} // namespace pagelark
