#pragma once
// The report preview window: every printed document of the program is shown here, then printed,
// saved as PDF, mailed or handed to the message sender. It keeps the document it was handed, so
// every output is exactly what was previewed.

#include "core/windows/controls/ChildWindow.h"
#include "core/windows/controls/ElidedLabel.h"
#include "platform/net/MailSender.h"
#include "platform/report/ReportDocument.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace pl {
class Printer;
class ReportPageView;
} // namespace pl

namespace pagelark {

class frmPrint1 : public ChildWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmPrint1"};

    explicit frmPrint1(QWidget *parent = nullptr);
    ~frmPrint1() override;

    ElidedLabel *lblRPTFileName;
    QPushButton *cmdPrint;
    QPushButton *cmdEmail;
    QPushButton *cmdWhatsapp;
    QPushButton *cmdPDF;
    QPushButton *cmdPrinterSetup;
    QPushButton *cmdClose;
    pl::ReportPageView *CRViewer1;
    // Remembered for the window's lifetime: the last mail recipient and message number.
    QLineEdit *txtToEmail;
    QLineEdit *txtMobile;
    // The PDF exported for the mail in progress.
    QString MailAttachmentPath;

    // The viewer's report source, viewed at the zoom in percent.
    void setReport(const pl::ReportDocument &document, int zoomPercent);
    // Shows the document opened from this template file; hidePrint takes the Print button away.
    void showReport(const QString &templateFile, const pl::ReportDocument &document, int zoomPercent, bool hidePrint);
    std::optional<pl::ReportDocument> report() const { return m_report; }
    // The caption less every "RPT File :".
    QString templatePath() const;

    void cmdPrint_Click();
    void cmdPrinterSetup_Click();
    void cmdPDF_Click();
    void cmdClose_Click();
    void lblRPTFileName_DblClick();

    // Email: exports the PDF, asks for the recipient once per window, then sends.
    void GetSendToEmail();
    // Checks sender and recipient, then sends the mail off the window's thread; mailFinished tells the end.
    void SendMailmod();
    // Whatsapp: asks for the number, exports the PDF, leaves the message for the sender program and starts it.
    void GetSendDirectWhatsapp();
    bool isSendingMail() const { return m_mailWatcher != nullptr; }

    // Exports the previewed document to PDFs/ under a name no earlier export has; returns its path.
    QString exportPdf(const QDateTime &moment = QDateTime::currentDateTime(), const QString &suffix = {}) const;
    // PDFs/ + "ddMMHHmmss" + suffix + ".pdf"; a counter is added when that file exists already.
    static QString pdfPath(const QString &folder, const QDateTime &moment, const QString &suffix = {});

    // Where Print and Printer Setup send the document; the default printer unless a test says otherwise.
    using PrinterFactory = std::function<std::unique_ptr<pl::Printer>()>;
    static void setPrinterFactory(PrinterFactory factory);

signals:
    // A mail has been sent or has failed, and its message has been shown.
    void mailFinished(bool sent);

protected:
    bool previewKey(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const pl::ReportDocument &handedReport() const;
    static void printOn(pl::Printer &printer, const pl::ReportDocument &document);
    static std::unique_ptr<pl::Printer> newPrinter();
    void mailDone();
    void endBusy();

    std::optional<pl::ReportDocument> m_report;
    QFutureWatcher<pl::MailResult> *m_mailWatcher = nullptr;
};

// Which staging rows a report reads.
enum class StagingTable { Printing, Cake };

// Every row of a staging table, as a report reads them.
pl::ReportData readStagingRows(StagingTable table);

struct ReportHandOff
{
    QString templateName; // relative to the program folder, e.g. "\\BookList.rpt"
    StagingTable rows = StagingTable::Printing;
    int zoomPercent = 115;
    bool hidePrint = false; // the label catalogue has no Print
};

// Opens the template on the staging rows and shows it in the preview window.
// Throws pl::RuntimeError (a missing or broken template, rows the template cannot use).
frmPrint1 *handOffReport(const ReportHandOff &handOff);

} // namespace pagelark
