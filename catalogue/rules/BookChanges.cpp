/*
 * Hands every caller of instance() the same function-local BookChanges object.
 */
#include "catalogue/rules/BookChanges.h"

namespace pagelark {

BookChanges &BookChanges::instance()
{
    static BookChanges changes;
    return changes;
}

} // namespace pagelark
