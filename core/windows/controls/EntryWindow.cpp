/*
 * Shared logic of the entry windows: setControls must run before the other methods, since setMode,
 * clearFields and the rights methods use the stored controls. The mode decides the main button's
 * caption and which controls are enabled. The rights row for the signed-in position decides which
 * buttons are visible: Add at load, and Modify, Delete and Print once openForUpdate has loaded a
 * record.
 */
#include "core/windows/controls/EntryWindow.h"

#include "core/rules/session/CompanyDatabase.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"
#include "platform/widgets/Prompts.h"

#include <QLineEdit>
#include <QPushButton>

namespace pagelark {

EntryWindow::EntryWindow(QString rightsEntry, QWidget *parent)
    : ChildWindow(parent), m_rightsEntry(std::move(rightsEntry))
{
}

void EntryWindow::setControls(Controls controls)
{
    m_controls = std::move(controls);
    setMode(EntryMode::Idle);
}

void EntryWindow::setMode(EntryMode mode)
{
    m_mode = mode;
    m_controls.save->setText(entryModeCaption(mode));
    // Any mode but Idle unlocks the fields; the remove button works only on an opened record, in
    // the Updating mode.
    m_controls.fieldFrame->setEnabled(mode != EntryMode::Idle);
    m_controls.remove->setEnabled(mode == EntryMode::Updating);
}

void EntryWindow::clearFields()
{
    for (QLineEdit *field : std::as_const(m_controls.fields))
        field->clear();
    setMode(EntryMode::Idle);
}

RightsRow EntryWindow::positionRights() const
{
    return RightsRow::lookup(companyDatabase(), m_rightsEntry, program().CurrentUserPosition);
}

void EntryWindow::GetUserPositionAdd()
{
    guarded(this, [this] {
        const RightsRow rights = positionRights();
        // A position with no row for this entry leaves the button as it was.
        if (rights.found)
            m_controls.save->setVisible(rights.add);
    });
}

void EntryWindow::GetUserPositionModify()
{
    const RightsRow rights = positionRights();
    if (!rights.found)
        return;
    // Granting Modify never brings back a button the Add right took away.
    if (!rights.modify)
        m_controls.save->hide();
    m_controls.remove->setVisible(rights.remove);
    // A null print button means the window has no Print right to apply.
    if (m_controls.print)
        m_controls.print->setVisible(rights.print);
}

void EntryWindow::openForUpdate(qint64 key)
{
    // Shown before the load, so a missing record or a trapped error still leaves the window on
    // screen.
    Show();
    guarded(this, [this, key] {
        if (!loadRecord(key)) {
            tell(this, QStringLiteral("Record not found"));
            return;
        }
        // The mode changes before the focus moves, so the first field numbers nothing.
        setMode(EntryMode::Updating);
        if (m_controls.firstField)
            m_controls.firstField->setFocus();
        // Applied inside the guard, so an error from the rights lookup is shown like one from
        // loading.
        GetUserPositionModify();
    });
}

} // namespace pagelark
