#pragma once
// The checks of the book, card and group windows on what was typed, before anything is stored: each
// gives the first refusal in the order the window shows them. Boxes are checked as typed: blanks
// count as an entry.

#include "core/rules/records/Refusal.h"

#include <QString>
#include <optional>

namespace pagelark {

enum class BookEntryField { AccessionNo, Title };
// An empty accession number, then an empty title.
std::optional<Refusal<BookEntryField>> checkBookEntry(const QString &accessionNo, const QString &title);

enum class CardEntryField { CardNo, Name };
// The card number as CardNumber reads it, then an empty name.
std::optional<Refusal<CardEntryField>> checkCardEntry(const QString &cardNo, const QString &name);

enum class GroupEntryField { Name };
// An empty group name.
std::optional<Refusal<GroupEntryField>> checkGroupEntry(const QString &groupName);

} // namespace pagelark
