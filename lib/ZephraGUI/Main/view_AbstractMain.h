#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/ZephraView.h"

#include <cstdint>

namespace ZEPHRA {

// The base of the console views that work on one channel: the view fills the layer it is
// registered for, keeps its channel in step with the console's selected channel (slot 0), takes
// a channel handed over by its opener and, on a bookmark open, closes the layers the bookmark
// leaves behind. GUI thread only.
class View_AbstractMain : public ZephraView {
    Q_OBJECT
public:
    static constexpr uint32_t kSelectedChannelSlot = 0;

    View_AbstractMain(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;

    // The channel of the selected-channel slot, when it has model data. 0.
    int32_t refreshChannel();
    // Invalid until the first open or refresh.
    const ZephraChInfo& channel() const { return m_channel; }

private:
    // The fixed size of the layer the view is registered for.
    void fitToLayer();
    void closeBookmarkedLayers();

    ZephraChInfo m_channel;
};

} // namespace ZEPHRA
