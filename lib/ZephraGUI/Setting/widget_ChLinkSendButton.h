#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Setting/widget_ChLinkParamButtonBase.h"

namespace ZEPHRA {

// Switches whether the current link group follows its sends to one bus; shows the bus's label
// and name (slot 2). Send key 3 and above is a blank cell. GUI thread only.
class Widget_ChLinkSendButton : public Widget_ChLinkParamButtonBase {
    Q_OBJECT
public:
    static constexpr int32_t kWidth = 79;
    static constexpr int32_t kHeight = 39;
    static constexpr uint32_t kNameSlot = 2;

    // Send keys 0 "ToMix/On", 1 "ToMatrix/On", 2 "ToFX/On"; face positions as the parameter
    // button's.
    Widget_ChLinkSendButton(int32_t position, int32_t sendKeyIndex, int32_t busIndex, const ZephraChInfo& targetBus,
        QWidget* parent, int32_t group = 0);

    int32_t sendKeyIndex() const { return m_keyIndex; }
    int32_t busIndex() const { return m_bus; }

protected:
    QString flagKey() const override;
    QString flagAddress() const override;
    int32_t flagBus() const override;
    bool toggledFlag() const override;
    void paintLabel(QPainter& painter) override;

private:
    int32_t m_keyIndex;
    int32_t m_bus;
    ZephraChInfo m_target;
};

} // namespace ZEPHRA
