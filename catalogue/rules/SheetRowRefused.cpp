/*
 * Turns an error thrown while storing one sheet row into that row's SheetRowRefused, and lets
 * other data-file errors pass.
 */
#include "catalogue/rules/SheetRowRefused.h"

#include "platform/data/Database.h"

namespace pagelark {

void storeSheetRow(int row, const std::function<void()> &step)
{
    try {
        step();
    } catch (const SheetRowRefused &) {
        // Kept as it is, because the RuntimeError handler below would wrap it a second time.
        throw;
    } catch (const pl::DbError &error) {
        if (!error.isRefusedRow())
            throw;
        throw SheetRowRefused(row, error);
    } catch (const pl::RuntimeError &error) {
        throw SheetRowRefused(row, error);
    }
}

} // namespace pagelark
