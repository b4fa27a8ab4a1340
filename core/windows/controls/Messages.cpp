#include "core/windows/controls/Messages.h"

#include "core/windows/controls/ProposedNumber.h"
#include "core/windows/controls/WindowHelpers.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace pagelark {

namespace {

pl::MessageIcon messageIcon(RefusalIcon icon)
{
    return icon == RefusalIcon::Critical ? pl::MessageIcon::Critical : pl::MessageIcon::Information;
}

// The line a box is typed into: the box itself, an editable list's line, or none (a list to choose from).
QLineEdit *typedLine(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line;
    if (auto *list = qobject_cast<QComboBox *>(box))
        return list->lineEdit();
    return nullptr;
}

// Marked now, the text stays marked when the window takes the focus back from the message box later:
// a box the focus comes back to from another window keeps its selection.
void focusRefusedBox(QWidget *box)
{
    const ProposedNumber::RefusalReturn keepsWhatWasRefused(typedLine(box));
    box->setFocus();
    if (QLineEdit *line = typedLine(box))
        SelectAllText(line);
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(box))
        spin->selectAll();
}

} // namespace

void tell(QWidget *window, const QString &text, QWidget *focus)
{
    tell(window, text, pl::MessageIcon::Information);
    if (focus)
        focusRefusedBox(focus);
}

void tell(QWidget *window, const QString &text, pl::MessageIcon icon, std::optional<QString> title)
{
    pl::showMessage(window, text, icon, std::move(title));
}

void tell(QWidget *window, const Refusal<> &refusal, QWidget *focus, std::optional<QString> title)
{
    tell(window, refusal.text, messageIcon(refusal.icon), std::move(title));
    if (focus)
        focusRefusedBox(focus);
}

} // namespace pagelark
