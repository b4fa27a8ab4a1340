/*
 * Helpers that colour, size and place widgets: colours go through pl::vbColor into palette roles,
 * fonts are set by point size, and places are converted from twips to pixels.
 */
#include "core/windows/controls/Styling.h"

#include "platform/widgets/Geometry.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace pagelark {

namespace {

void setColours(QWidget *widget, std::initializer_list<QPalette::ColorRole> roles, std::uint32_t colour)
{
    // Works on a copy of the widget's palette, so roles not named keep their colours.
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : roles)
        palette.setColor(role, pl::vbColor(colour));
    widget->setPalette(palette);
}

} // namespace

void fillColour(QWidget *widget, std::uint32_t colour)
{
    setColours(widget, {QPalette::Window}, colour);
    // Without auto-fill, a plain widget does not paint its Window colour.
    widget->setAutoFillBackground(true);
}

void textColour(QWidget *widget, std::uint32_t colour)
{
    setColours(widget, {QPalette::WindowText, QPalette::Text}, colour);
}

void fieldColours(QWidget *field, std::uint32_t back, std::uint32_t text)
{
    setColours(field, {QPalette::Base}, back);
    // The back and text colours are set in separate calls, so each can differ.
    setColours(field, {QPalette::Text}, text);
}

void setFontSize(QWidget *widget, double points, bool bold)
{
    QFont font = widget->font();
    font.setPointSizeF(points);
    font.setBold(bold);
    widget->setFont(font);
}

QLabel *boldLabel(const QString &text, double points)
{
    auto *label = new QLabel(text);
    // setFontSize's bold defaults to true, which makes the label bold.
    setFontSize(label, points);
    return label;
}

QFont programFont(const QString &family, double points, bool bold, bool italic)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont calibri(double points, bool bold, bool italic)
{
    return programFont(QStringLiteral("Calibri"), points, bold, italic);
}

void placeTwips(QWidget *widget, const QRect &twips)
{
    widget->setGeometry(pl::twipsToPixels(twips));
}

} // namespace pagelark
