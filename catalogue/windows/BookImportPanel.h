#pragma once
// The book list's spreadsheet import panel: pick a workbook, give the first and last sheet row,
// import. Hidden until the list's Import button shows it.

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pagelark {

class BookImportPanel : public QFrame
{
    Q_OBJECT
public:
    explicit BookImportPanel(QWidget *parent = nullptr);

    QLabel *lblClose;
    QPushButton *cmdSelectExcelFile;
    QLineEdit *txtPath;
    QLineEdit *txtFromRow;
    QLineEdit *txtToRow;
    QPushButton *cmdImportData;

    // The file choice: a chosen workbook goes into the path box, and the path box's workbook gives the
    // To row (the rows of its used range); a workbook that cannot be read leaves the To row as it is.
    void cmdSelectExcelFile_Click();
    // The import of the rows From to To into table Book, in one transaction.
    void GetImportNewRecord();

    // The sample sheet the note names, in the program folder.
    static QString sampleFileName() { return QStringLiteral("Books Data Import.xlsx"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace pagelark
