#pragma once
// How the windows colour, size and place their controls. Colours are Windows colour values
// (&H00BBGGRR), places are in twips, as the window layouts are written.

#include <QRect>
#include <QString>
#include <cstdint>

class QFont;
class QLabel;
class QWidget;

namespace pagelark {

// The background of a window, panel, band or label.
void fillColour(QWidget *widget, std::uint32_t colour);
// The text of a label, or of every label in a band or panel; buttons keep theirs.
void textColour(QWidget *widget, std::uint32_t colour);
// The box and text colours of an entry field.
void fieldColours(QWidget *field, std::uint32_t back, std::uint32_t text);

// The widget's own font at this size, bold or not.
void setFontSize(QWidget *widget, double points, bool bold = true);
QLabel *boldLabel(const QString &text, double points);
// A named family at a size; the Windows families are substituted once at start (pl::substituteWindowsFonts).
QFont programFont(const QString &family, double points, bool bold = false, bool italic = false);
// Calibri, the family most windows write in.
QFont calibri(double points, bool bold = false, bool italic = false);

void placeTwips(QWidget *widget, const QRect &twips);
// Puts the widget into the parent at the place and returns it.
template<typename Widget>
Widget *placed(QWidget *parent, const QRect &twips, Widget *widget)
{
    widget->setParent(parent);
    placeTwips(widget, twips);
    return widget;
}

} // namespace pagelark
