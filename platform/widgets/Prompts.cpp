/*
 * Shows message, input, file, folder and printer boxes through a replaceable Prompts object. The
 * free functions showMessage and askYesNo go through Prompts::instance(), which holds a QtPrompts
 * made on first use unless install() has put another in its place. QtPrompts turns the program's
 * own button and icon enums into QMessageBox values and maps the pressed button back to a
 * MessageAnswer. Message and input boxes are widened so their whole title fits beside the frame's
 * buttons.
 */
#include "platform/widgets/Prompts.h"

#include "platform/printing/PrintModule.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <QUrl>

namespace pl {

namespace {

// A function-local static, so the default QtPrompts is made at first use and install() can replace
// it through this reference.
std::unique_ptr<Prompts> &current()
{
    static std::unique_ptr<Prompts> prompts = std::make_unique<QtPrompts>();
    return prompts;
}

QMessageBox::StandardButtons standardButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // Reached only for a value no case names: a lone OK button.
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The first button is the default one: Enter presses it.
QMessageBox::StandardButton defaultButton(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        return QMessageBox::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry;
    case MessageButtons::AbortRetryIgnore:
        return QMessageBox::Abort;
    }
    return QMessageBox::Ok;
}

// Room for the window frame's icon and buttons beside the title.
constexpr int TitleBarButtonsRoom = 110;

// A window manager cuts a title wider than its window ("Don't ... mpany"): a box is made wide
// enough to show its whole title.
int titleRoom(const QWidget &box)
{
    QFont font = box.font();
    font.setBold(true);
    // Measured in bold, then the fixed room is added: a title 200 pixels wide asks for 310.
    return QFontMetrics(font).horizontalAdvance(box.windowTitle()) + TitleBarButtonsRoom;
}

void fitTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    // A box whose layout is not a grid keeps its own width.
    if (!grid)
        return;
    // A zero-height spacer in a new bottom row spanning every column raises the grid's minimum
    // width without adding height.
    grid->addItem(new QSpacerItem(titleRoom(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}

MessageAnswer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Retry:
        return MessageAnswer::Retry;
    case QMessageBox::Abort:
        return MessageAnswer::Abort;
    case QMessageBox::Ignore:
        return MessageAnswer::Ignore;
    // Ok, and any button with no case here, answer Ok.
    default:
        return MessageAnswer::Ok;
    }
}

} // namespace

Prompts &Prompts::instance()
{
    return *current();
}

void Prompts::install(std::unique_ptr<Prompts> prompts)
{
    // The old prompts are destroyed here, so a reference taken from instance() before this call
    // must not be used after it.
    current() = std::move(prompts);
}

MessageAnswer showMessage(QWidget *parent, const QString &text, MessageIcon icon, std::optional<QString> title,
                          MessageButtons buttons)
{
    return Prompts::instance().message(parent, Message{text, std::move(title), icon, buttons});
}

bool askYesNo(QWidget *parent, const QString &text, std::optional<QString> title, MessageIcon icon)
{
    // Any answer but Yes gives false.
    return showMessage(parent, text, icon, std::move(title), MessageButtons::YesNo) == MessageAnswer::Yes;
}

MessageAnswer QtPrompts::message(QWidget *parent, const Message &message)
{
    QMessageBox box(boxIcon(message.icon), message.shownTitle(), message.text, standardButtons(message.buttons),
                    parent);
    // Never read as markup: a title or name quoted in a message shows as stored, "<b>" and all.
    box.setTextFormat(Qt::PlainText);
    // Without a default, Enter would not be tied to the first button of the set.
    box.setDefaultButton(defaultButton(message.buttons));
    fitTitle(box);
    return answerOf(box.exec());
}

QString QtPrompts::input(QWidget *parent, const InputRequest &request)
{
    QInputDialog box(parent);
    // A request with no title of its own takes the program's title.
    box.setWindowTitle(request.title.value_or(ProgramTitle));
    box.setLabelText(request.prompt);
    box.setTextEchoMode(request.masked ? QLineEdit::Password : QLineEdit::Normal);
    box.setTextValue(request.defaultText);
    // The dialog's layout sets its minimum size: the room is asked of the text box inside it.
    if (auto *edit = box.findChild<QLineEdit *>())
        edit->setMinimumWidth(titleRoom(box) - 2 * box.style()->pixelMetric(QStyle::PM_LayoutLeftMargin));
    // A cancelled box gives an empty string, the same as an accepted empty entry.
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

QString QtPrompts::openFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    // Gives an empty string when the user cancels.
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtPrompts::folder(QWidget *parent, const QString &title, const QString &startFolder, bool includeFiles)
{
    QFileDialog::Options options;
    if (!includeFiles)
        options |= QFileDialog::ShowDirsOnly;
    // A start folder that does not exist leaves the dialog at its default place.
    const QString start = QFileInfo(startFolder).isDir() ? startFolder : QString();
    return QFileDialog::getExistingDirectory(parent, title, start, options);
}

bool QtPrompts::openWithShell(const QString &target)
{
    // A path is always a path: it is never read as an address or a command.
    const bool isAddress = target.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
                           || target.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
                           || target.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
    // StrictMode turns a malformed address into an invalid URL, refused below; anything else, such
    // as "report.pdf", becomes a file URL of its absolute path.
    const QUrl url = isAddress ? QUrl(target, QUrl::StrictMode)
                               : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    // openUrl is tried only for a valid URL; false means either check failed.
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace pl

namespace pl {

bool QtPrompts::printerSetup(QWidget *parent, Printer &printer)
{
    // The printer's own setup dialog decides the result, returned as given.
    return printer.showSetupDialog(parent);
}

} // namespace pl
