#pragma once
// What circulation reads of the member cards and their groups: a card by its number or key, the card's
// group terms (fine per day, book limit, days), and the member search list. The card and group windows
// keep their own stores; these reads are the part circulation needs.

#include "circulation/rules/SearchPager.h"
#include "core/rules/records/CardRecord.h"
#include "core/rules/records/GroupRecord.h"
#include "platform/data/Database.h"

#include <QString>
#include <optional>
#include <vector>

namespace pagelark {

// One row of the member search list.
struct CardSearchRow
{
    qint64 cardId = 0;
    QString name;
    QString groupName;
    QString rollNo;
    QString cardNo;
    QString father;
    QString city;
};

struct CardSearch
{
    QString name;
    QString group;
    QString father;
    QString rollNo;
};

class CirculationCardStore
{
public:
    explicit CirculationCardStore(pl::Database &db) : m_db(db) {}

    // The card with this number. Card numbers may repeat: the card whose key is preferredCardId wins when it
    // carries the number, else the one with the lowest key.
    std::optional<CardRecord> findByNumber(qint64 cardNo, qint64 preferredCardId = 0);
    std::optional<CardRecord> find(qint64 cardId);
    std::optional<GroupRecord> group(qint64 groupId);

    // The first rows of the member search list, at most limit.
    std::vector<CardSearchRow> search(const CardSearch &filter, int limit);

private:
    pl::Database &m_db;
};

// The member search list, every matching card ordered by name, read a page at a time.
class CardSearchList
{
public:
    explicit CardSearchList(const CardSearch &filter);
    // The next rows, at most count; none once every match has been read.
    std::vector<CardSearchRow> next(pl::Database &db, int count);
    bool atEnd() const { return m_pager.atEnd(); }
    const SearchPager &pager() const { return m_pager; }

private:
    SearchPager m_pager;
};

} // namespace pagelark
