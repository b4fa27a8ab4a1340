#include "circulation/rules/CirculationDesk.h"

#include "circulation/rules/Fines.h"
#include "circulation/rules/VoucherStore.h"
#include "platform/data/ValueText.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>

namespace pagelark {

Refusal<RefusalField> refusalMessage(DeskRefusal refusal)
{
    switch (refusal) {
    case DeskRefusal::None:
        return {};
    case DeskRefusal::EnterAccessionNo:
        return {QStringLiteral("Enter Accession No."), RefusalField::AccessionNo};
    case DeskRefusal::EnterCardNo:
        return {QStringLiteral("Enter Card No."), RefusalField::CardNo};
    case DeskRefusal::InvalidCardNo:
        return {QStringLiteral("Invalid Card No."), RefusalField::CardNo};
    case DeskRefusal::InvalidAccessionNo:
        return {QStringLiteral("Accession No. is Not Valid"), RefusalField::AccessionNo};
    case DeskRefusal::AlreadyIssued:
        return {QStringLiteral("Book has been already issued"), RefusalField::AccessionNo, RefusalIcon::Critical};
    case DeskRefusal::LimitReached:
        return {QStringLiteral("Book Can't be issue this Student\r\r"
                               "Because this card  Max Book Limit Cross to issue books against"),
                RefusalField::CardNo, RefusalIcon::Critical};
    case DeskRefusal::NotIssued:
        return {QStringLiteral("Book has not been issued. hence can not be returned"), RefusalField::AccessionNo,
                RefusalIcon::Critical};
    case DeskRefusal::NotThisPerson:
        return {QStringLiteral("Book has not been issued. to this Person"), RefusalField::AccessionNo,
                RefusalIcon::Critical};
    case DeskRefusal::InvalidFineReceiptNo:
        return {QStringLiteral("Invalid Fine Receipt No."), RefusalField::FineReceiptNo};
    case DeskRefusal::VoucherNotFound:
        return {QStringLiteral("Voucher not found\rIt may have been deleted from another list"), RefusalField::None};
    case DeskRefusal::ReturnedIssueKeepsBook:
        return {QStringLiteral("The book of this voucher has been received\rIts book can not be changed"),
                RefusalField::AccessionNo, RefusalIcon::Critical};
    case DeskRefusal::ReturnKeepsBook:
        return {QStringLiteral("A saved return keeps its book\rDelete it and enter a new return for another book"),
                RefusalField::AccessionNo, RefusalIcon::Critical};
    case DeskRefusal::IssueHasReturn:
        return {QStringLiteral("This voucher can not be deleted\r"
                               "The book has been received against it: delete the return voucher first"),
                RefusalField::None, RefusalIcon::Critical};
    case DeskRefusal::BookLentAgain:
        return {QStringLiteral("The book has been issued again since it was received"), RefusalField::None,
                RefusalIcon::Critical};
    case DeskRefusal::FineNotANumber:
        return {QStringLiteral("The fine is too large to be a number\r"
                               "Check the fine per day of the member's group, or type the fine"),
                RefusalField::TotalFine, RefusalIcon::Critical};
    }
    return {};
}

std::optional<double> parseReceiptNo(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseFine(const QString &typed)
{
    // The box reads as far as it holds a number, as any number box does; but a number too large for a double,
    // or the "inf" a lookup shows for an overflowing fine, is no fine at all rather than 0.
    static const QRegularExpression leading(
        QStringLiteral("^\\s*([-+]?)(inf|nan|(\\d+\\.?\\d*|\\.\\d+)([eEdD][-+]?\\d+)?)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = leading.match(typed);
    if (!match.hasMatch())
        return pl::Val(typed);
    if (match.captured(3).isEmpty())
        return std::nullopt; // inf or nan
    QByteArray number = match.captured(3).toLatin1();
    number += match.captured(4).toLatin1().replace('d', 'e').replace('D', 'e');
    if (std::isinf(std::strtod(number.constData(), nullptr)))
        return std::nullopt;
    return pl::Val(typed);
}

bool ReturnBookLookup::fineIsNumber() const
{
    return std::isfinite(fine);
}

CirculationDesk::CirculationDesk(pl::Database &db) : m_db(db) {}

double CirculationDesk::nextSrNo(VoucherType type)
{
    return VoucherStore(m_db).nextSrNo(type);
}

namespace {

std::optional<CardRecord> cardNumbered(CirculationCardStore &cards, const QString &typedCardNo, qint64 preferredCardId)
{
    const std::optional<qint64> cardNo = parseCardNumber(typedCardNo);
    return cardNo ? cards.findByNumber(*cardNo, preferredCardId) : std::nullopt;
}

} // namespace

CardLookup CirculationDesk::lookupCard(const QString &typedCardNo, qint64 preferredCardId, bool applyLimit,
                                       qint64 exceptIssueId)
{
    CardLookup result;
    CirculationCardStore cards(m_db);
    result.card = cardNumbered(cards, typedCardNo, preferredCardId);
    if (!result.card) {
        result.refusal = DeskRefusal::InvalidCardNo;
        return result;
    }
    // A card whose group is gone has no limit, whatever the card before it had.
    result.group = cards.group(result.card->groupId.value_or(0));
    result.booksHeld = BookCirculation(m_db).booksHeld(result.card->cardId, exceptIssueId);
    const qint64 limit = result.group ? result.group->bookLimit() : 0;
    if (applyLimit && limit > 0 && result.booksHeld >= limit)
        result.refusal = DeskRefusal::LimitReached;
    return result;
}

std::optional<BookRecord> CirculationDesk::lookupBook(const QString &accessionNo, qint64 preferredBookId)
{
    return BookCirculation(m_db).findByAccession(accessionNo, preferredBookId);
}

std::optional<BookRecord> CirculationDesk::book(qint64 bookId)
{
    return BookCirculation(m_db).find(bookId);
}

bool CirculationDesk::isIssued(const QString &accessionNo)
{
    return BookCirculation(m_db).isIssued(accessionNo);
}

QDate CirculationDesk::issueDateOf(const BookRecord &book)
{
    // The book keeps a two-digit year, read as the year nearest today; its issue voucher holds the whole date.
    const std::optional<VoucherRecord> issue = VoucherStore(m_db).find(book.issueId());
    if (issue && issue->type == VoucherType::Issue && issue->date.isValid())
        return issue->date;
    return pl::parseDate(book[BookColumn::IssueDate]).value_or(QDate());
}

ReturnBookLookup CirculationDesk::lookupIssuedBook(const QString &number, qint64 preferredBookId, qint64 groupId,
                                                   const QDate &returnDate)
{
    ReturnBookLookup result;
    result.book = BookCirculation(m_db).findIssued(number, preferredBookId);
    if (!result.book)
        return result;
    result.daysDelayed = daysDelayed(issueDateOf(*result.book), returnDate);
    std::optional<double> finePerDay;
    if (const auto group = CirculationCardStore(m_db).group(groupId))
        finePerDay = group->finePerDay.value_or(0); // a group's unset fine is no fine
    result.fine = lateFine(result.daysDelayed, finePerDay);
    return result;
}

namespace {

// The start and end both voucher saves share: the voucher the entry reopens, and the voucher written under
// its own key or the next one, all in one transaction that commits only when the save goes through.
class VoucherSave
{
public:
    explicit VoucherSave(pl::Database &db) : vouchers(db), books(db), m_transaction(db) {}

    // The refusal of an entry without its accession or card number, else none.
    static DeskRefusal checkEntry(const VoucherEntry &entry)
    {
        if (entry.accessionNo.isEmpty())
            return DeskRefusal::EnterAccessionNo;
        if (pl::Val(entry.cardNo) == 0)
            return DeskRefusal::EnterCardNo;
        return DeskRefusal::None;
    }

    // Reads the voucher an update reopens; refused when it has gone meanwhile.
    DeskRefusal open(const VoucherEntry &entry)
    {
        if (!entry.update)
            return DeskRefusal::None;
        opened = vouchers.find(entry.voucherId);
        return opened ? DeskRefusal::None : DeskRefusal::VoucherNotFound;
    }

    // A reopened voucher is written again under its own key, a new one under the next key.
    void write(VoucherRecord &v)
    {
        if (opened) {
            v.voucherId = opened->voucherId;
            vouchers.remove(v.voucherId);
        } else {
            v.voucherId = vouchers.nextVoucherId();
        }
        vouchers.insert(v);
    }

    void commit() { m_transaction.commit(); }

    VoucherStore vouchers;
    BookCirculation books;
    std::optional<VoucherRecord> opened;

private:
    pl::Transaction m_transaction;
};

void copyCard(VoucherRecord &v, const CardRecord &card)
{
    v.cardId = card.cardId;
    v.cardNo = double(card.cardNo);
    v.groupId = card.groupId.value_or(0);
    v.groupName = card.groupName;
    v.name = card.name;
    v.rollNo = card.rollNo;
    v.contact1 = card.contact1;
    v.contact2 = card.contact2;
}

void copyBook(VoucherRecord &v, const BookRecord &book)
{
    v.bookId = book.bookId();
    v.accessionNo = book[BookColumn::AccessionNo];
    v.title = book[BookColumn::title];
    v.author = book[BookColumn::Author];
    v.subject = book[BookColumn::Subject];
    v.publisher = book[BookColumn::Publisher];
    v.edition = book[BookColumn::Edition];
    v.year = book[BookColumn::Year];
    v.pages = book[BookColumn::Pages];
    v.vol = book[BookColumn::VOL];
}

Borrower borrowerOf(const VoucherRecord &issue)
{
    return {issue.voucherId, issue.name, issue.rollNo, issue.cardId, qint64(issue.cardNo), issue.date};
}

} // namespace

double CirculationDesk::serialNumber(const VoucherEntry &entry, const std::optional<VoucherRecord> &opened,
                                     VoucherType type)
{
    // The box is filled when it gets the focus; a click past it leaves it empty, and a voucher is never
    // saved without its number: a new one takes the next, an opened one keeps its own.
    const double typed = pl::Val(entry.srNo);
    if (typed != 0)
        return typed;
    return opened ? opened->srNo : VoucherStore(m_db).nextSrNo(type);
}

SaveResult CirculationDesk::saveIssue(const VoucherEntry &entry)
{
    SaveResult result;
    if (const DeskRefusal refusal = VoucherSave::checkEntry(entry); refusal != DeskRefusal::None)
        return {refusal, {}};

    VoucherSave save(m_db);
    if (const DeskRefusal refusal = save.open(entry); refusal != DeskRefusal::None)
        return {refusal, {}};
    VoucherStore &vouchers = save.vouchers;
    BookCirculation &books = save.books;
    const std::optional<VoucherRecord> &opened = save.opened;
    const qint64 voucherId = entry.update ? entry.voucherId : 0;

    const CardLookup card = lookupCard(entry.cardNo, entry.cardId, false, voucherId);
    if (card.refusal != DeskRefusal::None)
        return {card.refusal, {}};
    const std::optional<BookRecord> book = books.findByAccession(entry.accessionNo, entry.bookId);
    if (!book)
        return {DeskRefusal::InvalidAccessionNo, {}};

    const bool sameBook = opened && opened->bookId == book->bookId();
    if (!sameBook) {
        if (book->isOut())
            return {DeskRefusal::AlreadyIssued, {}};
        if (opened && vouchers.receiptFor(opened->voucherId))
            return {DeskRefusal::ReturnedIssueKeepsBook, {}};
    }
    // The book follows this voucher only while it is out on it: a book returned or lent again stays as it is.
    const bool marksBook = !sameBook || (book->isOut() && book->issueId() == voucherId);
    // The limit counts the card's other books, so re-saving a voucher never counts its own book twice.
    const qint64 limit = card.group ? card.group->bookLimit() : 0;
    if (marksBook && limit > 0 && card.booksHeld >= limit)
        return {DeskRefusal::LimitReached, {}};

    VoucherRecord &v = result.voucher;
    v.type = VoucherType::Issue;
    v.date = entry.date;
    v.srNo = serialNumber(entry, opened, VoucherType::Issue);
    copyCard(v, *card.card);
    copyBook(v, *book);
    v.remarks = entry.remarks;
    save.write(v);

    if (marksBook)
        books.markIssued(book->bookId(), borrowerOf(v));
    if (opened && !sameBook) {
        const std::optional<BookRecord> earlier = books.find(opened->bookId);
        if (earlier && earlier->isOut() && earlier->issueId() == v.voucherId)
            books.shelve(earlier->bookId());
    }
    save.commit();
    return result;
}

SaveResult CirculationDesk::saveReturn(const VoucherEntry &entry)
{
    SaveResult result;
    if (const DeskRefusal refusal = VoucherSave::checkEntry(entry); refusal != DeskRefusal::None)
        return {refusal, {}};
    const std::optional<double> fine = parseFine(entry.totalFine);
    if (!fine)
        return {DeskRefusal::FineNotANumber, {}};
    const std::optional<double> receiptNo = parseReceiptNo(entry.fineReceiptNo);
    if (!receiptNo)
        return {DeskRefusal::InvalidFineReceiptNo, {}};

    VoucherSave save(m_db);
    if (const DeskRefusal refusal = save.open(entry); refusal != DeskRefusal::None)
        return {refusal, {}};
    BookCirculation &books = save.books;
    const std::optional<VoucherRecord> &opened = save.opened;

    // A return takes the card alone: its group and the books it holds count only for an issue.
    CirculationCardStore cards(m_db);
    const std::optional<CardRecord> card = cardNumbered(cards, entry.cardNo, entry.cardId);
    if (!card)
        return {DeskRefusal::InvalidCardNo, {}};

    std::optional<BookRecord> book;
    qint64 issueId = 0;
    if (opened) {
        book = books.findIssued(entry.accessionNo, opened->bookId);
        if (!book || book->bookId() != opened->bookId)
            book = books.findByAccession(entry.accessionNo, opened->bookId);
        if (!book)
            return {DeskRefusal::InvalidAccessionNo, {}};
        if (book->bookId() != opened->bookId)
            return {DeskRefusal::ReturnKeepsBook, {}};
        issueId = opened->issueId;
    } else {
        book = books.findIssued(entry.accessionNo, entry.bookId);
        if (!book)
            return {DeskRefusal::NotIssued, {}};
        if (book->cardId() != card->cardId)
            return {DeskRefusal::NotThisPerson, {}};
        issueId = book->issueId();
    }

    VoucherRecord &v = result.voucher;
    v.type = VoucherType::Receipt;
    v.date = entry.date;
    v.srNo = serialNumber(entry, opened, VoucherType::Receipt);
    copyCard(v, *card);
    copyBook(v, *book);
    v.issueId = issueId;
    v.daysDelayed = pl::Val(entry.daysDelayed);
    v.totalFine = *fine;
    v.fineReceiptNo = *receiptNo;
    v.remarks = entry.remarks;
    save.write(v);

    // Only a copy still out on the issue this return closes goes back on the shelf.
    if (book->isOut() && book->issueId() == issueId)
        books.shelve(book->bookId());
    save.commit();
    return result;
}

DeskRefusal CirculationDesk::deleteIssue(qint64 voucherId)
{
    pl::Transaction transaction(m_db);
    VoucherStore vouchers(m_db);
    BookCirculation books(m_db);
    const std::optional<VoucherRecord> issue = vouchers.find(voucherId);
    if (!issue)
        return DeskRefusal::VoucherNotFound;
    if (vouchers.receiptFor(voucherId))
        return DeskRefusal::IssueHasReturn;
    vouchers.remove(voucherId);
    const std::optional<BookRecord> book = books.find(issue->bookId);
    if (book && book->isOut() && book->issueId() == voucherId)
        books.shelve(book->bookId());
    transaction.commit();
    return DeskRefusal::None;
}

DeskRefusal CirculationDesk::deleteReturn(qint64 voucherId)
{
    pl::Transaction transaction(m_db);
    VoucherStore vouchers(m_db);
    BookCirculation books(m_db);
    const std::optional<VoucherRecord> receipt = vouchers.find(voucherId);
    if (!receipt)
        return DeskRefusal::VoucherNotFound;
    const std::optional<BookRecord> book = books.find(receipt->bookId);
    if (book) {
        // Once the copy went out again, out now or back since, it belongs to that later loan: undoing this
        // return would hand it back to its first borrower.
        const bool outOnAnother = book->isOut() && book->issueId() != receipt->issueId;
        if (outOnAnother || vouchers.issuedSince(book->bookId(), receipt->issueId))
            return DeskRefusal::BookLentAgain;
        if (!book->isOut()) {
            // The copy goes out again under the issue the return closed.
            const std::optional<VoucherRecord> issue = vouchers.find(receipt->issueId);
            Borrower borrower = issue ? borrowerOf(*issue) : borrowerOf(*receipt);
            borrower.issueId = receipt->issueId;
            if (!issue)
                borrower.issueDate = QDate();
            books.markIssued(book->bookId(), borrower);
        }
    }
    vouchers.remove(voucherId);
    transaction.commit();
    return DeskRefusal::None;
}

std::optional<VoucherRecord> CirculationDesk::openVoucher(qint64 voucherId)
{
    std::optional<VoucherRecord> voucher = VoucherStore(m_db).find(voucherId);
    if (!voucher)
        return voucher;
    // A card or book gone since keeps the numbers the voucher stored.
    if (const std::optional<CardRecord> card = CirculationCardStore(m_db).find(voucher->cardId))
        voucher->cardNo = double(card->cardNo);
    if (const std::optional<BookRecord> book = BookCirculation(m_db).find(voucher->bookId))
        voucher->accessionNo = (*book)[BookColumn::AccessionNo];
    return voucher;
}

} // namespace pagelark
