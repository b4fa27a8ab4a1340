/*
 * Registers a user ODBC data source in the odbc.ini that ODBCINI names, or in ~/.odbc.ini.
 * writeUserDataSource takes a lock file beside the ini and reads it as lines. It finds the named
 * section by a case-insensitive header match. It returns without writing when the section already
 * holds exactly Driver plus the given attributes. Otherwise it swaps in a fresh block, or appends
 * one, and hands the whole text to pl::replaceFileWhole. Each failure to lock, read or replace
 * ends in a pl::RuntimeError.
 */
#include "core/rules/company/OdbcDataSource.h"

#include "platform/data/SafeFiles.h"
#include "platform/errors/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>

namespace pagelark {

namespace {

// Ten seconds to wait for another writer's lock before giving up.
constexpr int LockWaitMs = 10000;

bool isSectionHeader(const QString &line)
{
    const QString text = line.trimmed();
    return text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'));
}

QString sectionName(const QString &line)
{
    const QString text = line.trimmed();
    // Drops the brackets and trims inside them, so "[ Books ]" names "Books".
    return text.mid(1, text.size() - 2).trimmed();
}

bool isComment(const QString &text)
{
    return text.startsWith(QLatin1Char('#')) || text.startsWith(QLatin1Char(';'));
}

// The key and value of the section's lines, in order; comments and blank lines left out.
OdbcDataSource::Attributes sectionValues(const QStringList &lines, qsizetype first, qsizetype end)
{
    OdbcDataSource::Attributes values;
    for (qsizetype i = first; i < end; ++i) {
        const QString text = lines.at(i).trimmed();
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (text.isEmpty() || isComment(text) || equals < 0)
            continue;
        // Splits at the first '=', so "Options = a=b" gives key "Options" and value "a=b"; lines
        // without '=' are skipped.
        values.append({text.left(equals).trimmed(), text.mid(equals + 1).trimmed()});
    }
    return values;
}

struct Section
{
    qsizetype header = -1; // -1 when the file holds no such section
    qsizetype end = -1;    // one past its last line
};

Section findSection(const QStringList &lines, const QString &name, qsizetype from = 0)
{
    for (qsizetype i = from; i < lines.size(); ++i) {
        if (!isSectionHeader(lines.at(i)) || sectionName(lines.at(i)).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        qsizetype end = i + 1;
        // A section runs to the next header line or to the end of the file; its key lines and
        // blank lines all belong to it.
        while (end < lines.size() && !isSectionHeader(lines.at(end)))
            ++end;
        return {i, end};
    }
    return {};
}

bool sameValues(const OdbcDataSource::Attributes &present, const OdbcDataSource::Attributes &wanted)
{
    // Equal counts plus each wanted key found with an equal value means a match regardless of line
    // order. Keys compare case-insensitively, values exactly.
    if (present.size() != wanted.size())
        return false;
    for (const auto &[key, value] : wanted) {
        const auto found = std::find_if(present.begin(), present.end(), [&key](const auto &entry) {
            return entry.first.compare(key, Qt::CaseInsensitive) == 0;
        });
        if (found == present.end() || found->second != value)
            return false;
    }
    return true;
}

QStringList readLines(const QString &file, bool *ok)
{
    *ok = true;
    QFile ini(file);
    // A missing file is not an error: it reads as no lines with ok still true, and the source is
    // then appended to an empty list.
    if (!ini.exists())
        return {};
    if (!ini.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    QStringList lines = QString::fromUtf8(ini.readAll()).split(QLatin1Char('\n'));
    // Splitting text that ends in '\n' leaves an empty last element. Dropping it keeps each
    // rewrite from adding one more blank line.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

[[noreturn]] void refuse(const QString &name, const QString &why)
{
    throw pl::RuntimeError(pl::ErrorNumber::PathFileAccess,
                           QStringLiteral("The data source \"%1\" could not be registered: %2").arg(name, why));
}

} // namespace

QString OdbcDataSource::userIniFile()
{
    const QString named = qEnvironmentVariable("ODBCINI");
    const QString file = named.isEmpty() ? QDir::home().filePath(QStringLiteral(".odbc.ini")) : named;
    // A linked file is replaced where it really lies, so the link stays.
    const QString real = QFileInfo(file).canonicalFilePath();
    // canonicalFilePath is empty when the file does not exist yet, so the plain path is used to
    // create it.
    return real.isEmpty() ? file : real;
}

void OdbcDataSource::writeUserDataSource(const QString &name, const QString &driver, const Attributes &attributes)
{
    const QString file = userIniFile();
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs))
        refuse(name, QStringLiteral("%1 is locked").arg(file));

    bool readable = false;
    QStringList lines = readLines(file, &readable);
    if (!readable)
        refuse(name, QStringLiteral("%1 cannot be read").arg(file));

    // Driver leads the block, then the caller's attributes in their order, so the written section
    // always starts with its Driver line.
    Attributes wanted{{QStringLiteral("Driver"), driver}};
    wanted.append(attributes);
    const Section present = findSection(lines, name);
    // The lock is held from here until the function returns, so the read, the comparison and the
    // replacement see one state of the file.
    if (present.header >= 0 && sameValues(sectionValues(lines, present.header + 1, present.end), wanted))
        return;

    QStringList block{QStringLiteral("[%1]").arg(name)};
    for (const auto &[key, value] : std::as_const(wanted))
        block.append(QStringLiteral("%1=%2").arg(key, value));
    if (present.header >= 0) {
        // Keep the blank lines that part it from the next section.
        qsizetype end = present.end;
        // Walks back over trailing blank lines so only the key lines are removed; the separating
        // blanks stay before the next header.
        while (end > present.header + 1 && lines.at(end - 1).trimmed().isEmpty())
            --end;
        lines.remove(present.header, end - present.header);
        for (qsizetype i = 0; i < block.size(); ++i)
            lines.insert(present.header + i, block.at(i));
        // Later sections of the same name would shadow nothing but confuse readers: drop them.
        for (Section again = findSection(lines, name, present.header + block.size()); again.header >= 0;
             again = findSection(lines, name, again.header))
            lines.remove(again.header, again.end - again.header);
    } else {
        // Separates the new section from the last one by a blank line, unless the file is empty or
        // already ends blank.
        if (!lines.isEmpty() && !lines.constLast().trimmed().isEmpty())
            lines.append(QString());
        lines.append(block);
    }
    // The text is always written with a final newline.
    if (!pl::replaceFileWhole(file, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()))
        refuse(name, QStringLiteral("%1 cannot be replaced").arg(file));
}

} // namespace pagelark
