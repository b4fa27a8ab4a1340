#pragma once
// Small procedures that windows of every part of the program share.

#include "platform/net/Http.h"

#include <QString>
#include <cstdint>
#include <optional>

class QAbstractItemView;
class QEvent;
class QLineEdit;
class QWidget;

namespace pagelark {

// Alternating row colours for a list in report view (a tree or table view); any other view gets none.
// The colours are Windows colour values; every list passes &HFFFFFF and &HF3F3ED.
void StripeListView(QAbstractItemView *list, std::uint32_t firstColour, std::uint32_t secondColour);

// The chosen folder's full path, or "" when cancelled or not an existing folder. The browser's other
// options (dialog style, domain, ancestors, edit box) have no counterpart in the desktop's folder dialog.
QString PickFolder(QWidget *owner, const QString &title, const QString &startFolder, bool includeFiles = false);

void SelectAllText(QLineEdit *box);

// True for a FocusIn that brings the focus to a control from another control (a key, a click or the window
// moving it on); false for any other event, and for the focus only coming back to the control from a message
// box, another program or a context menu, where what the user typed stays as it was.
bool FocusArrivesFromAnotherControl(const QEvent *event);

// The response text of a GET, whatever the status; "" on any failure.
QString HttpGetText(const QString &url);

// The default printer's name, or nothing when none is set. Throws RuntimeError when the print module cannot
// be loaded.
std::optional<QString> GetDefaultPrinterName();

// Downloads into the file, reading at most maxBytes; the caller is not told whether it worked, and a
// failure leaves no new file. Blocks: windows run it off their thread.
void DownloadUrlToFile(const QString &url, const QString &filePath, qint64 maxBytes, const pl::HttpCancel &cancel = {});

} // namespace pagelark
