#include "catalogue/rules/CardPrint.h"

#include "core/company/CompanyHeader.h"
#include "platform/data/ValueText.h"

namespace pagelark {

int CardPrint::stage(pl::Database &registry, pl::Database &company, const std::vector<CardListRow> &cards)
{
    pl::Transaction transaction(registry);
    registry.execute(QStringLiteral("DELETE FROM Printing"));
    if (!cards.empty()) {
        const CompanyHeader header = CompanyHeader::read(company);
        pl::Statement insertRow = registry.prepare(
            QStringLiteral("INSERT INTO Printing (T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, c1, c2, c3, c4, c5, c6, c7) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const CardListRow &card : cards) {
            QVariantList values;
            for (int column = int(CardListColumn::CardNo); column <= int(CardListColumn::Contact); ++column)
                values << card.cells.value(column);
            values << card.photo << (card.validUpto ? pl::isoDate(*card.validUpto) : QString());
            for (const QString &value : header.values)
                values << value;
            insertRow.execute(values);
        }
    }
    transaction.commit();
    return int(cards.size());
}

} // namespace pagelark
