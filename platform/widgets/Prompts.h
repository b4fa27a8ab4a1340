#pragma once
// Everything that asks the user or hands something to the desktop goes through here,
// so tests can answer the questions and read what was shown.

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace pl {

class Printer;

// The caption a message box shows when it is given no title.
inline const QString ProgramTitle = QStringLiteral("Pagelark");

enum class MessageIcon { None, Information, Warning, Critical, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message
{
    QString text;
    // No value: the program's title. An empty text is an empty title.
    std::optional<QString> title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;

    QString shownTitle() const { return title.value_or(ProgramTitle); }
};

struct InputRequest
{
    QString prompt;
    std::optional<QString> title;
    QString defaultText;
    bool masked = false;
};

class Prompts
{
public:
    virtual ~Prompts() = default;

    virtual MessageAnswer message(QWidget *parent, const Message &message) = 0;
    // The typed text, or "" when cancelled (as an input box answers).
    virtual QString input(QWidget *parent, const InputRequest &request) = 0;
    // The chosen file, or "" when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
    // The chosen folder, or "" when cancelled.
    virtual QString folder(QWidget *parent, const QString &title, const QString &startFolder, bool includeFiles) = 0;
    // The desktop's "open" for a file, folder or web address.
    virtual bool openWithShell(const QString &target) = 0;
    // The printer-setup dialog for this printer; false when cancelled.
    virtual bool printerSetup(QWidget *parent, Printer &printer) = 0;

    static Prompts &instance();
    // Takes over the prompts used from now on (the program installs the Qt one, tests a scripted one).
    static void install(std::unique_ptr<Prompts> prompts);
};

// Shorthands for the common message boxes.
MessageAnswer showMessage(QWidget *parent, const QString &text, MessageIcon icon = MessageIcon::None,
                          std::optional<QString> title = std::nullopt, MessageButtons buttons = MessageButtons::Ok);
bool askYesNo(QWidget *parent, const QString &text, std::optional<QString> title = std::nullopt,
              MessageIcon icon = MessageIcon::Question);

class QtPrompts : public Prompts
{
public:
    MessageAnswer message(QWidget *parent, const Message &message) override;
    QString input(QWidget *parent, const InputRequest &request) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString folder(QWidget *parent, const QString &title, const QString &startFolder, bool includeFiles) override;
    bool openWithShell(const QString &target) override;
    bool printerSetup(QWidget *parent, Printer &printer) override;
};

} // namespace pl
