/*
 * Chooses each register print's template and text column count, and stages a job into Printing.
 * stage builds the column list first, then adds one value list per job row in the same order, and
 * commits only after the last row.
 */
#include "registers/rules/RegisterPrint.h"

#include "core/rules/company/StagingWriter.h"
#include "platform/data/ValueText.h"

namespace pagelark {

QString RegisterPrint::templateName(RegisterKind kind)
{
    switch (kind) {
    case RegisterKind::PendingBooks:
        return QStringLiteral("\\Reports\\PendingBook.rpt");
    case RegisterKind::IssueRegister:
        return QStringLiteral("\\Reports\\BookIssueRegister.rpt");
    case RegisterKind::ReceiptRegister:
        // The receipt register falls through to the return below, which also serves any value
        // outside the enum.
        break;
    }
    return QStringLiteral("\\Reports\\BookReceiveRegister.rpt");
}

int RegisterPrint::textColumns(RegisterKind kind)
{
    // The issue register writes eight texts; the pending list and the receipt register write ten.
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
    QStringList columns = StagingWriter::textColumns(1, texts);
    // For the issue register with a period, the columns are T1 to T8, T16, T17 and N1, eleven in
    // all.
    columns << QStringLiteral("T16");
    if (job.period)
        columns << QStringLiteral("T17");
    columns << QStringLiteral("N1");

    StagingWriter writer(m_registry, m_company, columns, HeaderColumns::NameAddressCityPhone);
    qint64 number = 0;
    QVariantList values;
    for (const QStringList &row : job.rows) {
        values.clear();
        for (int i = 0; i < texts; ++i)
            values << row.value(i);
        values << job.title;
        if (job.period)
            values << *job.period;
        // N1 holds the row's number starting at 1, so the returned count equals the number of rows
        // written.
        values << double(++number);
        writer.add(values);
    }
    writer.commit();
    return number;
}

} // namespace pagelark
