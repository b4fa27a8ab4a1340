// The program at a desk, driven line by line from standard input by tst_sharedfiles: the real start, company
// list and sign-in windows, then the saves, import, backup and print the windows make, each through the
// program's own code. It answers every command with one line, "saved ..." only once the save is committed,
// so that the test knows which saves the program confirmed before it kills it.
//
//   start                 Main(), past the splash to the company list
//   signin USER PASSWORD  opens the listed company and signs in
//   hold                  holds the idle write-back, so that a kill leaves every later save in the log
//   settle                waits until no write-back of the company file is waiting
//   book ACCESSION        saves a new book
//   issue ACCESSION CARD  issues the book to the card
//   import FILE FROM TO   imports the workbook's rows through the import's own connection
//   backup                backs the company up
//   print                 stages a print in the registry file
//   create NAME           creates a company below the program's Data folder
//   quit                  closes the program normally

#include "administration/rules/CompanyBackup.h"
#include "administration/rules/CompanyCreation.h"
#include "app/Windows.h"
#include "catalogue/rules/BookSheetImport.h"
#include "catalogue/rules/BookStore.h"
#include "catalogue/windows/SheetImportPanel.h"
#include "circulation/rules/CirculationDesk.h"
#include "core/rules/company/StagingWriter.h"
#include "core/rules/session/DataFiles.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/company/frmLogin.h"
#include "core/windows/shell/MDIForm1.h"
#include "core/windows/shell/Startup.h"
#include "core/windows/shell/frmSplash.h"
#include "platform/data/IdleWriteBack.h"
#include "platform/data/IdleWriteBackTries.h"
#include "platform/data/ProgramFolder.h"
#include "platform/widgets/WindowRegistry.h"
#include "ribbon/KiteRibbon.h"
#include "tests/support/ScriptedPrompts.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <unistd.h>

using namespace pagelark;

namespace {

void answer(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Runs the event loop until the condition holds; false after ten seconds.
template<typename Condition>
bool waitFor(Condition condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > 10000)
            return false;
        QTest::qWait(10);
    }
    return true;
}

QString start()
{
    startOpeningSplashDataFile();
    if (!Main())
        return QStringLiteral("failed start");
    auto *splash = pl::WindowRegistry::instance().window<frmSplash>();
    if (splash)
        QTest::mouseClick(splash->cmdContinue, Qt::LeftButton);
    QTreeWidget *list = nullptr;
    if (!waitFor([&list] {
            QWidget *window = pl::WindowRegistry::instance().loaded(frmCompanyList::WindowName);
            list = window ? window->findChild<QTreeWidget *>() : nullptr;
            return list && list->topLevelItemCount() > 0;
        }))
        return QStringLiteral("failed no company listed");
    return QStringLiteral("ready list");
}

QString signIn(const QString &user, const QString &password)
{
    QWidget *window = pl::WindowRegistry::instance().loaded(frmCompanyList::WindowName);
    auto *list = window ? window->findChild<QTreeWidget *>() : nullptr;
    if (!list)
        return QStringLiteral("failed no company list");
    const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    frmLogin *login = nullptr;
    if (!waitFor([&login] { return (login = pl::WindowRegistry::instance().loaded<frmLogin>()) != nullptr; }))
        return QStringLiteral("failed no sign-in window");
    login->txtUserName->setText(user);
    login->txtPassword->setText(password);
    login->cmdLogin->click();
    if (!waitFor([] { return mainWindow()->KiteRibbon1()->isVisible(); }))
        return QStringLiteral("failed sign-in");
    return QStringLiteral("ready desk");
}

QString settle()
{
    const QString file = program().CompanyDb->path();
    if (!waitFor([&file] { return !pl::idleWriteBack::failedTries(file); }))
        return QStringLiteral("failed a write-back still waits");
    return QStringLiteral("ready settled");
}

QString saveBook(const QString &accession)
{
    BookRecord book;
    book[BookColumn::AccessionNo] = accession;
    book[BookColumn::title] = QStringLiteral("Saved at the desk ") + accession;
    book[BookColumn::Status] = QStringLiteral("Available");
    BookStore::ofCompany().addNew(book);
    return QStringLiteral("saved book ") + accession;
}

QString issue(const QString &accession, const QString &cardNo)
{
    CirculationDesk desk(*program().CompanyDb);
    VoucherEntry entry;
    entry.date = QDate::currentDate();
    entry.srNo = QString::number(desk.nextSrNo(VoucherType::Issue), 'f', 0);
    entry.cardNo = cardNo;
    entry.accessionNo = accession;
    const SaveResult saved = desk.saveIssue(entry);
    if (saved.refusal != DeskRefusal::None)
        return QStringLiteral("refused ") + refusalMessage(saved.refusal).text;
    return QStringLiteral("saved issue ") + accession;
}

QString import(const QString &file, int from, int to)
{
    const std::optional<SheetImportOutcome> outcome = importWithProgress(
        nullptr, [](pl::Database &companyDb) { return std::make_unique<BookSheetImport>(companyDb); }, file, from, to);
    return QStringLiteral("saved import %1").arg(outcome ? outcome->added : 0);
}

QString backup()
{
    const QString archive = CompanyBackup(pl::programPath(QString()))
                                .makeArchive(companyFile(), registryFile(), program().CurrentCompanyName,
                                             QDateTime::currentDateTime());
    return QStringLiteral("saved backup ") + archive;
}

QString print()
{
    StagingWriter staging(registryFile(), companyFile(), StagingWriter::textColumns(1, 1));
    staging.add({QStringLiteral("a printed line")});
    staging.commit();
    return QStringLiteral("saved print");
}

QString create(const QString &name)
{
    NewCompany company;
    company.name = name;
    company.city = QStringLiteral("Northtown");
    company.yearStart = QDate(2026, 4, 1);
    company.yearEnd = QDate(2027, 3, 31);
    company.userName = QStringLiteral("ADMIN");
    company.password = QStringLiteral("secret");
    const CreatedCompany created = CompanyCreation(program()).create(company, QStringLiteral("Data"));
    return QStringLiteral("saved company ") + created.folder;
}

QString run(const QStringList &words)
{
    const QString command = words.value(0);
    if (command == QLatin1String("start"))
        return start();
    if (command == QLatin1String("signin"))
        return signIn(words.value(1), words.value(2));
    if (command == QLatin1String("hold")) {
        pl::idleWriteBack::setIdleDelay(3600 * 1000);
        return QStringLiteral("ready held");
    }
    if (command == QLatin1String("settle"))
        return settle();
    if (command == QLatin1String("book"))
        return saveBook(words.value(1));
    if (command == QLatin1String("issue"))
        return issue(words.value(1), words.value(2));
    if (command == QLatin1String("import"))
        return import(words.value(1), words.value(2).toInt(), words.value(3).toInt());
    if (command == QLatin1String("backup"))
        return backup();
    if (command == QLatin1String("print"))
        return print();
    if (command == QLatin1String("create"))
        return create(words.value(1));
    return QStringLiteral("failed unknown command ") + command;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false); // the test says when the program ends
    pltest::ScriptedPrompts::install();
    registerProgramWindows();
    // Commands are read as they come while the event loop runs: between them the program is idle, as at a
    // desk, and does what it does when idle.
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            QCoreApplication::exit(0);
            return;
        }
        pending.append(buffer, got);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QStringList words = QString::fromUtf8(pending.left(end)).split(u' ', Qt::SkipEmptyParts);
            pending.remove(0, end + 1);
            if (words.value(0) == QLatin1String("quit")) {
                input.setEnabled(false);
                QCoreApplication::exit(0); // quit() would ask the windows, and the main window says no
                return;
            }
            try {
                answer(run(words));
            } catch (const pl::RuntimeError &error) {
                answer(QStringLiteral("failed %1: %2").arg(error.number()).arg(error.description()));
            }
        }
    });
    app.exec();
    pl::WindowRegistry::instance().reset();
    resetProgramState();
    answer(QStringLiteral("bye"));
    return 0;
}
