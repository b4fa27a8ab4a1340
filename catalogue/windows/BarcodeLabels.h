#pragma once
// The barcode-label run: each book's barcode drawn as a Code 39 picture of the label's shape, with
// a white quiet zone on each side, saved in Bar/, and the label rows that the catalogue template
// prints, a long barcode's label wider than one column.

#include "catalogue/rules/LabelBarcodeFit.h"
#include "catalogue/rules/LabelRows.h"

#include <QSize>
#include <QSizeF>
#include <QString>
#include <vector>

namespace pagelark {

struct LabelRun
{
    int labels = 0; // label rows written
    // Books whose barcode is too long for a label across the page, in list order: no picture, no row.
    std::vector<LabelBook> refused;
};

class BarcodeLabels
{
public:
    // pictureFolder: the program folder's Bar/ (created when missing). room: the room the catalogue
    // gives each picture (pictureRoom()), which sets how wide the bars print and how many columns a
    // label may take.
    BarcodeLabels(pl::Database &labelDb, const QString &pictureFolder, const LabelRoom &room)
        : m_db(labelDb), m_folder(pictureFolder), m_room(room)
    {
    }

    // Saves one picture per book whose barcode fits a label (a picture already there for the same
    // text is replaced), then replaces the label rows with those books, each with the columns its
    // label takes. Books without a barcode get neither. Throws pl::RuntimeError when a picture cannot
    // be saved.
    LabelRun run(const std::vector<LabelBook> &books);

    // The most characters a barcode may have to get a label.
    int longestBarcode() const;

    // The drawing surface as designed: 2505 x 1125 twips. A long code's picture is drawn taller, so
    // it prints as high as the others in the room its label gives it.
    static QSize pictureSize();
    // The room the catalogue template's detail band gives its first picture, in millimetres, and the
    // columns a label may take. Throws pl::ReportError when the template cannot be read or has no
    // picture.
    static LabelRoom pictureRoom(const QString &templatePath);

private:
    pl::Database &m_db;
    QString m_folder;
    LabelRoom m_room;
};

// The message naming the labels that cannot be printed, the longest barcode a label takes and what
// to do; "" when every label prints.
QString refusedLabelsMessage(const LabelRun &run, int longestBarcode);

} // namespace pagelark
