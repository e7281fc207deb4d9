#pragma once

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleGateComp.h"

#include <cstdint>

namespace ZEPHRA {

// The "DYN 2" panel of the selected-channel screen: the channel's compressor as a transfer curve
// with a threshold handle, its on and one-knob switches, gain-reduction meter and five parameter
// labels. With one-knob on, the handle and the encoder set the one-knob depth instead of the
// threshold, the labels are disabled, and switching one-knob on asks for confirmation first.
// Module 7, opens "View_SelChComp". GUI thread only.
class Widget_SelChModuleComp : public Widget_SelChModuleGateComp {
    Q_OBJECT
public:
    static constexpr int32_t kModuleId = 7;
    enum Slot : uint32_t {
        SlotOpenModule = 0,
        SlotOn = 1,
        SlotOneKnobOn = 2,
        SlotThreshold = 3,
        SlotGain = 4,
        SlotDepth = 5,
    };
    // The threshold the handle can set, scaled.
    static constexpr int32_t kLowestThreshold = -5400;
    static constexpr int32_t kHighestThreshold = 0;
    // The right class a user needs on the channel to switch one-knob.
    static constexpr int32_t kOneKnobRightClass = 4;

    explicit Widget_SelChModuleComp(QWidget* parent);
    ~Widget_SelChModuleComp() override;

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t refreshPanel() override;
    int32_t createCurve(UIWidgets::PABase* parent) override;
    // One-knob off: the threshold under the centre, held to its limits. One-knob on: the depth
    // for that threshold (the lower, the deeper), the threshold untouched. 0x80000000 when
    // nothing could be written.
    int32_t setThresholdFromHandle(UIWidgets::PAButton* handle, const QPoint& centre) override;
    int32_t grMeterPoint() const override { return 17; }
    int32_t inMeterPoint() const override { return 15; }
    int32_t outMeterPoint() const override { return 18; }

    bool isOneKnobOn() const;
    // The one-knob depth for a scaled threshold: maximum - minimum of the depth less the
    // threshold's step index out of as many steps. 0x80000000 without a depth, threshold or
    // expression.
    int32_t depthForThreshold(int32_t threshold, uint32_t& depth) const;

public slots:
    // Steps the depth with one-knob on, else the threshold.
    int32_t encoderHandle(PAWidget& widget, UIWidgets::HUIEncoderEvent& event, bool& returnConsumed) override;
    // "ButtonOneKnob" is about to switch: switching on waits for "View_ConfirmCompOneKnob",
    // which writes the switch when the user agrees; switching off goes through.
    void confirmStateChangeEvent(UIWidgets::PAButton* pButton, bool& returnConsumed);

private:
    // Labels enabled exactly while one-knob is off.
    void enableLabels();
};

} // namespace ZEPHRA
