#include "registers/rules/RegisterPrint.h"

#include "core/company/CompanyHeader.h"
#include "platform/data/ValueText.h"

namespace pagelark {

namespace {

// CompanyHeader's values: CompanyName, Address, Address2, city, phone, mobile, TINNo. The registers carry
// the name, address, city and phone.
constexpr int HeaderColumns[] = {0, 1, 3, 4};
const char *const HeaderNames[] = {"c1", "c2", "c4", "c5"};

} // namespace

QString RegisterPrint::templateName(RegisterKind kind)
{
    switch (kind) {
    case RegisterKind::PendingBooks:
        return QStringLiteral("\\Reports\\PendingBook.rpt");
    case RegisterKind::IssueRegister:
        return QStringLiteral("\\Reports\\BookIssueRegister.rpt");
    case RegisterKind::ReceiptRegister:
        break;
    }
    return QStringLiteral("\\Reports\\BookReceiveRegister.rpt");
}

int RegisterPrint::textColumns(RegisterKind kind)
{
    return kind == RegisterKind::IssueRegister ? 8 : 10;
}

QString RegisterPrint::periodText(const QDate &from, const QDate &to)
{
    return pl::formatDate(from, QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" To ")
           + pl::formatDate(to, QStringLiteral("dd-MM-yyyy"));
}

qint64 RegisterPrint::stage(const RegisterPrintJob &job)
{
    const int texts = textColumns(job.kind);
    QStringList columns;
    for (int i = 1; i <= texts; ++i)
        columns << QStringLiteral("T%1").arg(i);
    columns << QStringLiteral("T16");
    if (job.period)
        columns << QStringLiteral("T17");
    columns << QStringLiteral("N1");
    for (const char *name : HeaderNames)
        columns << QLatin1String(name);

    pl::Transaction transaction(m_registry);
    m_registry.execute(QStringLiteral("DELETE FROM Printing"));
    if (job.rows.empty()) {
        transaction.commit();
        return 0;
    }
    const CompanyHeader header = CompanyHeader::read(m_company);
    pl::Statement write = m_registry.prepare(QStringLiteral("INSERT INTO Printing (%1) VALUES (%2)")
                                                 .arg(columns.join(QStringLiteral(", ")),
                                                      QStringLiteral("?, ").repeated(columns.size() - 1) + u'?'));
    qint64 number = 0;
    QVariantList values;
    for (const QStringList &row : job.rows) {
        values.clear();
        for (int i = 0; i < texts; ++i)
            values << row.value(i);
        values << job.title;
        if (job.period)
            values << *job.period;
        values << double(++number);
        for (const int column : HeaderColumns)
            values << header.values.value(column);
        write.execute(values);
    }
    transaction.commit();
    return number;
}

} // namespace pagelark
