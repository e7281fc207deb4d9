/*
 * Types into the name box of a keyboard page while the stored user right forbids it, and again
 * once the right is granted. A fake model supplies the selected channel and its name, and the
 * outcome is checked in the box, in the model and in the count of recorded warnings. The right is
 * stored before the user level is initialized, and the model is set on the central widget before
 * the page is built.
 */
#include "ConsoleScreen.h"
#include "EntryPageSupport.h"

#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraCoreServices/support/OtherFamilyRightsFixture.h"
#include "lib/wmsg/support/WarningRecorder.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/view_KeyboardChAttribute.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"

#include <QLineEdit>
#include <QTest>

#include <cstring>

using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraUserLevelFacade;

namespace {

KVariant text(const char* value)
{
    return KVariant(value, static_cast<uint32_t>(std::strlen(value)));
}

// Rights are stored only for the other family's accounts.
class ChAttributeRightsTest : public OtherFamilyTest::OtherFamilyRightsFixture {
protected:
    static void SetUpTestSuite()
    {
        // This function hides the fixture's one of the same name, so that one has to be called by
        // hand. The application comes first because Qt widgets can't be built without it.
        ensureApplication();
        OtherFamilyRightsFixture::SetUpTestSuite();
    }
};

TEST_F(ChAttributeRightsTest, ANameTheUserMayNotEditIsRefusedAtTheFirstKeystroke)
{
    // Class 0 of an input: bit 0 of its rights word.
    constexpr uint32_t kInputClasses = 0x177;
    // 0x177 without bit 0 is 0x176: the other classes keep their rights, so the refusal comes from
    // class 0 alone.
    OtherFamilyTest::OtherFamilyAccounts::storeRight("InputChannel/Target", 1, 0, kInputClasses & ~1u);
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
    const ZephraChInfo first(ZephraChInfo::kInput, 0);
    FakeCollection model;
    FakeModelData& selected = model.addParameter("/ConsoleSetup/Common:0/SelectedCH:0");
    selected.maximum = KVariant(static_cast<int32_t>(0x7FFFFFFF));
    selected.value = KVariant(static_cast<int32_t>(first.toId()));
    FakeModelData& name = model.addParameter(first.getName(ZephraChInfo::kNameAddress) + "/Label:0/Name:0");
    name.value = text("Lead");
    ClosingRecorder guiSystem;
    ConsoleScreen screen(guiSystem);
    screen.window().centralPAWidget().setModelCollection(&model, nullptr);
    UIWidgets::ViewInfo info("LayerIncoming", "View_KeyboardChAttribute");
    ZEPHRA::View_KeyboardChAttribute page(&info, &screen.screen());
    WmsgTest::WarningRecorder warnings;
    ASSERT_EQ(EntryPageTest::openPage(page, QVariantMap()), 0);
    ASSERT_EQ(page.nameBox()->text(), QStringLiteral("Lead"));

    QTest::keyClicks(&page.nameBox()->lineEdit()->edit(), QStringLiteral("X"));
    EXPECT_EQ(warnings.count("WMID_PERMISSION_DENIED"), 1);
    EXPECT_EQ(page.nameBox()->text(), QStringLiteral("Lead"));
    // Only the stored name went back to the model.
    for (const auto& write : name.writes)
        EXPECT_STREQ(write.first.getString(), "Lead");

    // With the right the keystroke is stored.
    OtherFamilyTest::OtherFamilyAccounts::storeRight("InputChannel/Target", 1, 0, kInputClasses);
    // The cursor goes to the end without selecting, so X is appended. The user level is not
    // initialized again: the new right has to count from the next keystroke.
    page.nameBox()->lineEdit()->edit().end(false);
    QTest::keyClicks(&page.nameBox()->lineEdit()->edit(), QStringLiteral("X"));
    EXPECT_EQ(warnings.count("WMID_PERMISSION_DENIED"), 1);
    EXPECT_STREQ(name.value.getString(), "LeadX");
}

} // namespace
