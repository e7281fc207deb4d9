#pragma once

#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"

#include <cstdint>

namespace ZEPHRA {

// A selectable channel (or stereo pair) of CH LINK SET: its label, name (slot 2) and link group
// (slot 3) from the model, the selection local. GUI thread only.
class Widget_ChLinkSetButton : public UIWidgets::PAButton {
    Q_OBJECT
public:
    static constexpr int32_t kWidth = 78;
    static constexpr int32_t kHeight = 49;
    static constexpr uint32_t kNameSlot = 2;
    static constexpr uint32_t kGroupSlot = 3;

    // Face positions 0 left, 1 inner, 2 right.
    Widget_ChLinkSetButton(int32_t position, QWidget* parent, const ZephraChInfo& channel);

    int32_t bindChannel(const ZephraChInfo& channel);
    const ZephraChInfo& channel() const { return m_channel; }
    // 0 input channel, 1 stereo-input pair, 2 effect-return pair; -1 for other kinds.
    int32_t kindIndex() const { return m_kindIndex; }
    int32_t linkGroup() const;
    bool isSelected() const { return state() != 0; }
    // Emits no `selectedChanged`.
    int32_t setSelected(bool selected);
    // Through the channel-link engine; 0x80000000 for an id outside 0..9 (nothing written).
    int32_t setLinkGroup(int32_t group);

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t release(uint32_t sources) override;

signals:
    // Only for the user's presses; true when now selected.
    void selectedChanged(ZEPHRA::Widget_ChLinkSetButton* button, bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ZephraChInfo m_channel;
    int32_t m_kindIndex = -1;
};

} // namespace ZEPHRA
