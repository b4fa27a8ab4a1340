// Runs one spreadsheet import as the import panels do (the file choice's row count, then the import)
// in a process of its own, so a test can read the memory it took at its peak.
// Usage: pagelark_sheet_import_child book|card COMPANY_FILE WORKBOOK FROM TO
// Prints "rows N" (or the file choice's error), then "added N cut N" or the import's error box text,
// then "peak N" (the process's peak resident memory in kB).

#include "catalogue/rules/BookSheetImport.h"
#include "catalogue/rules/CardSheet.h"
#include "platform/data/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void say(const QString &text)
{
    std::printf("%s\n", text.toUtf8().replace('\r', "\\r").constData());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: pagelark_sheet_import_child book|card COMPANY WORKBOOK FROM TO\n");
        return 2;
    }
    const QString kind = QString::fromLocal8Bit(argv[1]);
    const QString workbook = QString::fromLocal8Bit(argv[3]);
    const int from = QByteArray(argv[4]).toInt();
    const int to = QByteArray(argv[5]).toInt();
    try {
        say(QStringLiteral("rows %1").arg(pagelark::BookSheetImport::usedRowCount(workbook)));
    } catch (const pl::RuntimeError &error) {
        say(QStringLiteral("choice ") + error.messageText());
    }
    try {
        const pl::DatabasePtr db = pl::Database::open(QString::fromLocal8Bit(argv[2]), pl::Settings::dataPassword());
        if (kind == QLatin1String("book")) {
            const pagelark::BookImportResult result = pagelark::BookSheetImport(*db).run(workbook, from, to);
            say(QStringLiteral("added %1 cut %2").arg(result.added).arg(result.cutCells));
        } else {
            const auto result = pagelark::CardSheet::importCards(*db, workbook, from, to);
            say(QStringLiteral("added %1 cut %2").arg(result.cards.added).arg(result.cutCells));
        }
    } catch (const pl::RuntimeError &error) {
        say(error.messageText());
    }
    std::printf("peak %ld\n", peakKilobytes());
    return 0;
}
