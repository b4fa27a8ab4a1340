#pragma once
// Twips and Windows colour values: the units the window layouts and themes are written in.

#include "platform/data/ValueText.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <cstdint>

namespace pl {

// The window layouts assume a 96-dpi screen: 15 twips to a pixel.
inline constexpr int TwipsPerPixel = 15;

inline int twipsToPixels(double twips)
{
    return static_cast<int>(roundHalfEven(twips / TwipsPerPixel));
}

inline double pixelsToTwips(double pixels)
{
    return pixels * TwipsPerPixel;
}

inline QRect twipsToPixels(const QRect &twips)
{
    return QRect(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                 twipsToPixels(twips.height()));
}

inline QSize twipsToPixels(const QSize &twips)
{
    return QSize(twipsToPixels(twips.width()), twipsToPixels(twips.height()));
}

// A Windows colour value is &H00BBGGRR: red in the low byte.
inline QColor vbColor(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

} // namespace pl
