#pragma once
// The ribbon's menu model: tabs, groups (categories) and large buttons, filled in call order.

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace pl::ribbon {

struct RibbonTab
{
    QString id;
    QString caption;
};

struct RibbonCat
{
    QString id;
    QString caption;
    QString tab;
    bool dlgButton = false;
};

struct RibbonButton
{
    QString id;
    QString subCat;
    QString caption;
    QPixmap picture;
    bool more = false;
    QString toolTip;
};

class RibbonModel
{
public:
    static constexpr int TabCapacity = 31;
    static constexpr int CatCapacity = 31;
    static constexpr int ButtonCapacity = 91;

    // Each add throws pl::RuntimeError and leaves the model unchanged when it cannot store the entry.
    void addTab(const QString &id, const QString &caption);
    void addCat(const QString &id, const QString &tab, const QString &caption, bool dlgButton);
    void addButton(const QString &id, const QString &subCat, const QString &caption, int picture, bool more = false,
                   const QString &toolTip = {});

    // The host's image list: icons numbered from 1, each taken at imageSize.
    void setImageList(const QList<QIcon> *images, QSize imageSize);

    const QList<RibbonTab> &tabs() const { return m_tabs; }
    const QList<RibbonCat> &cats() const { return m_cats; }
    const QList<RibbonButton> &buttons() const { return m_buttons; }

    QString currentTab() const { return m_currentTab; }
    void setCurrentTab(const QString &id) { m_currentTab = id; }

    bool buttonCenter() const { return m_buttonCenter; }
    void setButtonCenter(bool centre) { m_buttonCenter = centre; }

    // A carriage-return-line-feed pair becomes one blank; a lone CR or LF stays.
    static QString joinLines(const QString &text);

private:
    QPixmap pictureOf(int number) const;

    QList<RibbonTab> m_tabs;
    QList<RibbonCat> m_cats;
    QList<RibbonButton> m_buttons;
    QString m_currentTab;
    bool m_buttonCenter = false;
    const QList<QIcon> *m_images = nullptr;
    QSize m_imageSize;
};

} // namespace pl::ribbon
