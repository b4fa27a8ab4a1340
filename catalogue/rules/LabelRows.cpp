/*
 * Turns barcode texts into picture file names and rewrites the Cake label rows. replace calls
 * labelFileName again for each label, so FileName and OT2 name the same file the picture was saved
 * under; a barcode that gives "" gets no row and is not counted.
 */
#include "catalogue/rules/LabelRows.h"

#include <QDir>

namespace pagelark {

namespace {

bool unsafeInName(QChar c)
{
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|%");
    // Control characters, DEL and the path and wildcard signs are escaped; "%" is too, so a text
    // holding "%2F" is written "%252F" and cannot clash with an escaped "/".
    return c.unicode() < 0x20 || c.unicode() == 0x7F || unsafe.contains(c);
}

QString escaped(QChar c)
{
    QString text;
    const QByteArray utf8 = QString(c).toUtf8();
    for (const char byte : utf8)
        text += QStringLiteral("%%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

} // namespace

QString labelFileName(const QString &barcode)
{
    if (barcode.isEmpty())
        return QString();
    // Dots are escaped throughout or not at all: "..A" gives "%2E%2EA.jpg", while "A.B" stays
    // "A.B.jpg".
    const bool escapeDots = barcode.startsWith(u'.') || barcode.contains(QLatin1String(".."));
    QString name;
    name.reserve(barcode.size() + 4);
    for (const QChar c : barcode) {
        if (unsafeInName(c) || (escapeDots && c == u'.'))
            name += escaped(c);
        else
            name += c;
    }
    return name + QStringLiteral(".jpg");
}

int LabelRows::replace(const std::vector<PrintedLabel> &labels, const QString &pictureFolder)
{
    pl::Transaction transaction(m_db);
    if (!m_db.columnExists(QStringLiteral("Cake"), QStringLiteral("Span")))
        m_db.execute(QStringLiteral("ALTER TABLE Cake ADD COLUMN Span TEXT COLLATE NOCASE"));
    m_db.execute(QStringLiteral("DELETE FROM Cake"));
    pl::Statement insert = m_db.prepare(QStringLiteral("INSERT INTO Cake (CakeID, CakeName, FileName, OT2, OT3, OT4, "
                                                       "OT5, OT6, OT7, Span) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDir folder(pictureFolder);
    int written = 0;
    for (const PrintedLabel &label : labels) {
        const LabelBook &book = label.book;
        const QString fileName = labelFileName(book.barcode);
        if (fileName.isEmpty())
            continue;
        // OT2 gets the picture's full path with native separators, and Span gets the column count
        // as text.
        insert.execute({book.accession, book.title, fileName, QDir::toNativeSeparators(folder.filePath(fileName)),
                        book.author, book.subject, book.publisher, book.location, book.edition,
                        QString::number(label.columns)});
        ++written;
    }
    transaction.commit();
    return written;
}

} // namespace pagelark
