/*
 * Turns theme numbers into themes, and each theme into its caption colours and the name of its
 * picture folder. Also turns Windows colour values into QColors, looking up the two system colours
 * in a palette. Loads a theme's skin pictures from compiled-in Qt resources, registering those
 * resources on the first load.
 */
#include "ribbon/RibbonTheme.h"

#include "platform/errors/RuntimeError.h"
#include "platform/widgets/Geometry.h"

#include <QFile>
#include <QPalette>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initRibbonSkinResources()
{
    Q_INIT_RESOURCE(ribbon_skins);
}

namespace pl::ribbon {

// Only the two system colours listed in SystemColour come from the palette's active group. Any
// other value, top bit set or not, keeps only its low 24 bits before vbColor, so its top byte is
// dropped.
QColor colourOf(std::uint32_t value, const QPalette &palette)
{
    switch (value) {
    case SystemColour::WindowText:
        return palette.color(QPalette::Active, QPalette::WindowText);
    case SystemColour::ButtonText:
        return palette.color(QPalette::Active, QPalette::ButtonText);
    default:
        return vbColor(value & 0xFFFFFF);
    }
}

Theme themeFromNumber(int number)
{
    switch (number) {
    case 1:
        return Theme::Blue;
    case 2:
        return Theme::Silver;
    default:
        return Theme::Black;
    }
}

ThemeColours themeColours(Theme theme)
{
    switch (theme) {
    case Theme::Blue:
        return {0xB86A3E, 0x8B4215, 0x8B4215, 0x8B4215, 0xDAB08E, 0x8B4215};
    case Theme::Silver:
        return {0x6A625C, 0x6A625C, 0x6A625C, 0x6A625C, 0xDDD4D0, 0x6A625C};
    case Theme::Black:
        break;
    }
    // Black, and any theme value outside the enum, falls through to here. Its buttonCaption is a
    // system colour, so colourOf needs a palette to resolve it.
    return {0xFFFFFF, 0xFFFFFF, 0x000000, SystemColour::WindowText, 0x464646, 0xFFFFFF};
}

QString themeName(Theme theme)
{
    switch (theme) {
    case Theme::Blue:
        return QStringLiteral("BLUE");
    case Theme::Silver:
        return QStringLiteral("SILVER");
    case Theme::Black:
        break;
    }
    return QStringLiteral("BLACK");
}

void registerSkinResources()
{
    // A function-local static is initialised once, thread-safely, so Q_INIT_RESOURCE runs only on
    // the first call however many pictures load later.
    static const bool registered = [] {
        initRibbonSkinResources();
        return true;
    }();
    (void)registered;
}

QPixmap loadSkinPicture(int id, const QString &theme)
{
    registerSkinResources();
    // Theme BLUE and id 127 give :/ribbon/BLUE/127.png. The existence check comes first, so a
    // missing picture and an undecodable one raise different error numbers.
    const QString path = QStringLiteral(":/ribbon/%1/%2.png").arg(theme, QString::number(id));
    if (!QFile::exists(path))
        throw RuntimeError(pl::ErrorNumber::ResourceNotFound,
                           QStringLiteral("Resource with identifier '%1' not found").arg(id));
    QPixmap picture;
    if (!picture.load(path))
        throw RuntimeError(pl::ErrorNumber::InvalidPicture, QStringLiteral("Invalid picture"));
    return picture;
}

} // namespace pl::ribbon
