#pragma once
// The pending books list: every book copy out on loan, with its borrower and issue date.

#include "registers/windows/CirculationListWindow.h"

#include <QLatin1StringView>

namespace pagelark {

class frmPendingBooks : public CirculationListWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmPendingBooks"};

    explicit frmPendingBooks(QWidget *parent = nullptr);

    // The "&OK" button of the band.
    QPushButton *cmdNew;

protected:
    std::vector<ListRow> readRows(RegisterStore &store) override;
    void openRow(qint64 key) override;
};

} // namespace pagelark
