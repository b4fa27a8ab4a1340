/*
 * Finds a Qt plugin file by name in an ordered list of folders and checks the interface its
 * metadata declares. It then loads the plugin and checks that the root object really implements
 * that interface. Each failure throws a RuntimeError with the file-not-found number and the path
 * or the folders searched.
 */
#include "platform/libraries/LoadedModule.h"

#include "platform/errors/RuntimeError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QThread>

namespace pl {

namespace {

RuntimeError moduleError(const QString &text)
{
    return RuntimeError(ErrorNumber::FileNotFound, text);
}

RuntimeError notLoaded(const QString &path, const QString &why)
{
    return moduleError(QStringLiteral("The module %1 cannot be loaded: %2").arg(path, why));
}

// Where a module is looked for, first to last.
QStringList moduleFolders()
{
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    const QString built = QStringLiteral(PAGELARK_BUILT_HOME);
    // Without an application only the build folder is searched. The contains() check keeps that
    // folder from being searched twice when the executable runs from it.
    if (!folders.contains(built))
        folders << built;
    return folders;
}

} // namespace

QObject *loadModule(const QString &fileName, const char *iid)
{
    const QStringList folders = moduleFolders();
    QString path;
    for (const QString &folder : folders) {
        const QString candidate = QDir(folder).filePath(fileName);
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty())
        throw moduleError(QStringLiteral("The module %1 is missing (looked in %2)")
                              .arg(fileName, folders.join(QStringLiteral(", "))));

    QPluginLoader loader(path);
    // Read from the file's metadata without loading its code, so a module of another interface is
    // refused before it is loaded. An empty IID means the metadata could not be read.
    const QString declared = loader.metaData().value(QLatin1String("IID")).toString();
    if (declared.isEmpty())
        throw notLoaded(path, loader.errorString());
    if (declared != QLatin1String(iid))
        throw notLoaded(path, QStringLiteral("it is a %1 module, not a %2 one").arg(declared, QLatin1String(iid)));
    QObject *root = loader.instance();
    if (!root)
        throw notLoaded(path, loader.errorString());
    // This check is what keeps loadedModule's qobject_cast, which asks for the same iid, from
    // giving null.
    if (!root->qt_metacast(iid))
        throw notLoaded(path, QStringLiteral("it does not implement %1").arg(QLatin1String(iid)));
    // Made on whichever thread asked first; it belongs with the application, which outlives that thread.
    if (QCoreApplication::instance() && root->thread() != QCoreApplication::instance()->thread())
        root->moveToThread(QCoreApplication::instance()->thread());
    return root;
}

} // namespace pl
