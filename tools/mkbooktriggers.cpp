// Writes a company SQL script with the Book triggers in place of its line "-- @book-numbers-triggers".
// Usage: pagelark_mkbooktriggers SCRIPT OUTPUT
// The template (company.sql) and the upgrade run at each opening (upgrade-company.sql) both take them from
// here, so a new company file and an upgraded older one hold the same triggers.
//
// AccessionVal and BarcodeVal follow their texts on every write, whoever writes: the store writes them itself,
// so these only act on a row written without them. They use only SQLite's own functions, so that any SQLite or
// ODBC client can write books. IF NOT EXISTS leaves a file that has them alone; SQLite stores the statement
// without it, so the template and an upgraded file hold the same text.

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace {

const QString Marker = QStringLiteral("-- @book-numbers-triggers");

// Val's value of a text: the number at its start after blanks (space, tab, line feed, carriage return), a "d"
// exponent read as "e", 0 for none and for a number too large for a double. The inner lines are indented by
// `indent` so the trigger reads as a block.
QString valueOf(const QString &text, int indent)
{
    const QString margin(indent, u' ');
    return QStringLiteral("(SELECT CASE WHEN abs(v) <= 1.7976931348623157e308 THEN v ELSE 0.0 END FROM\n"
                          "%1(SELECT CAST(CASE WHEN t GLOB '[0-9+.-]*' THEN replace(replace(t, 'd', 'e'), 'D', "
                          "'e') ELSE '' END AS REAL) AS v\n"
                          "%1 FROM (SELECT ltrim(%2, ' ' || char(9, 10, 13)) AS t)))")
        .arg(margin, text);
}

QString bookNumbersTrigger(const QString &name, const QString &event)
{
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON Book\n"
                          "WHEN NEW.AccessionVal IS NOT %3\n"
                          "  OR NEW.BarcodeVal IS NOT %4\n"
                          "BEGIN\n"
                          "    UPDATE Book SET AccessionVal = %5,\n"
                          "                    BarcodeVal = %6\n"
                          "    WHERE BookID = NEW.BookID;\n"
                          "END;\n")
        .arg(name, event, valueOf(QStringLiteral("NEW.AccessionNo"), 8), valueOf(QStringLiteral("NEW.OT14"), 8),
             valueOf(QStringLiteral("NEW.AccessionNo"), 12), valueOf(QStringLiteral("NEW.OT14"), 12));
}

QString bookNumbersTriggers()
{
    return bookNumbersTrigger(QStringLiteral("Book_numbers_insert"), QStringLiteral("INSERT")) + u'\n'
           + bookNumbersTrigger(QStringLiteral("Book_numbers_update"),
                                QStringLiteral("UPDATE OF AccessionNo, OT14, AccessionVal, BarcodeVal"));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pagelark_mkbooktriggers SCRIPT OUTPUT\n");
        return 2;
    }
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QStringList lines = QString::fromUtf8(input.readAll()).split(u'\n');
    // Exactly one place: a script without it would lose the triggers without a word.
    if (lines.count(Marker) != 1) {
        std::fprintf(stderr, "%s: needs the line \"%s\" once\n", argv[1], qPrintable(Marker));
        return 1;
    }
    QString triggers = bookNumbersTriggers();
    triggers.chop(1);
    lines[lines.indexOf(Marker)] = triggers;
    QSaveFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly) || output.write(lines.join(u'\n').toUtf8()) < 0 || !output.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
