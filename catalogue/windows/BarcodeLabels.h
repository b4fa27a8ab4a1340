#pragma once
// The barcode-label run: each book's barcode drawn as a Code 39 picture of the label size, saved in
// Bar/, and the label rows that the catalogue template prints.

#include "catalogue/rules/LabelRows.h"

#include <QSize>
#include <QString>
#include <vector>

namespace pagelark {

class BarcodeLabels
{
public:
    // pictureFolder: the program folder's Bar/ (created when missing).
    BarcodeLabels(pl::Database &labelDb, const QString &pictureFolder) : m_db(labelDb), m_folder(pictureFolder) {}

    // Saves one picture per book with a barcode (a picture already there for the same text is
    // replaced), then replaces the label rows. Books without a barcode get neither. Returns the
    // number of labels. Throws pl::RuntimeError when a picture cannot be saved.
    int run(const std::vector<LabelBook> &books);

    // The drawing surface: 2505 x 1125 twips, so every label picture has the same height.
    static QSize pictureSize();

private:
    pl::Database &m_db;
    QString m_folder;
};

} // namespace pagelark
