#pragma once

#include "UI/GUISystem/gui_PAWidget.h"
#include "ZephraCore/ZephraChInfo.h"

#include <cstdint>

namespace ZEPHRA {

// The link-group mark of one channel (or stereo pair) in the CH LINK channel map, framed while
// the selected channel is it. Slot 0 is the channel's group id. GUI thread only.
class Widget_ChLinkIndicator : public UIWidgets::PAWidget {
    Q_OBJECT
public:
    static constexpr int32_t kWidth = 14;
    static constexpr int32_t kHeight = 59;

    // An invalid channel binds nothing and always shows no group.
    Widget_ChLinkIndicator(QWidget* parent, const ZephraChInfo& channel);

    int32_t linkGroup() const;
    bool isSelected() const { return m_selected; }
    // Either side of a stereo pair selects the pair. 0.
    int32_t setSelectedChannel(uint32_t packedId);

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ZephraChInfo m_channel;
    bool m_selected = false;
};

} // namespace ZEPHRA
