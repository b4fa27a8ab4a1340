#pragma once
// Shared by the ribbon tests: the main window's menu model and an image list for it.

#include "ribbon/KiteRibbon.h"

#include <QFontMetrics>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <algorithm>

namespace pl::ribbon::test {

// n distinct 32 x 32 pictures.
inline QList<QIcon> plainIcons(int n)
{
    QList<QIcon> icons;
    for (int i = 0; i < n; ++i) {
        QPixmap picture(32, 32);
        picture.fill(QColor::fromHsv((i * 37) % 360, 160, 200));
        icons.append(QIcon(picture));
    }
    return icons;
}

struct MenuButton
{
    const char *id;
    const char *cat;
    const char *caption;
    int picture;
};

// The menu the main window builds after sign-in: one tab, three groups, twelve buttons.
inline const QList<MenuButton> &mainWindowButtons()
{
    static const QList<MenuButton> buttons = {
        {"0", "1", "New Book Entry", 1}, {"1", "1", "Library Card", 2},      {"2", "1", "Group", 3},
        {"3", "2", "List of Books", 4},  {"4", "2", "Book Issue", 5},        {"5", "2", "Issue Register", 6},
        {"6", "2", "Book Received", 7},  {"7", "2", "Received Register", 8}, {"8", "2", "Ledger", 9},
        {"9", "2", "Pending Book", 10},  {"10", "3", "Library Info.", 11},   {"11", "3", "Users", 12},
    };
    return buttons;
}

inline void buildMainWindowMenu(KiteRibbon &ribbon)
{
    ribbon.AddTab(QStringLiteral("1"), QStringLiteral("Library"));
    ribbon.AddCat(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Master"), false);
    ribbon.AddCat(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Transaction"), true);
    ribbon.AddCat(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("Library Info."), true);
    for (const MenuButton &b : mainWindowButtons())
        ribbon.AddButton(QString::fromLatin1(b.id), QString::fromLatin1(b.cat), QString::fromLatin1(b.caption),
                         b.picture);
}

} // namespace pl::ribbon::test

namespace pl::ribbon::test {

inline QRectF rectOf(const KiteRibbon &ribbon, PieceSet set, int index)
{
    return ribbon.scene().at(set, index).rect;
}

inline bool shown(const KiteRibbon &ribbon, PieceSet set, int index)
{
    return ribbon.scene().at(set, index).visible;
}

// Width in twips of a self-sizing caption: 13 px for tab and group captions, 9 px for buttons.
inline double textWidth(const QString &text, int pixelSize)
{
    const QFontMetrics metrics(RibbonScene::labelFont(pixelSize));
    int widest = 0;
    for (const QString &line : RibbonScene::captionLines(text))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest * 15.0;
}

inline double textHeight(const QString &text, int pixelSize)
{
    const QFontMetrics metrics(RibbonScene::labelFont(pixelSize));
    const int lines = static_cast<int>(RibbonScene::captionLines(text).size());
    return (metrics.height() + (lines - 1) * metrics.lineSpacing()) * 15.0;
}

} // namespace pl::ribbon::test
