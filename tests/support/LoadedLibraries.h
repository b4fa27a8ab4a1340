#pragma once
// The file names of the shared libraries loaded into this process.

#include <QString>
#include <QStringList>

#include <link.h>

namespace pltest {

inline QStringList loadedLibraries()
{
    QStringList names;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            static_cast<QStringList *>(data)->append(QString::fromLocal8Bit(info->dlpi_name));
            return 0;
        },
        &names);
    return names;
}

// Whether a library of that name (its file name or a part of it, e.g. "libsqlcipher.so") is loaded.
inline bool isLoaded(const QString &name)
{
    return loadedLibraries().join(QLatin1Char(' ')).contains(name);
}

} // namespace pltest
