/*
 * Builds each label, entry box and button of a window by handing it to placed() with its twips
 * rectangle, then gives it the font and colours the kit's ControlLook holds. The three-argument
 * label passes the look's label font to the four-argument one, and link builds on that.
 */
#include "core/windows/controls/ControlKit.h"

#include "core/windows/controls/Styling.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pagelark {

ControlKit::ControlKit(ControlLook look) : m_look(std::move(look)) {}

QLabel *ControlKit::label(QWidget *parent, const QRect &twips, const QString &text) const
{
    return label(parent, twips, text, m_look.labelFont);
}

QLabel *ControlKit::label(QWidget *parent, const QRect &twips, const QString &text, const QFont &font) const
{
    auto *item = placed(parent, twips, new QLabel(text));
    item->setFont(font);
    return item;
}

QLabel *ControlKit::link(QWidget *parent, const QRect &twips, const QString &text, std::uint32_t colour) const
{
    // A copy, so the look's label font itself stays without the underline.
    QFont font = m_look.labelFont;
    font.setUnderline(true);
    QLabel *item = label(parent, twips, text, font);
    textColour(item, colour);
    item->setCursor(Qt::PointingHandCursor);
    return item;
}

QLineEdit *ControlKit::entryBox(QWidget *parent, const QRect &twips, int maxLength) const
{
    auto *box = placed(parent, twips, new QLineEdit);
    // Zero or a negative length leaves the line edit's default limit.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    box->setFont(m_look.boxFont);
    // Both colours must be set: one alone is ignored, and the box keeps the window's colours.
    if (m_look.boxBack && m_look.boxText)
        fieldColours(box, *m_look.boxBack, *m_look.boxText);
    return box;
}

QPushButton *ControlKit::button(QWidget *parent, const QRect &twips, const QString &caption) const
{
    auto *item = placed(parent, twips, new QPushButton(caption));
    item->setFont(m_look.buttonFont);
    // Otherwise the button's own autoDefault setting stands.
    if (m_look.enterPressesButtons)
        item->setAutoDefault(true);
    return item;
}

} // namespace pagelark
