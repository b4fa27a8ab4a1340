#pragma once
// The rules of the issue and return desks: look a card and a book up, check them, and save or delete a
// voucher together with its book's state, whole or not at all. The windows hand over what they hold;
// every check is made again on the rows read inside the saving transaction.

#include "circulation/rules/BookCirculation.h"
#include "circulation/rules/CirculationCardStore.h"
#include "circulation/rules/VoucherRecord.h"
#include "core/rules/records/Refusal.h"
#include "platform/data/Database.h"

#include <optional>

namespace pagelark {

enum class DeskRefusal {
    None,
    EnterAccessionNo,
    EnterCardNo,
    InvalidCardNo,
    InvalidAccessionNo,
    AlreadyIssued,
    LimitReached,
    NotIssued,
    NotThisPerson,
    InvalidFineReceiptNo,
    VoucherNotFound,
    ReturnedIssueKeepsBook,
    ReturnKeepsBook,
    IssueHasReturn,
    BookLentAgain,
    FineNotANumber,
};

// The box that gets the focus after a refusal.
enum class RefusalField { None, CardNo, AccessionNo, TotalFine, FineReceiptNo };

// The message, icon and box of a refusal; DeskRefusal::None gives an empty text.
Refusal<RefusalField> refusalMessage(DeskRefusal refusal);

// What a voucher window holds when it saves. Keys are those of the last pick or lookup; they only choose
// between rows that share a typed number.
struct VoucherEntry
{
    bool update = false;
    qint64 voucherId = 0; // the opened voucher ("&Update")
    QDate date;
    QString srNo;
    QString cardNo;
    qint64 cardId = 0;
    QString accessionNo;
    qint64 bookId = 0;
    QString remarks; // issue: the card remarks box; return: the return's own remark
    // Return only.
    QString daysDelayed;
    QString totalFine;
    QString fineReceiptNo;
};

struct SaveResult
{
    DeskRefusal refusal = DeskRefusal::None;
    VoucherRecord voucher; // as saved
};

struct CardLookup
{
    DeskRefusal refusal = DeskRefusal::None;
    std::optional<CardRecord> card;
    std::optional<GroupRecord> group;
    qint64 booksHeld = 0;
};

struct ReturnBookLookup
{
    std::optional<BookRecord> book;
    qint64 daysDelayed = 0;
    double fine = 0; // may be infinite: check fineIsNumber before showing it
    bool fineIsNumber() const;
};

// Reads a fine receipt number: empty is 0, any other text must be a number.
std::optional<double> parseReceiptNo(const QString &typed);
// Reads the fine box: empty is 0, any other text must be a finite number.
std::optional<double> parseFine(const QString &typed);

class CirculationDesk
{
public:
    explicit CirculationDesk(pl::Database &db);

    // The card typed in the card box (preferredCardId decides between equal numbers). With applyLimit, a card
    // holding its group's limit is refused (the card is still returned, for the member boxes).
    CardLookup lookupCard(const QString &typedCardNo, qint64 preferredCardId, bool applyLimit,
                          qint64 exceptIssueId = 0);

    std::optional<BookRecord> lookupBook(const QString &accessionNo, qint64 preferredBookId);
    std::optional<BookRecord> book(qint64 bookId);
    bool isIssued(const QString &accessionNo);
    // A copy out on loan by accession or barcode number, its days since issue and the fine of the group.
    ReturnBookLookup lookupIssuedBook(const QString &number, qint64 preferredBookId, qint64 groupId,
                                      const QDate &returnDate);

    SaveResult saveIssue(const VoucherEntry &entry);
    SaveResult saveReturn(const VoucherEntry &entry);
    DeskRefusal deleteIssue(qint64 voucherId);
    DeskRefusal deleteReturn(qint64 voucherId);

    double nextSrNo(VoucherType type);

    // A saved voucher as its window opens it: its card and book numbers are those its keys carry now,
    // so a re-save without typing keeps the same card and book after either was renumbered.
    std::optional<VoucherRecord> openVoucher(qint64 voucherId);

private:
    double serialNumber(const VoucherEntry &entry, const std::optional<VoucherRecord> &opened, VoucherType type);
    // The date a copy out on loan was issued.
    QDate issueDateOf(const BookRecord &book);

    pl::Database &m_db;
};

} // namespace pagelark
