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

// The picture's file name in Bar/ for a barcode text: the text with every character that cannot
// stand in a file name (path separators, ":", "*", "?", quotes, "<", ">", "|", control characters,
// "%") written as %XX, and dots too when the text starts with one or holds "..", then ".jpg".
// Different texts always give different names. "" for an empty text: such a book gets no label.
QString labelFileName(const QString &barcode);

class LabelRows
{
public:
    explicit LabelRows(pl::Database &labelDb) : m_db(labelDb) {}

    // Replaces every Cake row with one row per book that has a barcode, in this order, all or
    // nothing. pictureFolder is the folder whose path goes into OT2. Returns the rows written.
    int replace(const std::vector<LabelBook> &books, const QString &pictureFolder);

    static QString templateName() { return QStringLiteral("\\Report\\Catalogue.rpt"); }

private:
    pl::Database &m_db;
};

} // namespace pagelark
