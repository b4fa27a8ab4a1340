/*
 * Reads the line-based template text into a ReportTemplate. The text holds an optional [report]
 * section of name = value settings, then band sections, each followed by its item lines. Parser
 * remembers the current line number and the band that receives items. Any error stops parsing with
 * a ReportError of kind TemplateSyntax that names the source and, during parsing, the line. Group,
 * sort and span column names receive stable ids from m_fieldNames, matched case-insensitively.
 * load refuses files that are not UTF-8 before parsing. finish then requires a detail band and
 * checks that it and the margins fit the page.
 */
#include "platform/report/ReportTemplate.h"

#include "platform/report/ReportError.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <cmath>

namespace pl {

namespace {

// One line split into blank-separated words (double quotes group words and are removed) and,
// after an unquoted '|', the expression text.
struct SplitLine
{
    QStringList words;
    QString expression;
    bool hasExpression = false;
    int expressionColumn = 0; // 1-based column where the expression text starts
};

// Splits one line into words. For example, text 10 20 30 5 font="Calibri 9" | x gives the words
// text, 10, 20, 30, 5, font=Calibri 9 and the expression " x". Quotes may open or close in the
// middle of a word.
SplitLine splitLine(const QString &text, int startColumn)
{
    SplitLine result;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            // Marks a word even when nothing follows, so "" yields an empty word.
            inWord = true;
            continue;
        }
        // A '|' inside quotes is kept as text.
        if (!quoted && c == QLatin1Char('|')) {
            result.hasExpression = true;
            result.expression = text.mid(i + 1);
            // startColumn is the column of text's first character. With startColumn 1 and '|' at
            // index 10, the expression starts at column 12.
            result.expressionColumn = startColumn + i + 1;
            break;
        }
        if (!quoted && c.isSpace()) {
            if (inWord)
                result.words.append(word);
            word.clear();
            inWord = false;
            continue;
        }
        word += c;
        inWord = true;
    }
    if (inWord)
        result.words.append(word);
    return result;
}

struct BandKindName
{
    const char *name;
    ReportBandKind kind;
};

// Matched against the lower-cased section name, so [Detail] works too.
constexpr BandKindName BandKinds[] = {
    {"page-header", ReportBandKind::PageHeader},   {"column-header", ReportBandKind::ColumnHeader},
    {"group-header", ReportBandKind::GroupHeader}, {"detail", ReportBandKind::Detail},
    {"group-footer", ReportBandKind::GroupFooter}, {"report-footer", ReportBandKind::ReportFooter},
    {"page-footer", ReportBandKind::PageFooter},
};

struct ItemKindName
{
    const char *name;
    ReportItem::Kind kind;
};

// Item kinds are matched case-insensitively.
constexpr ItemKindName ItemKinds[] = {
    {"text", ReportItem::Kind::Text},       {"line", ReportItem::Kind::Line},       {"box", ReportItem::Kind::Box},
    {"picture", ReportItem::Kind::Picture}, {"barcode", ReportItem::Kind::Barcode},
};

} // namespace

class ReportTemplate::Parser
{
public:
    // Records side by side in a detail band: far more than any paper holds.
    static constexpr int MaxColumns = 1000;

    Parser(ReportTemplate &report, const QString &sourceName) : m_report(report), m_sourceName(sourceName)
    {
        m_defaultFont.family = QStringLiteral("Calibri");
    }

    void parse(const QString &text)
    {
        // Splitting on '\n' and then dropping a trailing '\r' accepts both LF and CRLF files.
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            m_line = i + 1;
            QString line = lines.at(i);
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            const QString trimmed = line.trimmed();
            // Blank lines and lines starting with '#' or ';' are comments.
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char(';')))
                continue;
            // A '[' always starts a section. Otherwise a line is a setting while inside [report],
            // and an item once a band is open.
            if (trimmed.startsWith(QLatin1Char('[')))
                parseSectionHeader(trimmed);
            else if (m_inReportSection)
                parseReportSetting(trimmed);
            else if (m_band)
                parseItem(line);
            else
                fail(QStringLiteral("a section such as [report] or [detail] is expected first"));
        }
        // Reset so that errors from finish name only the source, not a line.
        m_line = 0;
        finish();
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        // The prefix is "name line N: " while parsing and "name: " afterwards.
        const QString where = m_line > 0 ? QStringLiteral("%1 line %2: ").arg(m_sourceName, QString::number(m_line))
                                         : QStringLiteral("%1: ").arg(m_sourceName);
        throw ReportError(ReportErrorNumber::TemplateSyntax, where + what);
    }

    // Only finite numbers: "nan", "inf" and overflowing texts are no place or size on paper.
    double number(const QString &text, const QString &what) const
    {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            fail(QStringLiteral("%1 must be a number, not '%2'").arg(what, text));
        return value;
    }

    double positiveNumber(const QString &text, const QString &what) const
    {
        const double value = number(text, what);
        if (!(value > 0))
            fail(QStringLiteral("%1 must be greater than 0").arg(what));
        return value;
    }

    int count(const QString &text, const QString &what, int most) const
    {
        const double value = positiveNumber(text, what);
        // Rejects fractions and values above most. For example, with most 1000, "2.5" and "1001"
        // fail and "1000" passes. Zero fails earlier, in positiveNumber.
        if (value != std::floor(value) || value > most)
            fail(QStringLiteral("%1 must be a whole number from 1 to %2").arg(what, QString::number(most)));
        return static_cast<int>(value);
    }

    QColor colour(const QString &text) const
    {
        const QColor value = QColor::fromString(text);
        if (!value.isValid())
            fail(QStringLiteral("unknown colour '%1'").arg(text));
        return value;
    }

    bool yesNo(const QString &text, const QString &what) const
    {
        if (text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
            return false;
        // fail never returns, so no value is needed after it.
        fail(QStringLiteral("%1 must be yes or no").arg(what));
    }

    ReportFontSpec font(const QString &text) const
    {
        // "Family Words 10 bold italic underline"
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ReportFontSpec spec;
        int i = 0;
        QStringList family;
        bool ok = false;
        for (; i < words.size(); ++i) {
            const double size = words.at(i).toDouble(&ok);
            ok = ok && std::isfinite(size);
            if (ok) {
                spec.pointSize = size;
                break;
            }
            family.append(words.at(i));
        }
        // ok still holds the last word's parse result. It is false when no number was found,
        // including an empty text. A size of 0 or below is refused as well.
        if (family.isEmpty() || !ok || spec.pointSize <= 0)
            fail(QStringLiteral("a font is written as family, size and style words, as in \"Calibri 10 bold\""));
        spec.family = family.join(QLatin1Char(' '));
        for (++i; i < words.size(); ++i) {
            const QString style = words.at(i).toLower();
            if (style == QLatin1String("bold"))
                spec.bold = true;
            else if (style == QLatin1String("italic"))
                spec.italic = true;
            else if (style == QLatin1String("underline"))
                spec.underline = true;
            else
                fail(QStringLiteral("unknown font style '%1'").arg(words.at(i)));
        }
        return spec;
    }

    static std::pair<QString, QString> option(const QString &word)
    {
        const int equals = word.indexOf(QLatin1Char('='));
        // With no '=' or an empty key, both parts are empty. That matches no option name, so the
        // caller fails with "unknown option".
        if (equals <= 0)
            return {};
        return {word.left(equals).toLower(), word.mid(equals + 1)};
    }

    int fieldId(QString name)
    {
        // "{Name}" and "Name" name the same column.
        if (name.startsWith(QLatin1Char('{')) && name.endsWith(QLatin1Char('}')))
            name = name.mid(1, name.size() - 2).trimmed();
        if (name.isEmpty())
            fail(QStringLiteral("a column name is expected"));
        // The first spelling met is the one kept, and later spellings that differ only in case
        // reuse its id.
        for (int i = 0; i < m_report.m_fieldNames.size(); ++i) {
            if (m_report.m_fieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        m_report.m_fieldNames.append(name);
        return static_cast<int>(m_report.m_fieldNames.size()) - 1;
    }

    void parseSectionHeader(const QString &trimmed)
    {
        if (!trimmed.endsWith(QLatin1Char(']')))
            fail(QStringLiteral("a section header ends with ']'"));
        const SplitLine split = splitLine(trimmed.mid(1, trimmed.size() - 2), 2);
        // A '|' in a section header is refused.
        if (split.words.isEmpty() || split.hasExpression)
            fail(QStringLiteral("malformed section header"));
        const QString name = split.words.first().toLower();
        if (name == QLatin1String("report")) {
            // [report] may come at most once and only before any band.
            if (m_seenReportSection || !m_report.m_bands.empty())
                fail(QStringLiteral("[report] must come once, before the bands"));
            if (split.words.size() > 1)
                fail(QStringLiteral("[report] takes no options"));
            m_seenReportSection = true;
            m_inReportSection = true;
            return;
        }
        // Any band section ends the [report] section, so later setting lines would be taken as
        // items.
        m_inReportSection = false;

        const BandKindName *kind = nullptr;
        for (const BandKindName &candidate : BandKinds) {
            if (name == QLatin1String(candidate.name))
                kind = &candidate;
        }
        if (!kind)
            fail(QStringLiteral("unknown section [%1]").arg(split.words.first()));

        auto band = std::make_unique<ReportBand>();
        band->kind = kind->kind;
        band->line = m_line;
        int word = 1;
        const bool grouped = kind->kind == ReportBandKind::GroupHeader || kind->kind == ReportBandKind::GroupFooter;
        if (grouped) {
            // The group column must be the second word. A word with '=' there is an option, not a
            // column.
            if (split.words.size() < 2 || split.words.at(1).contains(QLatin1Char('=')))
                fail(QStringLiteral("[%1] needs the column it groups by").arg(name));
            // A header and a footer grouping by the same column share one group.
            band->group = groupFor(fieldId(split.words.at(1)));
            word = 2;
        }
        bool hasHeight = false;
        for (; word < split.words.size(); ++word) {
            const auto [key, value] = option(split.words.at(word));
            if (key == QLatin1String("height")) {
                band->height = positiveNumber(value, QStringLiteral("height"));
                hasHeight = true;
            } else if (key == QLatin1String("columns") && kind->kind == ReportBandKind::Detail) {
                band->columns = count(value, QStringLiteral("columns"), MaxColumns);
            } else if (key == QLatin1String("column-width") && kind->kind == ReportBandKind::Detail) {
                band->columnWidth = positiveNumber(value, QStringLiteral("column-width"));
            } else if (key == QLatin1String("span") && kind->kind == ReportBandKind::Detail) {
                band->spanField = fieldId(value);
            } else {
                fail(QStringLiteral("unknown option '%1' of [%2]").arg(split.words.at(word), name));
            }
        }
        if (!hasHeight)
            fail(QStringLiteral("[%1] needs height=").arg(name));
        // Several columns need a width, because pagination places record n of a line at column *
        // columnWidth.
        if (band->columns > 1 && band->columnWidth <= 0)
            fail(QStringLiteral("a detail band with columns needs column-width="));

        // The pointer stays valid after the unique_ptr moves into m_bands, because the band itself
        // does not move.
        ReportBand *raw = band.get();
        if (grouped) {
            ReportGroup &group = m_report.m_groups[static_cast<size_t>(raw->group)];
            // A reference to the group's header or footer pointer, so the assignment below fills
            // the group itself.
            const ReportBand *&slot = kind->kind == ReportBandKind::GroupHeader ? group.header : group.footer;
            if (slot)
                fail(QStringLiteral("[%1 %2] comes twice").arg(name, split.words.at(1)));
            slot = raw;
        } else if (m_report.band(kind->kind)) {
            fail(QStringLiteral("[%1] comes twice").arg(name));
        }
        m_report.m_bands.push_back(std::move(band));
        m_band = raw;
    }

    int groupFor(int field)
    {
        for (size_t i = 0; i < m_report.m_groups.size(); ++i) {
            // Groups get their index in the order their columns are first mentioned by a group
            // band.
            if (m_report.m_groups[i].field == field)
                return static_cast<int>(i);
        }
        ReportGroup group;
        group.field = field;
        m_report.m_groups.push_back(group);
        return static_cast<int>(m_report.m_groups.size()) - 1;
    }

    void parseReportSetting(const QString &trimmed)
    {
        const int equals = trimmed.indexOf(QLatin1Char('='));
        if (equals <= 0)
            fail(QStringLiteral("a setting is written as name = value"));
        const QString key = trimmed.left(equals).trimmed().toLower();
        QString value = trimmed.mid(equals + 1).trimmed();
        // A single pair of surrounding double quotes is removed from the value.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);

        if (key == QLatin1String("title")) {
            m_report.m_title = value;
        } else if (key == QLatin1String("page")) {
            m_report.m_pageSize = pageSize(value);
        } else if (key == QLatin1String("orientation")) {
            if (value.compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0)
                m_report.m_orientation = QPageLayout::Portrait;
            else if (value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
                m_report.m_orientation = QPageLayout::Landscape;
            else
                fail(QStringLiteral("orientation is portrait or landscape"));
        } else if (key == QLatin1String("margins")) {
            const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() != 4)
                fail(QStringLiteral("margins are four numbers: left top right bottom"));
            // The order left, top, right, bottom matches QMarginsF's constructor.
            m_report.m_margins = QMarginsF(number(parts[0], QStringLiteral("a margin")),
                                           number(parts[1], QStringLiteral("a margin")),
                                           number(parts[2], QStringLiteral("a margin")),
                                           number(parts[3], QStringLiteral("a margin")));
        } else if (key == QLatin1String("font")) {
            m_defaultFont = font(value);
        } else if (key == QLatin1String("sort")) {
            // Each sort line adds its columns to those of earlier sort lines.
            for (const QString &column : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                m_report.m_sortFields.push_back(fieldId(column.trimmed()));
            if (m_report.m_sortFields.empty())
                fail(QStringLiteral("sort needs at least one column"));
        } else {
            fail(QStringLiteral("unknown setting '%1'").arg(trimmed.left(equals).trimmed()));
        }
    }

    QPageSize pageSize(const QString &value) const
    {
        static const QHash<QString, QPageSize::PageSizeId> named = {
            {QStringLiteral("a3"), QPageSize::A3},         {QStringLiteral("a4"), QPageSize::A4},
            {QStringLiteral("a5"), QPageSize::A5},         {QStringLiteral("a6"), QPageSize::A6},
            {QStringLiteral("letter"), QPageSize::Letter}, {QStringLiteral("legal"), QPageSize::Legal},
        };
        const auto found = named.constFind(value.toLower());
        if (found != named.constEnd())
            return QPageSize(found.value());
        // Lower-casing first lets both "210x297" and "210 X 297" mean 210 mm wide and 297 mm high.
        const QStringList parts = value.toLower().split(QLatin1Char('x'));
        if (parts.size() == 2) {
            const QSizeF size(positiveNumber(parts[0].trimmed(), QStringLiteral("the page width")),
                              positiveNumber(parts[1].trimmed(), QStringLiteral("the page height")));
            return QPageSize(size, QPageSize::Millimeter);
        }
        fail(QStringLiteral("page is A3, A4, A5, A6, Letter, Legal or width x height in millimetres"));
    }

    void parseItem(const QString &line)
    {
        // Column 1 because the line is untrimmed, so its first character sits in the file's first
        // column.
        const SplitLine split = splitLine(line, 1);
        if (split.words.isEmpty())
            fail(QStringLiteral("an item kind is expected"));
        const ItemKindName *kind = nullptr;
        for (const ItemKindName &candidate : ItemKinds) {
            if (split.words.first().compare(QLatin1String(candidate.name), Qt::CaseInsensitive) == 0)
                kind = &candidate;
        }
        if (!kind)
            fail(QStringLiteral("unknown item '%1'").arg(split.words.first()));
        // An item is its kind word followed by four numbers.
        if (split.words.size() < 5)
            fail(QStringLiteral("%1 needs four numbers for its place").arg(QLatin1String(kind->name)));

        ReportItem item;
        item.kind = kind->kind;
        item.line = m_line;
        item.font = m_defaultFont;
        const double a = number(split.words[1], QStringLiteral("a position"));
        const double b = number(split.words[2], QStringLiteral("a position"));
        const double c = number(split.words[3], QStringLiteral("a size"));
        const double d = number(split.words[4], QStringLiteral("a size"));
        if (item.kind == ReportItem::Kind::Line) {
            // A line is written as two end points, x1 y1 x2 y2. These may be in any order or
            // equal, so no size check applies.
            item.rect = QRectF(QPointF(a, b), QPointF(c, d));
        } else {
            if (!(c > 0) || !(d > 0))
                fail(QStringLiteral("width and height must be greater than 0"));
            item.rect = QRectF(a, b, c, d);
        }
        if (item.kind == ReportItem::Kind::Box)
            item.color = Qt::black;

        for (int i = 5; i < split.words.size(); ++i)
            applyItemOption(item, split.words.at(i));

        // Text, picture and barcode items need a '|' value; line and box items must have none.
        const bool takesExpression = item.kind == ReportItem::Kind::Text || item.kind == ReportItem::Kind::Picture
                                     || item.kind == ReportItem::Kind::Barcode;
        if (takesExpression && !split.hasExpression)
            fail(QStringLiteral("%1 needs '|' and its value").arg(QLatin1String(kind->name)));
        if (!takesExpression && split.hasExpression)
            fail(QStringLiteral("%1 takes no value").arg(QLatin1String(kind->name)));
        if (takesExpression) {
            try {
                item.value = ReportExpression::parse(split.expression, m_report.m_fieldNames);
            } catch (const ReportExpressionError &error) {
                // error.column counts from 1 within the expression. With the expression starting
                // at column 12 and error.column 3, the message names column 14.
                fail(QStringLiteral("column %1: %2")
                         .arg(QString::number(split.expressionColumn + error.column - 1), error.message));
            }
            // Marks the whole template when any item's value calls the library.
            if (item.value.callsLibrary())
                m_report.m_callsLibrary = true;
        }
        if (item.kind == ReportItem::Kind::Barcode) {
            // A barcode's symbology comes from the call at the top of its value. Anything else is
            // refused.
            item.symbology = item.value.topLevelLibraryCall();
            if (!item.symbology)
                fail(QStringLiteral("a barcode's value is a call of EAN8, EAN13, code128 or pdf417"));
        }
        m_band->items.push_back(std::move(item));
    }

    void applyItemOption(ReportItem &item, const QString &word)
    {
        const auto [key, value] = option(word);
        using Kind = ReportItem::Kind;
        const bool text = item.kind == Kind::Text;
        const bool drawn = item.kind == Kind::Line || item.kind == Kind::Box;
        // Each option applies only to certain kinds: for example, fill only to text and box, and
        // width only to line and box. Any other pairing is an unknown option.
        if (text && key == QLatin1String("font")) {
            item.font = font(value);
        } else if (text && key == QLatin1String("align")) {
            // Replaces only the horizontal bits, keeping any earlier valign.
            item.alignment = (item.alignment & Qt::AlignVertical_Mask) | horizontal(value);
        } else if (text && key == QLatin1String("valign")) {
            item.alignment = (item.alignment & Qt::AlignHorizontal_Mask) | vertical(value);
        } else if (text && key == QLatin1String("wrap")) {
            item.wrap = yesNo(value, QStringLiteral("wrap"));
        } else if ((text || drawn || item.kind == Kind::Barcode) && key == QLatin1String("color")) {
            item.color = colour(value);
        } else if ((text || item.kind == Kind::Box) && key == QLatin1String("fill")) {
            item.fill = colour(value);
        } else if (drawn && key == QLatin1String("width")) {
            // A width of 0 is accepted; only negative widths are refused.
            item.lineWidth = number(value, QStringLiteral("width"));
            if (item.lineWidth < 0)
                fail(QStringLiteral("width must not be negative"));
        } else if (item.kind == Kind::Picture && key == QLatin1String("fit")) {
            // Unlike yes and no, the fit value is case-sensitive.
            if (value == QLatin1String("keep"))
                item.keepAspect = true;
            else if (value == QLatin1String("stretch"))
                item.keepAspect = false;
            else
                fail(QStringLiteral("fit is keep or stretch"));
        } else {
            fail(QStringLiteral("unknown option '%1'").arg(word));
        }
    }

    Qt::Alignment horizontal(const QString &value) const
    {
        // Alignment words are case-sensitive.
        if (value == QLatin1String("left"))
            return Qt::AlignLeft;
        if (value == QLatin1String("center"))
            return Qt::AlignHCenter;
        if (value == QLatin1String("right"))
            return Qt::AlignRight;
        fail(QStringLiteral("align is left, center or right"));
    }

    Qt::Alignment vertical(const QString &value) const
    {
        if (value == QLatin1String("top"))
            return Qt::AlignTop;
        if (value == QLatin1String("middle"))
            return Qt::AlignVCenter;
        if (value == QLatin1String("bottom"))
            return Qt::AlignBottom;
        fail(QStringLiteral("valign is top, middle or bottom"));
    }

    void finish()
    {
        if (!m_report.band(ReportBandKind::Detail))
            fail(QStringLiteral("the template has no [detail] band"));
        const QSizeF page = m_report.pageSizeMm();
        const QMarginsF &margins = m_report.m_margins;
        double fixed = 0;
        for (ReportBandKind kind :
             {ReportBandKind::PageHeader, ReportBandKind::ColumnHeader, ReportBandKind::PageFooter}) {
            if (const ReportBand *band = m_report.band(kind))
                fixed += band->height;
        }
        // For example, on a 297 mm high page with 10 mm top and bottom margins, a 20 mm page
        // header and a 10 mm footer, the body is 247 mm. The detail band must be no taller than
        // that, or pagination could never fit a record on a page.
        const double body = page.height() - margins.top() - margins.bottom() - fixed;
        if (body < m_report.band(ReportBandKind::Detail)->height)
            fail(QStringLiteral("the page leaves no room for the detail band"));
        if (page.width() - margins.left() - margins.right() <= 0)
            fail(QStringLiteral("the margins leave no room on the page"));
    }

    ReportTemplate &m_report;
    QString m_sourceName;
    ReportFontSpec m_defaultFont;
    ReportBand *m_band = nullptr;
    bool m_inReportSection = false;
    bool m_seenReportSection = false;
    int m_line = 0;
};

namespace {

// The template's text; a file that is not UTF-8 is refused with its first bad line rather than read
// with replaced characters.
QString templateText(const QByteArray &bytes, const QString &sourceName)
{
    // The whole text is decoded first, and the line-by-line scan runs only when that fails. A
    // newline byte never occurs inside a multi-byte UTF-8 sequence, so splitting at it does not
    // cut a valid character.
    QStringDecoder whole(QStringConverter::Utf8);
    QString text = whole.decode(bytes);
    if (!whole.hasError())
        return text;
    const QList<QByteArray> lines = bytes.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QStringDecoder line(QStringConverter::Utf8);
        const QString decoded = line.decode(lines.at(i));
        if (line.hasError())
            throw ReportError(ReportErrorNumber::TemplateSyntax, QStringLiteral("%1 line %2: the text is not UTF-8")
                                                                     .arg(sourceName, QString::number(i + 1)));
    }
    // Reached when the whole text fails but no single line shows the error.
    throw ReportError(ReportErrorNumber::TemplateSyntax, QStringLiteral("%1: the text is not UTF-8").arg(sourceName));
}

} // namespace

std::shared_ptr<const ReportTemplate> ReportTemplate::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(ReportErrorNumber::FileNotFound,
                          QStringLiteral("Cannot open the report template %1: %2").arg(path, file.errorString()));
    // Messages carry only the file name, not the whole path.
    const QString sourceName = QFileInfo(path).fileName();
    return parse(templateText(file.readAll(), sourceName), sourceName);
}

std::shared_ptr<const ReportTemplate> ReportTemplate::parse(const QString &text, const QString &sourceName)
{
    std::shared_ptr<ReportTemplate> report(new ReportTemplate);
    report->m_sourceName = sourceName;
    // If parsing throws, the exception propagates and the partly filled template is freed with the
    // shared_ptr.
    Parser(*report, sourceName).parse(text);
    return report;
}

QPageLayout ReportTemplate::pageLayout() const
{
    // No margins are set here. Pagination places bands inside marginsMm itself.
    return QPageLayout(m_pageSize, m_orientation, QMarginsF(), QPageLayout::Millimeter);
}

QSizeF ReportTemplate::pageSizeMm() const
{
    const QSizeF size = m_pageSize.size(QPageSize::Millimeter);
    // Landscape swaps width and height, so an A4 page becomes 297 × 210 mm.
    return m_orientation == QPageLayout::Landscape ? size.transposed() : size;
}

const ReportBand *ReportTemplate::band(ReportBandKind kind) const
{
    // Returns the first band of the kind. For group headers and footers this is only the first one
    // of its kind; the per-group bands are reached through the groups.
    for (const auto &band : m_bands) {
        if (band->kind == kind)
            return band.get();
    }
    return nullptr;
}

} // namespace pl
