#pragma once
// Entry fields that take one background colour while they have the focus and another when they lose it.

#include "core/windows/controls/Colours.h"

#include <QColor>
#include <QObject>
#include <QSet>
#include <cstdint>

class QWidget;

namespace pagelark {

class FocusColours : public QObject
{
public:
    // The colours of the entry windows' fields.
    static constexpr std::uint32_t EntryFocused = Colours::FocusBack;
    static constexpr std::uint32_t EntryNormal = Colours::FieldBack;

    FocusColours(std::uint32_t focused, std::uint32_t normal, QObject *parent);

    // colourOnFocus false: the field keeps its colour on receiving the focus and still takes
    // the normal colour on losing it.
    void track(QWidget *field, bool colourOnFocus = true);

    static QColor backgroundOf(const QWidget *field);
    static void setBackground(QWidget *field, const QColor &colour);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor m_focused;
    QColor m_normal;
    QSet<QObject *> m_steady;
};

} // namespace pagelark
