/*
 * Shared helpers for child windows. They stripe tree and table views through the palette's Base
 * and AlternateBase colours, and return a prompted folder as an absolute path only when it exists.
 * They also select a line edit's whole text, tell a focus arrival from another control apart from
 * one returned by a window or popup, and wrap the HTTP and print modules thinly. None of the
 * functions keeps state between calls.
 */
#include "core/windows/controls/WindowHelpers.h"

#include "platform/net/Http.h"
#include "platform/printing/PrintModule.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Prompts.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPalette>
#include <QTableView>
#include <QTreeView>

namespace pagelark {

namespace {

// Only tree and table views count as report views, so a plain QListView gets its stripes cleared
// instead.
bool isReportView(const QAbstractItemView *list)
{
    return qobject_cast<const QTreeView *>(list) || qobject_cast<const QTableView *>(list);
}

void clearStripes(QAbstractItemView *list)
{
    list->setAlternatingRowColors(false);
    // A default-constructed palette drops the Base and AlternateBase colours an earlier stripe
    // call set, so the view goes back to the style's own colours.
    list->setPalette(QPalette());
    list->update();
}

} // namespace

void StripeListView(QAbstractItemView *list, std::uint32_t firstColour, std::uint32_t secondColour)
{
    if (!list)
        return;
    if (!isReportView(list)) {
        clearStripes(list);
        return;
    }
    // The colours follow the rows whatever the font or the width, so the stripes always line up.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, pl::vbColor(firstColour));
    palette.setColor(QPalette::AlternateBase, pl::vbColor(secondColour));
    list->setPalette(palette);
    list->setAlternatingRowColors(true);
    list->update();
}

QString PickFolder(QWidget *owner, const QString &title, const QString &startFolder, bool includeFiles)
{
    const QString chosen = pl::Prompts::instance().folder(owner, title, startFolder, includeFiles);
    // An empty answer means the prompt was cancelled, and a path that is not an existing directory
    // (a file picked with includeFiles true, say) also gives "".
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return QString();
    return QFileInfo(chosen).absoluteFilePath();
}

void SelectAllText(QLineEdit *box)
{
    // Selecting from 0 for the text's full length covers every character.
    box->setSelection(0, int(box->text().size()));
}

bool FocusArrivesFromAnotherControl(const QEvent *event)
{
    if (event->type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QString HttpGetText(const QString &url)
{
    const pl::HttpReply reply = pl::Http::get(url);
    // Only reply.ok decides here; the HTTP status is not looked at, so a non-2xx body still comes
    // back as text.
    return reply.ok ? QString::fromUtf8(reply.body) : QString();
}

std::optional<QString> GetDefaultPrinterName()
{
    const QString name = pl::PrintModule::loaded().defaultPrinterName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

void DownloadUrlToFile(const QString &url, const QString &filePath, qint64 maxBytes, const pl::HttpCancel &cancel)
{
    pl::Http::download(url, filePath, maxBytes, pl::Http::DownloadTimeoutMs, cancel);
}

} // namespace pagelark
