#include "ribbon/RibbonModel.h"

#include "platform/errors/RuntimeError.h"

namespace pl::ribbon {

QString RibbonModel::joinLines(const QString &text)
{
    QString joined = text;
    joined.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return joined;
}

void RibbonModel::addTab(const QString &id, const QString &caption)
{
    if (m_tabs.size() >= TabCapacity)
        throw subscriptOutOfRange();
    m_tabs.append({id, joinLines(caption)});
    // The first tab with a key becomes the one whose groups are shown.
    if (m_currentTab.isEmpty())
        m_currentTab = id;
}

void RibbonModel::addCat(const QString &id, const QString &tab, const QString &caption, bool dlgButton)
{
    if (m_cats.size() >= CatCapacity)
        throw subscriptOutOfRange();
    m_cats.append({id, joinLines(caption), tab, dlgButton});
}

void RibbonModel::addButton(const QString &id, const QString &subCat, const QString &caption, int picture, bool more,
                            const QString &toolTip)
{
    if (m_buttons.size() >= ButtonCapacity)
        throw subscriptOutOfRange();
    // The picture is looked up before the button is stored, so a bad number leaves no half-made entry.
    RibbonButton button{id,      subCat,
                        caption, pictureOf(picture),
                        more,    joinLines(toolTip.isEmpty() ? caption : toolTip)};
    m_buttons.append(button);
}

void RibbonModel::setImageList(const QList<QIcon> *images, QSize imageSize)
{
    m_images = images;
    m_imageSize = imageSize;
}

QPixmap RibbonModel::pictureOf(int number) const
{
    if (!m_images)
        throw objectNotSet();
    if (number < 1 || number > m_images->size())
        throw RuntimeError(pl::ErrorNumber::ImageIndexOutOfBounds, QStringLiteral("Index out of bounds"));
    // A copy: later changes to the image list do not reach the button.
    return m_images->at(number - 1).pixmap(m_imageSize);
}

} // namespace pl::ribbon
