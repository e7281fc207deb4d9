#pragma once

#include "ZephraGUI/Setting/view_SettingUserDefinedCore.h"

namespace ZEPHRA {

// "View_SettingUserDefinedKnob": assigns one of the four user-defined knobs of the selected bank.
class View_SettingUserDefinedKnob : public View_SettingUserDefinedCore {
    Q_OBJECT
public:
    View_SettingUserDefinedKnob(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    static const UserDefinedPageKind& kind();
};

} // namespace ZEPHRA
