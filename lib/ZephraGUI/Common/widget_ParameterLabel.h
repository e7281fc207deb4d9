#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"

#include "UI/GUISystem/gui_LocalValue.h"

#include <cstdint>

namespace ZEPHRA {

// A focusable caption-and-value field of the selected-channel dynamics panels: its own text as a
// small caption above the value text of slot 0, a parameter of its channel ("#SEL_CH").
// GUI thread only.
class Widget_ParameterLabel : public Widget_FocusableLabel {
    Q_OBJECT
public:
    static constexpr const char* kFocusFrame = ":/ModuleThumb/thumb_frame_focus";

    explicit Widget_ParameterLabel(QWidget* parent);

    // Stores the channel and rebinds every slot. 0.
    int32_t setChInfo(const ZephraChInfo& channel);
    const ZephraChInfo& chInfo() const { return m_channel; }

    // "#SEL_CH" becomes the channel's address for a valid channel; false either way, so the
    // owners may evaluate the name further.
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UIWidgets::LocalValue m_localValue;
    ZephraChInfo m_channel;
};

} // namespace ZEPHRA
