#pragma once
// What the company details, users and positions windows share.

#include <QString>

class QIcon;
class QLineEdit;
class QTreeWidget;
class QWidget;

namespace pagelark {

// Puts a stored text into a box whole: a box that limits typing to fewer characters widens its limit
// for this text rather than cut it, so saving never shortens what was stored.
void showWhole(QLineEdit *box, const QString &text, int typingLimit);

// The key kept in a list row's hidden first column.
qint64 rowKey(const QTreeWidget *list);

// A small eye for the buttons that show or mask a typed password.
QIcon eyeIcon();

} // namespace pagelark
