/*
 * Writes the staging rows of the card print: each card gives its list texts, its photo path and
 * its valid-until date, added through a StagingWriter whose commit returns the count written.
 */
#include "catalogue/rules/CardPrint.h"

#include "core/rules/company/StagingWriter.h"
#include "platform/data/ValueText.h"

namespace pagelark {

int CardPrint::stage(RegistryFile registry, CompanyFile company, const std::vector<CardListRow> &cards)
{
    StagingWriter writer(registry, company, StagingWriter::textColumns(1, 10));
    for (const CardListRow &card : cards) {
        QVariantList values;
        // Card No. to Contact inclusive, then photo and date, give the ten text columns the writer
        // was opened with; a card without a valid-until date gets an empty text.
        for (int column = int(CardListColumn::CardNo); column <= int(CardListColumn::Contact); ++column)
            values << card.cell(column);
        const std::optional<QDate> valid = card.validUpto();
        values << card.photo() << (valid ? pl::isoDate(*valid) : QString());
        writer.add(values);
    }
    return writer.commit();
}

} // namespace pagelark
