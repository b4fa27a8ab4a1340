// The zip module: archives read through QuaZip.

#include "platform/sheets/ZipModule.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QObject>

namespace pl::sheets {

namespace {

// One entry as a sequential device. QuaZip checks an entry's checksum when it is closed, so the device closes it
// on reaching the end and turns a failed check into a failed read.
class EntryDevice : public QIODevice
{
public:
    // A QuaZipFile built on the archive reads the archive's current entry, so contains must select
    // the entry before openEntry is called.
    explicit EntryDevice(QuaZip *zip) : m_file(zip) {}

    // Both the entry and the device have to open. With Unbuffered, every read goes straight to
    // readData, so a damaged entry is seen at once.
    bool openEntry() { return m_file.open(QIODevice::ReadOnly) && open(QIODevice::ReadOnly | QIODevice::Unbuffered); }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // After the end, reads return 0. After damage, every read fails with -1.
        if (m_state != State::Reading)
            return m_state == State::Damaged ? -1 : 0;
        const qint64 n = m_file.read(data, maxSize);
        if (n < 0 || m_file.getZipError() != UNZ_OK)
            return damaged();
        // Zero bytes means the end of the entry. Closing the entry runs the checksum check, and a
        // mismatch shows up as a zip error.
        if (n == 0) {
            m_file.close();
            if (m_file.getZipError() != UNZ_OK)
                return damaged();
            m_state = State::Ended;
        }
        return n;
    }

    qint64 writeData(const char *, qint64) override { return -1; }

private:
    enum class State { Reading, Ended, Damaged };

    qint64 damaged()
    {
        m_state = State::Damaged;
        setErrorString(QStringLiteral("The entry is damaged"));
        return -1;
    }

    QuaZipFile m_file;
    State m_state = State::Reading;
};

class QuaZipArchive : public ZipArchive
{
public:
    explicit QuaZipArchive(const QString &path) : m_zip(path) {}

    bool open() { return m_zip.open(QuaZip::mdUnzip); }

    // Names are matched without regard to case. A match also makes the entry current, which
    // declaredSize and openEntry rely on.
    bool contains(const QString &name) override { return m_zip.setCurrentFile(name, QuaZip::csInsensitive); }

    qint64 declaredSize(const QString &name) override
    {
        QuaZipFileInfo64 info;
        if (!contains(name) || !m_zip.getCurrentFileInfo(&info))
            return 0;
        // This is the size the archive's header states, not a measured one. It is 0 when the entry
        // is missing or its info cannot be read.
        return qint64(info.uncompressedSize);
    }

    std::unique_ptr<QIODevice> openEntry(const QString &name) override
    {
        if (!contains(name))
            return nullptr;
        // The device keeps a pointer to m_zip, so it must not outlive this archive.
        auto entry = std::make_unique<EntryDevice>(&m_zip);
        if (!entry->openEntry())
            return nullptr;
        return entry;
    }

private:
    QuaZip m_zip;
};

} // namespace

class QuaZipModule : public QObject, public ZipModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PAGELARK_ZIP_MODULE_IID)
    Q_INTERFACES(pl::sheets::ZipModule)

public:
    std::unique_ptr<ZipArchive> openArchive(const QString &path) override
    {
        auto archive = std::make_unique<QuaZipArchive>(path);
        // A file that is missing or is no readable zip gives nullptr.
        if (!archive->open())
            return nullptr;
        return archive;
    }
};

} // namespace pl::sheets

#include "QuaZipModule.moc"
