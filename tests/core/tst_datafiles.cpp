/*
 * Checks at compile time that the registry file and the company file are distinct roles no call
 * can confuse, and at run time that the accessors hand back the databases held in the program
 * state. The static_asserts fail the build if either role converts into the other or a plain
 * pl::Database reference converts into either. They also fail it if the staging, print, slip or
 * backup entry points accept two plain databases in place of the two roles. The runtime slot opens
 * both files, stores them in program() and compares addresses, and cleanup resets the program
 * state afterwards.
 */
#include "administration/rules/CompanyBackup.h"
#include "catalogue/rules/BookListPrint.h"
#include "catalogue/rules/CardPrint.h"
#include "circulation/rules/VoucherSlip.h"
#include "core/rules/company/StagingWriter.h"
#include "core/rules/session/DataFiles.h"
#include "core/rules/session/ProgramState.h"
#include "platform/data/Settings.h"
#include "registers/rules/LedgerStore.h"
#include "registers/rules/RegisterPrint.h"
#include "tests/support/CompanyFiles.h"

#include <QtTest>
#include <type_traits>

using namespace pagelark;

namespace {

// Neither file passes for the other, and a plain database passes for neither.
static_assert(!std::is_convertible_v<RegistryFile, CompanyFile>);
// Checked in both directions, because a conversion one way would already let one role pass for the
// other.
static_assert(!std::is_convertible_v<CompanyFile, RegistryFile>);
static_assert(!std::is_convertible_v<pl::Database &, RegistryFile>);
static_assert(!std::is_convertible_v<pl::Database &, CompanyFile>);

// Every print and backup that reads one file and writes the other takes the two by their roles.
using Rows = std::vector<QStringList>;
static_assert(std::is_constructible_v<StagingWriter, RegistryFile, CompanyFile, QStringList>);
static_assert(!std::is_constructible_v<StagingWriter, pl::Database &, pl::Database &, QStringList>);
// The roles come in different orders here and in StagingWriter. With neither type convertible into
// the other, a call that swaps them cannot take the wrong file silently.
static_assert(std::is_constructible_v<RegisterPrint, CompanyFile, RegistryFile>);
static_assert(!std::is_constructible_v<RegisterPrint, pl::Database &, pl::Database &>);
static_assert(std::is_constructible_v<BookListPrint, CompanyFile, RegistryFile>);
static_assert(!std::is_constructible_v<BookListPrint, pl::Database &, pl::Database &>);
static_assert(std::is_invocable_v<decltype(&CardPrint::stage), RegistryFile, CompanyFile, std::vector<CardListRow>>);
static_assert(
    !std::is_invocable_v<decltype(&CardPrint::stage), pl::Database &, pl::Database &, std::vector<CardListRow>>);
static_assert(std::is_invocable_v<decltype(&LedgerStore::stagePrint), RegistryFile, CompanyFile, Rows, LedgerHeading>);
static_assert(
    !std::is_invocable_v<decltype(&LedgerStore::stagePrint), pl::Database &, pl::Database &, Rows, LedgerHeading>);
static_assert(std::is_invocable_v<decltype(&writeVoucherSlip), RegistryFile, CompanyFile, VoucherType, VoucherSlip>);
static_assert(
    !std::is_invocable_v<decltype(&writeVoucherSlip), pl::Database &, pl::Database &, VoucherType, VoucherSlip>);
// For a member function pointer, the first type given is the object the call is made on, here a
// const CompanyBackup.
static_assert(std::is_invocable_v<decltype(&CompanyBackup::makeArchive), const CompanyBackup &, CompanyFile,
                                  RegistryFile, QString, QDateTime>);
static_assert(!std::is_invocable_v<decltype(&CompanyBackup::makeArchive), const CompanyBackup &, pl::Database &,
                                   pl::Database &, QString, QDateTime>);

} // namespace

class DataFilesTest : public QObject
{
    Q_OBJECT

private slots:
    // Clears the files the slot placed in program(), so they stay open no longer than the slot.
    void cleanup() { resetProgramState(); }

    void theOpenFilesAreHandedByTheirRoles()
    {
        pltest::CompanyFiles files;
        program().CompanyDb = files.companyFile();
        program().RegistryDb = pl::Database::open(files.home().file(QStringLiteral("Companies12.mdb")),
                                                  pl::Settings::dataPassword());

        // Equal addresses show that the accessors refer to the very databases held in the program
        // state, not to other ones.
        QCOMPARE(&registryFile().db(), program().RegistryDb.get());
        QCOMPARE(&companyFile().db(), program().CompanyDb.get());
    }
};

QTEST_MAIN(DataFilesTest)
#include "tst_datafiles.moc"
