#pragma once

#include "ZephraGUI/Setting/view_SettingUserDefinedCore.h"

namespace ZEPHRA {

// "View_SettingUserDefinedFootSwitch": assigns the foot-switch port of the selected bank; the focus key skips a picker
// without rows.
class View_SettingUserDefinedFootSwitch : public View_SettingUserDefinedCore {
    Q_OBJECT
public:
    View_SettingUserDefinedFootSwitch(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    static const UserDefinedPageKind& kind();
};

} // namespace ZEPHRA
