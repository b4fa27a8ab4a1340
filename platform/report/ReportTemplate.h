#pragma once
// A report template: paper, bands and their items, read from the engine's text format
// (described in resources/reports/README.md). Immutable once loaded; shared by the documents made from it.

#include "platform/report/ReportExpression.h"

#include <QColor>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace pl {

struct ReportFontSpec
{
    QString family;
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct ReportItem
{
    enum class Kind { Text, Line, Box, Picture, Barcode };

    Kind kind = Kind::Text;
    QRectF rect;            // millimetres from the band's top left; a line runs from topLeft to bottomRight
    ReportExpression value; // text, picture path or barcode call
    ReportFontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    QColor color = Qt::black;
    QColor fill;                              // invalid: no fill
    double lineWidth = 0.2;                   // millimetres; 0 draws no outline
    bool keepAspect = true;                   // pictures
    std::optional<KestrelFunction> symbology; // barcodes
    int line = 0;                             // line of the template file
};

enum class ReportBandKind { PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, ReportFooter, PageFooter };

struct ReportBand
{
    ReportBandKind kind = ReportBandKind::Detail;
    double height = 0.0;      // millimetres
    int columns = 1;          // detail only: records side by side
    double columnWidth = 0.0; // detail only: millimetres between the left edges of the columns
    int spanField = -1;       // detail only: field id of the columns each record takes, -1 for one each
    int group = -1;           // group headers and footers: index into ReportTemplate::groups()
    std::vector<ReportItem> items;
    int line = 0;
};

struct ReportGroup
{
    int field = -1; // field id the group breaks on
    const ReportBand *header = nullptr;
    const ReportBand *footer = nullptr;
};

class ReportTemplate
{
public:
    // Reads a template file. Throws ReportError: FileNotFound for a missing or unreadable file,
    // TemplateSyntax for a line it does not understand ("<file> line <n>: <what>").
    static std::shared_ptr<const ReportTemplate> load(const QString &path);
    // Parses template text; sourceName names it in error messages.
    static std::shared_ptr<const ReportTemplate> parse(const QString &text, const QString &sourceName);

    QString sourceName() const { return m_sourceName; }
    QString title() const { return m_title; }

    // The paper with no margins: the engine draws the whole page and keeps the template's own margins.
    QPageLayout pageLayout() const;
    QSizeF pageSizeMm() const; // as oriented
    QMarginsF marginsMm() const { return m_margins; }

    const ReportBand *band(ReportBandKind kind) const; // page header, column header, detail, report and page footer
    const std::vector<ReportGroup> &groups() const { return m_groups; }
    const QStringList &fieldNames() const { return m_fieldNames; }
    const std::vector<int> &sortFields() const { return m_sortFields; }
    bool callsLibrary() const { return m_callsLibrary; }

private:
    class Parser;
    ReportTemplate() = default;

    QString m_sourceName;
    QString m_title;
    QPageSize m_pageSize{QPageSize::A4};
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins{10, 10, 10, 10};
    std::vector<std::unique_ptr<ReportBand>> m_bands;
    std::vector<ReportGroup> m_groups;
    QStringList m_fieldNames;
    std::vector<int> m_sortFields;
    bool m_callsLibrary = false;
};

} // namespace pl
