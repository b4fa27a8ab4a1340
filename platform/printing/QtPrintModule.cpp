// The print module: printers of Qt's printer support.

#include "platform/printing/PageLayoutFit.h"
#include "platform/printing/PrintModule.h"

#include <QObject>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace pl {

namespace {

// Implements Printer on one high-resolution QPrinter. The default constructor gives the printer
// that pdfPrinter turns into a PDF writer.
class QtPrinter : public Printer
{
public:
    QtPrinter() : m_printer(QPrinter::HighResolution) {}
    explicit QtPrinter(const QPrinterInfo &info) : m_printer(info, QPrinter::HighResolution) {}

    QString name() const override { return m_printer.printerName(); }
    void setPageLayout(const QPageLayout &layout) override { fitPageLayout(m_printer, layout); }
    void setCopyCount(int copies) override { m_printer.setCopyCount(copies); }

    void setPageRange(int from, int to) override
    {
        // Both the mode and the bounds are set, because print reads the bounds only in PageRange
        // mode.
        m_printer.setPrintRange(QPrinter::PageRange);
        m_printer.setFromTo(from, to);
    }

    void setOutputFile(const QString &path) override
    {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(path);
    }

    bool showSetupDialog(QWidget *parent) override
    {
        // The dialog edits m_printer directly, so a chosen printer, copy count or range carries
        // into print.
        QPrintDialog dialog(&m_printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

    bool print(int pageCount, const PagePainter &paintPage) override
    {
        // Full page puts the origin at the paper's corner, so target covers the whole sheet.
        m_printer.setFullPage(true);
        int first = 0;
        int last = pageCount - 1;
        // The 1-based range becomes 0-based and is clamped. From 2 to 9 of 5 pages prints indexes
        // 1 to 4, a "to" below "from" prints "from" alone, and a fromPage of 0 prints every page.
        if (m_printer.printRange() == QPrinter::PageRange && m_printer.fromPage() > 0) {
            first = std::max(0, m_printer.fromPage() - 1);
            last = std::min(last, std::max(m_printer.toPage(), m_printer.fromPage()) - 1);
        }
        QPainter painter;
        if (!painter.begin(&m_printer))
            return false;
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF target(QPointF(0, 0), m_printer.paperRect(QPrinter::DevicePixel).size());
        for (int page = first; page <= last; ++page) {
            // begin already opened the first page, so newPage comes only between pages.
            if (page > first)
                m_printer.newPage();
            paintPage(painter, page, target);
        }
        painter.end();
        return true;
    }

private:
    QPrinter m_printer;
};

} // namespace

class QtPrintModule : public QObject, public PrintModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PAGELARK_PRINT_MODULE_IID)
    Q_INTERFACES(pl::PrintModule)

public:
    QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinter().printerName(); }

    std::unique_ptr<Printer> defaultPrinter() override
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        // With no default printer, the caller gets null instead of a printer with no device.
        if (info.isNull())
            return nullptr;
        return std::make_unique<QtPrinter>(info);
    }

    std::unique_ptr<Printer> pdfPrinter(const QString &path) override
    {
        auto printer = std::make_unique<QtPrinter>();
        printer->setOutputFile(path);
        return printer;
    }
};

} // namespace pl

#include "QtPrintModule.moc"
