#include "ServiceViewFixture.h"

#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_MuteGroupButton.h"
#include "ZephraGUI/Setting/view_SettingMuteGroupAssign.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

using ZEPHRA::View_SettingMuteGroupAssign;
using ZEPHRA::Widget_ChNamePlate;
using ZEPHRA::ZephraChInfo;

namespace {

const char* const kGroup = "/ConsoleStatus/GUI:0/View_SettingMuteGroup:0/CurrentGroupID:0";
const QRect kServiceRect(0, 46, 800, 434);
const char* const kChannels[] = { "InputChannel:0", "InputChannel:1", "InputChannel:2", "InputChannel:3",
    "InputChannel:4", "InputChannel:5", "InputChannel:6", "InputChannel:7", "InputChannel:8", "InputChannel:9",
    "InputChannel:10", "InputChannel:11", "InputChannel:12", "InputChannel:13", "InputChannel:14", "InputChannel:15",
    "StInChannel:0", "FxRtnChannel:0", "FxRtnChannel:2" };

class MuteGroupViewTest : public ServiceTest::ServiceViewFixture {
protected:
    void SetUp() override
    {
        ServiceViewFixture::SetUp();
        ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6), 0);
        uint32_t node = 1;
        m_group = &m_model.addParameter(kGroup, node++);
        m_group->maximum = KVariant(int32_t { 6 });
        m_model.addParameter("/StaticSetup/UserAccount/CurrentUserIndex", node++);
        m_model.addParameter("/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0", node++);
        for (int32_t group = 0; group < 6; ++group) {
            m_model.addParameter(master(group), node++);
            for (const char* channel : kChannels)
                m_model.addParameter(groupSwitch(channel, group), node++);
        }
        for (const char* channel : kChannels)
            m_model.addParameter(safeSwitch(channel), node++);
        m_info = std::make_unique<UIWidgets::ViewInfo>("LayerService", "View_SettingMuteGroupAssign");
    }
    static std::string master(int32_t group) { return "/Setup/MuteMaster:" + std::to_string(group) + "/On:0"; }
    static std::string groupSwitch(const char* channel, int32_t group)
    {
        return "/Mixing/" + std::string(channel) + "/MuteGroup:" + std::to_string(group) + "/Assign:0";
    }
    static std::string safeSwitch(const char* channel) { return "/Setup/MuteSafe:0/" + std::string(channel) + "/On:0"; }
    std::unique_ptr<View_SettingMuteGroupAssign> openView(int32_t set)
    {
        m_group->value = KVariant(set);
        auto view = std::make_unique<View_SettingMuteGroupAssign>(m_info.get(), &m_screen.screen());
        EXPECT_EQ(view->open(kServiceRect, QVariantMap()), 0);
        return view;
    }
    void changeSet(int32_t set)
    {
        m_group->value = KVariant(set);
        m_group->notify(1);
    }
    static UIWidgets::PAButton* button(View_SettingMuteGroupAssign& view, int32_t tag)
    {
        return qobject_cast<UIWidgets::PAButton*>(view.findChildByTag(tag, -1));
    }
    static void click(QWidget* target)
    {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    }

    std::unique_ptr<UIWidgets::ViewInfo> m_info;
    FakeModelData* m_group = nullptr;
};

TEST_F(MuteGroupViewTest, TheGridHoldsNineteenPlatesBoundToTheShownGroup)
{
    auto view = openView(2);
    ASSERT_EQ(view->plates().size(), 19);
    const struct {
        int32_t index;
        QRect place;
        int32_t corner;
    } cells[] = {
        { 0, QRect(10, 10, 78, 53), 1 },
        { 7, QRect(577, 10, 78, 53), 2 },
        { 15, QRect(577, 66, 78, 53), 0 },
        { 16, QRect(10, 122, 78, 53), 4 },
        { 18, QRect(172, 122, 78, 53), 0 },
    };
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.index);
        Widget_ChNamePlate* plate = view->plates().at(cell.index);
        EXPECT_EQ(plate->geometry(), cell.place);
        EXPECT_EQ(plate->cornerMask(), cell.corner);
        EXPECT_EQ(plate->modelData(0), m_model.parameter(groupSwitch(kChannels[cell.index], 2)));
        EXPECT_EQ(plate->tag(), static_cast<int32_t>(plate->chInfo().toId()));
    }
    EXPECT_EQ(view->plates().at(17)->chInfo(), ZephraChInfo(ZephraChInfo::kFxReturn, 0));
    EXPECT_EQ(view->scrollArea()->geometry(), QRect(62, 174, 665, 184));
    EXPECT_EQ(view->groupButton()->muteGroup(), 2);
    EXPECT_EQ(button(*view, View_SettingMuteGroupAssign::kMasterTag)->modelData(0), m_model.parameter(master(2)));
    EXPECT_TRUE(button(*view, View_SettingMuteGroupAssign::kPencilTag)->isEnabled());
    click(view->plates().at(4));
    EXPECT_TRUE(spinUntil([&] { return m_model.parameter(groupSwitch(kChannels[4], 2))->value.getInteger() == 1; }));
}

TEST_F(MuteGroupViewTest, TheMuteSafeSetBindsTheSafeSwitchesWithoutMasterOrName)
{
    auto view = openView(2);
    changeSet(6);
    EXPECT_EQ(view->plates().at(2)->modelData(0), m_model.parameter("/Setup/MuteSafe:0/InputChannel:2/On:0"));
    EXPECT_EQ(view->plates().at(18)->modelData(0), m_model.parameter(safeSwitch("FxRtnChannel:2")));
    EXPECT_FALSE(button(*view, View_SettingMuteGroupAssign::kPencilTag)->isEnabled());
    EXPECT_FALSE(button(*view, View_SettingMuteGroupAssign::kMasterTag)->isVisible());
    EXPECT_TRUE(view->scrollArea()->isVisible());
    EXPECT_EQ(view->groupButton()->muteGroup(), 6);
}

TEST_F(MuteGroupViewTest, ASetOutsideTheRangeShowsOnlyTheEmptyMessage)
{
    auto view = openView(9);
    auto* message
        = qobject_cast<UIWidgets::PALabel*>(view->findChildByTag(View_SettingMuteGroupAssign::kMessageTag, -1));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().isEmpty());
    EXPECT_FALSE(view->scrollArea()->isVisible());
    EXPECT_FALSE(view->findChildByTag(View_SettingMuteGroupAssign::kScrollBarTag, -1)->isVisible());
    EXPECT_FALSE(button(*view, View_SettingMuteGroupAssign::kPencilTag)->isEnabled());
    changeSet(0);
    EXPECT_FALSE(message->isVisible());
    EXPECT_TRUE(view->scrollArea()->isVisible());
}

TEST_F(MuteGroupViewTest, TheArrowsWrapOnTheParametersRange)
{
    const struct {
        int32_t from;
        int32_t tag;
        int32_t to;
    } steps[] = {
        { 0, View_SettingMuteGroupAssign::kDecrementTag, 6 },
        { 6, View_SettingMuteGroupAssign::kIncrementTag, 0 },
        { 3, View_SettingMuteGroupAssign::kIncrementTag, 4 },
        { 3, View_SettingMuteGroupAssign::kDecrementTag, 2 },
    };
    auto view = openView(0);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.from);
        changeSet(step.from);
        click(button(*view, step.tag));
        EXPECT_EQ(m_group->value.getInteger(), step.to);
    }
}

TEST_F(MuteGroupViewTest, ThePencilAndTheGroupNameOpenTheNamePage)
{
    auto view = openView(1);
    click(button(*view, View_SettingMuteGroupAssign::kPencilTag));
    ASSERT_EQ(openingsOf("View_KeyboardMuteGroupName").size(), 1u);
    EXPECT_TRUE(openingsOf("View_KeyboardMuteGroupName")[0].properties.isEmpty());
    click(view->groupButton());
    EXPECT_EQ(openingsOf("View_KeyboardMuteGroupName").size(), 2u);
    EXPECT_TRUE(m_model.parameter(master(1))->writes.empty());
}

TEST_F(MuteGroupViewTest, ClearAllClearsEverySwitchOfTheShownGroup)
{
    auto view = openView(2);
    for (const char* channel : kChannels) {
        m_model.parameter(groupSwitch(channel, 2))->value = KVariant(int32_t { 1 });
        m_model.parameter(groupSwitch(channel, 1))->value = KVariant(int32_t { 1 });
    }
    ASSERT_EQ(view->contextMenu().item(View_SettingMuteGroupAssign::kClearAllItem)->text, QStringLiteral("Clear All"));
    view->contextMenu().item(View_SettingMuteGroupAssign::kClearAllItem)->invoke();
    for (const char* channel : kChannels) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(m_model.parameter(groupSwitch(channel, 2))->value.getInteger(), 0);
        EXPECT_EQ(m_model.parameter(groupSwitch(channel, 1))->value.getInteger(), 1);
    }
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_CLEAR"), 1);
}

TEST_F(MuteGroupViewTest, ThePressedArrowDrawsItsHandledImage)
{
    auto view = openView(0);
    view->show();
    UIWidgets::PAButton* arrow = button(*view, View_SettingMuteGroupAssign::kIncrementTag);
    ASSERT_NE(arrow, nullptr);
    const QImage idle = arrow->grab().toImage();
    arrow->pressExternal();
    const QImage pressed = arrow->grab().toImage();
    arrow->releaseExternal();
    EXPECT_NE(idle, pressed);
    EXPECT_EQ(arrow->grab().toImage(), idle);
}

} // namespace
