/*
 * Supplies the shared assignment page with the foot switch's vocabulary and its table of counts,
 * pictures and model paths.
 */
#include "ZephraGUI/Setting/view_SettingUserDefinedFootSwitch.h"

#include "ZephraGUI/Common/util_userDefinedFootSwitch.h"

namespace ZEPHRA {

namespace {
    const char* const kTitleImages[] = { ":/Setting/UserDefined/ud_picker_title_foot" };
}

const UserDefinedPageKind& View_SettingUserDefinedFootSwitch::kind()
{
    // A lasting object, because the page keeps a reference to it. With one control, each "_Index"
    // ends as 0, the only picture in kTitleImages.
    static const UserDefinedPageKind footSwitch { "View_SettingUserDefinedFootSwitch", 18, 1, kTitleImages, 364, 17, 72,
        67, "#dfdfdf", "/ConsoleSetup/FootSwitch:0/BankSelect:0", "#SEL_USERDEFINED_BANK_FOOTSWITCH",
        "/ConsoleSetup/FootSwitch:0/Bank:%0/Port:%1", true, true };
    return footSwitch;
}

View_SettingUserDefinedFootSwitch::View_SettingUserDefinedFootSwitch(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_SettingUserDefinedCore(viewInfo, parent, Util_userDefinedFootSwitch::instance(), kind())
{
}

} // namespace ZEPHRA
