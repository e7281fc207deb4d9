#pragma once

#include "ZephraGUI/Common/widget_Meter.h"

#include "UI/GUIWidget/gui_PAButton.h"

#include <QByteArray>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>

namespace ZEPHRA {

// One row of the plate geometry, by style.
struct PlateStyleGeometry {
    int32_t width;
    int32_t height;
    int32_t chipX;
    int32_t chipY;
    int32_t subTextX;
    int32_t subTextY;
    int32_t subTextHeight;
    int32_t subTextFont;
    int32_t nameMargin;
    int32_t nameY;
    int32_t nameHeight;
    int32_t nameFont;
};

// Where a plate draws its 8 x 8 signal indicator.
extern const QRect plateIndicatorRect;

// The pressable name tile of the patching screens, drawn once into a cached picture from an
// image family chosen by a prefix, in one of four styles (0 small with a signal indicator,
// 1 normal, 2 and 3 tall; 3 carries a badge for an output port's kind). The subclasses supply
// the point: a patch source or a port. GUI thread only.
class Widget_AbstractPlate : public UIWidgets::PAButton {
    Q_OBJECT
public:
    static constexpr int32_t kStyleCount = 4;
    static constexpr int32_t kNoBadge = 11;

    // A style outside 0..3 counts as 1, a popup flag above 1 as 0.
    Widget_AbstractPlate(QWidget* parent, int32_t style, int32_t selectionCorners, int32_t popup, bool jumpMark,
        const QString& imagePrefix, int32_t pressDelay);
    ~Widget_AbstractPlate() override;

    static const PlateStyleGeometry& geometryOf(int32_t style);

    // The colour name (slot 3, else "Gray"), the icon name (slot 4, else "Blank"), the name.
    virtual QString colorName() const;
    virtual QString iconName() const;
    virtual QString nameText() const = 0;
    virtual int32_t bindLabelParameters() = 0;

    // Corner bits 0..3: top-left, top-right, bottom-left, bottom-right. 0.
    int32_t setSelected(int32_t corners);
    // Marks the picture stale and repaints. 0.
    int32_t invalidate();
    // Repaints only the indicator, when the plate has a meter and the lamp's look changed. 0.
    int32_t updateMeterIndicator();
    // The port kind whose badge a style-3 plate shows (2, 5, 7, 9; others none).
    void setBadgeKind(int32_t kind);

    int32_t plateStyle() const { return m_style; }
    int32_t selectionCorners() const { return m_selectionCorners; }
    bool hasMeter() const { return m_meter != nullptr; }
    const Widget_Meter::ZephraMeterAccessor* meter() const { return m_meter.get(); }
    // The indicator image for the meter's current level.
    QString indicatorImage() const;
    // Which of the four lamp looks the level gives (0 dark .. 3 over).
    int32_t indicatorIndex() const;
    // How the sub-text and the name are drawn now.
    QColor nameColour() const;
    bool isNameStruckOut() const;

    int32_t press(uint32_t sources) override;
    int32_t release(uint32_t sources) override;
    int32_t clearChangedFlag() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

protected:
    // What the subclass knows of its point.
    virtual bool isEmptyPoint() const = 0;
    // The name drawn grey (styles 2 and 3).
    virtual bool isNameGreyed() const = 0;
    // The name struck through (styles 1 to 3).
    virtual bool isNameStruck() const = 0;
    // The layers only a patch plate has (colour chip, sub-text); the base draws none.
    virtual void paintSourceLayers(QPainter& painter, const QColor& textColour);

    // Replaces the meter (none for a null source); the state drawn last is forgotten, the
    // picture stale.
    void takeMeter(std::unique_ptr<Widget_Meter::ZephraMeterAccessor> meter);
    // The meter of a patch source of `patchKind` and `number`; none where the table has none.
    static std::unique_ptr<Widget_Meter::ZephraMeterAccessor> meterOfPatch(
        int32_t patchKind, int32_t number, bool portPlate);
    static constexpr int32_t kMixerTypeWithoutDante = 5;
    static constexpr int32_t kMixerTypeWithDante = 6;
    static int32_t currentMixerType();

    const QString& imagePrefix() const { return m_imagePrefix; }
    bool isPopup() const { return m_popup != 0; }
    const PlateStyleGeometry& geometry() const { return geometryOf(m_style); }

    void paintEvent(QPaintEvent* event) override;

private:
    void addFaces();
    void paintPicture(QPainter& painter);
    void paintName(QPainter& painter, const QColor& colour);
    void paintSelection(QPainter& painter);

    int32_t m_style;
    int32_t m_selectionCorners;
    int32_t m_popup;
    bool m_jumpMark;
    QString m_imagePrefix;
    QPixmap m_cache;
    bool m_stale = true;
    int32_t m_drawnState = -1;
    int32_t m_badgeKind = kNoBadge;
    std::unique_ptr<Widget_Meter::ZephraMeterAccessor> m_meter;
    // The look the last meter pass repainted; -1 before the first.
    int32_t m_shownIndicator = -1;
    // The face images: the button keeps pointers to them.
    QByteArray m_offImage;
    QByteArray m_onImage;
};

} // namespace ZEPHRA
