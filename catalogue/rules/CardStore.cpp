/*
 * Implements CardStore's statements on table Card. Single cards go through add, replace and
 * remove, each writing inside a transaction. The list builds its SQL in listStatement and packs
 * each row's columns into one PackedBlock shared by the whole list. Imports run through
 * ImportBatch, which holds one transaction and two prepared statements for its whole life, hands
 * out consecutive keys from the next CardID read at its start, and caches group lookups by name.
 * Single inserts and imports both build their values with insertValues, so the column order of
 * InsertCard is kept in one place.
 */
#include "catalogue/rules/CardStore.h"

#include "catalogue/rules/GroupStore.h"
#include "catalogue/rules/SheetRowRefused.h"
#include "core/rules/company/Numbering.h"
#include "core/rules/session/CompanyDatabase.h"
#include "platform/data/CollectRows.h"
#include "platform/data/ValueText.h"
#include "platform/errors/ErrorNumbers.h"

#include <QHash>

namespace pagelark {

namespace {

// The fifteen placeholders take insertValues' fifteen values in the same order: father name,
// address, city, distt and photo go to OT11 to OT15, and the valid-until date goes to OD1.
const QString InsertCard = QStringLiteral(
    "INSERT INTO Card (CardID, CardNo, GroupID, GroupName, RollNo, Name, Contact1, Contact2, "
    "OT11, OT12, OT13, OT14, OT15, Remarks, OD1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

QVariantList insertValues(const CardRecord &card)
{
    // Without a group, both GroupID and GroupName are stored as NULL, even when groupName holds
    // text. A missing valid-until date is NULL; a present one is stored as ISO date text.
    return {card.cardId,
            card.cardNo,
            card.groupId ? QVariant(*card.groupId) : QVariant(),
            card.groupId ? QVariant(card.groupName) : QVariant(),
            card.rollNo,
            card.name,
            card.contact1,
            card.contact2,
            card.fatherName,
            card.address,
            card.city,
            card.distt,
            card.photo,
            card.remarks,
            card.validUpto ? QVariant(pl::isoDate(*card.validUpto)) : QVariant()};
}

} // namespace

CardStore CardStore::ofCompany()
{
    return CardStore(companyDatabase());
}

qint64 CardStore::nextCardId()
{
    return nextNumber(m_db, NumberSeries::CardID);
}

qint64 CardStore::nextCardNo()
{
    // Card numbers are whole numbers in an indexed column: the largest is one index seek.
    return nextNumber(m_db, NumberSeries::CardNo);
}

void CardStore::insert(const CardRecord &card)
{
    m_db.execute(InsertCard, insertValues(card));
}

// The card is taken by value so its cardId can be set to the key insertNumbered draws before it is
// inserted inside that call.
qint64 CardStore::add(CardRecord card)
{
    return insertNumbered(m_db, NumberSeries::CardID, [&](qint64 cardId) {
        card.cardId = cardId;
        insert(card);
    });
}

void CardStore::replace(const CardRecord &card)
{
    // Delete then insert under the same key in one transaction. If the insert throws, commit is
    // not reached, so the card is written whole or not at all.
    pl::Transaction transaction(m_db);
    m_db.execute(QStringLiteral("DELETE FROM Card WHERE CardID = ?"), {card.cardId});
    insert(card);
    transaction.commit();
}

void CardStore::takeGroupByName(CardRecord &card, const QString &groupName)
{
    // findByName matches regardless of letter case and takes the lowest GroupID. When nothing
    // matches, both group fields are cleared instead of keeping a previous group.
    const std::optional<GroupRecord> group = GroupStore(m_db).findByName(groupName);
    card.groupId = group ? std::optional<qint64>(group->groupId) : std::nullopt;
    card.groupName = group ? group->groupName : QString();
}

std::optional<CardRecord> CardStore::find(qint64 cardId)
{
    pl::Recordset row = m_db.query(QStringLiteral("SELECT * FROM Card WHERE CardID = ?"), {cardId});
    if (!row.next())
        return std::nullopt;
    return CardRecord::fromRow(row);
}

bool CardStore::hasVouchers(qint64 cardId)
{
    return m_db.query(QStringLiteral("SELECT 1 FROM Voucher WHERE CardID = ? LIMIT 1"), {cardId}).next();
}

CardStore::Removal CardStore::remove(qint64 cardId)
{
    pl::Transaction transaction(m_db);
    // The voucher check runs inside the same transaction as the delete. Returning InUse leaves
    // without commit, so nothing is deleted.
    if (hasVouchers(cardId))
        return Removal::InUse;
    const int deleted = m_db.execute(QStringLiteral("DELETE FROM Card WHERE CardID = ?"), {cardId});
    transaction.commit();
    // NotFound when no row had this key, for example a card already deleted.
    return deleted > 0 ? Removal::Removed : Removal::NotFound;
}

namespace {

// The list's columns in the order the list query reads them.
const QString ListColumns = QStringLiteral(
    "SELECT CardID, CardNo, Name, GroupName, RollNo, OT11, OT13, OT14, Contact1, Remarks, OD1, OT15 FROM Card ");

// The photo path follows the list's columns.
constexpr int PhotoValue = CardListColumnCount;

CardListRow listRow(const pl::Recordset &row, pl::PackedBlock &block)
{
    // Column 0, CardID, becomes the key and packing starts at query column 1. Packed index i is
    // therefore query column i+1: CardNo is at 0, OD1 is at 9 (the Valid column) and OT15 is at 10
    // (PhotoValue).
    return {row.value(0).toLongLong(), block.read(row, 1, CardListColumnCount + 1)};
}

} // namespace

QString CardListRow::cell(int column) const
{
    // The Valid column is shown as a date such as "05-Jan-24" instead of the stored text, and is
    // empty when validUpto gives no date. A column outside the list gives an empty text.
    if (column == int(CardListColumn::Valid)) {
        const std::optional<QDate> date = validUpto();
        return date ? pl::formatDate(*date, QStringLiteral("dd-MMM-yy")) : QString();
    }
    return column >= 0 && column < CardListColumnCount ? pl::valueText(values.value(column)) : QString();
}

std::optional<QDate> CardListRow::validUpto() const
{
    return pl::valueDate(values.value(int(CardListColumn::Valid)));
}

QString CardListRow::photo() const
{
    return pl::valueText(values.value(PhotoValue));
}

pl::BoundSql CardStore::listStatement(const CardListFilter &filter)
{
    // The filter applies only when both ends are set. OD1 holds ISO dates, so BETWEEN compares
    // them as text in date order, with both days included.
    if (filter.byValidity())
        return {ListColumns + QStringLiteral("WHERE OD1 BETWEEN ? AND ? ORDER BY CardNo, CardID"),
                {pl::isoDate(*filter.validFrom), pl::isoDate(*filter.validTo)}};
    return {ListColumns + QStringLiteral("ORDER BY CardNo, CardID"), {}};
}

std::vector<CardListRow> CardStore::list(const CardListFilter &filter)
{
    const pl::BoundSql statement = listStatement(filter);
    pl::PackedBlock block;
    return pl::collectRows(m_db.query(statement.sql, statement.params),
                           [&block](const pl::Recordset &row) { return listRow(row, block); });
}

CardImportResult CardStore::importCards(const std::vector<CardImportRow> &rows)
{
    // If any row throws, commit is never reached and no card of the import remains.
    ImportBatch batch(*this);
    for (const CardImportRow &row : rows)
        batch.add(row);
    batch.commit();
    return batch.result();
}

// Members start in declaration order: the transaction opens first, so the statements are prepared
// and the next CardID is read inside it. Keys then come from m_nextId++ without reading the table
// again.
CardStore::ImportBatch::ImportBatch(CardStore &store)
    : m_transaction(store.m_db), m_insertCard(store.m_db.prepare(InsertCard)),
      m_groupByName(store.m_db.prepare(
          QStringLiteral("SELECT GroupID, GroupName FROM Group1 WHERE GroupName = ? ORDER BY GroupID LIMIT 1"))),
      m_nextId(store.nextCardId())
{
}

void CardStore::ImportBatch::add(const CardImportRow &row)
{
    // The insert runs through storeSheetRow with the row's sheet number, so a refusal can name the
    // sheet row.
    storeSheetRow(row.sheetRow, [&] { insertRow(row); });
}

void CardStore::ImportBatch::insertRow(const CardImportRow &row)
{
    const CardNumber number = CardNumber::read(row.cardNo);
    // A card number that CardNumber refuses throws TypeMismatch with CardNumber's own message.
    if (!number.value)
        throw pl::RuntimeError(pl::ErrorNumber::TypeMismatch, number.refusal->text);
    const QString &groupKey = row.groupName;
    if (m_groups.size() > 10000)
        m_groups.clear(); // a sheet of ever new group names keeps no more than this
    // A name with no group is cached too, as nullopt, so each name is queried only once while the
    // cache lasts. Like findByName, the query takes the lowest GroupID among the matches.
    if (!m_groups.contains(groupKey)) {
        pl::Recordset group = m_groupByName.query({row.groupName});
        m_groups.insert(groupKey, group.next() ? std::optional(std::pair(group.key(QStringLiteral("GroupID")),
                                                                         group.text(QStringLiteral("GroupName"))))
                                               : std::nullopt);
    }
    const auto &group = m_groups.value(groupKey);
    CardRecord card;
    // For example, if the next CardID was 41, three rows get keys 41, 42 and 43. The photo and the
    // valid-until date stay empty.
    card.cardId = m_nextId++;
    card.cardNo = *number.value;
    if (group) {
        card.groupId = group->first;
        card.groupName = group->second;
    } else {
        // A row without a group is still added; it is counted in both added and withoutGroup.
        ++m_result.withoutGroup;
    }
    card.rollNo = row.rollNo;
    card.name = row.name;
    card.fatherName = row.fatherName;
    card.address = row.address;
    card.city = row.city;
    card.distt = row.distt;
    card.contact1 = row.contact1;
    card.contact2 = row.contact2;
    card.remarks = row.remarks;
    m_insertCard.execute(insertValues(card));
    ++m_result.added;
}

} // namespace pagelark
