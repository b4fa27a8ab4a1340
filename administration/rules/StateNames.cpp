/*
 * Holds the names offered in the state box and a table from state names to GST state codes; each
 * is built once, on first use, as a function-local static. completeStateName walks the list in its
 * order to fill in a typed beginning. gstStateCode looks the chosen name up exactly in the table.
 */
#include "administration/rules/StateNames.h"

#include <QHash>

namespace pagelark {

const QStringList &stateList()
{
    // Order matters: completion returns the first entry that matches. An entry that appears again
    // later is therefore never returned by a search a second time.
    static const QStringList states = {
        QStringLiteral("Jammu & Kashmir"),
        QStringLiteral("Andaman & Nicobar Islands"),
        QStringLiteral("Andhra Pradesh"),
        QStringLiteral("Arunachal Pradesh"),
        QStringLiteral("Assam"),
        QStringLiteral("Bihar"),
        QStringLiteral("Chandigarh"),
        QStringLiteral("Chhattisgarh"),
        QStringLiteral("Dadra & Nagar Haveli"),
        QStringLiteral("Daman & Diu"),
        QStringLiteral("Delhi"),
        QStringLiteral("Goa"),
        QStringLiteral("Gujarat"),
        QStringLiteral("Haryana"),
        QStringLiteral("Himachal Pradesh"),
        QStringLiteral("Jammu & Kashmir"),
        QStringLiteral("Jharkhand"),
        QStringLiteral("Karnataka"),
        QStringLiteral("Kerala"),
        QStringLiteral("Lakshdweep"),
        QStringLiteral("Madhya Pradesh"),
        QStringLiteral("Maharashtra"),
        QStringLiteral("Manipur"),
        QStringLiteral("Meghalaya"),
        QStringLiteral("Mizoram"),
        QStringLiteral("Nagaland"),
        QStringLiteral("Odisha"),
        QStringLiteral("Other Territory"),
        QStringLiteral("Pondicherry"),
        QStringLiteral("Punjab"),
        QStringLiteral("Rajasthan"),
        QStringLiteral("Sikkim"),
        QStringLiteral("Tamil Nadu"),
        QStringLiteral("Telengana"),
        QStringLiteral("Tripura"),
        QStringLiteral("Uttar Pradesh"),
        QStringLiteral("Uttarakhand"),
        QStringLiteral("West Bengal"),
        QStringLiteral("Andrapradesh(New)"),
        QStringLiteral("Telengana"),
    };
    return states;
}

std::optional<QString> completeStateName(const QString &typed)
{
    // Empty text matches the first entry, "Jammu & Kashmir", because left(0) is empty. "an" gives
    // "Andaman & Nicobar Islands" ahead of "Andhra Pradesh" because it stands earlier in the list.
    for (const QString &state : stateList()) {
        // left() returns the whole name when the text is longer, so "Goa state" matches nothing.
        // Only the start is compared: "goa" gives "Goa".
        if (state.left(typed.size()).compare(typed, Qt::CaseInsensitive) == 0)
            return state;
    }
    return std::nullopt;
}

std::optional<QString> gstStateCode(const QString &stateName)
{
    // Keys are compared exactly, letter case and blanks included: "Assam" gives "18", but "assam"
    // gives nothing. Different spellings of a state share its code, so "Orissa" and "Odisha" both
    // give "21".
    static const QHash<QString, QString> codes = {
        {QStringLiteral("Jammu and Kashmir"), QStringLiteral("01")},
        {QStringLiteral("Himachal Pradesh"), QStringLiteral("02")},
        {QStringLiteral("Punjab"), QStringLiteral("03")},
        {QStringLiteral("Chandigarh"), QStringLiteral("04")},
        {QStringLiteral("Uttarakhand"), QStringLiteral("05")},
        {QStringLiteral("Haryana"), QStringLiteral("06")},
        {QStringLiteral("Delhi"), QStringLiteral("07")},
        {QStringLiteral("Rajasthan"), QStringLiteral("08")},
        {QStringLiteral("Utter Pradesh"), QStringLiteral("09")},
        {QStringLiteral("Bihar"), QStringLiteral("10")},
        {QStringLiteral("Sikkam"), QStringLiteral("11")},
        {QStringLiteral("Arunachal Pradesh"), QStringLiteral("12")},
        {QStringLiteral("Nagaland"), QStringLiteral("13")},
        {QStringLiteral("Manipur"), QStringLiteral("14")},
        {QStringLiteral("Mizoram"), QStringLiteral("15")},
        {QStringLiteral("Tripura"), QStringLiteral("16")},
        {QStringLiteral("Meghalaya"), QStringLiteral("17")},
        {QStringLiteral("Assam"), QStringLiteral("18")},
        {QStringLiteral("West Bengal"), QStringLiteral("19")},
        {QStringLiteral("Jharkhand"), QStringLiteral("20")},
        {QStringLiteral("Orissa"), QStringLiteral("21")},
        {QStringLiteral("Chhatisgarh"), QStringLiteral("22")},
        {QStringLiteral("Madhya Pradesh"), QStringLiteral("23")},
        {QStringLiteral("Gujarat"), QStringLiteral("24")},
        {QStringLiteral("Daman and Diu"), QStringLiteral("25")},
        {QStringLiteral("Dadra and Nagar Haveli"), QStringLiteral("26")},
        {QStringLiteral("Maharashtra"), QStringLiteral("27")},
        {QStringLiteral("Karnatka"), QStringLiteral("29")},
        {QStringLiteral("Goa"), QStringLiteral("30")},
        {QStringLiteral("Lakshadeep"), QStringLiteral("31")},
        {QStringLiteral("Kerala"), QStringLiteral("32")},
        {QStringLiteral("Tamilnadu"), QStringLiteral("33")},
        {QStringLiteral("Puducherry"), QStringLiteral("34")},
        {QStringLiteral("Andaman & Nicobar Islands"), QStringLiteral("35")},
        {QStringLiteral("Telengana"), QStringLiteral("36")},
        {QStringLiteral("Andhra Pradesh"), QStringLiteral("37")},
        // The state list's own spellings, so that every state chosen from it has its code.
        {QStringLiteral("Jammu & Kashmir"), QStringLiteral("01")},
        {QStringLiteral("Uttar Pradesh"), QStringLiteral("09")},
        {QStringLiteral("Sikkim"), QStringLiteral("11")},
        {QStringLiteral("Odisha"), QStringLiteral("21")},
        {QStringLiteral("Chhattisgarh"), QStringLiteral("22")},
        {QStringLiteral("Daman & Diu"), QStringLiteral("25")},
        {QStringLiteral("Dadra & Nagar Haveli"), QStringLiteral("26")},
        {QStringLiteral("Karnataka"), QStringLiteral("29")},
        {QStringLiteral("Lakshdweep"), QStringLiteral("31")},
        {QStringLiteral("Tamil Nadu"), QStringLiteral("33")},
        {QStringLiteral("Pondicherry"), QStringLiteral("34")},
        {QStringLiteral("Other Territory"), QStringLiteral("97")},
        {QStringLiteral("Andrapradesh(New)"), QStringLiteral("37")},
    };
    // A missing name gives nothing rather than an empty code, so a caller can tell an unknown
    // state from a known one.
    const auto code = codes.constFind(stateName);
    if (code == codes.constEnd())
        return std::nullopt;
    return *code;
}

} // namespace pagelark
