#pragma once
// The From and To row boxes of the book and the card spreadsheet imports, read one way for both.

#include <QString>

namespace pagelark {

struct ImportRowRange
{
    int from = 0;
    int to = 0;
    // "" when the texts give a usable range; otherwise the message to show, and which box it is
    // about (the focus goes there).
    QString refusal;
    bool refusalOnTo = false;

    // Each box's numeric value rounded to a whole number (halves to the even one, as a whole-number
    // variable takes it), a row of the sheet, From not after To.
    static ImportRowRange fromTexts(const QString &fromText, const QString &toText);
};

} // namespace pagelark
