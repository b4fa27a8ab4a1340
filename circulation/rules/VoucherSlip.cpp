/*
 * Builds one staging row for a printed slip. Each column name and its value are pushed together,
 * so the two lists always match. Issues and returns use different column layouts and date formats.
 * Both end with the group's terms, which are read again from the company file, and then a
 * StagingWriter writes the row with the company header and commits it.
 */
#include "circulation/rules/VoucherSlip.h"

#include "circulation/rules/CirculationCardStore.h"
#include "core/rules/company/StagingWriter.h"
#include "platform/data/ValueText.h"

namespace pagelark {

namespace {

QString valText(const QString &box)
{
    return pl::numberText(pl::Val(box));
}

} // namespace

QString voucherTemplateName(VoucherType type)
{
    return type == VoucherType::Issue ? QStringLiteral("\\BookIssue.rpt") : QStringLiteral("\\BookReceipt.rpt");
}

void writeVoucherSlip(RegistryFile registry, CompanyFile company, VoucherType type, const VoucherSlip &s)
{
    QStringList columns;
    QVariantList values;
    // Every set call appends to both lists at once, so value i always belongs to column i.
    auto set = [&columns, &values](const char *column, const QVariant &value) {
        columns << QLatin1String(column);
        values << value;
    };
    // The issue layout writes the fixed word "Issue" in T2 and a dd-MMM-yy date, and skips T1, T5
    // and T8. The return layout starts at T1 with a dd-MM-yyyy date and adds the delay, the fine
    // and the receipt number in T18–T20.
    if (type == VoucherType::Issue) {
        set("T2", QStringLiteral("Issue"));
        set("T3", pl::formatDate(s.date, QStringLiteral("dd-MMM-yy")));
        set("T4", valText(s.srNo));
        set("T6", valText(s.cardNo));
        set("T7", s.accessionNo);
        set("T9", s.groupName);
        set("T10", s.name);
        set("T11", s.rollNo);
        set("T12", s.contact1);
        set("T13", s.contact2);
        set("T14", valText(s.bookId));
        set("T15", s.title);
        set("T16", s.author);
        set("T17", s.subject);
        set("T18", s.publisher);
        set("T19", s.edition);
        set("T20", s.year);
        set("T21", s.pages);
        set("T22", s.vol);
    } else {
        set("T1", pl::formatDate(s.date, QStringLiteral("dd-MM-yyyy")));
        set("T2", valText(s.srNo));
        set("T3", s.cardNo);
        set("T4", s.accessionNo);
        set("T5", s.groupName);
        set("T6", s.name);
        set("T7", s.rollNo);
        set("T8", s.contact1);
        set("T9", s.contact2);
        set("T10", s.title);
        set("T11", s.author);
        set("T12", s.subject);
        set("T13", s.publisher);
        set("T14", s.edition);
        set("T15", s.year);
        set("T16", s.pages);
        set("T17", s.vol);
        set("T18", valText(s.daysDelayed));
        set("T19", valText(s.totalFine));
        set("T20", valText(s.fineReceiptNo));
        set("T21", s.remarks);
    }
    // A slip whose group has gone prints without the group's terms.
    const auto group = CirculationCardStore(company.db()).group(pl::roundHalfEven(pl::Val(s.groupId)));
    set("T23", group ? QVariant(termText(group->finePerDay)) : QVariant());
    set("T24", group ? QVariant(termText(group->maxBooks)) : QVariant());
    set("T25", group ? QVariant(termText(group->maxDays)) : QVariant());
    set("T26", group ? QVariant(group->remarks) : QVariant());

    // The writer adds the name, address, city and phone header columns to the columns listed here.
    StagingWriter writer(registry, company, columns, HeaderColumns::NameAddressCityPhone);
    // A slip is always exactly one row.
    writer.add(values);
    // Nothing is final until commit; the header describes what happens to Printing when the
    // company row is missing.
    writer.commit();
}

} // namespace pagelark
