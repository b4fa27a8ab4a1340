#pragma once

#include <QIcon>
#include <QList>

namespace pagelark {

// The twelve pictures of the menu buttons, in menu order.
QList<QIcon> menuIcons();

} // namespace pagelark
