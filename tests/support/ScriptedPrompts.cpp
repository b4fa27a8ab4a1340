/*
 * Replaces the program's prompts with ones a test drives. Each call records what was asked in a
 * public member, then takes the next answer from its queue, or a default when the queue is empty.
 * install hands the instance to pl::Prompts and returns a raw pointer to it.
 */
#include "tests/support/ScriptedPrompts.h"

#include "platform/printing/PrintModule.h"

#include <stdexcept>

namespace pltest {

namespace {

// The front value is copied out before it is popped; an empty queue gives the fallback and is left
// as it was.
template<typename T>
T takeFront(std::deque<T> &queue, T fallback)
{
    if (queue.empty())
        return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
}

// The default for an empty answers queue: Yes for Yes/No boxes, Retry for Retry/Cancel, Abort for
// Abort/Retry/Ignore, and Ok for any other.
pl::MessageAnswer firstButton(pl::MessageButtons buttons)
{
    switch (buttons) {
    case pl::MessageButtons::YesNo:
    case pl::MessageButtons::YesNoCancel:
        return pl::MessageAnswer::Yes;
    case pl::MessageButtons::RetryCancel:
        return pl::MessageAnswer::Retry;
    case pl::MessageButtons::AbortRetryIgnore:
        return pl::MessageAnswer::Abort;
    default:
        return pl::MessageAnswer::Ok;
    }
}

} // namespace

ScriptedPrompts *ScriptedPrompts::install()
{
    auto prompts = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts *raw = prompts.get();
    pl::Prompts::install(std::move(prompts));
    return raw;
}

pl::MessageAnswer ScriptedPrompts::message(QWidget *, const pl::Message &message)
{
    shown.push_back(message);
    // whileShown runs after the message is recorded, so it can already read shown, and before an
    // answer is taken.
    if (whileShown)
        whileShown(message);
    return takeFront(answers, firstButton(message.buttons));
}

QString ScriptedPrompts::input(QWidget *, const pl::InputRequest &request)
{
    inputRequests.push_back(request);
    return takeFront(inputs, QString());
}

QString ScriptedPrompts::openFileName(QWidget *, const QString &caption, const QString &, const QString &)
{
    fileRequests << caption;
    return takeFront(files, QString());
}

QString ScriptedPrompts::folder(QWidget *, const QString &, const QString &startFolder, bool)
{
    folderRequests << startFolder;
    return takeFront(folders, QString());
}

bool ScriptedPrompts::openWithShell(const QString &target)
{
    opened << target;
    return shellOpens;
}

bool ScriptedPrompts::printerSetup(QWidget *, pl::Printer &printer)
{
    ++printerSetupCount;
    // The PDF path is set on every set-up, even one whose queued answer is false.
    if (!printerSetupPdf.isEmpty())
        printer.setOutputFile(printerSetupPdf);
    return takeFront(printerSetups, true);
}

QStringList ScriptedPrompts::shownTexts() const
{
    QStringList texts;
    for (const pl::Message &message : shown)
        texts << message.text;
    return texts;
}

const pl::Message &ScriptedPrompts::lastMessage() const
{
    // Throws, since there is no message to refer to when none was shown.
    if (shown.empty())
        throw std::logic_error("no message was shown");
    return shown.back();
}

} // namespace pltest
