#pragma once
// The barcode-label work rows (table Cake of the label data file) and the names of the label
// pictures in Bar/.

#include "platform/data/Database.h"

#include <QString>
#include <vector>

namespace pagelark {

// One labelled book, as the book list shows it.
struct LabelBook
{
    QString accession;
    QString title;
    QString author;
    QString subject;
    QString publisher;
    QString location;
    QString edition;
    QString barcode;
};

// A book's label as the catalogue prints it: a long barcode takes more than one column.
struct PrintedLabel
{
    LabelBook book;
    int columns = 1;
};

// The picture's file name in Bar/ for a barcode text: the text with every character that cannot
// stand in a file name (path separators, ":", "*", "?", quotes, "<", ">", "|", control characters,
// "%") written as %XX, and dots too when the text starts with one or holds "..", then ".jpg".
// Different texts always give different names. "" for an empty text: such a book gets no label.
QString labelFileName(const QString &barcode);

class LabelRows
{
public:
    explicit LabelRows(pl::Database &labelDb) : m_db(labelDb) {}

    // Replaces every Cake row with one row per label whose book has a barcode, in this order, all
    // or nothing; Span holds the label's columns. pictureFolder is the folder whose path goes into
    // OT2. A label file from before Span gets the column. Returns the rows written.
    int replace(const std::vector<PrintedLabel> &labels, const QString &pictureFolder);

    static QString templateName() { return QStringLiteral("\\Report\\Catalogue.rpt"); }

private:
    pl::Database &m_db;
};

} // namespace pagelark
