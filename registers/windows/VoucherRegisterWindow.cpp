/*
 * Builds the issue and return registers on the shared list window, with the column set and title
 * chosen by the voucher type and two date pickers in the header band giving the range.
 * Construction limits the pickers to the financial year, moves them to the latest voucher date,
 * and then lists. readRows queries the vouchers of the type between the two picker dates, applying
 * the filters. Enter steps from From to To to OK, and a row reopens its voucher in the issue or
 * return window.
 */
#include "registers/windows/VoucherRegisterWindow.h"

#include "core/rules/session/CompanyDatabase.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/ControlKit.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Styling.h"
#include "registers/rules/RegisterStore.h"
#include "registers/windows/VoucherReopen.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pagelark {

namespace {

std::vector<ListColumn> registerColumns(VoucherType type)
{
    const bool issue = type == VoucherType::Issue;
    // Issues get 8 columns and returns get 10; the designed widths total 13900 and 13500 twips,
    // both within the list's 14895.
    std::vector<ListColumn> columns{
        {QStringLiteral("Date"), issue ? 1500 : 1300},
        {QStringLiteral("S.N"), issue ? 1400 : 1300, Qt::AlignHCenter},
        {QStringLiteral("Card No."), issue ? 1500 : 1200},
        {QStringLiteral("Acc. No."), issue ? 1500 : 1200},
        {QStringLiteral("Name"), issue ? 3000 : 2500},
        {QStringLiteral("Roll No."), 1000},
        {QStringLiteral("Title"), issue ? 2500 : 2000},
    };
    if (issue) {
        columns.push_back({QStringLiteral("Author"), 1500});
    } else {
        columns.push_back({QStringLiteral("Days Delay"), 1000});
        columns.push_back({QStringLiteral("Total Fine"), 1000});
        columns.push_back({QStringLiteral("Receipt No."), 1000});
    }
    return columns;
}

QString registerTitle(VoucherType type)
{
    return type == VoucherType::Issue ? QStringLiteral("BOOK ISSUE REGISTER") : QStringLiteral("BOOK RECEIPT REGISTER");
}

QLabel *bandCaption(QWidget *band, const QString &text, const QRect &twips)
{
    // A fresh ControlKit with only the caption font is built on each call.
    QLabel *label = ControlKit({calibri(10, true)}).label(band, twips, text);
    textColour(label, Colours::White);
    return label;
}

DatePicker *picker(QWidget *band, const QRect &twips)
{
    auto *date = placed(band, twips, new DatePicker);
    date->setFont(calibri(10, true));
    date->setDate(QDate::currentDate());
    return date;
}

bool holds(const QWidget *box, const QWidget *focus)
{
    // True when focus is on the box itself or on any widget inside it; a null focus gives false.
    return focus && (focus == box || box->isAncestorOf(focus));
}

} // namespace

VoucherRegisterWindow::VoucherRegisterWindow(VoucherType type, QWidget *parent)
    : CirculationListWindow(type == VoucherType::Issue ? RegisterKind::IssueRegister : RegisterKind::ReceiptRegister,
                            registerTitle(type), 20.25, registerColumns(type), parent),
      m_type(type)
{
    lblFrom = bandCaption(fraHeader, QStringLiteral("From"), QRect(5520, 300, 600, 300));
    dtpFromDate = picker(fraHeader, QRect(6120, 240, 2055, 405));
    lblTo = bandCaption(fraHeader, QStringLiteral("To : "), QRect(8400, 300, 480, 300));
    dtpToDate = picker(fraHeader, QRect(8880, 240, 2055, 405));

    setTabChain({dtpFromDate, dtpToDate, cmdOK, cmdPrint, cmdClose, Lv1, cboSearch, txtSearch, cboSearch1, txtSearch1});
    setFocusProxy(dtpFromDate);

    // The range is set before the offer so that a latest date outside the year is refused, and the
    // list is loaded last with the settled dates. Calling Lv1Load here rather than in the base
    // constructor lets it reach this class's readRows and datesTaken.
    datepickaa();
    maxdaterecord();
    Lv1Load();
}

void VoucherRegisterWindow::datepickaa()
{
    guarded(this, [this] {
        const YearBounds year = RegisterStore(companyDatabase()).financialYear();
        for (DatePicker *date : {dtpFromDate, dtpToDate}) {
            // Only the bounds the year actually has are applied; a missing start or end leaves
            // that side of the picker as it was.
            if (year.start)
                date->setMinimumDate(*year.start);
            if (year.end)
                date->setMaximumDate(*year.end);
        }
    });
}

void VoucherRegisterWindow::maxdaterecord()
{
    attempted([this] {
        RegisterStore store(companyDatabase());
        const std::optional<QDate> latest = m_type == VoucherType::Issue ? store.latestDate(VoucherType::Issue)
                                                                         : store.latestVoucherDate();
        // When there is no voucher at all, both pickers keep the current date set by picker().
        if (!latest)
            return;
        dtpFromDate->offer(*latest);
        dtpToDate->offer(*latest);
    });
}

std::vector<ListRow> VoucherRegisterWindow::readRows(RegisterStore &store)
{
    return store.registerRows(m_type, {dtpFromDate->date(), dtpToDate->date()}, filters());
}

void VoucherRegisterWindow::openRow(qint64 key)
{
    reopenVoucher(this, m_type, key);
}

bool VoucherRegisterWindow::datesTaken()
{
    // The && stops at From: when From refuses its text, To is not taken.
    return dtpFromDate->takeDate() && dtpToDate->takeDate();
}

std::optional<QString> VoucherRegisterWindow::printPeriod() const
{
    return RegisterPrint::periodText(dtpFromDate->date(), dtpToDate->date());
}

bool VoucherRegisterWindow::previewKey(QKeyEvent *event)
{
    const bool enter = event->type() == QEvent::KeyPress
                       && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
    // focusWidget() can be a child editor inside the picker, which is why holds checks ancestry.
    if (enter && holds(dtpFromDate, focusWidget())) {
        dtpToDate->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (enter && holds(dtpToDate, focusWidget())) {
        // Moves to OK without pressing it.
        cmdOK->setFocus(Qt::TabFocusReason);
        return true;
    }
    return CirculationListWindow::previewKey(event);
}

} // namespace pagelark
