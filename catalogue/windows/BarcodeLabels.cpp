#include "catalogue/windows/BarcodeLabels.h"

#include "catalogue/rules/LabelBarcodeFit.h"
#include "catalogue/windows/DrawBar.h"
#include "catalogue/windows/PictureBox.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportTemplate.h"
#include "platform/widgets/Geometry.h"

#include <QDir>
#include <QHash>
#include <QPainter>

namespace pagelark {

namespace {

// The drawn code on white with the quiet zone on both sides, so the label's frame, however close the
// catalogue puts it, stays clear of the bars.
QImage withQuietZone(const QImage &code, int narrow)
{
    QImage picture(widthWithQuietZone(code.width(), narrow), code.height(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(QuietZoneNarrows * narrow, 0, code);
    return picture;
}

} // namespace

QSize BarcodeLabels::pictureSize()
{
    return pl::twipsToPixels(QSize(2505, 1125));
}

QSizeF BarcodeLabels::pictureRoom(const QString &templatePath)
{
    const auto report = pl::ReportTemplate::load(templatePath);
    if (const pl::ReportBand *detail = report->band(pl::ReportBandKind::Detail)) {
        for (const pl::ReportItem &item : detail->items) {
            if (item.kind == pl::ReportItem::Kind::Picture)
                return item.rect.size();
        }
    }
    throw pl::ReportError(pl::ReportErrorNumber::TemplateSyntax,
                          QStringLiteral("%1: no picture for the barcode").arg(report->sourceName()));
}

LabelRun BarcodeLabels::run(const std::vector<LabelBook> &books)
{
    if (!QDir().mkpath(m_folder))
        throw pl::RuntimeError(pl::ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
    const QDir folder(m_folder);

    // A hidden surface: the drawing stays in its image, which is what is saved.
    PictureBox surface;
    surface.setBoxSize(pictureSize());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    surface.setFont(font);

    QHash<QString, bool> printable; // by file name: drawn once per barcode text
    LabelRun result;
    std::vector<LabelBook> labelled;
    for (const LabelBook &book : books) {
        const QString fileName = labelFileName(book.barcode);
        if (fileName.isEmpty())
            continue;
        if (!printable.contains(fileName)) {
            surface.setBoxSize(pictureSize());
            DrawBarcode(book.barcode, surface);
            const int narrow = code39NarrowWidth(surface.innerHeight());
            const QImage picture = withQuietZone(surface.image(), narrow);
            const bool fits = barsPrintable(printedNarrowBarMm(picture.size(), narrow, m_room));
            // Bitmap data whatever the extension says; the report engine knows it by its content.
            if (fits && !picture.save(folder.filePath(fileName), "BMP"))
                throw pl::RuntimeError(pl::ErrorNumber::PathFileAccess,
                                       QStringLiteral("Path/File access error: %1").arg(fileName));
            printable.insert(fileName, fits);
        }
        if (printable.value(fileName))
            labelled.push_back(book);
        else
            result.refused.push_back(book);
    }
    result.labels = LabelRows(m_db).replace(labelled, m_folder);
    return result;
}

QString refusedLabelsMessage(const std::vector<LabelBook> &refused)
{
    if (refused.empty())
        return QString();
    QStringList lines;
    lines << QStringLiteral("These labels cannot be printed: their barcode is too long for the label, so its bars "
                            "would print too narrow to scan.");
    for (const LabelBook &book : refused)
        lines << QStringLiteral("Acc. No. %1: %2").arg(book.accession, book.barcode);
    lines << QStringLiteral("The other labels are printed.");
    return lines.join(u'\n');
}

} // namespace pagelark
