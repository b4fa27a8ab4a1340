#include "circulation/rules/CirculationCardStore.h"

#include "platform/data/ValueText.h"

#include <QRegularExpression>

namespace pagelark {

namespace {

CardRow cardFrom(const pl::Recordset &rs)
{
    CardRow card;
    card.cardId = rs.key(QStringLiteral("CardID"));
    card.cardNo = rs.key(QStringLiteral("CardNo"));
    card.groupId = rs.key(QStringLiteral("GroupID"));
    card.groupName = rs.text(QStringLiteral("GroupName"));
    card.rollNo = rs.text(QStringLiteral("RollNo"));
    card.name = rs.text(QStringLiteral("Name"));
    card.contact1 = rs.text(QStringLiteral("Contact1"));
    card.contact2 = rs.text(QStringLiteral("Contact2"));
    card.remarks = rs.text(QStringLiteral("Remarks"));
    return card;
}

} // namespace

std::optional<qint64> parseCardNo(const QString &typed)
{
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{1,18})\\s*$"));
    const QRegularExpressionMatch match = digits.match(typed);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

std::optional<CardRow> CirculationCardStore::findByNumber(qint64 cardNo, qint64 preferredCardId)
{
    pl::Recordset rs = m_db.query(QStringLiteral("SELECT * FROM Card WHERE CardNo = ? "
                                                 "ORDER BY CardID = ? DESC, CardID LIMIT 1"),
                                  {cardNo, preferredCardId});
    if (!rs.next())
        return std::nullopt;
    return cardFrom(rs);
}

std::optional<CardRow> CirculationCardStore::find(qint64 cardId)
{
    pl::Recordset rs = m_db.query(QStringLiteral("SELECT * FROM Card WHERE CardID = ?"), {cardId});
    if (!rs.next())
        return std::nullopt;
    return cardFrom(rs);
}

std::optional<GroupTerms> CirculationCardStore::group(qint64 groupId)
{
    pl::Recordset rs = m_db.query(QStringLiteral("SELECT * FROM Group1 WHERE GroupID = ?"), {groupId});
    if (!rs.next())
        return std::nullopt;
    GroupTerms terms;
    terms.groupId = rs.key(QStringLiteral("GroupID"));
    terms.groupName = rs.text(QStringLiteral("GroupName"));
    terms.finePerDay = rs.number(QStringLiteral("FinePerDay"));
    terms.maxBooks = rs.key(QStringLiteral("MaxBooks"));
    terms.maxDays = rs.key(QStringLiteral("MaxDays"));
    terms.finePerDayText = pl::valueText(rs.value(QStringLiteral("FinePerDay")));
    terms.maxBooksText = pl::valueText(rs.value(QStringLiteral("MaxBooks")));
    terms.maxDaysText = pl::valueText(rs.value(QStringLiteral("MaxDays")));
    terms.remarks = rs.text(QStringLiteral("Remarks"));
    return terms;
}

std::vector<CardSearchRow> CirculationCardStore::search(const CardSearch &filter, int limit)
{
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
        row.cardNo = pl::valueText(rs.value(QStringLiteral("CardNo")));
        row.father = rs.text(QStringLiteral("OT11"));
        row.city = rs.text(QStringLiteral("OT13"));
        rows.push_back(row);
    });
    return rows;
}

} // namespace pagelark
