/*
 * Turns the two typed row numbers into a range or into the first refusal, checked in this order:
 * empty From, empty To, From's value, To's value, then From after To. A box of blanks passes the
 * emptiness check but then gives no row number, so it is refused as outside the sheet.
 */
#include "catalogue/rules/ImportRowRange.h"

#include "platform/data/ValueText.h"

#include <optional>

namespace pagelark {

namespace {

// The largest row number either box accepts.
constexpr int LastSheetRow = 1048576;

// A typed row number: its numeric value, rounded; nothing when the box holds only blanks.
std::optional<double> rowNumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // Halves round to the even whole number: "2.5" gives 2 and "3.5" gives 4.
    return double(pl::roundHalfEven(pl::Val(text)));
}

Refusal<ImportRowField> refusedAt(QString text, ImportRowField box)
{
    return {std::move(text), box};
}

} // namespace

ImportRowRange ImportRowRange::fromTexts(const QString &fromText, const QString &toText)
{
    ImportRowRange range;
    if (fromText.isEmpty()) {
        range.refusal = refusedAt(QStringLiteral("Enter From Row No. of Entries"), ImportRowField::From);
        return range;
    }
    if (toText.isEmpty()) {
        range.refusal = refusedAt(QStringLiteral("Enter To Row No. of Entries"), ImportRowField::To);
        return range;
    }
    const std::optional<double> from = rowNumber(fromText);
    const std::optional<double> to = rowNumber(toText);
    if (!from || *from < 1 || *from > LastSheetRow) {
        range.refusal = refusedAt(QStringLiteral("From Row No. must be a row of the sheet (1 to %1)").arg(LastSheetRow),
                                  ImportRowField::From);
        return range;
    }
    if (!to || *to < 1 || *to > LastSheetRow) {
        range.refusal = refusedAt(QStringLiteral("To Row No. must be a row of the sheet (1 to %1)").arg(LastSheetRow),
                                  ImportRowField::To);
        return range;
    }
    if (*from > *to) {
        range.refusal = refusedAt(QStringLiteral("From Row No. cannot be greater than To Row No."),
                                  ImportRowField::From);
        return range;
    }
    // After these checks both values are whole and lie between 1 and LastSheetRow, so the int
    // conversion loses nothing. Equal boxes give a range of one row.
    range.from = int(*from);
    range.to = int(*to);
    return range;
}

} // namespace pagelark
