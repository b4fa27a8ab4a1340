#include "core/windows/shell/Startup.h"

#include "core/rules/session/DevelopRow.h"
#include "core/windows/shell/KeptSplashPicture.h"
#include "core/windows/shell/frmSplash.h"
#include "platform/data/ProgramFolder.h"
#include "platform/data/Settings.h"
#include "platform/data/ValueText.h"
#include "platform/widgets/PictureBytes.h"
#include "platform/widgets/Prompts.h"
#include "platform/widgets/WindowRegistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QWidget>
#include <QWindow>

#include <future>
#include <memory>
#include <system_error>

namespace pagelark {

const std::vector<DataFileSpec> &systemDataFiles()
{
    static const std::vector<DataFileSpec> files = {
        {QStringLiteral("\\Companies12.mdb"), true, &ProgramState::RegistryDb},
        {QStringLiteral("\\Package.mdb"), true, &ProgramState::PackageDb},
        {QStringLiteral("\\BarDb\\dbCake.mdb"), true, &ProgramState::LabelDb},
        {QStringLiteral("\\SMS.mdb"), false, &ProgramState::SmsDb},
        {QStringLiteral("\\wa\\WaDB.mdb"), false, &ProgramState::MessageDb},
    };
    return files;
}

namespace {

// The splash's data file while a thread of its own opens it, from before the application object is made.
struct SplashFileOpening
{
    std::future<void> thread;
    std::shared_future<std::optional<QImage>> kept; // asked for by Main() and by the splash
    std::future<pl::DatabasePtr> file;
    std::future<std::optional<QImage>> picture;
    // Declared last, so released first: a thread still waiting for it when the opening is dropped (at exit,
    // or by another start) ends without opening or decoding, and the thread can be joined.
    std::promise<void> takenOver;
};

std::unique_ptr<SplashFileOpening> &splashFileOpening()
{
    static std::unique_ptr<SplashFileOpening> opening;
    return opening;
}

// Hands over the picture kept from the last start; opens the file and reads its splash picture, without a kept
// picture at once, else once Main() takes the file over (the splash is on screen by then, and the key
// derivation takes no processor time from it); hands the file over; then hands over the file's picture,
// decoded once the application object exists unless it is the kept one, and keeps it for the next start.
void openAhead(const QString &path, const QString &password, const KeptSplashPicture &keeper,
               std::promise<std::optional<QImage>> keptPicture, std::promise<pl::DatabasePtr> file,
               std::promise<std::optional<QImage>> picture, std::future<void> takenOver)
{
    const std::optional<KeptPicture> kept = keeper.read();
    keptPicture.set_value(kept ? std::optional<QImage>(kept->image) : std::nullopt);
    const auto waitForTakeOver = [&takenOver] {
        if (!takenOver.valid())
            return true;
        try {
            takenOver.get();
            return true;
        } catch (const std::future_error &) {
            return false; // the start ended before the file was taken over
        }
    };
    if (kept && !waitForTakeOver()) {
        file.set_value(nullptr);
        picture.set_value(std::nullopt);
        return;
    }
    pl::DatabasePtr db;
    try {
        db = pl::Database::open(path, password);
    } catch (const pl::DbError &) {
        file.set_exception(std::current_exception());
        picture.set_value(std::nullopt);
        return;
    }
    std::optional<QByteArray> bytes;
    try {
        const std::optional<DevelopRow> develop = DevelopRow::read(*db);
        bytes = develop ? develop->splashPicture : QByteArray();
    } catch (const pl::DbError &) {
        // The splash meets the same failure when it reads the row itself.
    }
    file.set_value(std::move(db));
    if (!bytes) {
        keeper.forget();
        picture.set_value(std::nullopt);
        return;
    }
    if (kept && KeptSplashPicture::isFrom(*kept, *bytes)) {
        picture.set_value(kept->image);
        return;
    }
    if (!waitForTakeOver()) {
        picture.set_value(std::nullopt);
        return;
    }
    const QImage decoded = pl::imageFromBytes(*bytes);
    // Kept before it is handed over, so the start that shows a new picture has also kept it.
    keeper.keep(decoded, *bytes);
    picture.set_value(decoded);
}

bool isSplashDataFile(const DataFileSpec &file)
{
    return file.slot == &ProgramState::PackageDb;
}

void releaseSystemDataFiles(ProgramState &state)
{
    for (const DataFileSpec &file : systemDataFiles())
        (state.*file.slot).reset();
}

// Opens the files of the list that are not open yet, for which only() holds.
template<typename Which>
void openDataFiles(ProgramState &state, Which only)
{
    const QString password = pl::Settings::dataPassword();
    try {
        for (const DataFileSpec &file : systemDataFiles()) {
            if (state.*file.slot || !only(file))
                continue;
            const QString path = pl::programPath(file.relativeName);
            if (!file.mandatory && !QFileInfo::exists(path))
                continue;
            state.*file.slot = pl::Database::open(path, password);
        }
    } catch (const pl::DbError &) {
        releaseSystemDataFiles(state);
        throw;
    }
}

} // namespace

void openSystemDataFiles(ProgramState &state)
{
    openDataFiles(state, [](const DataFileSpec &) { return true; });
}

void startOpeningSplashDataFile()
{
    for (const DataFileSpec &file : systemDataFiles()) {
        if (!isSplashDataFile(file))
            continue;
        splashFileOpening().reset();
        try {
            auto opening = std::make_unique<SplashFileOpening>();
            std::promise<std::optional<QImage>> kept;
            std::promise<pl::DatabasePtr> opened;
            std::promise<std::optional<QImage>> picture;
            opening->kept = kept.get_future();
            opening->file = opened.get_future();
            opening->picture = picture.get_future();
            opening->thread = std::async(std::launch::async, openAhead, pl::programPath(file.relativeName),
                                         pl::Settings::dataPassword(), KeptSplashPicture::inProgramFolder(),
                                         std::move(kept), std::move(opened), std::move(picture),
                                         opening->takenOver.get_future());
            splashFileOpening() = std::move(opening);
        } catch (const pl::DbError &) {
            // No password to open it with: Main() meets the same failure and shows it.
        } catch (const std::system_error &) {
            // No thread to be had: Main() opens the file itself.
        }
    }
}

std::optional<QImage> keptSplashPicture()
{
    const std::unique_ptr<SplashFileOpening> &opening = splashFileOpening();
    // Once its file is taken over, the opening belongs to a start that is over.
    if (!opening || !opening->kept.valid() || !opening->file.valid())
        return std::nullopt;
    return opening->kept.get();
}

void openSplashDataFile(ProgramState &state)
{
    std::unique_ptr<SplashFileOpening> &opening = splashFileOpening();
    if (opening && opening->file.valid()) {
        opening->takenOver.set_value();
        // Taken over as it is, failure included (get() throws it), as if it had been opened here.
        pl::DatabasePtr opened = opening->file.get();
        if (!state.PackageDb)
            state.PackageDb = std::move(opened);
        else
            opening->picture = {}; // of a file not taken
    } else {
        // Pictures left from an earlier opening belong to another start.
        opening.reset();
    }
    openDataFiles(state, isSplashDataFile);
}

std::optional<QImage> takeSplashPicture()
{
    const std::unique_ptr<SplashFileOpening> &opening = splashFileOpening();
    if (!opening || !opening->picture.valid())
        return std::nullopt;
    return opening->picture.get();
}

void SetShortDateFormat()
{
    pl::setShortDateFormat(QStringLiteral("dd-MMM-yy"));
}

QString startupFailureText(const pl::DbError &error)
{
    return QStringLiteral("Run-time error '%1':\n\n%2").arg(QString::number(error.number()), error.description());
}

namespace {

// Runs open(); false, with the engine's failure shown and the splash gone, when it throws.
template<typename Open>
bool opened(Open open)
{
    try {
        open();
        return true;
    } catch (const pl::DbError &error) {
        pl::WindowRegistry::instance().unload<frmSplash>();
        pl::showMessage(nullptr, startupFailureText(error), pl::MessageIcon::Critical);
        return false;
    }
}

} // namespace

bool Main()
{
    ProgramState &state = program();
    // With the picture kept from the last start, the splash shows first and Package.mdb opens behind it.
    const bool splashFirst = keptSplashPicture().has_value();
    const auto openSplashFile = [&state] { return opened([&state] { openSplashDataFile(state); }); };
    if (!splashFirst && !openSplashFile())
        return false;
    SetShortDateFormat();
    // Each other file costs a key derivation, paid while the splash is on screen.
    frmSplash *splash = pl::WindowRegistry::instance().window<frmSplash>();
    if (splash) {
        splash->show();
        // A window system maps the window in its own time: wait for that (briefly), so the picture is
        // on screen before the files open.
        QElapsedTimer waited;
        waited.start();
        while (splash->windowHandle() && !splash->windowHandle()->isExposed() && waited.elapsed() < 250)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        splash->repaint();
    }
    if (splashFirst) {
        if (!openSplashFile())
            return false;
        if (splash)
            splash->showStoredPicture();
    }
    return opened([&state] { openSystemDataFiles(state); });
}

} // namespace pagelark
