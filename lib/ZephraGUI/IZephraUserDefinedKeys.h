#pragma once

#include <cstdint>

namespace UIWidgets {
class PanelId;
}

namespace ZEPHRA {

// The user-defined keys as the GUI system reaches them: the panel events of their keys and a
// rebuild after the whole model changed. Made above the GUI by whoever builds the GUI system
// (see ZephraGUISystem::createUserDefinedKeys). GUI thread only.
class IZephraUserDefinedKeys {
public:
    virtual ~IZephraUserDefinedKeys() = default;

    virtual int32_t onPanelPress(const UIWidgets::PanelId& panelId) = 0;
    virtual int32_t onPanelRelease(const UIWidgets::PanelId& panelId) = 0;
    virtual int32_t onPanelHold(const UIWidgets::PanelId& panelId) = 0;
    virtual int32_t onPanelRepeat(const UIWidgets::PanelId& panelId) = 0;
    virtual int32_t rebuildAllKeys() = 0;
};

} // namespace ZEPHRA
