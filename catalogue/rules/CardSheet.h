#pragma once
// The member card sheet: the export of the listed cards into a new workbook, and the import of
// a range of rows of a workbook's first sheet as new cards. Both use the same columns, so an
// exported sheet imports again.

#include "catalogue/rules/CardStore.h"
#include "catalogue/rules/SheetImport.h"
#include "platform/sheets/SheetReader.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace pagelark {

class CardSheet
{
public:
    // Columns of the sheet: A "Sr. No.", B "Card No.", C "Group", D "Roll No", E "Name", F "FatherName",
    // G "Address", H "City/Village", I "Distt", J "Contact No. 1", K "Contact No. 2", L "Remarks".
    static QStringList headers();
    static constexpr int HeaderRow = 3;

    // Writes the cards of these keys, in this order, to a new workbook at path: the company name and
    // "CARD LIST" above the header row, one card a row from row 4. Keys of cards gone meanwhile leave
    // no gap. Returns the number of cards written. Throws pl::RuntimeError.
    static int exportCards(pl::Database &db, const std::vector<qint64> &keys, const QString &companyName,
                           const QString &path);
    // Writes the layout with the cards nextCard gives until it returns false; returns the cards written.
    static int writeRows(const QString &path, const QString &companyName,
                         const std::function<bool(CardRecord &)> &nextCard);
    // A new file "Card List 2024-01-05 14.30.00.xlsx" in the folder (see reserveExportFile).
    static QString reserveExportFile(const QString &folder, const QDateTime &moment);

    // The number of rows of the first sheet's used range, counted from its first used row.
    static int usedRowCount(const QString &path, const std::function<bool(int percent)> &progress = {});

    struct ImportResult
    {
        CardImportResult cards;
        int cutCells = 0; // cells longer than their box in the card window, cut to it
    };
    using Progress = SheetImport::Progress;
    // Adds the cards of rows from..to of the first sheet as new cards in one transaction; rows with
    // no text from column B to L are skipped. Throws pl::RuntimeError, and
    // pl::sheets::SheetReadCancelled when progress cancels it (nothing is added then).
    static ImportResult importCards(pl::Database &db, const QString &path, int from, int to,
                                    const Progress &progress = {});
    // One sheet row as a card, each cell cut to its box in the card window (counted in cutCells).
    static CardImportRow cardOf(const pl::sheets::SheetRow &row, int &cutCells);
    // The closing message of an import.
    static QString importMessage(const ImportResult &result);
};

// The card import in the shape the import panel runs: importCards through one connection, closed by
// importMessage.
class CardSheetImport : public SheetImport
{
public:
    explicit CardSheetImport(pl::Database &companyDb) : m_db(companyDb) {}

    SheetImportOutcome importRows(const QString &path, int from, int to, const Progress &progress) override;

private:
    pl::Database &m_db;
};

} // namespace pagelark
