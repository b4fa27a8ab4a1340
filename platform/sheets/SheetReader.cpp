#include "platform/sheets/SheetReader.h"

#include "platform/data/ValueText.h"
#include "platform/sheets/SheetError.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace pl::sheets {

namespace {

const QString kOfficeRel = QStringLiteral("officeDocument");
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

class Package
{
public:
    explicit Package(const QString &path) : m_zip(path)
    {
        if (!QFileInfo::exists(path))
            throw RuntimeError(ErrorNumber::FileNotFound, QStringLiteral("File not found"));
        if (!m_zip.open(QuaZip::mdUnzip))
            throw sheetError(
                QStringLiteral("'%1' is not a workbook the program can read").arg(QFileInfo(path).fileName()));
    }

    bool has(const QString &name) { return m_zip.setCurrentFile(name, QuaZip::csInsensitive); }

    QByteArray read(const QString &name)
    {
        if (!m_zip.setCurrentFile(name, QuaZip::csInsensitive))
            throw sheetError(QStringLiteral("The workbook has no part %1").arg(name));
        QuaZipFile file(&m_zip);
        if (!file.open(QIODevice::ReadOnly))
            throw sheetError(QStringLiteral("Cannot read part %1 of the workbook").arg(name));
        QByteArray data = file.readAll();
        file.close();
        if (file.getZipError() != 0)
            throw sheetError(QStringLiteral("Part %1 of the workbook is damaged").arg(name));
        return data;
    }

private:
    QuaZip m_zip;
};

void failOnXmlError(const QXmlStreamReader &xml, const QString &part)
{
    if (xml.hasError())
        throw sheetError(QStringLiteral("Part %1 of the workbook is not valid: %2").arg(part, xml.errorString()));
}

// Joins a relationship target onto the folder of the part that names it.
QString resolveTarget(const QString &baseFolder, const QString &target)
{
    QString path = target.startsWith(u'/') ? target.mid(1) : baseFolder + target;
    QStringList out;
    for (const QString &piece : path.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == QLatin1String("..")) {
            if (!out.isEmpty())
                out.removeLast();
        } else if (piece != QLatin1String(".")) {
            out << piece;
        }
    }
    return out.join(u'/');
}

struct Relationship
{
    QString type;
    QString target;
};

QHash<QString, Relationship> readRelationships(Package &package, const QString &part, const QString &baseFolder)
{
    QHash<QString, Relationship> rels;
    if (!package.has(part))
        return rels;
    QXmlStreamReader xml(package.read(part));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
            const auto a = xml.attributes();
            rels.insert(a.value(QLatin1String("Id")).toString(),
                        {a.value(QLatin1String("Type")).toString(),
                         resolveTarget(baseFolder, a.value(QLatin1String("Target")).toString())});
        }
    }
    failOnXmlError(xml, part);
    return rels;
}

// OOXML writes characters XML cannot hold as _xHHHH_.
QString decodeEscapes(QString text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    auto it = escape.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// The text of an <si> or <is> element: its <t>, or the <t> of each rich-text run, without the
// phonetic hints.
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    const QString end = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return decodeEscapes(text);
}

std::vector<QString> readSharedStrings(Package &package, const QString &part)
{
    std::vector<QString> strings;
    if (part.isEmpty() || !package.has(part))
        return strings;
    QXmlStreamReader xml(package.read(part));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings.push_back(readStringItem(xml));
    }
    failOnXmlError(xml, part);
    return strings;
}

bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A format code shows a date or time when, outside quoted text, escapes and colour or locale
// brackets, it uses a date or time letter.
bool isDateFormatCode(const QString &code)
{
    const QString section = code.section(u';', 0, 0);
    bool quoted = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // the next character is literal (or padding)
        } else if (c == u'[') {
            const qsizetype close = section.indexOf(u']', i);
            const QString inside = section.mid(i + 1, close - i - 1).toLower();
            if (inside == QLatin1String("h") || inside == QLatin1String("hh") || inside == QLatin1String("m")
                || inside == QLatin1String("mm") || inside == QLatin1String("s") || inside == QLatin1String("ss"))
                return true;
            if (close < 0)
                break;
            i = close;
        } else {
            switch (c.toLower().unicode()) {
            case u'd':
            case u'm':
            case u'y':
            case u'h':
            case u's':
            case u'e':
                return true;
            default:
                break;
            }
        }
    }
    return false;
}

// For each cell style index: does it show a date?
std::vector<bool> readDateStyles(Package &package, const QString &part)
{
    std::vector<bool> dateStyles;
    if (part.isEmpty() || !package.has(part))
        return dateStyles;
    QHash<int, bool> customDate;
    QXmlStreamReader xml(package.read(part));
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("numFmt")) {
                const auto a = xml.attributes();
                customDate.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                  isDateFormatCode(a.value(QLatin1String("formatCode")).toString()));
            } else if (name == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (name == QLatin1String("xf") && inCellXfs) {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                dateStyles.push_back(customDate.contains(id) ? customDate.value(id) : isBuiltInDateFormat(id));
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    failOnXmlError(xml, part);
    return dateStyles;
}

bool readDate1904(Package &package, const QString &part)
{
    QXmlStreamReader xml(package.read(part));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("workbookPr")) {
            const auto v = xml.attributes().value(QLatin1String("date1904"));
            return v == QLatin1String("1") || v == QLatin1String("true");
        }
        if (xml.isStartElement() && xml.name() == QLatin1String("sheets"))
            break;
    }
    return false;
}

// The relationship id of the workbook's first sheet.
QString firstSheetRelationship(Package &package, const QString &part)
{
    QXmlStreamReader xml(package.read(part));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
            for (const auto &attribute : xml.attributes()) {
                if (attribute.name() == QLatin1String("id") && !attribute.prefix().isEmpty())
                    return attribute.value().toString();
            }
        }
    }
    failOnXmlError(xml, part);
    throw sheetError(QStringLiteral("The workbook has no worksheet"));
}

QDate serialToDate(double serial, bool date1904)
{
    const auto days = static_cast<qint64>(std::floor(serial));
    if (date1904)
        return QDate(1904, 1, 1).addDays(days);
    // Serial 60 is the 29 February 1900 the old spreadsheet calendar invented; days before it
    // count from 31 December 1899.
    if (days < 60)
        return QDate(1899, 12, 31).addDays(days);
    if (days == 60)
        return QDate(1900, 2, 28);
    return QDate(1899, 12, 30).addDays(days);
}

// "B12" -> column 2, row 12; either is 0 when missing.
void splitReference(QStringView ref, int &column, int &row)
{
    column = 0;
    row = 0;
    qsizetype i = 0;
    // Capped past the sheet's size so that a damaged reference cannot overflow.
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        column = std::min(column * 26 + (ref[i].toUpper().unicode() - u'A' + 1), kMaxColumns + 1);
    for (; i < ref.size() && ref[i].isDigit(); ++i)
        row = std::min(row * 10 + (ref[i].unicode() - u'0'), kMaxRows + 1);
}

} // namespace

const Sheet::Row *Sheet::findRow(int row) const
{
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                                     [](const Row &r, int number) { return r.number < number; });
    return it != m_rows.end() && it->number == row ? &*it : nullptr;
}

const SheetCell &Sheet::cell(int row, int column) const
{
    static const SheetCell empty;
    const Row *r = findRow(row);
    if (!r || column < 1 || size_t(column) > r->cells.size())
        return empty;
    return r->cells[size_t(column - 1)];
}

bool Sheet::isBlank(int row, int firstColumn, int lastColumn) const
{
    for (int column = firstColumn; column <= lastColumn; ++column) {
        if (!text(row, column).isEmpty())
            return false;
    }
    return true;
}

Sheet SheetReader::readFirstSheet(const QString &path)
{
    Package package(path);

    // The workbook part, from the package's own relationships (normally xl/workbook.xml).
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    for (const Relationship &rel : readRelationships(package, QStringLiteral("_rels/.rels"), QString())) {
        if (rel.type.endsWith(u'/' + kOfficeRel))
            workbookPart = rel.target;
    }
    if (!package.has(workbookPart))
        throw sheetError(QStringLiteral("'%1' is not a workbook the program can read").arg(QFileInfo(path).fileName()));
    const QString folder = workbookPart.section(u'/', 0, -2);
    const QString base = folder.isEmpty() ? QString() : folder + u'/';
    const QString relsPart = base + QStringLiteral("_rels/") + workbookPart.section(u'/', -1) + QStringLiteral(".rels");
    const auto rels = readRelationships(package, relsPart, base);

    QString sharedStringsPart, stylesPart;
    for (const Relationship &rel : rels) {
        if (rel.type.endsWith(QLatin1String("/sharedStrings")))
            sharedStringsPart = rel.target;
        else if (rel.type.endsWith(QLatin1String("/styles")))
            stylesPart = rel.target;
    }
    const QString sheetId = firstSheetRelationship(package, workbookPart);
    if (!rels.contains(sheetId))
        throw sheetError(QStringLiteral("The workbook's first sheet is missing"));
    const QString sheetPart = rels.value(sheetId).target;

    const bool date1904 = readDate1904(package, workbookPart);
    const std::vector<QString> strings = readSharedStrings(package, sharedStringsPart);
    const std::vector<bool> dateStyles = readDateStyles(package, stylesPart);

    Sheet sheet;
    QXmlStreamReader xml(package.read(sheetPart));
    int rowNumber = 0;
    Sheet::Row *row = nullptr;
    int column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("row")) {
            const int r = std::min(xml.attributes().value(QLatin1String("r")).toInt(), kMaxRows + 1);
            rowNumber = r > 0 ? r : rowNumber + 1;
            row = nullptr;
            column = 0;
        } else if (name == QLatin1String("c")) {
            const auto a = xml.attributes();
            int c = 0, r = 0;
            splitReference(a.value(QLatin1String("r")), c, r);
            column = c > 0 ? c : column + 1;
            if (r > 0 && r != rowNumber) {
                rowNumber = r;
                row = nullptr;
            }
            if (rowNumber < 1)
                rowNumber = 1;
            if (column > kMaxColumns || rowNumber > kMaxRows)
                throw sheetError(QStringLiteral("A cell lies outside the sheet"));
            if (!row) {
                sheet.m_rows.push_back({rowNumber, {}});
                row = &sheet.m_rows.back();
            }
            const QString type = a.value(QLatin1String("t")).toString();
            const int style = a.value(QLatin1String("s")).toInt();

            // The value: <v>, or the text of an inline string.
            QString raw;
            bool inlineText = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("v")) {
                    raw = xml.readElementText();
                } else if (xml.name() == QLatin1String("is")) {
                    raw = readStringItem(xml);
                    inlineText = true;
                } else {
                    xml.skipCurrentElement(); // formulas and extensions
                }
            }

            SheetCell cell;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const qlonglong index = raw.toLongLong(&ok);
                if (!ok || index < 0 || size_t(index) >= strings.size())
                    throw sheetError(QStringLiteral("A cell of row %1 names a missing text").arg(rowNumber));
                cell.kind = SheetCell::Kind::Text;
                cell.text = strings[size_t(index)];
            } else if (type == QLatin1String("inlineStr") || inlineText || type == QLatin1String("str")) {
                cell.kind = SheetCell::Kind::Text;
                cell.text = inlineText ? raw : decodeEscapes(raw);
            } else if (type == QLatin1String("b")) {
                cell.kind = SheetCell::Kind::Boolean;
                cell.number = raw.trimmed() == QLatin1String("1") ? 1 : 0;
                cell.text = cell.number != 0 ? QStringLiteral("True") : QStringLiteral("False");
            } else if (type == QLatin1String("e")) {
                cell.kind = SheetCell::Kind::Error;
                cell.text = raw;
            } else if (type == QLatin1String("d")) {
                const QDateTime when = QDateTime::fromString(raw.trimmed(), Qt::ISODate);
                const QDate date = when.isValid() ? when.date() : QDate::fromString(raw.trimmed(), Qt::ISODate);
                cell.kind = date.isValid() ? SheetCell::Kind::Date : SheetCell::Kind::Text;
                cell.text = date.isValid() ? shortDate(date) : raw;
            } else if (!raw.isEmpty()) {
                bool ok = false;
                cell.number = raw.trimmed().toDouble(&ok);
                if (!ok)
                    throw sheetError(QStringLiteral("A number cell of row %1 holds '%2'").arg(rowNumber).arg(raw));
                const bool isDate = style >= 0 && size_t(style) < dateStyles.size() && dateStyles[size_t(style)];
                if (isDate && cell.number >= 0 && cell.number < 2958466) {
                    cell.kind = SheetCell::Kind::Date;
                    cell.text = shortDate(serialToDate(cell.number, date1904));
                } else {
                    cell.kind = SheetCell::Kind::Number;
                    cell.text = numberText(cell.number);
                }
            }
            if (size_t(column) > row->cells.size())
                row->cells.resize(size_t(column));
            row->cells[size_t(column - 1)] = std::move(cell);
        }
    }
    failOnXmlError(xml, sheetPart);

    std::stable_sort(sheet.m_rows.begin(), sheet.m_rows.end(),
                     [](const Sheet::Row &a, const Sheet::Row &b) { return a.number < b.number; });
    return sheet;
}

} // namespace pl::sheets
