/*
 * Hands the zip module's file name to loadedModule and returns that module.
 */
#include "platform/sheets/ZipModule.h"

#include "platform/libraries/LoadedModule.h"

namespace pl::sheets {

ZipModule &ZipModule::loaded()
{
    return loadedModule<ZipModule>(QStringLiteral(PAGELARK_ZIP_MODULE_FILE));
}

} // namespace pl::sheets
