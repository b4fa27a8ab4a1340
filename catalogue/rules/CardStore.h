#pragma once
// The rules and statements of table Card: numbering, saving, modifying, the delete guard and
// deleting, the card list with its validity filter, and adding imported cards.

#include "core/rules/records/CardRecord.h"
#include "platform/data/Database.h"
#include "platform/data/PackedValues.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace pagelark {

// Which cards the list shows: all, or those valid until a day within the range (both days included).
struct CardListFilter
{
    std::optional<QDate> validFrom;
    std::optional<QDate> validTo;

    static CardListFilter all() { return {}; }
    static CardListFilter validBetween(const QDate &from, const QDate &to) { return {from, to}; }
    bool byValidity() const { return validFrom.has_value() && validTo.has_value(); }
};

// The list's columns, in order.
enum class CardListColumn { CardNo, Name, Group, Roll, Father, City, Distt, Contact, Remarks, Valid };
inline constexpr int CardListColumnCount = int(CardListColumn::Valid) + 1;

// A listed card as it was read: its key, and the list's columns then the photo path packed as the engine gave
// them. Its texts are made by cell(), for the rows the list draws and for the card print, so both show a card
// the same way.
struct CardListRow
{
    qint64 cardId = 0;
    pl::PackedValues values;

    qint64 listKey() const { return cardId; }
    QString cell(int column) const;
    QString cell(CardListColumn column) const { return cell(int(column)); }
    std::optional<QDate> validUpto() const;
    // Not shown; the card print draws it.
    QString photo() const;
};

// A card read from a spreadsheet row, every cell as its text.
struct CardImportRow
{
    int sheetRow = 0;
    QString cardNo;
    QString groupName;
    QString rollNo;
    QString name;
    QString fatherName;
    QString address;
    QString city;
    QString distt;
    QString contact1;
    QString contact2;
    QString remarks;
};

struct CardImportResult
{
    int added = 0;
    int withoutGroup = 0; // rows whose group name matched no group
};

class CardStore
{
public:
    explicit CardStore(pl::Database &db) : m_db(db) {}
    static CardStore ofCompany();

    // One more than the largest CardID (1 in an empty table).
    qint64 nextCardId();
    // The number the window proposes: one more than the largest card number (1 without cards).
    qint64 nextCardNo();

    // Adds the card under a new key drawn inside the inserting transaction; returns that key.
    qint64 add(CardRecord card);
    // Writes an opened card again under its own key, whole or not at all.
    void replace(const CardRecord &card);
    // Sets the card's group from the first group of exactly this name, or clears it.
    void takeGroupByName(CardRecord &card, const QString &groupName);

    std::optional<CardRecord> find(qint64 cardId);

    // True when any voucher, of either kind, names the card: such a card cannot be deleted.
    bool hasVouchers(qint64 cardId);
    enum class Removal { Removed, NotFound, InUse };
    // Deletes the card unless a voucher names it, the check and the delete in one transaction.
    Removal remove(qint64 cardId);

    // The card list, ordered by card number (equal numbers by key).
    std::vector<CardListRow> list(const CardListFilter &filter);
    // The statement the list runs.
    static pl::BoundSql listStatement(const CardListFilter &filter);

    // Adds every row as a new card, with consecutive new keys, in one transaction: a row that fails
    // leaves no card of the import behind. Each row's group is found by its name.
    // Throws SheetRowRefused naming the sheet row when a card number or the row is refused.
    CardImportResult importCards(const std::vector<CardImportRow> &rows);

    // The same for rows read as they come (a spreadsheet import): add them one at a time; nothing
    // stays unless commit() is called.
    class ImportBatch
    {
    public:
        explicit ImportBatch(CardStore &store);
        void add(const CardImportRow &row);
        const CardImportResult &result() const { return m_result; }
        void commit() { m_transaction.commit(); }

    private:
        void insertRow(const CardImportRow &row);

        pl::Transaction m_transaction;
        pl::Statement m_insertCard;
        pl::Statement m_groupByName;
        QHash<QString, std::optional<std::pair<qint64, QString>>> m_groups;
        qint64 m_nextId;
        CardImportResult m_result;
    };

private:
    void insert(const CardRecord &card);

    pl::Database &m_db;
};

} // namespace pagelark
