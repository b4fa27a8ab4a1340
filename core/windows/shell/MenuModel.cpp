/*
 * Holds the single, fixed menu layout of the main window and maps a pressed button's key to the
 * window it opens. library() builds the model once, as a function-local static, and returns the
 * same object on every call. windowForButtonKey() does not search by key. It reads the key as a
 * number and uses that number as a position in buttons, so it depends on each button's key
 * equalling its own index.
 */
#include "core/windows/shell/MenuModel.h"

#include <cmath>

namespace pagelark {

const MenuModel &MenuModel::library()
{
    // The button keys "0" to "11" must stay equal to their positions in the list, because
    // windowForButtonKey() indexes by them. Reordering the buttons means renumbering the keys.
    // Each groupKey names a group key and each tabKey names a tab key.
    static const MenuModel model{
        {{QStringLiteral("1"), QStringLiteral("Library")}},
        {
            {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Master"), false},
            {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Transaction"), true},
            {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("Library Info."), true},
        },
        {
            {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("New Book Entry"), 1, QStringLiteral("frmBook")},
            {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Library Card"), 2,
             QStringLiteral("frmLibraryCard")},
            {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Group"), 3, QStringLiteral("frmGroup")},
            {QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("List of Books"), 4,
             QStringLiteral("frmBookList")},
            {QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("Book Issue"), 5, QStringLiteral("frmBookIssue")},
            {QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("Issue Register"), 6,
             QStringLiteral("frmBookIssueRegister")},
            {QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("Book Received"), 7,
             QStringLiteral("frmBookReceipt")},
            {QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("Received Register"), 8,
             QStringLiteral("frmBookReceiptRegister")},
            {QStringLiteral("8"), QStringLiteral("2"), QStringLiteral("Ledger"), 9, QStringLiteral("frmLedger")},
            {QStringLiteral("9"), QStringLiteral("2"), QStringLiteral("Pending Book"), 10,
             QStringLiteral("frmPendingBooks")},
            {QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("Library Info."), 11,
             QStringLiteral("frmCompanyInformation")},
            {QStringLiteral("11"), QStringLiteral("3"), QStringLiteral("Users"), 12, QStringLiteral("frmUsers")},
        },
    };
    return model;
}

QString MenuModel::windowForButtonKey(const QString &key) const
{
    bool isNumber = false;
    const double number = key.trimmed().toDouble(&isNumber);
    // " 4 " trims and parses to 4 and returns frmBookIssue. "2.5" fails the floor check, "-1" and
    // "12" fall out of range, and "abc" fails to parse; each of these returns an empty string.
    if (!isNumber || number != std::floor(number) || number < 0 || number >= double(buttons.size()))
        return QString();
    return buttons[size_t(number)].windowName;
}

} // namespace pagelark
