#pragma once
// KiteRibbon: the ribbon menu of the main window. The host fills its model (tabs, groups, large
// buttons), picks a colour theme and hands it an image list; the ribbon lays itself out, lights what
// lies under the pointer and reports clicks through TabClick, CatClick and ButtonClick.

#include "ribbon/RibbonHover.h"
#include "ribbon/RibbonLayout.h"
#include "ribbon/RibbonModel.h"
#include "ribbon/RibbonScene.h"

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QVariantMap>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace pl::ribbon {

class KiteRibbon : public QWidget
{
    Q_OBJECT

public:
    explicit KiteRibbon(QWidget *parent = nullptr);

    // Applies the size rule, then lays out the tab strip and the groups of the current tab.
    void Refresh();
    // Applies the size rule only: the ribbon is as tall as its background strip less 390 twips.
    void Resize();

    // The adds throw pl::RuntimeError (error 9 when full; AddButton also 91 without an image list
    // and the image list's index error for a bad picture number) and then store nothing.
    void AddTab(const QString &zID, const QString &zCaption);
    void AddCat(const QString &zID, const QString &zTab, const QString &zCaption, bool zDlgButton);
    void AddButton(const QString &zID, const QString &zSubCat, const QString &zCaption, int zPicture,
                   bool zMore = false, const QString &zToolTip = {});

    // 0 BLACK, 1 BLUE, 2 SILVER; other numbers store 0. Setting applies the theme at once.
    int theme() const { return m_theme; }
    void setTheme(int theme);

    bool buttonCenter() const { return m_model.buttonCenter(); }
    void setButtonCenter(bool centre);

    // The host's image list: button pictures numbered from 1, taken at imageSize.
    void setImageList(const QList<QIcon> *images, QSize imageSize = QSize(32, 32));

    // Picture 141 of the current theme: the host window's background.
    QPixmap loadBackground() const;

    // Windows colour values of the control surface.
    std::uint32_t backColor() const { return m_backColor; }
    std::uint32_t foreColor() const { return m_foreColor; }
    std::uint32_t tabCaptionColor() const { return m_tabCaptionColor; }
    std::uint32_t currentTabCaptionColor() const { return m_currentTabCaptionColor; }

    QString currentTab() const { return m_model.currentTab(); }

    // Read access to the model and the placed pieces.
    const RibbonModel &model() const { return m_model; }
    const RibbonScene &scene() const { return m_scene; }

    // The host form's saved settings: values equal to their defaults are left out.
    QVariantMap storedProperties() const;
    // Restores "Theme" and "ButtonCenter" as they are, without applying the theme.
    void restoreProperties(const QVariantMap &properties);

    QSize sizeHint() const override;

signals:
    void TabClick(const QString &id, const QString &caption);
    void CatClick(const QString &id, const QString &caption);
    void ButtonClick(const QString &id, const QString &caption);
    // A stored property was changed and should be saved.
    void propertyChanged(const QString &name);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct PieceRef
    {
        PieceSet set;
        int index;
    };

    void applyTheme();
    void applySizeRule();
    void pointerMovedOver(PieceRef piece);
    void pressedOn(PieceRef piece);
    void releasedOn(PieceRef piece);
    void clickedOn(PieceRef piece);
    void selectTab(int index);
    std::optional<PieceRef> pieceAt(QPoint pixel) const;

    RibbonModel m_model;
    RibbonScene m_scene;
    RibbonLayout m_layout{m_model, m_scene};
    RibbonHover m_hover{m_scene};

    int m_theme = 0;
    std::uint32_t m_backColor = 0x404040;
    std::uint32_t m_foreColor = 0x80000012;
    std::uint32_t m_tabCaptionColor = 0;
    std::uint32_t m_currentTabCaptionColor = 0;

    // The piece a mouse button went down on keeps the mouse until every button is up.
    std::optional<PieceRef> m_captured;
    bool m_leftPressCanClick = false;
};

} // namespace pl::ribbon
