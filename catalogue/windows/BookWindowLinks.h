#pragma once
// How the book window and the book list reach each other without knowing each other's class: by their
// names in the window registry.

#include <QLatin1StringView>

namespace pagelark {

namespace windowname {
inline constexpr QLatin1StringView BookEntry{"frmBook"};
inline constexpr QLatin1StringView BookList{"frmBookList"};
} // namespace windowname

// The book loader the lists call: opens the book whose key is in EditRecordID in the book window.
void LoadBookForEdit();

} // namespace pagelark
