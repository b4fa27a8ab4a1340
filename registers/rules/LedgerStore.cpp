/*
 * Reads a member's ledger and stages it for printing. findCard turns the card box's text into a
 * card through the card store. rows runs rowsStatement and turns each result row into a list row
 * keyed by the issue's VoucherID. stagePrint writes the shown texts of those rows, with the
 * heading, to Printing.
 */
#include "registers/rules/LedgerStore.h"

#include "circulation/rules/CirculationCardStore.h"
#include "core/rules/company/StagingWriter.h"
#include "platform/data/ValueText.h"
#include "registers/rules/RegisterPrint.h"

namespace pagelark {

namespace {

// There is one kind per cell from the left: Author, Title and Acc. No. as stored, then Issue Dt.
// and Ret. Dt. as dd-MM-yyyy; the last four cells fall past the end and also show as stored.
constexpr CellKind LedgerKinds[] = {CellKind::AsStored, CellKind::AsStored, CellKind::AsStored, CellKind::ListDate,
                                    CellKind::ListDate};

} // namespace

std::optional<LedgerCard> LedgerStore::findCard(const QString &typed, qint64 preferredCardId)
{
    // When parseCardNumber gives no value, the search ends before the card store is asked.
    const std::optional<qint64> cardNo = parseCardNumber(typed);
    if (!cardNo)
        return std::nullopt;
    const std::optional<CardRecord> card = CirculationCardStore(m_company).findByNumber(*cardNo, preferredCardId);
    if (!card)
        return std::nullopt;
    return LedgerCard{card->cardId, card->cardNo, card->name, card->rollNo};
}

pl::BoundSql LedgerStore::rowsStatement(qint64 cardId, const QDate &from, const QDate &to)
{
    // One statement: the issues through the card's index, each return through the return index, the
    // first by key when several name the same issue. Left to itself the planner prefers the register's
    // date index for its order, which walks every card's issues of the period.
    return {QStringLiteral(
                "SELECT i.VoucherID, i.Author, i.title, i.AccessionNo, i.Date, "
                "r.Date, r.DaysDelayed, r.TotalFine, r.FineReceiptNo, r.Remarks "
                "FROM Voucher AS i INDEXED BY Voucher_CardID_Type_Date LEFT JOIN Voucher AS r ON r.VoucherID = "
                "(SELECT x.VoucherID FROM Voucher AS x WHERE x.TransactionType = 'Receipt' "
                "AND x.IssueID = i.VoucherID ORDER BY x.VoucherID LIMIT 1) "
                "WHERE i.CardID = ? AND i.TransactionType = 'Issue' AND i.Date >= ? AND i.Date <= ? "
                "ORDER BY i.Date, i.SrNo, i.VoucherID"),
            {cardId, pl::isoDate(from), pl::isoDate(to)}};
}

std::vector<ListRow> LedgerStore::rows(qint64 cardId, const QDate &from, const QDate &to)
{
    const pl::BoundSql statement = rowsStatement(cardId, from, to);
    // The select's first column, i.VoucherID, becomes the key, and the next ColumnCount (9)
    // columns become the cells: four from the issue and five from its return, which are null when
    // the LEFT JOIN finds no return.
    return readListRows(m_company.query(statement.sql, statement.params), ColumnCount, LedgerKinds);
}

void LedgerStore::stagePrint(RegistryFile registry, CompanyFile company, const std::vector<QStringList> &rows,
                             const LedgerHeading &heading)
{
    // This is worked out once, so every staged row carries the same period text in T13.
    const QString period = RegisterPrint::periodText(heading.from, heading.to);
    // Each row gets thirteen text columns, filled in the order the values are added below: the
    // nine cells, then name, card number, roll number and period.
    StagingWriter writer(registry, company, StagingWriter::textColumns(1, 13));
    for (const QStringList &cells : rows) {
        QVariantList values;
        // A short row is padded with empty texts so the heading values always land in T10 to T13;
        // for example, a row of seven cells writes two empty ones. Cells past the ninth are
        // dropped.
        for (int i = 0; i < ColumnCount; ++i)
            values << (i < cells.size() ? cells.at(i) : QString());
        values << heading.name << heading.cardNo << heading.rollNo << period;
        writer.add(values);
    }
    // Rows reach the table only here, all in one transaction.
    writer.commit();
}

} // namespace pagelark
