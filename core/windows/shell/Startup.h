#pragma once
// What happens between launching the program and the splash window.

#include "core/rules/session/ProgramState.h"
#include "platform/data/Database.h"

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace pagelark {

struct DataFileSpec
{
    QString relativeName; // as the program names it, e.g. "\BarDb\dbCake.mdb"
    bool mandatory;
    pl::DatabasePtr ProgramState::*slot;
};

// The system data files in the order they are opened.
const std::vector<DataFileSpec> &systemDataFiles();

// Opens every system data file not open yet into the program state. A mandatory file that fails, or an optional
// one that is present but fails, throws pl::DbError; the files opened before it are released.
void openSystemDataFiles(ProgramState &state);
// Starts opening the file the splash reads (Package.mdb) on a thread of its own, so that its key derivation
// runs while the window system is set up. Called first thing in main(), before the application object exists;
// openSplashDataFile() takes the file over, or the failure to open it. The thread first reads the picture kept
// from the last start; with one, the splash shows first and the file is opened once it is taken over.
void startOpeningSplashDataFile();
// The splash picture kept from the last start, as the opening started above found it; none without one (or
// without that opening). Main() then shows the splash before Package.mdb is open.
std::optional<QImage> keptSplashPicture();
// Opens only the file the splash reads (Package.mdb), the same way, or takes it from the opening started above.
void openSplashDataFile(ProgramState &state);
// The splash picture of the file taken over from that opening: its thread read the picture before handing the
// file over, and decodes it once openSplashDataFile() has run (Qt reads pictures only once the application
// object exists) while the splash builds its widgets, unless it is the kept picture. None when no file was
// taken over from a thread or its Develop row could not be read there; a null image when the row holds no
// picture. Taken once.
std::optional<QImage> takeSplashPicture();

// The program's short-date format is its own: the desktop's settings are never changed.
void SetShortDateFormat();

// The text shown when the start fails, from the engine's number and description.
QString startupFailureText(const pl::DbError &error);

// The program's entry: opens the data files, sets the date format and shows the splash.
// Returns false when the start failed (the failure has been shown and no window is open).
bool Main();

} // namespace pagelark
