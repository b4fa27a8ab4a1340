#pragma once
// The error of a sheet row that stops a spreadsheet import, so that the import's message can name the row.

#include "platform/errors/RuntimeError.h"

#include <functional>

namespace pagelark {

// A sheet row that stopped an import: its number, and the error that refused it. Shown as
// "Row 6: Enter Card No." with the error's number.
class SheetRowRefused : public pl::RuntimeError
{
public:
    SheetRowRefused(int row, const pl::RuntimeError &cause)
        : pl::RuntimeError(cause.number(), QStringLiteral("Row %1: %2").arg(QString::number(row), cause.description())),
          m_row(row)
    {
    }

    int row() const { return m_row; }

private:
    int m_row;
};

// Runs the step that stores one sheet row: an error of the row's values becomes that row's refusal. A
// data file that is busy, full or cannot be written is no fault of the row and passes as it is.
void storeSheetRow(int row, const std::function<void()> &step);

} // namespace pagelark
