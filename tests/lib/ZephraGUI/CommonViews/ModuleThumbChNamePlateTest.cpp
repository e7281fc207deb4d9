/*
 * Checks a channel name plate thumbnail against a fake model and a GUI system that records what
 * gets opened. Setting a channel binds the inner plate to a parameter, and opening the module then
 * either writes to the tool bar's Services parameter or opens a view. The tests read the outcome
 * from the recorded writes and opened views.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "RecordingGUISystem.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_ModuleThumbChNamePlate.h"

#include <memory>
#include <string>

using ZEPHRA::Widget_ModuleThumbChNamePlate;
using ZEPHRA::ZephraChInfo;

namespace {

// As a signed value this is -2147483648, the smallest int32_t.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
const char* const kServices = "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0";
const char* const kMonitorOn = "/Setup/Monitor:0/Out:0/On:0";

class ModuleThumbChNamePlateTest : public CommonFixture {
protected:
    void SetUp() override
    {
        CommonFixture::SetUp();
        ensureArtwork();
        m_host.setModelCollection(&m_model, nullptr);
        m_host.resize(120, 120);
        m_thumb = new Widget_ModuleThumbChNamePlate(&m_host);
    }
    std::string faderOnOf(const ZephraChInfo& channel)
    {
        return channel.getName(ZephraChInfo::kNameAddress) + "/Fader:0/On:0";
    }

    // Members die in reverse order, so the host and its thumb go before the model the plate is
    // bound to. The two references below also need m_model to be constructed first.
    RecordingGUISystem m_guiSystem;
    FakeCollection m_model;
    FakeModelData& m_services = m_model.addParameter(kServices);
    FakeModelData& m_monitorOn = m_model.addParameter(kMonitorOn);
    UIWidgets::PAWidget m_host;
    Widget_ModuleThumbChNamePlate* m_thumb = nullptr;
};

TEST_F(ModuleThumbChNamePlateTest, TheMonitorPlateSwitchesTheToolBarInsteadOfOpeningTheChView)
{
    const ZephraChInfo monitor(ZephraChInfo::kMonitor, 0);
    ASSERT_NE(m_thumb->plate(), nullptr);
    EXPECT_EQ(m_thumb->objectName(), QStringLiteral("ChNamePlate"));
    EXPECT_EQ(m_thumb->size(), QSize(97, 45));
    ASSERT_EQ(m_thumb->setThumbChInfo(monitor), 0);
    EXPECT_EQ(m_thumb->plate()->modelData(0), &m_monitorOn);
    EXPECT_EQ(m_thumb->plate()->chInfo(), monitor);
    EXPECT_FALSE(m_thumb->isClickable());
    // The monitor path leaves its trace in the Services writes and must leave the list of opened
    // views empty.
    EXPECT_EQ(m_thumb->openModule(), 0);
    ASSERT_EQ(m_services.writes.size(), 1U);
    EXPECT_EQ(m_services.writes[0].first.getInteger(), 5);
    EXPECT_TRUE(m_guiSystem.opened.empty());
}

TEST_F(ModuleThumbChNamePlateTest, OtherChannelsShowTheirFaderOnAndOpenTheChView)
{
    const ZephraChInfo input(ZephraChInfo::kInput, 3);
    // Added before the channel is set, because the plate must be bound to it by the time
    // setThumbChInfo returns.
    FakeModelData& on = m_model.addParameter(faderOnOf(input));
    ASSERT_EQ(m_thumb->setThumbChInfo(input), 0);
    EXPECT_EQ(m_thumb->plate()->modelData(0), &on);
    EXPECT_TRUE(m_thumb->isClickable());
    EXPECT_TRUE(m_thumb->acceptsFocus());
    EXPECT_EQ(m_thumb->openModule(), 0);
    ASSERT_EQ(m_guiSystem.opened.size(), 1U);
    EXPECT_EQ(m_guiSystem.opened[0].viewName, QStringLiteral("View_ChView"));
    EXPECT_TRUE(m_services.writes.empty());
}

TEST_F(ModuleThumbChNamePlateTest, WithoutAPlateEveryOperationFails)
{
    delete m_thumb->plate();
    const ZephraChInfo input(ZephraChInfo::kInput, 1);
    EXPECT_EQ(m_thumb->setThumbChInfo(input), kFailed);
    // The channel is stored even though the call reported failure.
    EXPECT_EQ(m_thumb->chInfo(), input);
    EXPECT_EQ(m_thumb->recompute(), kFailed);
    EXPECT_EQ(m_thumb->invalidate(), kFailed);
    EXPECT_FALSE(m_thumb->hasThumbFocus());
    // Dropping focus is the exception: without a plate there is nothing to drop, and that counts
    // as success.
    EXPECT_EQ(m_thumb->dropFocus(), 0);
}

} // namespace
