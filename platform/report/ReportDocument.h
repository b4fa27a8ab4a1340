#pragma once
// A report ready for output: a template bound to its rows and laid out on pages once. The preview,
// the printer and the PDF export all draw the same document, so they show the same pages.
// Copies share the laid-out pages.

#include "platform/report/ReportData.h"

#include <QImage>
#include <QPageLayout>
#include <QString>

#include <memory>

class QPainter;

namespace pl {

class Printer;
class ReportTemplate;

class ReportDocument
{
public:
    // Binds the rows and lays out the pages. programFolder is what ProgramFolder gives and where
    // relative picture paths start (default: the executable's folder). Loads the barcode function
    // library when the template calls it. Throws ReportError: UnknownColumn for a field the rows do not
    // have, FunctionLibrary when the library is needed but cannot be loaded.
    ReportDocument(std::shared_ptr<const ReportTemplate> reportTemplate, ReportData data,
                   const QString &programFolder = QString());

    // Loads the template file and binds the rows (ReportTemplate::load's errors as well).
    static ReportDocument open(const QString &templatePath, ReportData data, const QString &programFolder = QString());

    const ReportData &data() const;
    QString title() const;

    int pageCount() const;
    // The template's paper and orientation with no margins: the engine draws the whole page itself.
    QPageLayout pageLayout() const;
    QSizeF pageSizeMm() const;

    // Draws page pageIndex (0-based) scaled into target, a rectangle in the painter's coordinates
    // with the page's proportions.
    void renderPage(QPainter &painter, int pageIndex, const QRectF &target) const;
    // One page as an image at the given resolution, on white.
    QImage pageImage(int pageIndex, double dotsPerInch) const;

    // Sets the printer to the template's paper and draws the pages to it: every page, or the printer's
    // page range when one is chosen. Throws ReportError when the printer cannot start.
    void printTo(Printer &printer) const;
    // Writes the pages to a PDF file. Throws ReportError when the file cannot be written.
    void exportPdf(const QString &path) const;

private:
    class Impl;
    std::shared_ptr<const Impl> d;
};

} // namespace pl
