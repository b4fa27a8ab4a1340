#pragma once
// The printer, behind a module loaded at the first print: Qt's printer support and the system print libraries it
// brings are not needed by the first windows. Qt types and callbacks only, so the module links none of our code.

#include <QPageLayout>
#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

class QPainter;
class QRectF;
class QWidget;

namespace pl {

// Draws page `page` (0-based) scaled into target, a rectangle of the painter's device.
using PagePainter = std::function<void(QPainter &painter, int page, const QRectF &target)>;

// One printer at high resolution, or a PDF file printed to as a printer.
class Printer
{
public:
    virtual ~Printer() = default;

    virtual QString name() const = 0;
    // The paper and orientation to print on (see fitPageLayout).
    virtual void setPageLayout(const QPageLayout &layout) = 0;
    virtual void setCopyCount(int copies) = 0;
    // Prints pages from..to (counted from 1) instead of every page, as the print dialog's page range does.
    virtual void setPageRange(int from, int to) = 0;
    // Sends the pages to this PDF file instead of the printer.
    virtual void setOutputFile(const QString &path) = 0;
    // The desktop's print dialog for this printer; false when cancelled.
    virtual bool showSetupDialog(QWidget *parent) = 0;
    // Prints pageCount pages, or those of the chosen range, each drawn on the whole paper. False when the
    // printer cannot start.
    virtual bool print(int pageCount, const PagePainter &paintPage) = 0;
};

class PrintModule
{
public:
    virtual ~PrintModule() = default;

    // The desktop's default printer's name; "" when there is none.
    virtual QString defaultPrinterName() const = 0;
    // The default printer; null when there is none.
    virtual std::unique_ptr<Printer> defaultPrinter() = 0;
    // A printer that writes the PDF file at path.
    virtual std::unique_ptr<Printer> pdfPrinter(const QString &path) = 0;

    // The module, loaded at the first call. Throws RuntimeError (ErrorNumber::FileNotFound) when it cannot be
    // loaded.
    static PrintModule &loaded();
};

} // namespace pl

#define PAGELARK_PRINT_MODULE_IID "org.pagelark.PrintModule/1"
Q_DECLARE_INTERFACE(pl::PrintModule, PAGELARK_PRINT_MODULE_IID)
