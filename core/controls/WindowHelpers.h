#pragma once
// Small procedures that windows of every part of the program share.

#include <QColor>
#include <QPrinterInfo>
#include <QString>
#include <cstdint>
#include <optional>

class QAbstractItemView;
class QFont;
class QLineEdit;
class QWidget;

namespace pagelark {

// Alternating row colours for a list in report view (a tree or table view); any other view gets none.
// The colours are Windows colour values; every list passes &HFFFFFF and &HF3F3ED.
void StripeListView(QAbstractItemView *list, std::uint32_t firstColour, std::uint32_t secondColour);
// The row height the stripes are made for: one pixel plus the height of "W" in the list's font.
int stripeRowHeight(const QFont &font);

struct FolderBrowseOptions
{
    bool includeFiles = false;
    bool newDialogStyle = false;
    bool dontGoBelowDomain = false;
    bool returnFileSystemAncestors = false;
    bool editBox = false;
};
// The folder browser's flag word for the options (file-system folders only is always set).
int folderBrowseFlags(const FolderBrowseOptions &options);
// The chosen folder's full path, or "" when cancelled or not an existing folder.
QString PickFolder(QWidget *owner, const QString &title, const QString &startFolder,
                   const FolderBrowseOptions &options = {});

void SelectAllText(QLineEdit *box);

// The response text of a GET, whatever the status; "" on any failure.
QString HttpGetText(const QString &url);

// The default printer, or nothing when none is set.
std::optional<QPrinterInfo> GetDefaultPrinter();

// Downloads into the file; the caller is not told whether it worked, and a failure leaves no new file.
void DownloadUrlToFile(const QString &url, const QString &filePath);

} // namespace pagelark
