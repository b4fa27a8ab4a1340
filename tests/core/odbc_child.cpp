// Writes one data source over and over with values that change each time, so that the ODBC
// kill-loop test can kill it, or race two of it, at any moment of a write.
#include "core/rules/company/OdbcDataSource.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString name = QString::fromLocal8Bit(argv[1]);
    for (long long round = 0;; ++round) {
        const QString file = QStringLiteral("/srv/library/%1/Quillon12.mdb").arg(round % 2 ? "odd" : "even");
        pagelark::OdbcDataSource::writeUserDataSource(name, QStringLiteral("SQLite3"),
                                                      {{QStringLiteral("UID"), QStringLiteral("Admin")},
                                                       {QStringLiteral("Database"), file}});
        std::printf("%lld\n", round);
        std::fflush(stdout);
    }
}
