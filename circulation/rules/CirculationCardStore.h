#pragma once
// What circulation reads of the member cards and their groups: a card by its number or key, the card's
// group terms (fine per day, book limit, days), and the member search list. The card and group windows
// keep their own stores; these reads are the part circulation needs.

#include "circulation/rules/SearchPager.h"
#include "platform/data/Database.h"

#include <QString>
#include <optional>
#include <vector>

namespace pagelark {

struct CardRow
{
    qint64 cardId = 0;
    qint64 cardNo = 0;
    qint64 groupId = 0;
    QString groupName;
    QString rollNo;
    QString name;
    QString contact1;
    QString contact2;
    QString remarks;
};

struct GroupTerms
{
    qint64 groupId = 0;
    QString groupName;
    double finePerDay = 0; // NULL counts as 0
    qint64 maxBooks = 0;   // 0 or less: no limit
    qint64 maxDays = 0;
    // The four columns as a slip prints them: the stored value as text, NULL as "".
    QString finePerDayText;
    QString maxBooksText;
    QString maxDaysText;
    QString remarks;
};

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

// Reads a card number as typed: whole digits with blanks around, or nothing ("12A" and "0 or 1=1" are no
// card number).
std::optional<qint64> parseCardNo(const QString &typed);

class CirculationCardStore
{
public:
    explicit CirculationCardStore(pl::Database &db) : m_db(db) {}

    // The card with this number. Card numbers may repeat: the card whose key is preferredCardId wins when it
    // carries the number, else the one with the lowest key.
    std::optional<CardRow> findByNumber(qint64 cardNo, qint64 preferredCardId = 0);
    std::optional<CardRow> find(qint64 cardId);
    std::optional<GroupTerms> group(qint64 groupId);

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
