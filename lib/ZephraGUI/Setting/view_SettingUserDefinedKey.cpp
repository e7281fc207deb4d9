/*
 * Supplies the shared assignment page with the vocabulary and the table of counts, pictures and
 * model paths for the keys.
 */
#include "ZephraGUI/Setting/view_SettingUserDefinedKey.h"

#include "ZephraGUI/Common/util_userDefinedKey.h"

namespace ZEPHRA {

namespace {
    // Indexed by the control number, so key 0 shows the first picture; the number of entries must
    // match the control count of 6 below.
    const char* const kTitleImages[]
        = { ":/Setting/UserDefined/ud_keys_title_1", ":/Setting/UserDefined/ud_keys_title_2",
              ":/Setting/UserDefined/ud_keys_title_3", ":/Setting/UserDefined/ud_keys_title_4",
              ":/Setting/UserDefined/ud_keys_title_5", ":/Setting/UserDefined/ud_keys_title_6" };
}

const UserDefinedPageKind& View_SettingUserDefinedKey::kind()
{
    // Kept for the whole run, since pages refer to it.
    static const UserDefinedPageKind keys { "View_SettingUserDefinedKey", 17, 6, kTitleImages, 363, 17, 64, 48,
        "#dadada", "/ConsoleSetup/UserDefinedKeys:0/BankSelect:0", "#SEL_USERDEFINED_BANK_KEY",
        "/ConsoleSetup/UserDefinedKeys:0/Bank:%0/Key:%1", true, false };
    return keys;
}

View_SettingUserDefinedKey::View_SettingUserDefinedKey(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_SettingUserDefinedCore(viewInfo, parent, Util_userDefinedKey::instance(), kind())
{
}

} // namespace ZEPHRA
