#pragma once
// Table Voucher: numbering, writing a voucher row and reading one back (the registers and the ledger
// read through their own stores). The rules that pair a voucher with its book's state are in
// CirculationDesk, which calls this store inside its transaction.

#include "circulation/rules/VoucherRecord.h"
#include "platform/data/Database.h"

#include <optional>
#include <vector>

namespace pagelark {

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
    // Whether the book has an issue voucher newer than the given one (keys grow with every voucher).
    bool issuedSince(qint64 bookId, qint64 issueId);

private:
    pl::Database &m_db;
};

} // namespace pagelark
