#pragma once
// Table Voucher: numbering, writing a voucher row, reading one back, and the reads of the registers,
// the ledger and the pending list. The rules that pair a voucher with its book's state are in
// CirculationDesk, which calls this store inside its transaction.

#include "circulation/VoucherRecord.h"
#include "platform/data/Database.h"

#include <optional>
#include <vector>

namespace pagelark {

struct RegisterFilter
{
    QDate from;
    QDate to;
    // Each text matches its column from the start ("*" first: anywhere); empty matches every row.
    QString accessionNo;
    QString name;
    QString rollNo;
    QString title;
    QString author;
    QString publisher;
    QString edition;
};

struct LedgerLine
{
    VoucherRecord issue;
    std::optional<VoucherRecord> receipt;
};

class VoucherStore
{
public:
    explicit VoucherStore(pl::Database &db) : m_db(db) {}

    // One more than the largest VoucherID of both types (1 in an empty table).
    qint64 nextVoucherId();
    // One more than the largest serial number of the type (1 when it has none).
    double nextSrNo(VoucherType type);

    // Writes the row; return-only columns stay NULL on issue rows.
    void insert(const VoucherRecord &voucher);
    void remove(qint64 voucherId);

    std::optional<VoucherRecord> find(qint64 voucherId);
    // The return voucher that closes an issue, the first one when there are several.
    std::optional<VoucherRecord> receiptFor(qint64 issueId);

    // The rows of one type dated within the filter's range, ordered by date and serial number.
    std::vector<VoucherRecord> registerRows(VoucherType type, const RegisterFilter &filter);
    // The latest voucher date of a type, or of both when no type is given.
    std::optional<QDate> latestDate(std::optional<VoucherType> type);
    // The card's issues dated within the range, each with the return that closes it.
    std::vector<LedgerLine> ledger(qint64 cardId, const QDate &from, const QDate &to);

private:
    pl::Database &m_db;
};

} // namespace pagelark
