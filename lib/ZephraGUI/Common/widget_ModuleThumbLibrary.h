#pragma once

#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

#include <cstdint>

namespace ZEPHRA {

// The library tile of the selected-channel screen: the title of the preset last recalled on the
// channel. Opening it presses the panel's LIBRARY key. Its owner sets its geometry and channel
// and resolves "#SEL_CH". GUI thread only.
class Widget_ModuleThumbLibrary : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    // The selected-channel screen's module number of the library tile.
    static constexpr int32_t kLibraryModule = 21;
    static constexpr uint32_t kTitleSlot = 2;

    explicit Widget_ModuleThumbLibrary(QWidget* parent);

    // Posts a LIBRARY key press to the GUI system; 0x80000000 without one.
    int32_t openModule() override;
    int32_t paintContent(QPainter& painter) override;
};

} // namespace ZEPHRA
