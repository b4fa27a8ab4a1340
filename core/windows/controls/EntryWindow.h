#pragma once
// The base of the entry windows: the mode its main button shows, the signed-in position's rights,
// clearing the fields, opening a stored record for modification by its key, and deleting it.

#include "core/rules/lists/EntryFormMode.h"
#include "core/rules/records/Refusal.h"
#include "core/rules/session/RightsRow.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"

#include <QList>
#include <functional>
#include <optional>
#include <variant>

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

    // What the store answers to a delete: why it refused (the entry stays in the window), or the
    // message saying the entry is gone.
    template<typename Field = ValueField>
    using DeleteAnswer = std::variant<Refusal<Field>, QString>;

    // Deleting the opened entry: what the window asks and says, and the store's part.
    template<typename Field = ValueField>
    struct Deletion
    {
        // False when no entry is opened: the window says nothingOpened and asks nothing.
        bool opened = true;
        QString nothingOpened;
        // Refuses before the question is asked (an entry still in use); none: nothing to check first.
        std::function<std::optional<Refusal<Field>>()> check;
        // Asked with Yes and No under an empty title; anything but Yes deletes nothing.
        QString question;
        pl::MessageIcon questionIcon = pl::MessageIcon::Question;
        std::function<DeleteAnswer<Field>()> remove;
        // The title of the refusal boxes.
        std::optional<QString> refusalTitle = QString();
        // Empties the window and reloads its list once the entry is gone.
        std::function<void()> reload;
        // How an error on the way is shown.
        ErrorMessage errors;
    };

    // The check, the question, the store's delete, its refusal or its message, and the reload.
    template<typename Field>
    void deleteOpenedEntry(const Deletion<Field> &deletion)
    {
        guarded(
            this,
            [this, &deletion] {
                if (!deletion.opened) {
                    tell(this, deletion.nothingOpened, pl::MessageIcon::Information);
                    return;
                }
                if (deletion.check) {
                    if (const std::optional<Refusal<Field>> refusal = deletion.check()) {
                        tell(this, *refusal, nullptr, deletion.refusalTitle);
                        return;
                    }
                }
                if (!pl::askYesNo(this, deletion.question, QString(), deletion.questionIcon))
                    return;
                const DeleteAnswer<Field> answer = deletion.remove();
                if (const auto *refusal = std::get_if<Refusal<Field>>(&answer)) {
                    tell(this, *refusal, nullptr, deletion.refusalTitle);
                    return;
                }
                tell(this, std::get<QString>(answer), pl::MessageIcon::Information);
                deletion.reload();
            },
            deletion.errors);
    }

private:
    QString m_rightsEntry;
    Controls m_controls;
    EntryMode m_mode = EntryMode::Idle;
};

} // namespace pagelark
