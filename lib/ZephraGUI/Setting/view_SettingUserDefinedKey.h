#pragma once

#include "ZephraGUI/Setting/view_SettingUserDefinedCore.h"

namespace ZEPHRA {

// "View_SettingUserDefinedKey": assigns one of the six user-defined keys of the selected bank.
class View_SettingUserDefinedKey : public View_SettingUserDefinedCore {
    Q_OBJECT
public:
    View_SettingUserDefinedKey(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    static const UserDefinedPageKind& kind();
};

} // namespace ZEPHRA
