/*
 * Turns a failed change into words for the user. Only a DbError counts: a busy or locked file gets
 * the in-use text, a moved or replaced file gets movedFileSentences joined with carriage returns,
 * and anything else gives no value.
 */
#include "platform/data/DataFileTrouble.h"

#include "platform/data/Database.h"
#include "platform/libraries/EngineLibraries.h"

namespace pl {

std::optional<QString> dataFileTroubleText(const RuntimeError &error, const QString &nothingDone)
{
    const auto *data = dynamic_cast<const DbError *>(&error);
    if (!data)
        return std::nullopt;
    // Whatever the change was, it ran in one transaction: the file is as it was.
    if (data->isBusy())
        return QStringLiteral("The data file is in use by another program, so %1.\r"
                              "Try again once that program is done with it.")
            .arg(nothingDone);
    if (data->extendedCode() == SQLITE_READONLY_DBMOVED)
        return movedFileSentences(nothingDone).join(u'\r');
    return std::nullopt;
}

QStringList movedFileSentences(const QString &nothingDone)
{
    // Each %1 takes nothingDone, so "nothing was saved" gives "...by another program, so nothing
    // was saved."
    return {QStringLiteral("The data file was moved or replaced by another program, so %1.").arg(nothingDone),
            QStringLiteral("Close the library and open it again.")};
}

} // namespace pl
