#include "platform/sheets/SheetReader.h"

#include "platform/data/ValueText.h"
#include "platform/sheets/SheetError.h"
#include "platform/sheets/ZipModule.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <memory>

namespace pl::sheets {

namespace {

const QString kOfficeRel = QStringLiteral("officeDocument");
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;
constexpr qint64 kChunk = 64 * 1024;
constexpr qint64 kMaxTextRun = 1024 * 1024;

QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024));
}

// A size over a bound shown in whole megabytes, rounded up so that it never reads as the bound itself.
QString megabytesUp(qint64 bytes)
{
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

const QString kSplitTheSheet = QStringLiteral("split the sheet into workbooks of fewer rows");

// The text with its first letter in capitals, to open a sentence.
QString sentence(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// What one request has inflated so far, over all its parts.
struct Budget
{
    qint64 inflated = 0;
    qint64 expected = 0; // declared sizes of the parts whose reading the progress reports
    qint64 reported = 0; // bytes of those parts read
    std::function<bool(int)> progress;
};

class Package
{
public:
    Package(const QString &path, const SheetLimits &limits) : m_limits(limits), m_name(QFileInfo(path).fileName())
    {
        if (!QFileInfo::exists(path))
            throw RuntimeError(ErrorNumber::FileNotFound, QStringLiteral("File not found"));
        m_zip = ZipModule::loaded().openArchive(path);
        if (!m_zip)
            throw notAWorkbook();
    }

    RuntimeError notAWorkbook() const
    {
        return sheetError(QStringLiteral("'%1' is not a workbook the program can read").arg(m_name));
    }

    bool has(const QString &name) { return m_zip->contains(name); }

    // What the messages call a part: words a librarian knows for the parts whose role the reading has
    // found, the zip's name of the part otherwise.
    void callPart(const QString &name, const QString &words) { m_words.insert(name, words); }
    QString partWords(const QString &name) const
    {
        return m_words.value(name, QStringLiteral("part %1 of the workbook").arg(name));
    }

    // The size the zip declares for a part once inflated.
    qint64 declaredSize(const QString &name) { return name.isEmpty() ? 0 : m_zip->declaredSize(name); }

    // Refuses parts whose declared sizes pass a bound before any of them is inflated, so a workbook too big for
    // the program is told so at once instead of after reading up to the bound. The zip library never inflates
    // more than a part declares, and the bounds on what is inflated still hold whatever a part declares.
    void checkDeclaredSizes(const QStringList &names)
    {
        qint64 all = m_budget.inflated;
        for (const QString &name : names) {
            const qint64 size = declaredSize(name);
            if (size > m_limits.partBytes)
                throw sheetError(QStringLiteral("%1 takes %2 MB once unpacked, over the bound of %3 MB: %4")
                                     .arg(sentence(partWords(name)), megabytesUp(size), megabytes(m_limits.partBytes),
                                          kSplitTheSheet));
            all += size;
        }
        if (all > m_limits.totalBytes)
            throw sheetError(QStringLiteral("The workbook takes %1 MB once unpacked, over the bound of %2 MB: %3")
                                 .arg(megabytesUp(all), megabytes(m_limits.totalBytes), kSplitTheSheet));
    }

    ZipArchive &zip() { return *m_zip; }
    const SheetLimits &limits() const { return m_limits; }
    Budget &budget() { return m_budget; }

private:
    std::unique_ptr<ZipArchive> m_zip;
    SheetLimits m_limits;
    QString m_name;
    Budget m_budget;
    QHash<QString, QString> m_words;
};

// One part of the package as a stream of XML tokens, inflated a chunk at a time and checked against
// the bounds as it goes.
class Part
{
public:
    Part(Package &package, const QString &name, bool reportsProgress = false)
        : m_package(package), m_name(name), m_reportsProgress(reportsProgress)
    {
        if (!package.has(name))
            throw sheetError(QStringLiteral("%1 is missing").arg(subject()));
        package.checkDeclaredSizes({name});
        m_entry = package.zip().openEntry(name);
        if (!m_entry)
            throw sheetError(QStringLiteral("%1 cannot be read").arg(subject()));
        m_xml.setNamespaceProcessing(true);
    }

    const QString &name() const { return m_name; }
    // The part as a message's sentence opens with it: "The sheet".
    QString subject() const { return sentence(m_package.partWords(m_name)); }
    QXmlStreamReader &xml() { return m_xml; }

    // The next token; false at the end of the part. Throws when the part is damaged, is no valid
    // XML or passes a bound.
    bool next()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::Invalid) {
                if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && feed())
                    continue;
                throw sheetError(QStringLiteral("%1 is not valid: %2").arg(subject(), m_xml.errorString()));
            }
            switch (token) {
            case QXmlStreamReader::DTD:
                // No workbook part declares a document type; refusing it keeps entities out.
                throw sheetError(QStringLiteral("%1 declares a document type").arg(subject()));
            case QXmlStreamReader::StartElement:
                if (++m_depth > m_package.limits().depth)
                    throw sheetError(QStringLiteral("%1 nests elements more than %2 deep")
                                         .arg(subject(), QString::number(m_package.limits().depth)));
                return true;
            case QXmlStreamReader::EndElement:
                --m_depth;
                return true;
            case QXmlStreamReader::EndDocument:
                finish();
                return false;
            default:
                return true;
            }
        }
    }

    bool isStart(QLatin1String name) const { return m_xml.isStartElement() && m_xml.name() == name; }
    bool isEnd(QLatin1String name) const { return m_xml.isEndElement() && m_xml.name() == name; }
    int depth() const { return m_depth; }

    // The text inside the current element up to its end, at most cap characters of it.
    QString elementText(int cap, bool &cut)
    {
        QString text;
        const int level = m_depth;
        while (next()) {
            if (m_xml.isCharacters())
                appendCapped(text, m_xml.text(), cap, cut);
            else if (m_xml.isEndElement() && m_depth < level)
                break;
        }
        return text;
    }

    static void appendCapped(QString &text, QStringView piece, int cap, bool &cut)
    {
        const qsizetype room = cap - text.size();
        if (piece.size() > room) {
            text += piece.left(std::max<qsizetype>(room, 0));
            cut = true;
        } else {
            text += piece;
        }
    }

private:
    // Reads what follows the document (nothing, or blanks) to the part's end, where its checksum is checked.
    void finish()
    {
        if (!m_entry)
            return;
        char tail[4096];
        qint64 n = 0;
        while ((n = m_entry->read(tail, sizeof tail)) > 0) {
            m_read += n;
            if (m_read > m_package.limits().partBytes)
                throw tooBig();
        }
        if (n < 0)
            throw damaged();
        m_entry.reset();
    }

    RuntimeError damaged() const { return sheetError(QStringLiteral("%1 is damaged").arg(subject())); }

    RuntimeError tooBig() const
    {
        return sheetError(QStringLiteral("%1 takes more than %2 MB once unpacked: %3")
                              .arg(subject(), megabytes(m_package.limits().partBytes), kSplitTheSheet));
    }

    bool feed()
    {
        if (!m_entry)
            return false; // read to its end already
        QByteArray chunk(kChunk, Qt::Uninitialized);
        const qint64 n = m_entry->read(chunk.data(), kChunk);
        if (n < 0)
            throw damaged(); // the checksum too, checked at the part's end
        if (n == 0) {
            m_entry.reset();
            return false;
        }
        const SheetLimits &limits = m_package.limits();
        Budget &budget = m_package.budget();
        m_read += n;
        budget.inflated += n;
        if (m_read > limits.partBytes)
            throw tooBig();
        if (budget.inflated > limits.totalBytes)
            throw sheetError(QStringLiteral("The workbook takes more than %1 MB once unpacked (reading %2): %3")
                                 .arg(megabytes(limits.totalBytes), m_package.partWords(m_name), kSplitTheSheet));
        if (m_reportsProgress && budget.progress) {
            budget.reported += n;
            const qint64 expected = std::max<qint64>(budget.expected, 1);
            const int percent = int(std::min<qint64>(99, budget.reported * 100 / expected));
            if (!budget.progress(percent))
                throw SheetReadCancelled();
        }
        chunk.truncate(n);
        checkTextRun(chunk);
        m_xml.addData(chunk);
        return true;
    }

    // The XML reader holds a text or a tag whole before handing it on, so no run of bytes without
    // a '<' may grow past kMaxTextRun: a spreadsheet cell's 32767 characters take at most a fifth of it.
    void checkTextRun(const QByteArray &chunk)
    {
        const qsizetype first = chunk.indexOf('<');
        if (first < 0) {
            m_textRun += chunk.size();
        } else {
            m_textRun += first;
            if (m_textRun <= kMaxTextRun)
                m_textRun = chunk.size() - 1 - chunk.lastIndexOf('<');
        }
        if (m_textRun > kMaxTextRun)
            throw sheetError(
                QStringLiteral("%1 holds a text of more than %2 MB").arg(subject(), megabytes(kMaxTextRun)));
    }

    Package &m_package;
    QString m_name;
    std::unique_ptr<QIODevice> m_entry;
    QXmlStreamReader m_xml;
    bool m_reportsProgress;
    qint64 m_read = 0;
    qint64 m_textRun = 0;
    int m_depth = 0;
};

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

QHash<QString, Relationship> readRelationships(Package &package, const QString &name, const QString &baseFolder)
{
    QHash<QString, Relationship> rels;
    if (!package.has(name))
        return rels;
    Part part(package, name);
    while (part.next()) {
        if (part.isStart(QLatin1String("Relationship"))) {
            const auto a = part.xml().attributes();
            rels.insert(a.value(QLatin1String("Id")).toString(),
                        {a.value(QLatin1String("Type")).toString(),
                         resolveTarget(baseFolder, a.value(QLatin1String("Target")).toString())});
        }
    }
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
// phonetic hints; at most cap characters of it.
QString readStringItem(Part &part, int cap, bool &cut)
{
    QString text;
    const int level = part.depth();
    int phonetic = 0;
    int inText = 0;
    while (part.next()) {
        QXmlStreamReader &xml = part.xml();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t"))
                ++inText;
        } else if (xml.isEndElement()) {
            if (part.depth() < level)
                break;
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == QLatin1String("t"))
                --inText;
        } else if (xml.isCharacters() && inText > 0 && phonetic == 0) {
            // Escapes are decoded from the kept text; a few more characters keep a cut escape whole.
            Part::appendCapped(text, xml.text(), cap + 7, cut);
        }
    }
    text = decodeEscapes(text);
    if (text.size() > cap) {
        text.truncate(cap);
        cut = true;
    }
    return text;
}

// The shared string table, kept as UTF-8 in one block: a table within the bounds stays well under
// the size of its part.
class SharedStrings
{
public:
    void read(Package &package, const QString &name)
    {
        if (name.isEmpty() || !package.has(name))
            return;
        const SheetLimits &limits = package.limits();
        Part part(package, name, true);
        while (part.next()) {
            if (!part.isStart(QLatin1String("si")))
                continue;
            if (qint64(m_starts.size()) >= limits.sharedStrings)
                throw sheetError(QStringLiteral("%1 holds more than %2 texts")
                                     .arg(part.subject(), QString::number(limits.sharedStrings)));
            bool cut = false;
            const QString text = readStringItem(part, limits.cellChars, cut);
            m_starts.push_back(quint32(m_block.size()));
            m_cut.push_back(cut);
            m_block += text.toUtf8();
        }
        m_block.squeeze();
    }

    size_t size() const { return m_starts.size(); }
    QString text(size_t index) const
    {
        const quint32 start = m_starts[index];
        const quint32 end = index + 1 < m_starts.size() ? m_starts[index + 1] : quint32(m_block.size());
        return QString::fromUtf8(m_block.constData() + start, qsizetype(end - start));
    }
    bool cut(size_t index) const { return m_cut[index]; }

private:
    QByteArray m_block;
    std::vector<quint32> m_starts;
    std::vector<bool> m_cut;
};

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
std::vector<bool> readDateStyles(Package &package, const QString &name)
{
    std::vector<bool> dateStyles;
    if (name.isEmpty() || !package.has(name))
        return dateStyles;
    QHash<int, bool> customDate;
    Part part(package, name);
    bool inCellXfs = false;
    while (part.next()) {
        QXmlStreamReader &xml = part.xml();
        if (xml.isStartElement()) {
            const auto element = xml.name();
            if (element == QLatin1String("numFmt")) {
                const auto a = xml.attributes();
                customDate.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                  isDateFormatCode(a.value(QLatin1String("formatCode")).toString()));
            } else if (element == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (element == QLatin1String("xf") && inCellXfs) {
                if (dateStyles.size() >= size_t(kMaxColumns) * 4)
                    throw sheetError(QStringLiteral("The workbook holds too many cell styles"));
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                dateStyles.push_back(customDate.contains(id) ? customDate.value(id) : isBuiltInDateFormat(id));
            }
        } else if (part.isEnd(QLatin1String("cellXfs"))) {
            inCellXfs = false;
        }
    }
    return dateStyles;
}

// The workbook part's date system and the relationship id of its first sheet.
struct WorkbookPart
{
    bool date1904 = false;
    QString firstSheet;
};

WorkbookPart readWorkbookPart(Package &package, const QString &name)
{
    WorkbookPart workbook;
    Part part(package, name);
    while (part.next()) {
        QXmlStreamReader &xml = part.xml();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("workbookPr")) {
            const auto v = xml.attributes().value(QLatin1String("date1904"));
            workbook.date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet")) {
            for (const auto &attribute : xml.attributes()) {
                if (attribute.name() == QLatin1String("id") && !attribute.prefix().isEmpty()) {
                    workbook.firstSheet = attribute.value().toString();
                    return workbook;
                }
            }
        }
    }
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

// The parts a reading needs, found through the package's relationships.
struct Layout
{
    QString sheet;
    QString sharedStrings;
    QString styles;
    bool date1904 = false;
};

Layout findLayout(Package &package)
{
    // The workbook part, from the package's own relationships (normally xl/workbook.xml).
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    const QString packageRels = QStringLiteral("_rels/.rels");
    package.callPart(packageRels, QStringLiteral("the workbook's table of contents"));
    for (const Relationship &rel : readRelationships(package, packageRels, QString())) {
        if (rel.type.endsWith(u'/' + kOfficeRel))
            workbookPart = rel.target;
    }
    if (!package.has(workbookPart))
        throw package.notAWorkbook();
    const QString folder = workbookPart.section(u'/', 0, -2);
    const QString base = folder.isEmpty() ? QString() : folder + u'/';
    const QString relsPart = base + QStringLiteral("_rels/") + workbookPart.section(u'/', -1) + QStringLiteral(".rels");
    package.callPart(relsPart, QStringLiteral("the workbook's table of contents"));
    package.callPart(workbookPart, QStringLiteral("the workbook's list of sheets"));
    const auto rels = readRelationships(package, relsPart, base);

    Layout layout;
    for (const Relationship &rel : rels) {
        if (rel.type.endsWith(QLatin1String("/sharedStrings"))) {
            layout.sharedStrings = rel.target;
            package.callPart(rel.target, QStringLiteral("the sheet's list of texts"));
        } else if (rel.type.endsWith(QLatin1String("/styles"))) {
            layout.styles = rel.target;
            package.callPart(rel.target, QStringLiteral("the sheet's list of cell styles"));
        }
    }
    const WorkbookPart workbook = readWorkbookPart(package, workbookPart);
    if (!rels.contains(workbook.firstSheet))
        throw sheetError(QStringLiteral("The workbook's first sheet is missing"));
    layout.sheet = rels.value(workbook.firstSheet).target;
    package.callPart(layout.sheet, QStringLiteral("the sheet"));
    layout.date1904 = workbook.date1904;
    return layout;
}

// Walks the cells of a sheet part: for each <c>, its row and column (placed as a spreadsheet
// program places cells without references) and, when wanted, its value.
class CellWalk
{
public:
    explicit CellWalk(Part &part) : m_part(part) {}

    // The next cell; false at the end of the sheet.
    bool nextCell()
    {
        while (m_part.next()) {
            QXmlStreamReader &xml = m_part.xml();
            if (!xml.isStartElement())
                continue;
            const auto name = xml.name();
            if (name == QLatin1String("row")) {
                const int r = std::min(xml.attributes().value(QLatin1String("r")).toInt(), kMaxRows + 1);
                m_row = r > 0 ? r : std::min(m_row + 1, kMaxRows + 1);
                m_column = 0;
            } else if (name == QLatin1String("c")) {
                const auto a = xml.attributes();
                int c = 0, r = 0;
                splitReference(a.value(QLatin1String("r")), c, r);
                m_column = c > 0 ? c : m_column + 1;
                if (r > 0)
                    m_row = r;
                if (m_row < 1)
                    m_row = 1;
                if (m_column > kMaxColumns || m_row > kMaxRows)
                    throw sheetError(QStringLiteral("A cell lies outside the sheet"));
                m_type = a.value(QLatin1String("t")).toString();
                m_style = a.value(QLatin1String("s")).toInt();
                return true;
            }
        }
        return false;
    }

    int row() const { return m_row; }
    int column() const { return m_column; }
    const QString &type() const { return m_type; }
    int style() const { return m_style; }

    // The current cell's <v>, or the text of its inline string; at most cap characters.
    QString value(int cap, bool &cut, bool &inlineText)
    {
        QString raw;
        const int level = m_part.depth();
        while (m_part.next()) {
            QXmlStreamReader &xml = m_part.xml();
            if (xml.isEndElement() && m_part.depth() < level)
                break;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("v")) {
                raw = m_part.elementText(cap, cut);
            } else if (xml.name() == QLatin1String("is")) {
                raw = readStringItem(m_part, cap, cut);
                inlineText = true;
            }
            // Formulas and extensions are passed over.
        }
        return raw;
    }

private:
    Part &m_part;
    int m_row = 0;
    int m_column = 0;
    QString m_type;
    int m_style = 0;
};

} // namespace

const SheetCell &SheetRow::cell(int column) const
{
    static const SheetCell empty;
    if (column < 1 || size_t(column) > cells.size())
        return empty;
    return cells[size_t(column - 1)];
}

bool SheetRow::isBlank(int firstColumn, int lastColumn) const
{
    for (int column = firstColumn; column <= lastColumn; ++column) {
        if (!text(column).isEmpty())
            return false;
    }
    return true;
}

const SheetRow *Sheet::findRow(int row) const
{
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                                     [](const SheetRow &r, int number) { return r.number < number; });
    return it != m_rows.end() && it->number == row ? &*it : nullptr;
}

const SheetCell &Sheet::cell(int row, int column) const
{
    static const SheetCell empty;
    const SheetRow *r = findRow(row);
    return r ? r->cell(column) : empty;
}

bool Sheet::isBlank(int row, int firstColumn, int lastColumn) const
{
    const SheetRow *r = findRow(row);
    return !r || r->isBlank(firstColumn, lastColumn);
}

SheetReader::SheetReader(const QString &path, const SheetLimits &limits) : m_path(path), m_limits(limits) {}

int SheetReader::usedRowCount()
{
    Package package(m_path, m_limits);
    const Layout layout = findLayout(package);
    package.budget().progress = m_progress;
    package.budget().expected = package.declaredSize(layout.sheet);
    Part part(package, layout.sheet, true);
    CellWalk walk(part);
    int first = 0, last = 0;
    while (walk.nextCell()) {
        if (first == 0 || walk.row() < first)
            first = walk.row();
        last = std::max(last, walk.row());
    }
    return first == 0 ? 0 : last - first + 1;
}

void SheetReader::readRows(int first, int last, int lastColumn, const std::function<void(const SheetRow &)> &onRow)
{
    Package package(m_path, m_limits);
    const Layout layout = findLayout(package);
    package.checkDeclaredSizes({layout.styles, layout.sharedStrings, layout.sheet});
    const std::vector<bool> dateStyles = readDateStyles(package, layout.styles);
    package.budget().progress = m_progress;
    package.budget().expected = package.declaredSize(layout.sharedStrings) + package.declaredSize(layout.sheet);
    SharedStrings strings;
    strings.read(package, layout.sharedStrings);

    Part part(package, layout.sheet, true);
    CellWalk walk(part);
    SheetRow row;
    const auto flush = [&] {
        if (row.number != 0)
            onRow(row);
        row = SheetRow();
    };
    while (walk.nextCell()) {
        const int rowNumber = walk.row();
        if (rowNumber != row.number)
            flush();
        if (rowNumber > last)
            break; // rows come in order: the rest lies past the range
        if (rowNumber < first || walk.column() > lastColumn)
            continue;
        row.number = rowNumber;

        bool cut = false;
        bool inlineText = false;
        const QString raw = walk.value(m_limits.cellChars, cut, inlineText);
        const QString &type = walk.type();
        SheetCell cell;
        cell.cut = cut;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const qlonglong index = raw.toLongLong(&ok);
            if (!ok || index < 0 || size_t(index) >= strings.size())
                throw sheetError(QStringLiteral("A cell of row %1 names a missing text").arg(rowNumber));
            cell.kind = SheetCell::Kind::Text;
            cell.text = strings.text(size_t(index));
            cell.cut = strings.cut(size_t(index));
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
                throw sheetError(
                    QStringLiteral("A number cell of row %1 holds '%2'").arg(QString::number(rowNumber), raw.left(40)));
            const int style = walk.style();
            const bool isDate = style >= 0 && size_t(style) < dateStyles.size() && dateStyles[size_t(style)];
            if (isDate && cell.number >= 0 && cell.number < 2958466) {
                cell.kind = SheetCell::Kind::Date;
                cell.text = shortDate(serialToDate(cell.number, layout.date1904));
            } else {
                cell.kind = SheetCell::Kind::Number;
                cell.text = numberText(cell.number);
            }
        }
        if (size_t(walk.column()) > row.cells.size())
            row.cells.resize(size_t(walk.column()));
        row.cells[size_t(walk.column() - 1)] = std::move(cell);
    }
    flush();
}

Sheet SheetReader::readFirstSheet(const QString &path, const SheetLimits &limits)
{
    Sheet sheet;
    SheetReader(path, limits).readRows(1, kMaxRows, kMaxColumns, [&sheet](const SheetRow &row) {
        sheet.m_rows.push_back(row);
    });
    std::stable_sort(sheet.m_rows.begin(), sheet.m_rows.end(),
                     [](const SheetRow &a, const SheetRow &b) { return a.number < b.number; });
    return sheet;
}

} // namespace pl::sheets
