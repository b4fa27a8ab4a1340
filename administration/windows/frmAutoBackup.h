#pragma once
// The window the main window shows instead of closing: back up the company, end the program,
// or dismiss it and go on working.

#include "core/windows/controls/ChildWindow.h"
#include "core/windows/controls/WindowNames.h"

class QLineEdit;
class QPushButton;

namespace pagelark {

class frmAutoBackup : public ChildWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName = windowname::AutoBackup;

    explicit frmAutoBackup(QWidget *parent = nullptr);

    QLineEdit *txtPath;
    QPushButton *cmdPath;
    QPushButton *cmdBackup;
    QPushButton *cmdClose;

    void cmdBackup_Click();
    void cmdPath_Click();
    void cmdClose_Click();

    // The folder that stands for the backup drive.
    static QString backupRoot();

protected:
    bool previewKey(QKeyEvent *event) override;
};

} // namespace pagelark
