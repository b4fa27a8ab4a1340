#pragma once
// The main window's menu: one tab, three groups and the twelve buttons that open the windows.

#include <QString>
#include <vector>

namespace pagelark {

struct MenuTab
{
    QString key;
    QString caption;
};

struct MenuGroup
{
    QString key;
    QString tabKey;
    QString caption;
    bool dialogLauncher;
};

struct MenuButton
{
    QString key;
    QString groupKey;
    QString caption;
    int picture;        // 1-based number in the main window's image list
    QString windowName; // the window the button opens
};

struct MenuModel
{
    std::vector<MenuTab> tabs;
    std::vector<MenuGroup> groups;
    std::vector<MenuButton> buttons;

    static const MenuModel &library();
    // The window a button key opens; "" for a key that opens nothing.
    QString windowForButtonKey(const QString &key) const;
};

} // namespace pagelark
