#pragma once

#include "ZephraGUI/Setting/view_AbstractSetting.h"

namespace ZEPHRA {

// The frame of the user-setting screens (the custom fader banks and the user-defined keys): the
// setup frame, marking those screens as the user's own. GUI thread only.
class View_AbstractUserSetting : public View_AbstractSetting {
    Q_OBJECT
public:
    View_AbstractUserSetting(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
};

} // namespace ZEPHRA
