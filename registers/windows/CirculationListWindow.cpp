/*
 * Builds the window shared by the circulation lists: a coloured header band with the title and OK,
 * Print and Close, the list below it, and a strip with two field/text filter pairs and a read-only
 * count. Subclasses supply the rows through readRows and what a row opens through openRow, and may
 * supply a print period and a date check. Lv1Load and cmdPrint_Click both stop when datesTaken is
 * false. OK and every filter text change reload the list, Print stages the shown rows for the
 * report, and Esc closes the window.
 */
#include "registers/windows/CirculationListWindow.h"

#include "core/rules/session/CompanyDatabase.h"
#include "core/rules/session/DataFiles.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/ControlKit.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Styling.h"
#include "core/windows/preview/frmPrint1.h"
#include "platform/widgets/Geometry.h"
#include "registers/rules/RegisterStore.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pagelark {

namespace {

const ControlKit &kit()
{
    // Built once on first use and shared by every window of this kind.
    static const ControlKit controls({calibri(10, true), programFont(QStringLiteral("Trebuchet MS"), 12, true),
                                      calibri(10, true), Colours::White, Colours::FieldText});
    return controls;
}

QPushButton *bandButton(QWidget *band, const QString &caption, int left)
{
    // All band buttons share the same top and size; the callers space them 1320 twips apart (1200
    // for the button plus 120 between), so OK sits at 11280, Print at 12600 and Close at 13920.
    return kit().button(band, QRect(left, 150, 1200, 525), caption);
}

QComboBox *fieldList(QWidget *strip, const QRect &twips, const QString &chosen)
{
    auto *list = placed(strip, twips, new QComboBox);
    list->addItems(listFieldNames());
    // The combo is not made editable, so this selects the chosen name only when listFieldNames
    // holds it.
    list->setCurrentText(chosen);
    list->setFont(kit().look().boxFont);
    fieldColours(list, Colours::White, Colours::FieldText);
    return list;
}

// A white rule across the band, under or over the title.
void whiteLine(QWidget *band, int left, int top, int width)
{
    auto *line = placed(band, QRect(left, top, width, 15), new QFrame);
    fillColour(line, Colours::White);
}

FieldFilter filterOf(const QComboBox *field, const QLineEdit *text)
{
    // A field name that listFieldNamed does not know falls back to the accession number.
    return {listFieldNamed(field->currentText()).value_or(ListField::AccessionNo), text->text()};
}

} // namespace

CirculationListWindow::CirculationListWindow(RegisterKind kind, const QString &title, double titlePoints,
                                             std::vector<ListColumn> columns, QWidget *parent)
    : ChildWindow(parent), m_kind(kind)
{
    setWindowTitle(title);
    setFixedSize(pl::twipsToPixels(QSize(15225, 8745)));
    fillColour(this, Colours::White);

    fraHeader = placed(this, QRect(0, 0, 15255, 920), new QFrame);
    fillColour(fraHeader, Colours::Band);
    lblHeader = placed(fraHeader, QRect(120, 150, 6000, 570), new QLabel(title));
    lblHeader->setFont(calibri(titlePoints, true));
    textColour(lblHeader, Colours::White);
    // Sized to its text so that the rules above and below match the title's width.
    lblHeader->adjustSize();
    const int titleWidth = int(pl::pixelsToTwips(lblHeader->width()));
    whiteLine(fraHeader, 120, 120, titleWidth);
    // One rule sits 30 twips above the label's top of 150; the other sits at the label's bottom
    // edge.
    whiteLine(fraHeader, 120, 150 + int(pl::pixelsToTwips(lblHeader->height())), titleWidth);
    cmdOK = bandButton(fraHeader, QStringLiteral("&OK"), 11280);
    cmdPrint = bandButton(fraHeader, QStringLiteral("&Print"), 12600);
    cmdClose = bandButton(fraHeader, QStringLiteral("&Close"), 13920);

    // Placed at 960, just below the 920-twip header band.
    Lv1 = placed(this, QRect(120, 960, 14895, 6900), new RecordList(std::move(columns)));
    Lv1->setFont(programFont(QStringLiteral("Trebuchet MS"), 9, true));

    // 7920 is the list's bottom (960 + 6900) plus a 60-twip gap.
    fraFilter = placed(this, QRect(120, 7920, 14955, 780), new QFrame);
    fillColour(fraFilter, Colours::White);
    cboSearch = fieldList(fraFilter, QRect(0, 120, 2475, 450), QStringLiteral("AccessionNo"));
    txtSearch = kit().entryBox(fraFilter, QRect(2490, 120, 4005, 450), 50);
    cboSearch1 = fieldList(fraFilter, QRect(6600, 120, 2475, 450), QStringLiteral("Name"));
    txtSearch1 = kit().entryBox(fraFilter, QRect(9090, 120, 4005, 450), 50);
    Label2 = placed(fraFilter, QRect(13200, 0, 1650, 210), new QLabel(QStringLiteral("No. of Books")));
    Label2->setFont(calibri(8.25, true));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtV1 = placed(fraFilter, QRect(13200, 210, 1650, 450), new QLineEdit);
    txtV1->setReadOnly(true);
    // The count box only shows a number; with no focus policy it is left out of tabbing.
    txtV1->setFocusPolicy(Qt::NoFocus);
    txtV1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtV1->setFont(programFont(QStringLiteral("Trebuchet MS"), 12, true));
    fieldColours(txtV1, Colours::CountBack, Colours::Maroon);

    connect(cmdOK, &QPushButton::clicked, this, &CirculationListWindow::Lv1Load);
    connect(cmdPrint, &QPushButton::clicked, this, &CirculationListWindow::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &ChildWindow::Unload);
    // Every change of a filter text runs the query again; choosing another field alone does not.
    connect(txtSearch, &QLineEdit::textChanged, this, &CirculationListWindow::Lv1Load);
    connect(txtSearch1, &QLineEdit::textChanged, this, &CirculationListWindow::Lv1Load);
    Lv1->onOpen([this](qint64 key) { openRow(key); });
    setPlacement(Placement::TopLeft);
}

FieldFilters CirculationListWindow::filters() const
{
    return {filterOf(cboSearch, txtSearch), filterOf(cboSearch1, txtSearch1)};
}

void CirculationListWindow::Lv1Load()
{
    if (!datesTaken())
        return;
    guarded(this, [this] {
        RegisterStore store(companyDatabase());
        std::vector<ListRow> rows = readRows(store);
        // The count is read before the rows are moved into the list, because the vector is empty
        // after the move.
        const std::size_t count = rows.size();
        Lv1->setRows(std::move(rows));
        txtV1->setText(QString::number(count));
    });
}

void CirculationListWindow::cmdPrint_Click()
{
    if (!datesTaken())
        return;
    guarded(
        this,
        [this] {
            // The staged print carries the register kind, the shown title, the period if there is
            // one, and the visible cell texts of every listed row in list order.
            RegisterPrint(companyFile(), registryFile())
                .stage({m_kind, lblHeader->text(), printPeriod(), Lv1->rowTexts()});
            handOffReport({RegisterPrint::templateName(m_kind), StagingTable::Printing, 115});
        },
        ErrorMessage::information());
}

bool CirculationListWindow::previewKey(QKeyEvent *event)
{
    // Esc closes the window and is consumed; every other event is left to normal handling by
    // returning false.
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape) {
        Unload();
        return true;
    }
    return false;
}

} // namespace pagelark
