/*
 * Draws each cell of a view column as a push button with one fixed caption, and turns a left press
 * and release inside the same cell, or Space on a cell, into clicked(row, column). editorEvent
 * records the pressed cell in m_pressed and clears it on every release. paint draws the button
 * sunken while m_pressed names its cell, so the look follows the mouse. sizeHint only has to make
 * room for the caption.
 */
#include "core/windows/controls/ButtonCellDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace pagelark {

ButtonCellDelegate::ButtonCellDelegate(QString caption, QObject *parent)
    : QStyledItemDelegate(parent), m_caption(std::move(caption))
{
}

void ButtonCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionButton button;
    // Inset by 2 px at the sides and 1 px at top and bottom, so the buttons of neighbouring cells
    // do not touch.
    button.rect = option.rect.adjusted(2, 1, -2, -1);
    button.text = m_caption;
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    if (m_pressed == index)
        button.state = (button.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
    if (option.state & QStyle::State_HasFocus)
        button.state |= QStyle::State_HasFocus;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

QSize ButtonCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const QFontMetrics metrics(option.font);
    // Caption width plus 16 px, font height plus 8 px: a caption 40 px wide in a font 15 px high
    // asks for 56 by 23.
    return QSize(metrics.horizontalAdvance(m_caption) + 16, metrics.height() + 8);
}

bool ButtonCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
            && option.rect.contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            m_pressed = index;
        // Not consumed, so the view still handles the press as usual.
        return false;
    case QEvent::MouseButtonRelease: {
        // Emits only when the release lands on the cell that was pressed; dragging off the button
        // and letting go cancels the click.
        const bool release = m_pressed == index
                             && option.rect.contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        // Cleared on every release, wherever it lands, so a stale press can never fire later.
        m_pressed = QPersistentModelIndex();
        if (release)
            emit clicked(index.row(), index.column());
        return release;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
            emit clicked(index.row(), index.column());
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace pagelark
