#include "catalogue/rules/CardSheet.h"

#include "catalogue/rules/ExportFile.h"
#include "platform/data/ValueText.h"
#include "platform/sheets/SheetReader.h"
#include "platform/sheets/SheetWriter.h"

#include <QHash>

namespace pagelark {

namespace {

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
    while (nextCard(card)) {
        ++row;
        ++written;
        sheet.writeNumber(row, 1, written);
        sheet.writeNumber(row, 2, double(card.cardNo));
        const QStringList texts{card.groupName, card.rollNo, card.name,     card.fatherName, card.address,
                                card.city,      card.distt,  card.contact1, card.contact2,   card.remarks};
        for (int i = 0; i < texts.size(); ++i)
            if (!texts.at(i).isEmpty())
                sheet.writeText(row, 3 + i, texts.at(i));
    }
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
    cards.reserve(qsizetype(keys.size()));
    for (const qint64 key : keys)
        cards.insert(key, CardRecord());
    pl::Recordset all = db.query(QStringLiteral("SELECT * FROM Card"));
    while (all.next()) {
        const qint64 key = all.key(QStringLiteral("CardID"));
        if (const auto wanted = cards.find(key); wanted != cards.end())
            *wanted = CardStore::fromRow(all);
    }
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

QString CardSheet::reserveExportFile(const QString &folder, const QDateTime &moment)
{
    return pagelark::reserveExportFile(folder, QStringLiteral("Card List"), moment);
}

int CardSheet::usedRowCount(const QString &path)
{
    return pl::sheets::SheetReader::readFirstSheet(path).usedRowCount();
}

CardSheet::RowRange CardSheet::readRange(const QString &fromText, const QString &toText)
{
    RowRange range;
    if (fromText.isEmpty()) {
        range.refusal = QStringLiteral("Enter From Row No. of Entries");
        return range;
    }
    if (toText.isEmpty()) {
        range.refusal = QStringLiteral("Enter To Row No. of Entries");
        range.refusedFrom = false;
        return range;
    }
    const double from = pl::Val(fromText);
    const double to = pl::Val(toText);
    if (from < 1 || from > 1048576) {
        range.refusal = QStringLiteral("From Row No. must be a row of the sheet (1 or more)");
        return range;
    }
    if (to < from || to > 1048576) {
        range.refusal = QStringLiteral("To Row No. can't be less than From Row No.");
        range.refusedFrom = false;
        return range;
    }
    range.from = int(from);
    range.to = int(to);
    return range;
}

std::vector<CardImportRow> CardSheet::readRows(const QString &path, int from, int to)
{
    const pl::sheets::Sheet sheet = pl::sheets::SheetReader::readFirstSheet(path);
    std::vector<CardImportRow> rows;
    // Rows past the sheet's last used row are blank: no need to look at them.
    const int last = std::min(to, sheet.lastUsedRow());
    for (int r = from; r <= last; ++r) {
        if (sheet.isBlank(r, 2, LastColumn))
            continue;
        CardImportRow row;
        row.sheetRow = r;
        row.cardNo = sheet.text(r, 2);
        row.groupName = sheet.text(r, 3);
        row.rollNo = sheet.text(r, 4);
        row.name = sheet.text(r, 5);
        row.fatherName = sheet.text(r, 6);
        row.address = sheet.text(r, 7);
        row.city = sheet.text(r, 8);
        row.distt = sheet.text(r, 9);
        row.contact1 = sheet.text(r, 10);
        row.contact2 = sheet.text(r, 11);
        row.remarks = sheet.text(r, 12);
        rows.push_back(row);
    }
    return rows;
}

CardImportResult CardSheet::importCards(pl::Database &db, const QString &path, int from, int to)
{
    return CardStore(db).importCards(readRows(path, from, to));
}

QString CardSheet::importMessage(const CardImportResult &result)
{
    QString text = QStringLiteral("%1 cards sucessfully added").arg(result.added);
    if (result.withoutGroup > 0)
        text += QStringLiteral("\r%1 of them have no group: their group name was not found").arg(result.withoutGroup);
    return text;
}

} // namespace pagelark
