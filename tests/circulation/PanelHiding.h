#pragma once
// The ways a librarian hides a search panel without picking a row: Esc, the window's Close button and a
// click on the panel's title strip.

#include "circulation/windows/SearchPanel.h"
#include "tests/support/WindowKeys.h"

#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QtTest>

namespace circtest {

enum class PanelHiding { Escape, CloseButton, TitleStrip };

struct PanelHidingRow
{
    const char *name;
    PanelHiding way;
};

inline QList<PanelHidingRow> panelHidings()
{
    return {{"Esc", PanelHiding::Escape},
            {"Close button", PanelHiding::CloseButton},
            {"title strip", PanelHiding::TitleStrip}};
}

inline void hideWithoutPick(PanelHiding way, pagelark::SearchPanel *panel, QPushButton *closeButton)
{
    switch (way) {
    case PanelHiding::Escape:
        pltest::pressKey(Qt::Key_Escape);
        break;
    case PanelHiding::CloseButton:
        QTest::mouseClick(closeButton, Qt::LeftButton);
        break;
    case PanelHiding::TitleStrip:
        QTest::mouseClick(panel->lblClose, Qt::LeftButton);
        break;
    }
    QApplication::processEvents();
}

} // namespace circtest

Q_DECLARE_METATYPE(circtest::PanelHiding)
