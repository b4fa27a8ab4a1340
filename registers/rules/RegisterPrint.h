#pragma once
// The staging rows of the pending books and register prints: one Printing row per list row, in list order,
// with the list's texts in T1 onwards, the list's title in T16, the period in T17 (registers only), the row
// number in N1 and the company header in c1, c2, c4 and c5.

#include "core/rules/session/DataFiles.h"

#include <QDate>
#include <QStringList>
#include <optional>
#include <vector>

namespace pagelark {

enum class RegisterKind { PendingBooks, IssueRegister, ReceiptRegister };

struct RegisterPrintJob
{
    RegisterKind kind = RegisterKind::PendingBooks;
    QString title;
    // "dd-MM-yyyy To dd-MM-yyyy"; none for the pending books list.
    std::optional<QString> period;
    // The texts of each list row's visible columns, top to bottom.
    std::vector<QStringList> rows;
};

class RegisterPrint
{
public:
    RegisterPrint(CompanyFile company, RegistryFile registry) : m_company(company), m_registry(registry) {}

    // Empties Printing and writes the job's rows, all or nothing; returns the number of rows written.
    // Throws pl::RuntimeError (no current record when there are rows and table Company is empty).
    qint64 stage(const RegisterPrintJob &job);

    // The template of each print, from the program folder.
    static QString templateName(RegisterKind kind);
    // The columns each print writes from a list row: T1 to T10, or T1 to T8 for the issue register.
    static int textColumns(RegisterKind kind);
    static QString periodText(const QDate &from, const QDate &to);

private:
    CompanyFile m_company;
    RegistryFile m_registry;
};

} // namespace pagelark
