#pragma once
// Company folders made straight on disk for the company list and opening tests.

#include "app/Windows.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/company/frmLogin.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/data/Database.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/ProgramSession.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace companyfixture {

inline const QString Password = QStringLiteral("quorvantel");

struct Company
{
    QString name;
    QString city;
};

// A company folder with a copy of the template holding the given Company rows.
inline QString makeCompany(const pltest::TestProgramFolder &home, const QString &folder, const QList<Company> &rows)
{
    const QString path = QDir(home.file(QStringLiteral("Data"))).filePath(folder);
    QDir().mkpath(path);
    const QString file = path + QStringLiteral("/Quillon12.mdb");
    QFile::copy(home.file(QStringLiteral("DB/Quillon12_Backup.mdb")), file);
    const pl::DatabasePtr db = pl::Database::open(file, Password);
    for (const Company &row : rows) {
        db->insert(QStringLiteral("Company"),
                   {{QStringLiteral("CompanyName"), row.name},
                    {QStringLiteral("city"), row.city.isNull() ? QVariant() : QVariant(row.city)}});
    }
    return QDir::cleanPath(path);
}

inline void flushDeletes()
{
    pltest::ProgramSession::flushDeletes();
}

// A started program whose sign-in window is a stand-in.
inline std::unique_ptr<pltest::ProgramSession> startProgram()
{
    auto session = std::make_unique<pltest::ProgramSession>(pagelark::registerProgramWindows);
    pltest::ProgramSession::registerStandIn(pagelark::frmLogin::WindowName);
    return session;
}

inline void waitForList(pagelark::frmCompanyList *list)
{
    if (!QTest::qWaitFor([list] { return !list->isReading(); }, 10000))
        qWarning("the company list is still reading");
}

// Shows the company list and waits until every company file it found has been read.
inline pagelark::frmCompanyList *showCompanyList()
{
    auto *list = pagelark::showWindow<pagelark::frmCompanyList>();
    if (list)
        waitForList(list);
    return list;
}

inline QStringList column(const QTreeWidget *list, int index)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(index);
    return texts;
}

} // namespace companyfixture
