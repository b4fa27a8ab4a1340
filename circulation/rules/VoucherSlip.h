#pragma once
// The staging row a voucher slip prints from: one row in Printing describing the voucher as its window
// shows it, with the member group's terms and the company header.

#include "circulation/rules/VoucherRecord.h"
#include "core/rules/session/DataFiles.h"

#include <QDate>
#include <QString>

namespace pagelark {

// The window's boxes, as text.
struct VoucherSlip
{
    QDate date;
    QString srNo;
    QString cardNo;
    QString accessionNo;
    QString groupId;
    QString groupName;
    QString name;
    QString rollNo;
    QString contact1;
    QString contact2;
    QString bookId;
    QString title;
    QString author;
    QString subject;
    QString publisher;
    QString edition;
    QString year;
    QString pages;
    QString vol;
    // Return only.
    QString daysDelayed;
    QString totalFine;
    QString fineReceiptNo;
    QString remarks;
};

// Empties Printing in the registry file and writes the slip's one row with the company header, in one
// transaction. Without a Company row in the company file the write fails (error 3021) and Printing keeps
// what it held.
void writeVoucherSlip(RegistryFile registry, CompanyFile company, VoucherType type, const VoucherSlip &slip);

// The templates in the program folder.
QString voucherTemplateName(VoucherType type);

} // namespace pagelark
