#pragma once
// Reading zip archives (a workbook is one), behind a module loaded at the first reading: the zip library and what
// it pulls in are not needed by the first windows. Qt types only, so the module links none of our code.

#include <QIODevice>
#include <QString>
#include <QtPlugin>

#include <memory>

namespace pl::sheets {

// An archive open for reading. One entry is read at a time.
class ZipArchive
{
public:
    virtual ~ZipArchive() = default;

    // True when the archive holds the entry, its name compared without letter case.
    virtual bool contains(const QString &name) = 0;
    // The size the archive declares for the entry once inflated; 0 when it has no such entry.
    virtual qint64 declaredSize(const QString &name) = 0;
    // The entry open for reading as a sequential device, or null when it is missing or cannot be opened. A read
    // gives -1 once the entry shows itself damaged, its checksum included, which is checked when its end is read.
    virtual std::unique_ptr<QIODevice> openEntry(const QString &name) = 0;
};

class ZipModule
{
public:
    virtual ~ZipModule() = default;

    // The archive at path, or null when the file is no zip archive.
    virtual std::unique_ptr<ZipArchive> openArchive(const QString &path) = 0;

    // The module, loaded at the first call. Throws RuntimeError (ErrorNumber::FileNotFound) when it cannot be
    // loaded.
    static ZipModule &loaded();
};

} // namespace pl::sheets

#define PAGELARK_ZIP_MODULE_IID "org.pagelark.ZipModule/1"
Q_DECLARE_INTERFACE(pl::sheets::ZipModule, PAGELARK_ZIP_MODULE_IID)
