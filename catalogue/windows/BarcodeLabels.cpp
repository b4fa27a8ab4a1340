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

#include <cmath>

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

// The caption's size in a picture of the designed height.
constexpr int CaptionPixels = 11;

} // namespace

QSize BarcodeLabels::pictureSize()
{
    return pl::twipsToPixels(QSize(2505, 1125));
}

LabelRoom BarcodeLabels::pictureRoom(const QString &templatePath)
{
    const auto report = pl::ReportTemplate::load(templatePath);
    if (const pl::ReportBand *detail = report->band(pl::ReportBandKind::Detail)) {
        for (const pl::ReportItem &item : detail->items) {
            if (item.kind != pl::ReportItem::Kind::Picture)
                continue;
            // Labels widen to more columns only where the template lets a row take them.
            const bool spans = detail->spanField >= 0 && detail->columns > 1;
            return {item.rect.size(), spans ? detail->columns : 1, detail->columnWidth};
        }
    }
    throw pl::ReportError(pl::ReportErrorNumber::TemplateSyntax,
                          QStringLiteral("%1: no picture for the barcode").arg(report->sourceName()));
}

int BarcodeLabels::longestBarcode() const
{
    return longestLabelBarcode(pictureSize().height(), m_room);
}

LabelRun BarcodeLabels::run(const std::vector<LabelBook> &books)
{
    if (!QDir().mkpath(m_folder))
        throw pl::RuntimeError(pl::ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
    const QDir folder(m_folder);

    // A hidden surface: the drawing stays in its image, which is what is saved.
    PictureBox surface;
    QFont font(QStringLiteral("DejaVu Sans"));

    QHash<QString, std::optional<LabelBarcodePlan>> plans; // by file name: drawn once per barcode text
    LabelRun result;
    std::vector<PrintedLabel> labelled;
    for (const LabelBook &book : books) {
        const QString fileName = labelFileName(book.barcode);
        if (fileName.isEmpty())
            continue;
        if (!plans.contains(fileName)) {
            const auto plan = planLabelBarcode(int(book.barcode.size()), pictureSize().height(), m_room);
            if (plan) {
                // A taller picture (a long code) has its caption as large on the label as a short one.
                surface.setBoxSize(QSize(pictureSize().width(), plan->pictureHeight));
                font.setPixelSize(int(std::lround(CaptionPixels * plan->pictureHeight
                                                  / double(pictureSize().height()))));
                surface.setFont(font);
                drawCode39(book.barcode, surface, plan->narrow, plan->wide);
                const QImage picture = withQuietZone(surface.image(), plan->narrow);
                // Bitmap data whatever the extension says; the report engine knows it by its content.
                if (!picture.save(folder.filePath(fileName), "BMP"))
                    throw pl::RuntimeError(pl::ErrorNumber::PathFileAccess,
                                           QStringLiteral("Path/File access error: %1").arg(fileName));
            }
            plans.insert(fileName, plan);
        }
        if (const auto &plan = plans.value(fileName))
            labelled.push_back({book, plan->columns});
        else
            result.refused.push_back(book);
    }
    result.labels = LabelRows(m_db).replace(labelled, m_folder);
    return result;
}

QString refusedLabelsMessage(const LabelRun &run, int longestBarcode)
{
    if (run.refused.empty())
        return QString();
    const QString longest = QString::number(longestBarcode);
    const bool one = run.refused.size() == 1;
    QStringList lines;
    lines << (one ? QStringLiteral("This label cannot be printed: a barcode of more than %1 characters does not fit "
                                   "across the page.")
                  : QStringLiteral("These labels cannot be printed: a barcode of more than %1 characters does not fit "
                                   "across the page."))
                 .arg(longest);
    // Filled in one call: a barcode may hold "%" and digits, which a second fill would take for its place.
    for (const LabelBook &book : run.refused)
        lines << QStringLiteral("Acc. No. %1: %2 (%3 characters)")
                     .arg(book.accession, book.barcode, QString::number(book.barcode.size()));
    lines
        << (one ? QStringLiteral("Shorten this barcode to %1 characters or fewer in the book entry window, then print "
                                 "its label again.")
                : QStringLiteral("Shorten these barcodes to %1 characters or fewer in the book entry window, then "
                                 "print their labels again."))
               .arg(longest);
    if (run.labels > 0)
        lines << QStringLiteral("The other labels are printed.");
    return lines.join(u'\n');
}

} // namespace pagelark
