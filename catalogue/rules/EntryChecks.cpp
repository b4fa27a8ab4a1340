/*
 * Each check returns the first refusal, in a fixed box order, or nothing when all boxes pass.
 * isEmpty refuses only a truly empty text, so a box of blanks passes.
 */
#include "catalogue/rules/EntryChecks.h"

#include "core/rules/records/CardRecord.h"

namespace pagelark {

std::optional<Refusal<BookEntryField>> checkBookEntry(const QString &accessionNo, const QString &title)
{
    if (accessionNo.isEmpty())
        return Refusal<BookEntryField>{QStringLiteral("Enter Accession No."), BookEntryField::AccessionNo};
    if (title.isEmpty())
        return Refusal<BookEntryField>{QStringLiteral("Enter Title"), BookEntryField::Title};
    return std::nullopt;
}

std::optional<Refusal<CardEntryField>> checkCardEntry(const QString &cardNo, const QString &name)
{
    const CardNumber number = CardNumber::read(cardNo);
    // CardNumber's own refusal text is kept and tied to the CardNo box. The name is checked only
    // after the number reads.
    if (number.refusal)
        return number.refusal->about(CardEntryField::CardNo);
    if (name.isEmpty())
        return Refusal<CardEntryField>{QStringLiteral("Enter Card Name"), CardEntryField::Name};
    return std::nullopt;
}

std::optional<Refusal<GroupEntryField>> checkGroupEntry(const QString &groupName)
{
    if (groupName.isEmpty())
        return Refusal<GroupEntryField>{QStringLiteral("Enter Group Name"), GroupEntryField::Name};
    return std::nullopt;
}

} // namespace pagelark
