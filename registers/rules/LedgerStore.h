#pragma once
// The member ledger's reads and its print: the card named by the ledger's card box, the card's issues
// of a period each with the return that closed it, and the staging rows of the printed ledger.

#include "core/rules/session/DataFiles.h"
#include "platform/data/Database.h"
#include "registers/rules/ListRows.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace pagelark {

struct LedgerCard
{
    qint64 cardId = 0;
    qint64 cardNo = 0;
    QString name;
    QString rollNo;
};

// Whose ledger a print is and for which period; printed above the rows.
struct LedgerHeading
{
    QString name;
    QString cardNo;
    QString rollNo;
    QDate from;
    QDate to;
};

class LedgerStore
{
public:
    explicit LedgerStore(pl::Database &companyDb) : m_company(companyDb) {}

    // The card whose number is typed: whole digits with blanks around; anything else ("12A", "0 or 1=1")
    // finds nothing. Of several cards with the number, preferredCardId wins, else the lowest key.
    std::optional<LedgerCard> findCard(const QString &typed, qint64 preferredCardId = 0);

    // The card's issues dated from..to (both days included) by date, serial number and key, each with the
    // first return row that names it (of any card). Key: the VoucherID. Cells: Author, Title,
    // Acc. No., Issue Dt. and Ret. Dt. (dd-MM-yyyy), Days Delay, Fine, Rec. No., Remarks; the five return
    // columns are empty for an issue no return has closed.
    std::vector<ListRow> rows(qint64 cardId, const QDate &from, const QDate &to);

    // Empties Printing and writes one row per list row, in one transaction: T1-T9 the row's cell texts,
    // T10 the member's name, T11 the card number, T12 the roll number, T13 the period as the registers print it, c1-c7 the company
    // header. Throws pl::RuntimeError (no current record when there are rows and table Company is empty);
    // then Printing keeps what it held before.
    static void stagePrint(RegistryFile registry, CompanyFile company, const std::vector<QStringList> &rows,
                           const LedgerHeading &heading);

    static constexpr int ColumnCount = 9;

    // The statement rows() runs, for reading its plan.
    static pl::BoundSql rowsStatement(qint64 cardId, const QDate &from, const QDate &to);

    // The template, from the program folder.
    static QString templateName() { return QStringLiteral("\\Reports\\Ledger.rpt"); }

private:
    pl::Database &m_company;
};

} // namespace pagelark
