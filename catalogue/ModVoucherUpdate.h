#pragma once
// Record loaders: reopen a stored record in its entry window for modification.

namespace pagelark {

// Opens the book whose key is in EditRecordID in the book entry window, in the "&Update" mode.
void LoadBookForEdit();

} // namespace pagelark
