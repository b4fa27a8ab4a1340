/*
 * Offers a choice when the program is about to close. Backup makes a dated archive of the company
 * and registry files under the backup root, then copies it to the folder typed in the path box.
 * The "..." button lets the user pick that folder. Close and Escape both end through the main
 * workspace's closeProgram, passing true and false.
 */
#include "administration/windows/frmAutoBackup.h"

#include "administration/rules/CompanyBackup.h"
#include "core/rules/session/DataFiles.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/MainWorkspace.h"
#include "core/windows/controls/Styling.h"
#include "core/windows/controls/WindowHelpers.h"
#include "platform/data/ProgramFolder.h"
#include "platform/data/Settings.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Prompts.h"

#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pagelark {

frmAutoBackup::frmAutoBackup(QWidget *parent)
    : ChildWindow(parent), txtPath(new QLineEdit), cmdPath(new QPushButton(QStringLiteral("..."))),
      cmdBackup(new QPushButton(QStringLiteral("&Backup"))), cmdClose(new QPushButton(QStringLiteral("&Close")))
{
    setWindowTitle(QStringLiteral("AUTO BACKUP"));
    // The size is given in twips, 7200 by 2400, and converted to pixels. Fixing it keeps the
    // window from being resized.
    setFixedSize(pl::twipsToPixels(QSize(7200, 2400)));
    fillColour(this, Colours::White);

    // The frame's own close button dismisses the window; the program goes on.
    auto *title = boldLabel(QStringLiteral("Auto Backup"), 12);
    auto *strip = new QHBoxLayout;
    strip->addWidget(title);
    strip->addStretch();

    auto *fraDetail = new QGroupBox;
    auto *pathRow = new QHBoxLayout(fraDetail);
    pathRow->addWidget(new QLabel(QStringLiteral("Backup Path : ")));
    pathRow->addWidget(txtPath, 1);
    cmdPath->setFixedWidth(pl::twipsToPixels(450));
    pathRow->addWidget(cmdPath);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdBackup);
    buttons->addWidget(cmdClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(strip);
    layout->addWidget(fraDetail);
    layout->addLayout(buttons);

    connect(cmdBackup, &QPushButton::clicked, this, &frmAutoBackup::cmdBackup_Click);
    connect(cmdPath, &QPushButton::clicked, this, &frmAutoBackup::cmdPath_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmAutoBackup::cmdClose_Click);

    setPlacement(Placement::Centred);
    // This is only the default folder the archive is copied to. The archive itself is first made
    // under backupRoot().
    txtPath->setText(pl::programPath(QStringLiteral("\\Backup\\")));
}

QString frmAutoBackup::backupRoot()
{
    const QString configured = pl::Settings::backupRoot();
    // When the backup root setting is empty, the program folder is used instead.
    return configured.isEmpty() ? pl::programFolder() : configured;
}

void frmAutoBackup::cmdBackup_Click()
{
    // Any error thrown while making or copying the archive is caught by guarded and shown as an
    // information message.
    guarded(
        this,
        [this] {
            const ProgramState &state = program();
            const CompanyBackup backup(backupRoot());
            // The archive is named from the company name and the current date and time. The
            // returned path is what gets copied to the typed folder.
            const QString archive = backup.makeArchive(companyFile(), registryFile(), state.CurrentCompanyName,
                                                       QDateTime::currentDateTime());
            pl::showMessage(this, QStringLiteral("Backup Saved Sucessfully. . ."), pl::MessageIcon::Information,
                            QStringLiteral("Backup Saved"));
            // The copy goes to whatever the path box holds when Backup is pressed, typed or
            // picked.
            CompanyBackup::copyArchive(archive, txtPath->text());
        },
        ErrorMessage::information());
}

void frmAutoBackup::cmdPath_Click()
{
    const QString folder = PickFolder(this, QStringLiteral("Want to browse for Folder?"),
                                      QStringLiteral("My Computer"));
    // An empty result means the picker was cancelled, so the typed path stays as it was.
    if (!folder.isEmpty())
        txtPath->setText(folder);
}

void frmAutoBackup::cmdClose_Click()
{
    // Close passes true to closeProgram; Escape passes false.
    mainWorkspace().closeProgram(true);
}

bool frmAutoBackup::previewKey(QKeyEvent *event)
{
    // Only Escape is handled here. Returning false for every other key lets normal key handling go
    // on.
    if (event->key() != Qt::Key_Escape)
        return false;
    mainWorkspace().closeProgram(false);
    return true;
}

} // namespace pagelark
