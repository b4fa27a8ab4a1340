// The card list, card saves and the card export on 10,000 member cards.

#include "catalogue/rules/CardSheet.h"
#include "catalogue/rules/CardStore.h"
#include "platform/data/Database.h"
#include "platform/data/Settings.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>

using namespace pagelark;

namespace {

constexpr int CardCount = 10000;

class Members
{
public:
    Members()
    {
        const QString file = m_home.file(QStringLiteral("Data/cards.mdb"));
        QDir().mkpath(m_home.file(QStringLiteral("Data")));
        QFile::copy(m_home.file(QStringLiteral("DB/Quillon12_Backup.mdb")), file);
        m_db = pl::Database::open(file, pl::Settings::dataPassword());
        pl::Transaction transaction(*m_db);
        for (int g = 1; g <= 20; ++g)
            m_db->execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, MaxBooks) VALUES (?, ?, 3)"),
                          {g, QStringLiteral("Class %1").arg(g)});
        CardStore cards(*m_db);
        for (int i = 1; i <= CardCount; ++i) {
            CardRecord card;
            card.cardNo = i;
            card.groupId = i % 20 + 1;
            card.groupName = QStringLiteral("Class %1").arg(i % 20 + 1);
            card.rollNo = QStringLiteral("R-%1").arg(i);
            card.name = QStringLiteral("Member number %1").arg(i);
            card.fatherName = QStringLiteral("Father of %1").arg(i);
            card.address = QStringLiteral("House %1, Main Road").arg(i % 500);
            card.city = QStringLiteral("City %1").arg(i % 40);
            card.distt = QStringLiteral("District %1").arg(i % 12);
            card.contact1 = QStringLiteral("98140%1").arg(i, 5, 10, QLatin1Char('0'));
            card.validUpto = QDate(2024, 1, 1).addDays(i % 730);
            cards.add(card);
        }
        transaction.commit();
    }

    pl::Database &db() { return *m_db; }
    QString file(const QString &name) { return m_home.file(name); }

private:
    pltest::TestProgramFolder m_home;
    pl::DatabasePtr m_db;
};

Members &members()
{
    static Members instance;
    return instance;
}

void BM_CardListAll(benchmark::State &state)
{
    CardStore cards(members().db());
    for (auto _ : state)
        benchmark::DoNotOptimize(cards.list(CardListFilter::all()));
}
BENCHMARK(BM_CardListAll)->Unit(benchmark::kMillisecond);

void BM_CardListByValidity(benchmark::State &state)
{
    CardStore cards(members().db());
    const auto filter = CardListFilter::validBetween(QDate(2024, 4, 1), QDate(2025, 3, 31));
    for (auto _ : state)
        benchmark::DoNotOptimize(cards.list(filter));
}
BENCHMARK(BM_CardListByValidity)->Unit(benchmark::kMillisecond);

void BM_SaveNewCard(benchmark::State &state)
{
    CardStore cards(members().db());
    for (auto _ : state) {
        CardRecord card;
        card.cardNo = cards.nextCardNo();
        cards.takeGroupByName(card, QStringLiteral("Class 7"));
        card.name = QStringLiteral("New member");
        card.validUpto = QDate(2026, 3, 31);
        benchmark::DoNotOptimize(cards.add(card));
    }
}
BENCHMARK(BM_SaveNewCard)->Unit(benchmark::kMillisecond);

void BM_ModifyCard(benchmark::State &state)
{
    CardStore cards(members().db());
    CardRecord card = *cards.find(5000);
    for (auto _ : state) {
        card.remarks = QString::number(state.iterations());
        cards.replace(card);
    }
}
BENCHMARK(BM_ModifyCard)->Unit(benchmark::kMillisecond);

void BM_ExportCards(benchmark::State &state)
{
    CardStore cards(members().db());
    std::vector<qint64> keys;
    for (const CardListRow &row : cards.list(CardListFilter::all()))
        keys.push_back(row.cardId);
    const QString path = members().file(QStringLiteral("export.xlsx"));
    for (auto _ : state)
        benchmark::DoNotOptimize(CardSheet::exportCards(members().db(), keys, QStringLiteral("Library"), path));
}
BENCHMARK(BM_ExportCards)->Unit(benchmark::kMillisecond);

} // namespace
