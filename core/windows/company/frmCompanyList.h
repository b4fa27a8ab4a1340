#pragma once
// The company list: finds the company folders below a root, lists their companies, and opens the
// chosen one or goes on to create a new one.

#include "core/rules/company/CompanyFolders.h"
#include "core/windows/controls/ChildWindow.h"

#include <QFutureWatcher>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace pagelark {

class frmCompanyList : public ChildWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmCompanyList"};

    explicit frmCompanyList(QWidget *parent = nullptr);
    ~frmCompanyList() override;

    QLabel *lblHeader;
    QLabel *lblSearch;
    QPushButton *cmdNew;
    QPushButton *cmdClose;
    QLabel *Label5;
    QLineEdit *txtPath;
    QPushButton *cmdEdit;
    QTreeWidget *Lv1;
    QLabel *Label4;
    QLineEdit *txtSearch;
    QLabel *lblLastEntry;
    QTimer *Timer2;

    // Empties the list and walks the folders again.
    void GetLoadAllCompany();
    // The folder walk from the root in the path box; the timer reads what it finds.
    void FindFilesAPI();
    // Puts the registry's company root into the path box.
    void pathload();
    // Opens the company of the selected row and goes on to the sign-in.
    void GetLoadCompany();

    void cmdNew_Click();
    void cmdClose_Click();
    void cmdEdit_Click();

    // True while company files found by the last walk are still being read.
    bool isReading() const;

protected:
    bool previewKey(QKeyEvent *event) override;

private:
    void Timer2_Timer();
    void listBatchRead();
    void Lv1_ItemClick(QTreeWidgetItem *item);
    void Lv1_DblClick();
    bool Lv1_KeyPress(QKeyEvent *event);
    void openInFileBrowser(int column);
    void rescan();
    void addRow(const CompanyListRow &row);

    QString m_filter;
    QStringList m_folders;
    qsizetype m_readCount = 0;
    // Each walk starts a new generation; readings of an older walk are dropped.
    int m_generation = 0;
    int m_batchGeneration = -1;
    QFutureWatcher<FolderReading> m_batch;
};

} // namespace pagelark
