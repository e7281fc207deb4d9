/*
 * Supplies the shared assignment page with the vocabulary and the table of counts, pictures and
 * model paths for the knobs.
 */
#include "ZephraGUI/Setting/view_SettingUserDefinedKnob.h"

#include "ZephraGUI/Common/util_userDefinedKnob.h"

namespace ZEPHRA {

namespace {
    const char* const kTitleImages[]
        = { ":/Setting/UserDefined/ud_picker_title_knob_a", ":/Setting/UserDefined/ud_picker_title_knob_b",
              ":/Setting/UserDefined/ud_picker_title_knob_c", ":/Setting/UserDefined/ud_picker_title_knob_d" };
}

const UserDefinedPageKind& View_SettingUserDefinedKnob::kind()
{
    // The four controls match the four pictures above. Knobs have no Option to bind or clear, and
    // the focus key also stops at a picker without rows.
    static const UserDefinedPageKind knobs { "View_SettingUserDefinedKnob", 7, 4, kTitleImages, 364, 12, 72, 67,
        "#dfdfdf", "/ConsoleSetup/UserDefinedKnobs:0/BankSelect:0", "#SEL_USERDEFINED_BANK_KNOB",
        "/ConsoleSetup/UserDefinedKnobs:0/Bank:%0/Knob:%1", false, false };
    return knobs;
}

View_SettingUserDefinedKnob::View_SettingUserDefinedKnob(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_SettingUserDefinedCore(viewInfo, parent, Util_userDefinedKnob::instance(), kind())
{
}

} // namespace ZEPHRA
