#pragma once
// Prompts for tests: answers come from queues, and everything shown is recorded.

#include "platform/widgets/Prompts.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace pltest {

class ScriptedPrompts : public pl::Prompts
{
public:
    // Installs a fresh instance as the program's prompts and returns it.
    static ScriptedPrompts *install();

    pl::MessageAnswer message(QWidget *parent, const pl::Message &message) override;
    QString input(QWidget *parent, const pl::InputRequest &request) override;
    // Answers from files; every request's caption goes to fileRequests.
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString folder(QWidget *parent, const QString &title, const QString &startFolder, bool includeFiles) override;
    bool openWithShell(const QString &target) override;
    // Answers from printerSetups (true when empty); a set-up can also point the printer at a PDF file.
    bool printerSetup(QWidget *parent, pl::Printer &printer) override;

    // Answers given in order; when empty a message box answers with its first button (OK or Yes).
    std::deque<pl::MessageAnswer> answers;
    std::deque<QString> inputs;
    std::deque<QString> files;
    std::deque<QString> folders;
    std::deque<bool> printerSetups;
    // When set, every printer the program sets up writes a PDF here instead.
    QString printerSetupPdf;
    // False: the desktop has no program for what the window opens (recorded in opened all the same).
    bool shellOpens = true;
    // When set, called with each message as it is shown, before it is answered: a test looks at the
    // files while the question is open.
    std::function<void(const pl::Message &)> whileShown;

    std::vector<pl::Message> shown;
    std::vector<pl::InputRequest> inputRequests;
    QStringList fileRequests;
    QStringList folderRequests; // start folders asked for
    QStringList opened;
    int printerSetupCount = 0;

    // The texts of the messages shown so far.
    QStringList shownTexts() const;
    const pl::Message &lastMessage() const;
};

} // namespace pltest
