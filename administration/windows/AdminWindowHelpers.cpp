/*
 * Shared helpers for the administration windows: one puts stored text into a line edit without
 * cutting it, one reads the key from a tree list's current row, and one draws the eye icon in
 * code.
 */
#include "administration/windows/AdminWindowHelpers.h"

#include "platform/errors/RuntimeError.h"
#include "platform/widgets/Prompts.h"

#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTreeWidget>
#include <algorithm>

namespace pagelark {

void showWhole(QLineEdit *box, const QString &text, int typingLimit)
{
    // The limit grows only when the text is longer. With a limit of 50, a stored 60-character text
    // sets the limit to 60 and a 20-character text keeps it at 50.
    box->setMaxLength(std::max(typingLimit, int(text.size())));
    box->setText(text);
    // A text longer than the box then shows from its start, not its end.
    box->setCursorPosition(0);
}

qint64 rowKey(const QTreeWidget *list)
{
    const QTreeWidgetItem *item = list->currentItem();
    if (!item)
        throw pl::objectNotSet(); // a double-click with no row chosen
    // The key is stored under Qt::UserRole in column 0; a row with nothing stored there gives 0.
    return item->data(0, Qt::UserRole).toLongLong();
}

QIcon eyeIcon()
{
    // The eye is drawn at 32 by 32 on a clear ground. Two curves from (2,16) to (30,16), bent
    // towards (16,2) and (16,30), make the lid. Circles of radius 6 and 2.5 at the centre make the
    // iris and pupil.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath lid;
    lid.moveTo(2, 16);
    lid.quadTo(16, 2, 30, 16);
    lid.quadTo(16, 30, 2, 16);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 2.5));
    painter.setBrush(Qt::white);
    painter.drawPath(lid);
    painter.setBrush(QColor(0x2a, 0x5d, 0xa8));
    painter.drawEllipse(QPointF(16, 16), 6, 6);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(16, 16), 2.5, 2.5);
    return QIcon(picture);
}

} // namespace pagelark
