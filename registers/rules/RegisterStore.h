#pragma once
// The reads of the pending books list and of the issue and return registers. Every value is bound, the
// dates are compared as full ISO dates, and each list reads through an index of the company file.

#include "circulation/rules/VoucherRecord.h"
#include "platform/data/Database.h"
#include "registers/rules/ListRows.h"

#include <QDate>
#include <optional>
#include <vector>

namespace pagelark {

// Both days included.
struct DateRange
{
    QDate from;
    QDate to;
};

// The dates a register's pickers may take; a bound the file does not give is left open.
struct YearBounds
{
    std::optional<QDate> start;
    std::optional<QDate> end;
};

class RegisterStore
{
public:
    explicit RegisterStore(pl::Database &db) : m_db(db) {}

    // Every book out on loan (any Status but "Available"; none when it is empty), by the numeric value of
    // the accession number, then title. Key: the open issue's VoucherID. Cells: Acc. No. (0 when empty),
    // Title, Author, Subject, Publisher, Name, Card No., Issued On, Roll No., Edition.
    std::vector<ListRow> pendingBooks(const FieldFilters &filters);
    // The vouchers of one type dated within the range, by date and serial number. Key: VoucherID.
    // Cells: Date (dd-MM-yyyy), S.N (0 when empty), Card No., Acc. No., Name, Roll No., Title, then
    // Author for issues, or Days Delay, Total Fine and Receipt No. for returns.
    std::vector<ListRow> registerRows(VoucherType type, const DateRange &range, const FieldFilters &filters);

    static pl::BoundSql pendingStatement(const FieldFilters &filters);
    static pl::BoundSql registerStatement(VoucherType type, const DateRange &range, const FieldFilters &filters);

    // The latest date among the vouchers of one type, or among every voucher of either type.
    std::optional<QDate> latestDate(VoucherType type);
    std::optional<QDate> latestVoucherDate();
    // The financial year; with several rows the last one's dates stand, with none both bounds are open.
    YearBounds financialYear();
    // True when a voucher of this key and type is stored.
    bool voucherExists(qint64 voucherId, VoucherType type);

    // The number of visible list columns of the pending list and of each register.
    static int pendingColumnCount() { return 10; }
    static int registerColumnCount(VoucherType type) { return type == VoucherType::Issue ? 8 : 10; }

private:
    pl::Database &m_db;
};

} // namespace pagelark
