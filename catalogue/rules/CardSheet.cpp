/*
 * Exports cards to, and imports cards from, the card list sheet. writeRows lays out the merged
 * title rows, the headers and one card per row through SheetWriter; exportCards loads the listed
 * cards in one pass and feeds them to writeRows in the list's order. The import reads rows through
 * SheetReader, turns each non-blank row into a CardImportRow cut to its boxes, and adds it to a
 * CardStore::ImportBatch committed after the last row; importMessage turns the batch's counts into
 * the closing text.
 */
#include "catalogue/rules/CardSheet.h"

#include "catalogue/rules/BoxLimits.h"
#include "catalogue/rules/ExportFile.h"
#include "platform/data/ValueText.h"
#include "platform/sheets/SheetReader.h"
#include "platform/sheets/SheetWriter.h"

#include <QHash>

namespace pagelark {

namespace {

// The twelve headers fill columns 1 to 12, while the two title rows are merged wider, across
// columns 1 to 17.
constexpr int LastColumn = 12;       // L
constexpr int MergedLastColumn = 17; // Q
constexpr quint32 HeaderFill = 0xFFFFC0;

} // namespace

QStringList CardSheet::headers()
{
    return {QStringLiteral("Sr. No."),       QStringLiteral("Card No."),      QStringLiteral("Group"),
            QStringLiteral("Roll No"),       QStringLiteral("Name"),          QStringLiteral("FatherName"),
            QStringLiteral("Address"),       QStringLiteral("City/Village"),  QStringLiteral("Distt"),
            QStringLiteral("Contact No. 1"), QStringLiteral("Contact No. 2"), QStringLiteral("Remarks")};
}

int CardSheet::writeRows(const QString &path, const QString &companyName,
                         const std::function<bool(CardRecord &)> &nextCard)
{
    pl::sheets::SheetWriter sheet(path);
    // The name goes into the merged title cell itself: a merge keeps only its first cell's value.
    const int title = sheet.addStyle({true, 12, std::nullopt, std::nullopt, true, true, {}});
    const int subtitle = sheet.addStyle({false, 0, std::nullopt, std::nullopt, false, true, {}});
    const int header = sheet.addStyle({true, 11, 0x000000, HeaderFill, true, false, {}});
    sheet.mergeRange(1, 1, 1, MergedLastColumn, companyName, title);
    sheet.mergeRange(2, 1, 2, MergedLastColumn, QStringLiteral("CARD LIST"), subtitle);
    const QStringList names = headers();
    for (int column = 1; column <= LastColumn; ++column)
        sheet.writeText(HeaderRow, column, names.at(column - 1), header);

    int row = HeaderRow;
    int written = 0;
    CardRecord card;
    // The same CardRecord is handed to every call; the Sr. No. is the count written, so the first
    // card gets 1 in the row after HeaderRow.
    while (nextCard(card)) {
        ++row;
        ++written;
        sheet.writeNumber(row, 1, written);
        sheet.writeNumber(row, 2, double(card.cardNo));
        const QStringList texts{card.groupName, card.rollNo, card.name,     card.fatherName, card.address,
                                card.city,      card.distt,  card.contact1, card.contact2,   card.remarks};
        // Text i goes to column 3 + i, groupName to column 3 and remarks to 12; empty texts leave
        // their cells unwritten.
        for (int i = 0; i < texts.size(); ++i)
            if (!texts.at(i).isEmpty())
                sheet.writeText(row, 3 + i, texts.at(i));
    }
    // Column 2 is set to width 11 after the fit, so that width is the one kept.
    sheet.fitColumns(1, LastColumn);
    sheet.setColumnWidth(2, 2, 11);
    sheet.close();
    return written;
}

int CardSheet::exportCards(pl::Database &db, const std::vector<qint64> &keys, const QString &companyName,
                           const QString &path)
{
    // One pass over the table rather than one query per listed card.
    QHash<qint64, CardRecord> cards;
    // Every listed key is mapped to an empty record first, so only Card rows whose CardID was
    // listed are kept from the scan.
    cards.reserve(qsizetype(keys.size()));
    for (const qint64 key : keys)
        cards.insert(key, CardRecord());
    pl::Recordset all = db.query(QStringLiteral("SELECT * FROM Card"));
    while (all.next()) {
        const qint64 key = all.key(QStringLiteral("CardID"));
        if (const auto wanted = cards.find(key); wanted != cards.end())
            *wanted = CardRecord::fromRow(all);
    }
    // Walks the keys in list order. A key whose row was not found still holds the default record
    // and fails the cardId check; key 0 is always skipped; a key listed twice is written twice.
    auto next = keys.begin();
    return writeRows(path, companyName, [&](CardRecord &card) {
        while (next != keys.end()) {
            const qint64 key = *next++;
            const CardRecord &found = cards[key];
            if (found.cardId != key || key == 0)
                continue; // gone since the list was read
            card = found;
            return true;
        }
        return false;
    });
}

// Names the file with the prefix "Card List" through the shared helper.
QString CardSheet::reserveExportFile(const QString &folder, const QDateTime &moment)
{
    return pagelark::reserveExportFile(folder, QStringLiteral("Card List"), moment);
}

int CardSheet::usedRowCount(const QString &path, const std::function<bool(int percent)> &progress)
{
    return usedSheetRows(path, progress);
}

CardImportRow CardSheet::cardOf(const pl::sheets::SheetRow &row, int &cutCells)
{
    // A cell the reader flagged as cut counts as cut even when it fits the limit.
    const auto box = [&row, &cutCells](int column, int limit) {
        const pl::sheets::SheetCell &cell = row.cell(column);
        return fitToBox(cell.text, limit, cell.cut, cutCells);
    };
    CardImportRow card;
    card.sheetRow = row.number;
    card.cardNo = box(2, CardNoBoxLimit);
    // Cut to 255 without counting in cutCells.
    card.groupName = row.text(3).left(LongBoxLimit); // only looked up, never stored
    card.rollNo = box(4, RollNoBoxLimit);
    card.name = box(5, CardTextBoxLimit);
    card.fatherName = box(6, CardTextBoxLimit);
    card.address = box(7, CardTextBoxLimit);
    card.city = box(8, CardTextBoxLimit);
    card.distt = box(9, CardTextBoxLimit);
    card.contact1 = box(10, CardTextBoxLimit);
    card.contact2 = box(11, CardTextBoxLimit);
    card.remarks = box(12, CardTextBoxLimit);
    return card;
}

CardSheet::ImportResult CardSheet::importCards(pl::Database &db, const QString &path, int from, int to,
                                               const Progress &progress)
{
    ImportResult result;
    pl::sheets::SheetReader reader(path);
    reader.setProgress(progress);
    CardStore store(db);
    CardStore::ImportBatch batch(store);
    // Rows blank in columns 2 to 12 are passed over without being counted, and cutCells is added
    // to for every non-blank row read.
    reader.readRows(from, to, LastColumn, [&](const pl::sheets::SheetRow &row) {
        if (!row.isBlank(2, LastColumn))
            batch.add(cardOf(row, result.cutCells));
    });
    // Reached only once every row is read; an exception or cancel from the reader skips the
    // commit.
    batch.commit();
    result.cards = batch.result();
    return result;
}

QString CardSheet::importMessage(const ImportResult &result)
{
    QString text = QStringLiteral("%1 records sucessfully fetched").arg(result.cards.added);
    const int withoutGroup = result.cards.withoutGroup;
    // One group-less card gives the singular line, more give the plural one, and zero adds
    // nothing.
    if (withoutGroup == 1)
        text += QStringLiteral("\r1 of them has no group: its group name was not found");
    else if (withoutGroup > 1)
        text += QStringLiteral("\r%1 of them have no group: their group names were not found").arg(withoutGroup);
    return text + cutCellsLine(result.cutCells);
}

SheetImportOutcome CardSheetImport::importRows(const QString &path, int from, int to, const Progress &progress)
{
    const CardSheet::ImportResult result = CardSheet::importCards(m_db, path, from, to, progress);
    return {result.cards.added, CardSheet::importMessage(result)};
}

} // namespace pagelark
