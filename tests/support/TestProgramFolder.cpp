/*
 * Copies the built program folder named by PAGELARK_TEMPLATE_HOME into a temporary folder and
 * points the program's environment at it. PAGELARK_HOME leads to that copy, while XDG_CONFIG_HOME,
 * ODBCINI and the QSettings user INI path all lead into a second temporary folder. Both folders
 * are removed with the object.
 */
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <stdexcept>

namespace pltest {

namespace {

void copyTree(const QString &from, const QString &to)
{
    QDir source(from);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QFileInfo info(entry);
        const QString target = QDir(to).filePath(source.relativeFilePath(entry));
        // Hidden entries are copied too; files with the suffix "building" and any entry named
        // "pagelark" are left out.
        if (info.isDir())
            QDir().mkpath(target);
        else if (info.suffix() != QLatin1String("building") && info.fileName() != QLatin1String("pagelark"))
            QFile::copy(entry, target);
    }
}

} // namespace

TestProgramFolder::TestProgramFolder()
{
    const QString templateHome = qEnvironmentVariable("PAGELARK_TEMPLATE_HOME");
    // Throws at once, so no test runs against an empty program folder.
    if (templateHome.isEmpty() || !QFileInfo(templateHome).isDir())
        throw std::runtime_error("PAGELARK_TEMPLATE_HOME does not name the built program folder");
    copyTree(templateHome, m_home.path());
    qputenv("PAGELARK_HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    qputenv("ODBCINI", odbcIni().toUtf8());
    // QSettings user-scope INI files go into the same folder that XDG_CONFIG_HOME names.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
}

TestProgramFolder::~TestProgramFolder()
{
    // A newer folder may have taken over already.
    if (qEnvironmentVariable("PAGELARK_HOME") == m_home.path())
        qunsetenv("PAGELARK_HOME");
}

QString TestProgramFolder::file(const QString &relative) const
{
    return QDir(m_home.path()).filePath(relative);
}

void TestProgramFolder::remove(const QString &relative) const
{
    QFile::remove(file(relative));
}

QString TestProgramFolder::odbcIni() const
{
    return QDir(m_config.path()).filePath(QStringLiteral("odbc.ini"));
}

} // namespace pltest
