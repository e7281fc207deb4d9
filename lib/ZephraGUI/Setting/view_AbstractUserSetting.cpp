/*
 * Builds on the settings frame and puts every derived screen under the system tab.
 */
#include "ZephraGUI/Setting/view_AbstractUserSetting.h"

namespace ZEPHRA {

View_AbstractUserSetting::View_AbstractUserSetting(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSetting(viewInfo, parent)
{
    setServiceTab(kSystemTab);
}

} // namespace ZEPHRA
