// Makes one company below the root named on the command line, then keeps making more, so that the
// kill-loop test can kill it at any moment of a creation.
#include "administration/rules/CompanyCreation.h"
#include "core/rules/session/ProgramState.h"
#include "platform/data/ProgramFolder.h"
#include "platform/data/Settings.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    pagelark::ProgramState state;
    state.RegistryDb = pl::Database::open(pl::programPath(QStringLiteral("\\Companies12.mdb")),
                                          pl::Settings::dataPassword());
    pagelark::NewCompany company;
    company.name = QStringLiteral("Killed Library");
    company.state = QStringLiteral("Kerala");
    company.stateCode = QStringLiteral("32");
    company.mobile = QStringLiteral("9876543210");
    company.yearStart = QDate(2026, 4, 1);
    company.yearEnd = QDate(2027, 3, 31);
    company.userName = QStringLiteral("ADMIN");
    company.password = QStringLiteral("secret");
    const pagelark::CompanyCreation creation(state);
    for (;;) {
        const pagelark::CreatedCompany made = creation.create(company, QString::fromLocal8Bit(argv[1]));
        std::printf("%lld\n", made.number);
        std::fflush(stdout);
    }
}
