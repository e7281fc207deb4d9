#pragma once

#include "UI/GUISystem/gui_LocalValue.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

namespace ZEPHRA {

// The module thumbnail of one effect of a channel: a channel's send to effect 1 or 2 (level
// bar, pre/post, on), or the effect an effect bus feeds (dry/wet balance). GUI thread only.
class Widget_ModuleThumbFX : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    enum FxThumbKind : int32_t { SendToFx1 = 0, SendToFx2 = 1, FxBusEffect = 3 };
    enum Slot : uint32_t {
        SlotPluginName = 2,
        SlotBusColour = 3,
        SlotBypass = 4,
        SlotBalance = 5,
        SlotPre = 6,
        SlotSendOn = 7,
        SlotSendLevel = 8,
        SlotChannelOn = 9,
        SlotFaderLevel = 10,
        SlotFirstDca = 11,
    };
    static constexpr int32_t kDcaCount = 8;
    static constexpr int32_t kBarSteps = 62;

    Widget_ModuleThumbFX(QWidget* parent, int32_t kind, const QString& displayName, int32_t moduleIndex, int32_t style);

    int32_t setThumbChInfo(const ZephraChInfo& channel) override;
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t paintContent(QPainter& painter) override;
    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override;
    bool acceptsFocus() override { return true; }

    // The send level bar, 0 to 62 pixels.
    int32_t sendBarLength() const;
    // The level bar image of the current bypass, send and bus colour.
    QString sendBarImage() const;
    const QString& displayName() const { return m_displayName; }
    int32_t effectIndex() const { return m_effectIndex; }

private:
    bool isSlotOn(uint32_t slot) const;
    int32_t intOf(uint32_t slot) const;
    QString textOf(uint32_t slot) const;
    uint32_t positionOf(uint32_t slot, uint32_t steps) const;
    void bindSlots();
    void paintSend(QPainter& painter, qreal opacity);
    void paintBalance(QPainter& painter, qreal opacity);

    UIWidgets::LocalValue m_value;
    int32_t m_kind;
    QString m_displayName;
    bool m_sendMode;
    int32_t m_offsetY = 0;
    // The effect number of the aliases: the constructor's module index, or the bus number.
    int32_t m_effectIndex;
};

} // namespace ZEPHRA
