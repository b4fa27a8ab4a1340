#include "catalogue/rules/LabelBarcodeFit.h"

#include <algorithm>
#include <cmath>

namespace pagelark {

namespace {

// Wide bars 2.5 times the narrow ones, in whole pixels.
constexpr int FineNarrow = 2;
constexpr int FineWide = 5;

LabelBarcodePlan drawnWith(int characters, int pictureHeight, int columns, const LabelRoom &room, int narrow, int wide)
{
    const QSizeF across = room.across(columns);
    const int width = widthWithQuietZone(code39Width(characters, narrow, wide), narrow);
    // As high as the room's shape asks for this width, rounded down so the width still sets the scale.
    const int height = std::max(pictureHeight, int(std::floor(width * across.height() / across.width())));
    return {columns, narrow, wide, height, printedNarrowBarMm(QSize(width, height), narrow, across)};
}

} // namespace

double printedNarrowBarMm(const QSize &picture, int narrowPixels, const QSizeF &roomMm)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return 0.0;
    const double millimetresPerPixel = std::min(roomMm.width() / picture.width(), roomMm.height() / picture.height());
    return narrowPixels * millimetresPerPixel;
}

std::optional<LabelBarcodePlan> planLabelBarcode(int characters, int pictureHeight, const LabelRoom &room)
{
    if (characters < 0 || pictureHeight <= 0 || room.pictureMm.isEmpty())
        return std::nullopt;
    for (int columns = 1; columns <= std::max(1, room.columns); ++columns) {
        // The fewest pixels that make half a millimetre when the picture fills the room's height.
        const double heightPitch = room.across(columns).height() / pictureHeight;
        const int twiceNarrow = std::max(1, int(std::ceil(TwiceWideFromMm / heightPitch - 1e-9)));
        const LabelBarcodePlan twice = drawnWith(characters, pictureHeight, columns, room, twiceNarrow,
                                                 2 * twiceNarrow);
        if (twice.narrowMm >= TwiceWideFromMm)
            return twice;
        const LabelBarcodePlan fine = drawnWith(characters, pictureHeight, columns, room, FineNarrow, FineWide);
        if (fine.narrowMm >= NarrowestLabelBarMm)
            return fine;
    }
    return std::nullopt;
}

int longestLabelBarcode(int pictureHeight, const LabelRoom &room)
{
    // Every character widens the code, so the first text that does not fit ends the count.
    int characters = 0;
    while (characters < 10000 && planLabelBarcode(characters + 1, pictureHeight, room))
        ++characters;
    return characters;
}

} // namespace pagelark
