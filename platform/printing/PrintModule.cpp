/*
 * Loads the print plugin on first use through loadedModule, by its file name.
 */
#include "platform/printing/PrintModule.h"

#include "platform/libraries/LoadedModule.h"

namespace pl {

PrintModule &PrintModule::loaded()
{
    return loadedModule<PrintModule>(QStringLiteral(PAGELARK_PRINT_MODULE_FILE));
}

} // namespace pl
