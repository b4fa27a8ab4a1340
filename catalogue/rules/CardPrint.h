#pragma once
// The staging rows of the card print: one Printing row per ticked card of the list, with the
// company header, for the template Card.rpt.

#include "catalogue/rules/CardStore.h"
#include "core/rules/session/DataFiles.h"

#include <vector>

namespace pagelark {

class CardPrint
{
public:
    // The template, relative to the program folder.
    static QString templateName() { return QStringLiteral("\\Card.rpt"); }

    // Empties Printing and writes one row per card, in the order given, in one transaction.
    // T1 to T8 are the list's Card No. to Contact texts, T9 the photo path and T10 the valid-until
    // date (yyyy-MM-dd); c1 to c7 the company header. Returns the number of rows written.
    // Throws pl::RuntimeError when a card is to be printed and the company has no details row.
    static int stage(RegistryFile registry, CompanyFile company, const std::vector<CardListRow> &cards);
};

} // namespace pagelark
