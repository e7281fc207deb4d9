#pragma once

#include "UI/GUIWidget/gui_PAButton.h"

#include <QString>

#include <cstdint>
#include <memory>

class QPixmap;

namespace ZEPHRA {

// The button of one mute group: the group's label ("MUTE1" to "MUTE6", "Mute Safe"), its name
// from the model, the on/off face of the name-plate images and optional rounded corners. Its
// parameter names may hold "#SEL_GRP", replaced by the group number. Everything is drawn into a
// cached image that is redrawn only when a change of look marks it dirty. GUI thread only.
class Widget_MuteGroupButton : public UIWidgets::PAButton {
    Q_OBJECT
public:
    enum SizeVariant : int32_t { kMain = 0, kPopup = 1 };
    // Corner flags: the quarter drawn with the rounded-frame image.
    enum Corner : uint32_t { kTopLeft = 1, kTopRight = 2, kBottomLeft = 4, kBottomRight = 8 };
    static constexpr int32_t kMuteSafeGroup = 6;
    static constexpr uint32_t kNameSlot = 1;

    // Variant 1 is a plain push button with one face, variant 0 a toggle with an off and an on
    // face; `imageBase` is, for example, ":/Common/ChNamePlate/cnp_small".
    Widget_MuteGroupButton(QWidget* parent, int32_t group, int32_t sizeVariant, uint32_t corners, uint32_t popupImages,
        const QString& imageBase, const KVariant& buttonValue);
    ~Widget_MuteGroupButton() override;

    // Rebinds every slot for the new group. 0.
    int32_t setMuteGroup(int32_t group);
    // Marks the cached image dirty and repaints. 0.
    int32_t invalidate();

    int32_t muteGroup() const { return m_group; }
    bool isDirty() const { return m_dirty; }
    int32_t lastDrawnState() const { return m_lastDrawnState; }
    // "MUTE1".."MUTE6", "Mute Safe"; empty from group 7 on.
    static QString groupLabel(int32_t group);

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t press(uint32_t sources) override;
    int32_t release(uint32_t sources) override;
    int32_t clearChangedFlag() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintButton(QPainter& painter);
    void paintCorners(QPainter& painter);
    QString imagePath(const char* suffix) const;
    QColor textColour() const;

    int32_t m_group;
    int32_t m_sizeVariant;
    std::unique_ptr<QPixmap> m_cache;
    bool m_dirty = true;
    uint32_t m_corners;
    uint32_t m_popupImages;
    QString m_imageBase;
    int32_t m_lastDrawnState = -1;
};

} // namespace ZEPHRA
