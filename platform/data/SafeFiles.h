#pragma once
// Writing files so that a kill at any moment leaves them whole, and keeping private files private.

#include "platform/errors/RuntimeError.h"

#include <QByteArray>
#include <QString>

namespace pl {

// Owner read and write only (0600): company data, backups and PDFs hold data under a public default key.
bool makePrivate(const QString &path);
// Makes a new, empty file private to the user; false when it exists already or cannot be made.
bool createPrivateFile(const QString &path);
// Flushes a file's or a folder's contents to disk.
bool syncToDisk(const QString &path);
// Renames over whatever bears the target name in one step (the old or the new, never neither), then
// flushes the folder so the rename itself survives.
bool renameOver(const QString &from, const QString &to);
// Writes the bytes to a private temporary file beside the target, flushes it and renames it into place.
// Keeps the target's mode when it exists. False, with the target untouched, on any failure.
bool replaceFileWhole(const QString &target, const QByteArray &contents);
// Whether a file written into the folder finds no room: the disk (or the user's quota) is full.
bool isOutOfRoom(const QString &folder);
// Whether the process may create files in the folder (false on a read-only disk, even for root).
bool isWritableFolder(const QString &folder);
// Whether the process may write into the file (false on a read-only disk or mount, even for root).
bool isWritableFile(const QString &path);
// "Disk full: no room left in <folder>": how every write that found no room says so.
QString noRoomLeftIn(const QString &folder);
// The error for a file that could not be written into the folder: "Disk full: no room left in <folder>" when
// the folder is out of room, so the user knows what to free; otherwise the one given.
RuntimeError writeFailure(const QString &folder, const RuntimeError &otherwise);

} // namespace pl
