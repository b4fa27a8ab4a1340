#pragma once
// The barcode-label run: each book's barcode drawn as a Code 39 picture of the label size, with a
// white quiet zone on each side, saved in Bar/, and the label rows that the catalogue template
// prints.

#include "catalogue/rules/LabelRows.h"

#include <QSize>
#include <QSizeF>
#include <QString>
#include <vector>

namespace pagelark {

struct LabelRun
{
    int labels = 0; // label rows written
    // Books whose barcode would print with bars too narrow to scan, in list order: no picture, no row.
    std::vector<LabelBook> refused;
};

class BarcodeLabels
{
public:
    // pictureFolder: the program folder's Bar/ (created when missing). pictureRoomMm: the room the
    // catalogue gives each picture (pictureRoom()), which sets how wide the bars print.
    BarcodeLabels(pl::Database &labelDb, const QString &pictureFolder, const QSizeF &pictureRoomMm)
        : m_db(labelDb), m_folder(pictureFolder), m_room(pictureRoomMm)
    {
    }

    // Saves one picture per book with a printable barcode (a picture already there for the same
    // text is replaced), then replaces the label rows with those books. Books without a barcode get
    // neither. Throws pl::RuntimeError when a picture cannot be saved.
    LabelRun run(const std::vector<LabelBook> &books);

    // The drawing surface: 2505 x 1125 twips, so every label picture has the same height.
    static QSize pictureSize();
    // The size, in millimetres, of the first picture of the catalogue template's detail band.
    // Throws pl::ReportError when the template cannot be read or has no picture.
    static QSizeF pictureRoom(const QString &templatePath);

private:
    pl::Database &m_db;
    QString m_folder;
    QSizeF m_room;
};

// The message naming the labels that cannot be printed; "" when there are none.
QString refusedLabelsMessage(const std::vector<LabelBook> &refused);

} // namespace pagelark
