/*
 * Reads what circulation needs from the Card and Group1 tables: one card by key or by number, one
 * group by key, and the member search list. The list is a SearchPager over Card, ordered by Name
 * with CardID as the key, and filtered on name, group name, OT11 and RollNo. Each page's rows are
 * copied into CardSearchRow values.
 */
#include "circulation/rules/CirculationCardStore.h"

#include "platform/data/ValueText.h"

namespace pagelark {

std::optional<CardRecord> CirculationCardStore::findByNumber(qint64 cardNo, qint64 preferredCardId)
{
    // "CardID = ?" is 1 only for the preferred card, so sorting it descending puts that card
    // first; the rest follow by CardID. Example: cards 3 and 7 both numbered 12 give card 7 when 7
    // is preferred, and card 3 when 0 is passed.
    pl::Recordset rs = m_db.query(QStringLiteral("SELECT * FROM Card WHERE CardNo = ? "
                                                 "ORDER BY CardID = ? DESC, CardID LIMIT 1"),
                                  {cardNo, preferredCardId});
    if (!rs.next())
        return std::nullopt;
    return CardRecord::fromRow(rs);
}

std::optional<CardRecord> CirculationCardStore::find(qint64 cardId)
{
    pl::Recordset rs = m_db.query(QStringLiteral("SELECT * FROM Card WHERE CardID = ?"), {cardId});
    if (!rs.next())
        return std::nullopt;
    return CardRecord::fromRow(rs);
}

std::optional<GroupRecord> CirculationCardStore::group(qint64 groupId)
{
    pl::Recordset rs = m_db.query(QStringLiteral("SELECT * FROM Group1 WHERE GroupID = ?"), {groupId});
    if (!rs.next())
        return std::nullopt;
    return GroupRecord::fromRow(rs);
}

std::vector<CardSearchRow> CirculationCardStore::search(const CardSearch &filter, int limit)
{
    // A fresh list is built on every call, so this always returns the first page. To read further
    // pages, keep a CardSearchList and call its next.
    return CardSearchList(filter).next(m_db, limit);
}

namespace {

TextFilter cardFilter(const CardSearch &filter)
{
    TextFilter where;
    where.add(QStringLiteral("Name"), filter.name);
    where.add(QStringLiteral("GroupName"), filter.group);
    where.add(QStringLiteral("OT11"), filter.father);
    where.add(QStringLiteral("RollNo"), filter.rollNo);
    return where;
}

} // namespace

CardSearchList::CardSearchList(const CardSearch &filter)
    : m_pager(QStringLiteral("CardID, Name, GroupName, RollNo, CardNo, OT11, OT13"), QStringLiteral("Card"),
              QStringLiteral("Name"), {}, QStringLiteral("CardID"), cardFilter(filter))
{
}

std::vector<CardSearchRow> CardSearchList::next(pl::Database &db, int count)
{
    std::vector<CardSearchRow> rows;
    m_pager.next(db, count, [&](const pl::Recordset &rs) {
        CardSearchRow row;
        row.cardId = rs.key(QStringLiteral("CardID"));
        row.name = rs.text(QStringLiteral("Name"));
        row.groupName = rs.text(QStringLiteral("GroupName"));
        row.rollNo = rs.text(QStringLiteral("RollNo"));
        // CardNo goes through pl::valueText on the raw value, not rs.text like the other columns.
        row.cardNo = pl::valueText(rs.value(QStringLiteral("CardNo")));
        row.father = rs.text(QStringLiteral("OT11"));
        row.city = rs.text(QStringLiteral("OT13"));
        rows.push_back(row);
    });
    return rows;
}

} // namespace pagelark
