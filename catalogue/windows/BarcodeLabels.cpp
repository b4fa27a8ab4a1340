#include "catalogue/windows/BarcodeLabels.h"

#include "catalogue/windows/DrawBar.h"
#include "catalogue/windows/PictureBox.h"
#include "platform/widgets/Geometry.h"

#include <QDir>
#include <QSet>

namespace pagelark {

QSize BarcodeLabels::pictureSize()
{
    return pl::twipsToPixels(QSize(2505, 1125));
}

int BarcodeLabels::run(const std::vector<LabelBook> &books)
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

    QSet<QString> saved;
    for (const LabelBook &book : books) {
        const QString fileName = labelFileName(book.barcode);
        if (fileName.isEmpty() || saved.contains(fileName))
            continue;
        surface.setBoxSize(pictureSize());
        DrawBarcode(book.barcode, surface);
        // Bitmap data whatever the extension says; the report engine knows it by its content.
        if (!surface.image().save(folder.filePath(fileName), "BMP"))
            throw pl::RuntimeError(pl::ErrorNumber::PathFileAccess,
                                   QStringLiteral("Path/File access error: %1").arg(fileName));
        saved.insert(fileName);
    }
    return LabelRows(m_db).replace(books, m_folder);
}

} // namespace pagelark
