#pragma once
// The From and To row boxes of the book and the card spreadsheet imports, read one way for both.

#include "core/rules/records/Refusal.h"

#include <QString>
#include <optional>

namespace pagelark {

enum class ImportRowField { From, To };

struct ImportRowRange
{
    int from = 0;
    int to = 0;
    // Set when the texts give no usable range: the message, and the box it is about.
    std::optional<Refusal<ImportRowField>> refusal;

    // Each box's numeric value rounded to a whole number (halves to the even one, as a whole-number
    // variable takes it), a row of the sheet, From not after To.
    static ImportRowRange fromTexts(const QString &fromText, const QString &toText);
};

} // namespace pagelark
