#pragma once
// The base of the entry windows: the mode its main button shows, the signed-in position's rights,
// clearing the fields, and opening a stored record for modification by its key.

#include "core/controls/EntryFormMode.h"
#include "core/controls/ChildWindow.h"
#include "core/session/RightsRow.h"

#include <QList>

class QLineEdit;
class QPushButton;

namespace pagelark {

class EntryWindow : public ChildWindow
{
    Q_OBJECT
public:
    EntryMode mode() const { return m_mode; }

    // Shows the window holding the stored record of this key in the "&Update" mode, with the Modify
    // and Delete rights applied. A key without a record leaves the window as it was and says so; an
    // error on the way keeps what was filled so far and the previous mode.
    virtual void openForUpdate(qint64 key);

    // The Add right, applied when the window loads: without it the main button is gone for good.
    void GetUserPositionAdd();
    // The Modify, Delete and Print rights, applied once a record is opened.
    void GetUserPositionModify();

protected:
    // rightsEntry: the window's entry in the rights table.
    explicit EntryWindow(QString rightsEntry, QWidget *parent = nullptr);

    struct Controls
    {
        QPushButton *save = nullptr;   // its caption is the mode
        QPushButton *remove = nullptr; // enabled for an opened record
        QWidget *fieldFrame = nullptr; // enabled while a record is entered or changed
        QWidget *firstField = nullptr; // takes the focus when a record is opened; none: the focus stays
        QList<QLineEdit *> fields;     // emptied by clearFields
        QPushButton *print = nullptr;  // shown by the Print right once a record is opened; none: no Print right
    };
    // Takes the controls and starts in "&New".
    void setControls(Controls controls);

    void setMode(EntryMode mode);
    // The signed-in position's rights row for this window's entry.
    RightsRow positionRights() const;
    // Empties every field and goes back to "&New".
    void clearFields();

    // Fills the fields from the stored record of this key; false when there is none.
    virtual bool loadRecord(qint64 key) = 0;

private:
    QString m_rightsEntry;
    Controls m_controls;
    EntryMode m_mode = EntryMode::Idle;
};

} // namespace pagelark
