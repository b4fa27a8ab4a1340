/*
 * Builds the report preview window: a row holding the template's name and six buttons sits above a
 * page view, and two hidden line edits hold the last mail address and number. showReport and
 * setReport store the handed document in m_report. Print, Printer Setup, PDF, mail and Whatsapp
 * all read that document back through handedReport, so nothing is reopened from the template. The
 * email path runs in three steps: GetSendToEmail exports a PDF into MailAttachmentPath,
 * SendMailmod hands the send to a worker thread, and mailDone takes the result back on the
 * window's thread. m_mailWatcher is set only while a send is running, which blocks a second send.
 * The free functions at the end read a staging table, open a template on its rows and pass the
 * result to the registered preview window.
 */
#include "core/windows/preview/frmPrint1.h"

#include "core/rules/mail/MailPassword.h"
#include "core/rules/mail/MessageHandOff.h"
#include "core/rules/mail/ReportMail.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/ExportedFile.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"
#include "core/windows/controls/Styling.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/data/ProgramFolder.h"
#include "platform/data/SafeFiles.h"
#include "platform/data/Settings.h"
#include "platform/data/ValueText.h"
#include "platform/printing/PrintModule.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPageView.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Prompts.h"
#include "platform/widgets/WindowRegistry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace pagelark {

namespace {

// showReport puts this in front of the template path in the label, and templatePath strips it back
// out, so both depend on this one string.
const QString RptPrefix = QStringLiteral("RPT File :");
constexpr int ButtonRowHeightTwips = 750;

// A function-local static that is built on first use. It stays empty until setPrinterFactory fills
// it, and while it is empty newPrinter uses the default printer.
frmPrint1::PrinterFactory &printerFactory()
{
    static frmPrint1::PrinterFactory factory;
    return factory;
}

constexpr int FileNameLeftTwips = 990;
constexpr int ButtonsLeftTwips = 7320;
constexpr int ButtonGapTwips = 45;

// Only the width varies per button. The height is fixed at 375 twips and converted to pixels once,
// at construction.
QPushButton *sizedButton(const QString &caption, int widthTwips, const QFont &font)
{
    auto *button = new QPushButton(caption);
    button->setFont(font);
    button->setFixedSize(pl::twipsToPixels(QSize(widthTwips, 375)));
    return button;
}

} // namespace

frmPrint1::frmPrint1(QWidget *parent) : ChildWindow(parent)
{
    setWindowTitle(QStringLiteral("PRINT PREVIEW"));
    const QFont buttonFont = programFont(QStringLiteral("Calibri"), 11.25, true);

    auto *buttonRow = new QWidget(this);
    buttonRow->setFixedHeight(pl::twipsToPixels(ButtonRowHeightTwips));
    lblRPTFileName = new ElidedLabel(buttonRow);
    lblRPTFileName->setFont(buttonFont);
    lblRPTFileName->installEventFilter(this);
    cmdPrint = sizedButton(QStringLiteral("&Print"), 1275, buttonFont);
    cmdEmail = sizedButton(QStringLiteral("&Email"), 1275, buttonFont);
    cmdWhatsapp = sizedButton(QStringLiteral("&Whatsapp"), 1515, buttonFont);
    cmdPDF = sizedButton(QStringLiteral("PDF &File"), 1275, buttonFont);
    cmdPrinterSetup = sizedButton(QStringLiteral("Printer Setup"), 1515, buttonFont);
    cmdClose = sizedButton(QStringLiteral("&Close"), 1275, buttonFont);
    // The template's name gives way first on a narrow workspace: the buttons stay whole and in sight
    // down to 1024-pixel screens. On a wide one they keep their place after the name.
    // A hidden Print keeps its room, so no button slides under the pointer where another one was.
    QSizePolicy printPolicy = cmdPrint->sizePolicy();
    printPolicy.setRetainSizeWhenHidden(true);
    cmdPrint->setSizePolicy(printPolicy);
    lblRPTFileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The cap is the room between the label's left margin and the buttons' place: 7320 − 45 − 990
    // = 6285 twips. With an Ignored horizontal policy, the label takes whatever width the layout
    // gives it up to that cap, however long its text.
    lblRPTFileName->setMaximumWidth(pl::twipsToPixels(ButtonsLeftTwips - ButtonGapTwips - FileNameLeftTwips));
    auto *row = new QHBoxLayout(buttonRow);
    // The left margin puts the label at FileNameLeftTwips. The right margin is three gaps, 3 × 45
    // = 135 twips.
    row->setContentsMargins(pl::twipsToPixels(FileNameLeftTwips), 0, pl::twipsToPixels(ButtonGapTwips * 3), 0);
    row->setSpacing(pl::twipsToPixels(ButtonGapTwips));
    // A stretch of 100 against the trailing stretch of 1 gives nearly all spare width to the label
    // until it reaches its cap. Only then does the trailing stretch take the rest, so the buttons
    // stay right after the name.
    row->addWidget(lblRPTFileName, 100);
    // The screen order is Print, Printer Setup, Whatsapp, PDF File, Email, Close. The setTabOrder
    // calls below give Tab a different order: Print, Email, Whatsapp, PDF, Printer Setup, Close.
    for (QPushButton *button : {cmdPrint, cmdPrinterSetup, cmdWhatsapp, cmdPDF, cmdEmail, cmdClose})
        row->addWidget(button);
    row->addStretch(1);
    setTabOrder(cmdPrint, cmdEmail);
    setTabOrder(cmdEmail, cmdWhatsapp);
    setTabOrder(cmdWhatsapp, cmdPDF);
    setTabOrder(cmdPDF, cmdPrinterSetup);
    setTabOrder(cmdPrinterSetup, cmdClose);

    // These fields are never shown. As children of the window, they keep their text from one send
    // to the next until the window goes.
    txtToEmail = new QLineEdit(this);
    txtToEmail->hide();
    txtMobile = new QLineEdit(this);
    txtMobile->hide();

    CRViewer1 = new pl::ReportPageView(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buttonRow);
    layout->addWidget(CRViewer1, 1);

    // Email and Whatsapp go straight to their send flows; there is no _Click wrapper for them.
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrint1::cmdPrint_Click);
    connect(cmdPrinterSetup, &QPushButton::clicked, this, &frmPrint1::cmdPrinterSetup_Click);
    connect(cmdPDF, &QPushButton::clicked, this, &frmPrint1::cmdPDF_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmPrint1::cmdClose_Click);
    connect(cmdEmail, &QPushButton::clicked, this, &frmPrint1::GetSendToEmail);
    connect(cmdWhatsapp, &QPushButton::clicked, this, &frmPrint1::GetSendDirectWhatsapp);

    // The window fills the main window's workspace, with every button in sight.
    setPlacement(Placement::Fill);
}

// m_mailWatcher is non-null only between SendMailmod and mailDone, which is exactly while the
// override cursor pushed in SendMailmod is still set. endBusy pops it once here.
frmPrint1::~frmPrint1()
{
    // A mail still on its way finishes on its own; only the busy cursor is this window's to take back.
    if (m_mailWatcher)
        endBusy();
}

// The document goes both to the viewer and into m_report. Every later output reads m_report, not
// the viewer.
void frmPrint1::setReport(const pl::ReportDocument &document, int zoomPercent)
{
    m_report = document;
    CRViewer1->setDocument(document);
    CRViewer1->setZoomPercent(zoomPercent);
}

void frmPrint1::showReport(const QString &templateFile, const pl::ReportDocument &document, int zoomPercent,
                           bool hidePrint)
{
    // The label can be narrower than its text, so the tooltip carries the whole caption.
    lblRPTFileName->setText(RptPrefix + templateFile);
    lblRPTFileName->setToolTip(lblRPTFileName->text());
    setReport(document, zoomPercent);
    // Each hand-off decides for its own report: a hidden Print comes back for the next one.
    cmdPrint->setVisible(!hidePrint);
    Show();
}

QString frmPrint1::templatePath() const
{
    QString path = lblRPTFileName->text();
    path.remove(RptPrefix);
    return path;
}

// Every output action starts here. When nothing was handed, m_report is empty and this throws
// FileNotFound naming the template path, which ends the action inside guarded.
const pl::ReportDocument &frmPrint1::handedReport() const
{
    if (!m_report)
        throw pl::ReportError(pl::ReportErrorNumber::FileNotFound,
                              QStringLiteral("File not found: %1").arg(templatePath()));
    return *m_report;
}

void frmPrint1::setPrinterFactory(PrinterFactory factory)
{
    printerFactory() = std::move(factory);
}

// A factory, when one is set, takes precedence. Otherwise the print module's default printer is
// used, and a Printer error is thrown when there is none.
std::unique_ptr<pl::Printer> frmPrint1::newPrinter()
{
    if (printerFactory())
        return printerFactory()();
    std::unique_ptr<pl::Printer> printer = pl::PrintModule::loaded().defaultPrinter();
    if (!printer)
        throw pl::ReportError(pl::ReportErrorNumber::Printer, QStringLiteral("No printers are installed."));
    return printer;
}

void frmPrint1::printOn(pl::Printer &printer, const pl::ReportDocument &document)
{
    // The copy count is set to one before every print, including right after the setup dialog.
    printer.setCopyCount(1);
    document.printTo(printer);
}

void frmPrint1::cmdPrint_Click()
{
    guarded(
        this,
        [this] {
            const pl::ReportDocument &document = handedReport();
            printOn(*newPrinter(), document);
        },
        ErrorMessage::information());
}

void frmPrint1::cmdPrinterSetup_Click()
{
    guarded(
        this,
        [this] {
            const pl::ReportDocument &document = handedReport();
            std::unique_ptr<pl::Printer> printer = newPrinter();
            // The printer takes the document's page layout before the dialog opens, so the dialog
            // starts from the report's own layout.
            printer->setPageLayout(document.pageLayout());
            pl::Prompts::instance().printerSetup(this, *printer);
            // Printed after the dialog whichever way it was left, as the set-up is only a chance to choose.
            printOn(*printer, document);
        },
        ErrorMessage::information());
}

QString frmPrint1::pdfPath(const QString &folder, const QDateTime &moment, const QString &suffix)
{
    // Writing S for the stamp plus suffix, the first choice is "S.pdf". If that exists, "S-2.pdf"
    // is tried, then "S-3.pdf", and so on until a name is free.
    const QString stamp = pl::formatDateTime(moment, QStringLiteral("ddMMHHmmss")) + suffix;
    QString path = QDir(folder).filePath(stamp + QStringLiteral(".pdf"));
    // An export in the same second never replaces the earlier file.
    for (int counter = 2; QFileInfo::exists(path); ++counter)
        path = QDir(folder).filePath(QStringLiteral("%1-%2.pdf").arg(stamp, QString::number(counter)));
    return path;
}

QString frmPrint1::exportPdf(const QDateTime &moment, const QString &suffix) const
{
    const QString folder = pl::programPath(QStringLiteral("\\PDFs"));
    // mkpath also creates missing parent folders and succeeds when the folder exists already. A
    // false result ends the export before any name is chosen.
    if (!QDir().mkpath(folder))
        throw pl::ReportError(pl::ReportErrorNumber::FileAccess,
                              QStringLiteral("Path/File access error: %1").arg(folder));
    // The name is chosen first and the file is then created empty with createPrivateFile. The
    // export below writes into that file.
    const QString path = pdfPath(folder, moment, suffix);
    // Made private first: the PDF writer keeps the mode of the file it overwrites.
    if (!pl::createPrivateFile(path))
        throw pl::ReportError(pl::ReportErrorNumber::FileAccess,
                              QStringLiteral("Path/File access error: %1").arg(path));
    try {
        handedReport().exportPdf(path);
    } catch (...) {
        // If the export throws, the file created above is removed before the error goes on, so a
        // failed export leaves no empty or partial PDF under a name later exports would skip.
        QFile::remove(path);
        throw;
    }
    return path;
}

void frmPrint1::cmdPDF_Click()
{
    guarded(
        this, [this] { showExportedFile(this, exportPdf(), QStringLiteral("report")); }, ErrorMessage::information());
}

void frmPrint1::cmdClose_Click()
{
    Unload();
}

// Reached only through eventFilter's double-click on the label. An empty answer never opens the
// template, whatever the setting holds.
void frmPrint1::lblRPTFileName_DblClick()
{
    // The access word is a setting and is typed masked; anything else does nothing.
    const QString answer = pl::Prompts::instance().input(this, pl::InputRequest{QStringLiteral("Enter Password"),
                                                                                QString(), QString(), true});
    if (!answer.isEmpty() && answer == pl::Settings::designerAccessWord())
        pl::Prompts::instance().openWithShell(templatePath());
}

void frmPrint1::GetSendToEmail()
{
    // Only one mail at a time: while a send runs, clicking Email does nothing, and no new PDF
    // replaces MailAttachmentPath.
    if (m_mailWatcher)
        return;
    const bool exported = guarded(
        this, [this] { MailAttachmentPath = exportPdf(); }, ErrorMessage::information());
    // A failed export stops here, before any question is asked.
    if (!exported)
        return;
    // The recipient is asked for only while the hidden field is empty. An empty answer leaves it
    // empty, and SendMailmod then reports NoRecipient.
    if (txtToEmail->text().isEmpty()) {
        const QString answer = pl::Prompts::instance().input(this,
                                                             pl::InputRequest{QStringLiteral("Enter Email ID"),
                                                                              QStringLiteral("Email ID"), QString()});
        if (!answer.isEmpty())
            txtToEmail->setText(answer);
    }
    SendMailmod();
}

void frmPrint1::SendMailmod()
{
    // Repeats GetSendToEmail's guard, because SendMailmod is public and can be called on its own.
    if (m_mailWatcher)
        return;
    const ProgramState &state = program();
    const QString recipient = txtToEmail->text();
    const QString example = pl::Settings::mailExampleAddress();
    // Each refusal shows its message and returns before any password is asked for. Only Ready goes
    // on.
    switch (checkMailAddresses(state.CurrentCompanyEmail, recipient, pl::Settings::mailDomain())) {
    case MailCheck::NoRecipient:
        pl::showMessage(this, MailTexts::noRecipient());
        return;
    case MailCheck::SenderNotAtProvider:
        pl::showMessage(this, MailTexts::senderNotAtProvider(example), pl::MessageIcon::Critical);
        return;
    case MailCheck::RecipientInvalid:
        pl::showMessage(this, MailTexts::recipientInvalid(example), pl::MessageIcon::Critical);
        return;
    case MailCheck::Ready:
        break;
    }

    // The password from the desktop's secret store; without one, asked once per run and kept in memory.
    MailPassword stored(state.CompanyFolder);
    std::optional<QString> password = stored.current();
    if (!password) {
        password = pl::Prompts::instance().input(this, pl::InputRequest{MailPassword::noStorePrompt(),
                                                                        QStringLiteral("Gmail A/c Password"), QString(),
                                                                        true});
        // An empty answer cancels the send and is not kept, so the next attempt asks again.
        if (password->isEmpty())
            return;
        stored.keepForThisRun(*password);
    }
    const pl::MailMessage message = reportMail(state.CurrentCompanyName, state.CurrentCompanyEmail, recipient,
                                               MailAttachmentPath);
    const pl::MailServer server = configuredMailServer();
    const QString userName = state.CurrentCompanyEmail;

    // The exchange with the server runs off the window's thread; the window waits with a busy cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Disabling Email, together with the m_mailWatcher guard, keeps a second send from starting
    // until mailDone enables it again.
    cmdEmail->setEnabled(false);
    // The watcher is a child of this window. It is connected before setFuture, so finished reaches
    // mailDone even when the work ends at once.
    m_mailWatcher = new QFutureWatcher<pl::MailResult>(this);
    connect(m_mailWatcher, &QFutureWatcher<pl::MailResult>::finished, this, &frmPrint1::mailDone);
    // The lambda captures server, user name, password and message by value. The worker thread
    // therefore reads none of the window's members.
    m_mailWatcher->setFuture(QtConcurrent::run([server, userName, password = *password, message] {
        return pl::MailSender::send(server, userName, password, message);
    }));
}

void frmPrint1::endBusy()
{
    QApplication::restoreOverrideCursor();
}

void frmPrint1::mailDone()
{
    // The result is read before the watcher is released. Clearing m_mailWatcher both reopens
    // sending and tells the destructor that no cursor is left to restore.
    const pl::MailResult result = m_mailWatcher->result();
    m_mailWatcher->deleteLater();
    m_mailWatcher = nullptr;
    endBusy();
    cmdEmail->setEnabled(true);
    if (result.sent)
        pl::showMessage(this, MailTexts::sent(), pl::MessageIcon::Information, MailTexts::SentTitle);
    else
        pl::showMessage(this, MailTexts::failed(), pl::MessageIcon::Critical, MailTexts::FailedTitle);
    // Emitted last, after the cursor, the button and the message have been dealt with.
    emit mailFinished(result.sent);
}

void frmPrint1::GetSendDirectWhatsapp()
{
    // Nothing is asked or exported unless the message file exists.
    if (!QFileInfo::exists(MessageHandOff::messageFile())) {
        tell(this, MessageTexts::noMessageFile());
        return;
    }
    const QString answer = pl::Prompts::instance().input(
        this, pl::InputRequest{QStringLiteral("Enter Whatsapp Without CountryCode"), QStringLiteral("Whatsapp No."),
                               txtMobile->text()});
    if (answer.isEmpty())
        return;
    // The answer is stored before it is checked, so a refused number is offered again for
    // correction.
    txtMobile->setText(answer);
    // The number goes into a file name and the message row: ten digits and nothing else.
    const QString number = answer.trimmed();
    if (!MessageHandOff::isValidNumber(number)) {
        tell(this, MessageTexts::numberRefused());
        return;
    }

    const bool written = guarded(this, [this, &number] {
        const ProgramState &state = program();
        pl::Database &messageDb = pl::required(state.MessageDb);
        pl::Database &companyDb = pl::required(state.CompanyDb);
        // The number becomes the name's suffix: with stamp S, the PDF is "S_" plus the ten digits
        // plus ".pdf", with "-2" and so on added when that name is taken.
        const QString pdf = exportPdf(QDateTime::currentDateTime(), QLatin1Char('_') + number);
        const QString text = MessageHandOff::messageText(
            companyDb, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
            pl::Settings::messageWebAddress());
        // Only a finished PDF replaces the waiting message.
        MessageHandOff::writeMessage(messageDb, number, pdf, text);
    });
    if (!written)
        return;

    // By this point the message is written, whatever the outcome. Every outcome except Started
    // only shows a message naming the problem.
    switch (MessageHandOff::startSender()) {
    case MessageHandOff::SenderStart::Started:
        break;
    case MessageHandOff::SenderStart::NotSetUp:
        tell(this, MessageTexts::senderNotSetUp());
        break;
    case MessageHandOff::SenderStart::Missing:
        tell(this, MessageTexts::senderMissing(MessageHandOff::senderProgram()));
        break;
    case MessageHandOff::SenderStart::NotStarted:
        tell(this, MessageTexts::senderNotStarted(MessageHandOff::senderProgram()));
        break;
    }
}

bool frmPrint1::previewKey(QKeyEvent *event)
{
    // Any other key returns false and is left for others to handle. Escape acts like Close.
    if (event->key() != Qt::Key_Escape)
        return false;
    cmdClose_Click();
    return true;
}

bool frmPrint1::eventFilter(QObject *watched, QEvent *event)
{
    // Only a double-click on the file-name label is taken; returning true stops it there.
    // Everything else goes to the base class.
    if (watched == lblRPTFileName && event->type() == QEvent::MouseButtonDblClick) {
        lblRPTFileName_DblClick();
        return true;
    }
    return ChildWindow::eventFilter(watched, event);
}

pl::ReportData readStagingRows(StagingTable table)
{
    const ProgramState &state = program();
    // The Printing table is read from RegistryDb and the Cake table from LabelDb. Every column of
    // every row is read.
    pl::Database &db = pl::required(table == StagingTable::Printing ? state.RegistryDb : state.LabelDb);
    pl::Recordset rs = db.query(table == StagingTable::Printing ? QStringLiteral("SELECT * FROM [Printing]")
                                                                : QStringLiteral("SELECT * FROM [Cake]"));
    return pl::ReportData::read(rs);
}

frmPrint1 *handOffReport(const ReportHandOff &handOff)
{
    const QString path = pl::programPath(handOff.templateName);
    // The document is opened before the window is fetched. A template that fails to open therefore
    // throws with the preview window untouched.
    const pl::ReportDocument document = pl::ReportDocument::open(path, readStagingRows(handOff.rows),
                                                                 pl::programFolder());
    auto *window = pl::WindowRegistry::instance().window<frmPrint1>();
    window->showReport(path, document, handOff.zoomPercent, handOff.hidePrint);
    return window;
}

} // namespace pagelark
