/*
 * Drives the DCA assignment screen against a fake parameter model. The fixture registers one
 * selection parameter plus an assign switch for each channel and DCA pair, then opens the view on
 * a chosen DCA. The tests click real buttons and check which parameter each button holds and what
 * gets written. A click on a DCA button writes the selection; the tests then call notify on that
 * parameter by hand before they look at the new bindings.
 */
#include "ServiceViewFixture.h"

#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Setting/view_SettingDCA.h"
#include "klib/DataLogger.h"

#include <memory>
#include <string>

using ZEPHRA::View_SettingDCA;
using ZEPHRA::ZephraChInfo;

namespace {

const char* const kSelected = "/ConsoleStatus/GUI:0/View_SettingDCA:0/SelectedDCA:0";
const QRect kServiceRect(0, 46, 800, 434);

// Keeps the debug lines logged while it lives.
class DebugLines : public DBGC::ILogStore {
public:
    // The logger is a process-wide singleton and detachStore names no store, so keep one instance
    // alive at a time and let it end inside its test.
    DebugLines() { DBGC::DataLogger::getInstance().attachStore(this); }
    ~DebugLines() override { DBGC::DataLogger::getInstance().detachStore(); }
    int32_t append(uint32_t, uint32_t, const char*, int32_t, const char* message) override
    {
        // The line break after each message keeps a search from matching across the end of one
        // message and the start of the next.
        text += message;
        text += '\n';
        return 0;
    }
    std::string text;
};

class DCAViewTest : public ServiceTest::ServiceViewFixture {
protected:
    void SetUp() override
    {
        ServiceViewFixture::SetUp();
        // A fatal failure here leaves SetUp at once and Google Test skips the test body, so no
        // test runs with m_info still null.
        ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6), 0);
        m_selected = &m_model.addParameter(kSelected, 1);
        // Selections count from 0, so 0 to 7 are DCA1 to DCA8 and -1 means none is selected.
        m_selected->minimum = KVariant(int32_t { -1 });
        m_selected->maximum = KVariant(int32_t { 7 });
        m_model.addParameter("/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0", 2);
        // Keeps the numbers distinct: 1 and 2 are taken above, and 8 DCAs of 18 channels use 10 to
        // 153.
        uint32_t node = 10;
        for (int32_t dca = 0; dca < 8; ++dca) {
            for (int32_t channel = 0; channel < 16; ++channel)
                m_model.addParameter(path("InputChannel", channel, dca), node++);
            // The second return button is expected on model channel 2, so no parameter is made for
            // channel 1.
            for (int32_t channel : { 0, 2 })
                m_model.addParameter(path("FxRtnChannel", channel, dca), node++);
        }
        m_info = std::make_unique<UIWidgets::ViewInfo>("LayerService", "View_SettingDCA");
    }
    // Indices are zero-based while button texts count from 1: CH5 on DCA6 is path("InputChannel",
    // 4, 5), giving "/Mixing/InputChannel:4/DCAGroup:5/Assign:0".
    static std::string path(const char* word, int32_t channel, int32_t dca)
    {
        return "/Mixing/" + std::string(word) + ":" + std::to_string(channel) + "/DCAGroup:" + std::to_string(dca)
            + "/Assign:0";
    }
    std::unique_ptr<View_SettingDCA> openView(int32_t selected)
    {
        // Set before the view is built, so the view opens on this DCA without needing a notify.
        m_selected->value = KVariant(selected);
        auto view = std::make_unique<View_SettingDCA>(m_info.get(), &m_screen.screen());
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(view->open(kServiceRect, QVariantMap()), 0);
        return view;
    }
    static UIWidgets::PAButton* button(View_SettingDCA& view, const char* text)
    {
        // Finds by Qt object name, so these tests rely on the names matching the texts; an unknown
        // name gives null.
        return view.findChild<UIWidgets::PAButton*>(QString::fromLatin1(text));
    }
    static void click(UIWidgets::PAButton* target)
    {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    // Tells the view what a writer of the selection would.
    void select(int32_t dca)
    {
        m_selected->value = KVariant(dca);
        m_selected->notify(1);
    }

    // Views take this as a raw pointer; as a fixture member it outlives the view local to a test
    // body.
    std::unique_ptr<UIWidgets::ViewInfo> m_info;
    FakeModelData* m_selected = nullptr;
};

TEST_F(DCAViewTest, ChannelButtonsBindTheSelectedDCAsSwitches)
{
    auto view = openView(2);
    EXPECT_EQ(view->findChildren<UIWidgets::PAButton*>().size(), 18 + 8 + 1) << "and the return button";
    // Tags are 100 plus the button index, and buttons sit 85 apart, eight to a row. CH16 has index
    // 15, so column 7 of row 1: x = 10 + 7 * 85 = 605 and y = 10 + 85 = 95. The 16 inputs fill two
    // rows, which puts the returns at y 180.
    const struct {
        const char* text;
        int32_t tag;
        QRect place;
        std::string bound;
    } cases[] = {
        { "CH1", 100, QRect(10, 10, 80, 80), path("InputChannel", 0, 2) },
        { "CH3", 102, QRect(180, 10, 80, 80), path("InputChannel", 2, 2) },
        { "CH16", 115, QRect(605, 95, 80, 80), path("InputChannel", 15, 2) },
        { "FX RTN1", 116, QRect(10, 180, 80, 80), path("FxRtnChannel", 0, 2) },
        { "FX RTN2", 117, QRect(95, 180, 80, 80), path("FxRtnChannel", 2, 2) },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        UIWidgets::PAButton* found = button(*view, entry.text);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->tag(), entry.tag);
        EXPECT_EQ(found->geometry(), entry.place);
        EXPECT_EQ(found->modelData(0), m_model.parameter(entry.bound));
    }
    EXPECT_EQ(view->contextMenu().item(0)->text, QStringLiteral("Clear DCA3"));
    // The two areas meet at y 344 and end at 434, the height of kServiceRect.
    EXPECT_EQ(view->channelArea().geometry(), QRect(0, 50, 800, 294));
    EXPECT_EQ(view->dcaArea().geometry(), QRect(0, 344, 800, 90));
    EXPECT_EQ(button(*view, "DCA8")->geometry(), QRect(605, 5, 80, 80));
}

TEST_F(DCAViewTest, ChoosingAnotherDCARebindsEveryChannelAndAPressAssigns)
{
    auto view = openView(2);
    // Switched on before CH5 is bound to it, so the lit button below proves that rebinding takes
    // over the current value.
    m_model.parameter(path("InputChannel", 4, 5))->value = KVariant(int32_t { 1 });
    click(button(*view, "DCA6"));
    EXPECT_EQ(m_selected->value.getInteger(), 5);
    m_selected->notify(1);
    EXPECT_EQ(button(*view, "CH5")->modelData(0), m_model.parameter(path("InputChannel", 4, 5)));
    EXPECT_TRUE(button(*view, "CH5")->isOn());
    EXPECT_EQ(button(*view, "FX RTN2")->modelData(0), m_model.parameter(path("FxRtnChannel", 2, 5)));
    EXPECT_EQ(view->contextMenu().item(0)->text, QStringLiteral("Clear DCA6"));
    click(button(*view, "CH2"));
    EXPECT_EQ(m_model.parameter(path("InputChannel", 1, 5))->value.getInteger(), 1);
    // The switch of the DCA selected earlier stays 0, so the press reached the new binding alone.
    EXPECT_EQ(m_model.parameter(path("InputChannel", 1, 2))->value.getInteger(), 0);
}

TEST_F(DCAViewTest, PressingTheLitDCADeselectsItAndTheChannelsBindNothing)
{
    auto view = openView(2);
    click(button(*view, "DCA3"));
    EXPECT_EQ(m_selected->value.getInteger(), -1);
    m_selected->notify(1);
    // The label is the selection plus one, so -1 reads as DCA0.
    EXPECT_EQ(view->contextMenu().item(0)->text, QStringLiteral("Clear DCA0"));
    EXPECT_EQ(button(*view, "CH1")->modelData(0), nullptr);
    click(button(*view, "CH1"));
    for (int32_t dca = 0; dca < 8; ++dca)
        EXPECT_TRUE(m_model.parameter(path("InputChannel", 0, dca))->writes.empty()) << dca;
}

TEST_F(DCAViewTest, ClearDCAOnlyRecordsTheCommand)
{
    auto view = openView(4);
    // One switch is on beforehand, so a command that changed assignments would show in its value
    // or its writes.
    m_model.parameter(path("InputChannel", 3, 4))->value = KVariant(int32_t { 1 });
    DebugLines lines;
    view->contextMenu().item(0)->invoke();
    EXPECT_NE(lines.text.find("View_SettingDCA ContextMenu <Clear DCA5>"), std::string::npos) << lines.text;
    EXPECT_EQ(m_model.parameter(path("InputChannel", 3, 4))->value.getInteger(), 1);
    EXPECT_TRUE(m_model.parameter(path("InputChannel", 3, 4))->writes.empty());
}

TEST_F(DCAViewTest, TagsOutsideTheGridHaveNoChannel)
{
    EXPECT_EQ(View_SettingDCA::channelOfTag(99).isValid(), false);
    // With 16 inputs and 2 returns this is 118, one past the tag of FX RTN2.
    const int32_t pastReturns = 100 + ZephraChInfo::getTotalInputChCount() + ZephraChInfo::getFxRtnChCount(false);
    EXPECT_EQ(View_SettingDCA::channelOfTag(pastReturns).isValid(), false);
    EXPECT_TRUE(View_SettingDCA::assignPath(View_SettingDCA::channelOfTag(pastReturns)).isEmpty());
    // 117 - 100 - 16 = 1: the channel info holds the return's index, not its model channel 2.
    EXPECT_EQ(View_SettingDCA::channelOfTag(117), ZephraChInfo(ZephraChInfo::kFxReturn, 1));
}

} // namespace
