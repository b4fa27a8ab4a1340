#include "catalogue/rules/BookSheetImport.h"

#include "catalogue/rules/BookRecord.h"
#include "catalogue/rules/BookSheetLayout.h"
#include "platform/data/ValueText.h"

#include <QSet>
#include <limits>

namespace pagelark {

namespace {

constexpr int AccessionColumn = 3;
constexpr int CostColumn = 14;
constexpr int LastSheetRow = 1048576;

QString rowList(const QList<int> &rows)
{
    QStringList texts;
    constexpr int Shown = 10;
    for (int i = 0; i < rows.size() && i < Shown; ++i)
        texts << QString::number(rows[i]);
    if (rows.size() > Shown)
        texts << QStringLiteral("...");
    return texts.join(QStringLiteral(", "));
}

// A typed row number: its numeric value, rounded; nothing when the text has no number in it.
std::optional<double> rowNumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return double(pl::roundHalfEven(pl::Val(text)));
}

} // namespace

QString BookImportResult::message() const
{
    QString text = QString::number(added) + QStringLiteral(" records sucessfully fetched");
    const auto line = [&text](const QList<int> &rows, const QString &what) {
        if (!rows.isEmpty())
            text += QStringLiteral("\r%1 %2 skipped (row %3)").arg(rows.size()).arg(what, rowList(rows));
    };
    line(blankRows, blankRows.size() == 1 ? QStringLiteral("blank row") : QStringLiteral("blank rows"));
    line(withoutAccession, withoutAccession.size() == 1 ? QStringLiteral("row without an accession number")
                                                        : QStringLiteral("rows without an accession number"));
    line(duplicateAccession, duplicateAccession.size() == 1
                                 ? QStringLiteral("row whose accession number is already entered")
                                 : QStringLiteral("rows whose accession number is already entered"));
    return text;
}

BookImportRange BookImportRange::fromTexts(const QString &fromText, const QString &toText)
{
    BookImportRange range;
    if (fromText.isEmpty()) {
        range.refusal = QStringLiteral("Enter From Row No. of Entries");
        return range;
    }
    if (toText.isEmpty()) {
        range.refusal = QStringLiteral("Enter To Row No. of Entries");
        range.refusalOnTo = true;
        return range;
    }
    const std::optional<double> from = rowNumber(fromText);
    const std::optional<double> to = rowNumber(toText);
    if (!from || *from < 1 || *from > LastSheetRow) {
        range.refusal = QStringLiteral("From Row No. must be a row of the sheet (1 to %1)").arg(LastSheetRow);
        return range;
    }
    if (!to || *to < 1 || *to > LastSheetRow) {
        range.refusal = QStringLiteral("To Row No. must be a row of the sheet (1 to %1)").arg(LastSheetRow);
        range.refusalOnTo = true;
        return range;
    }
    if (*from > *to) {
        range.refusal = QStringLiteral("From Row No. cannot be greater than To Row No.");
        return range;
    }
    range.from = int(*from);
    range.to = int(*to);
    return range;
}

BookImportResult BookSheetImport::run(const pl::sheets::Sheet &sheet, int from, int to)
{
    BookImportResult result;
    const auto &columns = bookSheetColumns();

    // Every book column the sheet carries, then the shelf state a new book gets.
    QStringList names{QStringLiteral("BookID")};
    for (int c = 1; c < BookSheetColumnCount; ++c)
        names << bookColumnName(columns[size_t(c)].book);
    names << QStringLiteral("Status") << QStringLiteral("IssueID") << QStringLiteral("Name") << QStringLiteral("RollNo")
          << QStringLiteral("CardID") << QStringLiteral("CardNo") << QStringLiteral("IssueDate");
    // The numeric values the list's orders and the next accession number read, as the book store writes them.
    const qsizetype accessionAt = names.indexOf(QStringLiteral("AccessionNo"));
    const qsizetype barcodeAt = names.indexOf(QStringLiteral("OT14"));
    names << QStringLiteral("AccessionVal") << QStringLiteral("BarcodeVal");
    const QString placeholders = QStringLiteral("?, ").repeated(int(names.size()) - 1) + QStringLiteral("?");

    pl::Transaction transaction(m_db);
    pl::Statement insert = m_db.prepare(
        QStringLiteral("INSERT INTO Book (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")), placeholders));
    pl::Statement known = m_db.prepare(QStringLiteral("SELECT 1 FROM Book WHERE AccessionNo = ? LIMIT 1"));
    qint64 nextId = m_db.scalar(QStringLiteral("SELECT Max(BookID) FROM Book")).toLongLong() + 1;
    QSet<QString> seen; // accessions of this import, in upper case as the column compares them

    const int last = std::min(to, sheet.lastUsedRow());
    for (int row = from; row <= last; ++row) {
        if (sheet.isBlank(row, 2, BookSheetColumnCount)) {
            result.blankRows << row;
            continue;
        }
        const QString accession = sheet.text(row, AccessionColumn);
        if (accession.trimmed().isEmpty()) {
            result.withoutAccession << row;
            continue;
        }
        const QString key = accession.toUpper();
        if (seen.contains(key) || known.scalar({accession}).isValid()) {
            result.duplicateAccession << row;
            continue;
        }
        QVariantList values;
        values.reserve(names.size());
        values << nextId;
        for (int c = 2; c <= BookSheetColumnCount; ++c) {
            const QString text = sheet.text(row, c);
            if (c == CostColumn)
                values << pl::Val(text);
            else
                values << text;
        }
        values << QStringLiteral("Available") << 0 << QString() << QString() << 0 << 0 << QString();
        values << pl::Val(values[accessionAt].toString()) << pl::Val(values[barcodeAt].toString());
        try {
            insert.execute(values);
        } catch (const pl::RuntimeError &error) {
            throw pl::RuntimeError(error.number(),
                                   QStringLiteral("Sheet row %1: %2").arg(row).arg(error.description()));
        }
        seen.insert(key);
        ++nextId;
        ++result.added;
    }
    transaction.commit();
    return result;
}

int BookSheetImport::usedRowCount(const QString &path)
{
    return pl::sheets::SheetReader::readFirstSheet(path).usedRowCount();
}

} // namespace pagelark
