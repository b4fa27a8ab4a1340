#pragma once
// The builders of a window's labels, entry boxes and buttons, placed in twips. A window says once how its
// controls look (fonts and entry-box colours) and builds every control through its kit.

#include "core/windows/controls/Colours.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace pagelark {

struct ControlLook
{
    QFont labelFont = QFont();
    QFont boxFont = QFont();
    QFont buttonFont = QFont();
    // No colours: the boxes keep the window's.
    std::optional<std::uint32_t> boxBack = std::nullopt;
    std::optional<std::uint32_t> boxText = std::nullopt;
    // Enter on a focused button presses it.
    bool enterPressesButtons = false;
};

class ControlKit
{
public:
    explicit ControlKit(ControlLook look);

    QLabel *label(QWidget *parent, const QRect &twips, const QString &text) const;
    QLabel *label(QWidget *parent, const QRect &twips, const QString &text, const QFont &font) const;
    // A label that acts as a link: underlined, in its colour, with a hand cursor.
    QLabel *link(QWidget *parent, const QRect &twips, const QString &text, std::uint32_t colour) const;
    // maxLength 0: the box's own limit.
    QLineEdit *entryBox(QWidget *parent, const QRect &twips, int maxLength = 0) const;
    QPushButton *button(QWidget *parent, const QRect &twips, const QString &caption) const;

    const ControlLook &look() const { return m_look; }

private:
    ControlLook m_look;
};

} // namespace pagelark
