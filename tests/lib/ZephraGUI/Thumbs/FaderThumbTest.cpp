/*
 * Builds the fader section of a channel thumbnail over a fake model and checks which parameters,
 * meters and sizes it takes for the selected channel. The fixture registers the parameters, hands
 * the model to a host widget and creates the section inside it. The tests then choose a channel
 * with setThumbChInfo() and look at the bound paths and the meter accessors. Changing a value in
 * the fake model does not reach the widget by itself, so a test has to call modelValueChanged()
 * for the slot or cause a paint.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/widget_FaderOnButton.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_ModuleThumbFader.h"
#include "ZephraGUI/Common/widget_Slider.h"

#include <QTest>

#include <string>

using ZEPHRA::Widget_Meter;
using ZEPHRA::Widget_ModuleThumbFader;
using ZEPHRA::ZephraChInfo;

namespace {

const char* const kInputPoint = "/Setup/Meter:0/Input:0/Point:0";
const char* const kOutputPoint = "/Setup/Meter:0/Output:0/Point:0";
const char* const kFadeOn = "/ConsoleStatus/Fading:0/InputChannel:3/On:0";
const char* const kFadeLevel = "/ConsoleStatus/Fading:0/InputChannel:3/Level:0";
const char* const kLevel = "/Mixing/InputChannel:3/Fader:0/Level:0";

class FaderThumbTest : public CommonFixture {
protected:
    // The order matters: the parameters exist before the host gets the model, and the host has the
    // model before the section is created under it. Bindings made during construction can
    // therefore already find their targets.
    FaderThumbTest()
    {
        ensureArtwork();
        for (const char* path : { kInputPoint, kOutputPoint, kFadeOn, kFadeLevel, kLevel,
                 "/Mixing/InputChannel:3/Signal:0/Relation:0", "/Volatile/Cue:0/InputChannel:3/On:0",
                 "/Setup/Monitor:0/Level:0/Level:0" })
            m_model.addParameter(path);
        // The two levels start with different values, so a later check can tell which of them was
        // copied: -1000 is the fader's own level, -2500 the fading one.
        param(kLevel).value = KVariant(static_cast<int32_t>(-1000));
        param(kFadeLevel).value = KVariant(static_cast<int32_t>(-2500));
        param(kLevel).minimum = KVariant(static_cast<int32_t>(-32768));
        param(kFadeLevel).minimum = KVariant(static_cast<int32_t>(-32768));
        m_host.resize(120, 420);
        m_host.setModelCollection(&m_model, nullptr);
        m_thumb = new Widget_ModuleThumbFader(&m_host);
        // Both meters are looked up by object name and kept, because leftMeter() and rightMeter()
        // give null for a side without a meter. The kept pointers still supply the geometry then.
        m_left = m_thumb->findChild<Widget_Meter*>(QStringLiteral("FaderMeterL"));
        m_right = m_thumb->findChild<Widget_Meter*>(QStringLiteral("FaderMeterR"));
        m_host.show();
    }
    // The lookup result is dereferenced at once, so the path has to be one that the constructor
    // registered.
    FakeModelData& param(const char* path) { return *m_model.parameter(path); }
    // Gives the path bound in slot 0. A null widget or an empty slot yields an empty string, so a
    // missing binding shows up as a failed comparison and not as a crash.
    std::string boundPath(UIWidgets::PAWidget* widget)
    {
        int32_t error = 0;
        ModelFramework::IModelData* data = widget != nullptr ? widget->modelData(0) : nullptr;
        return data != nullptr ? data->getPath(&error) : std::string();
    }

    // Declared before the host, so it is destroyed after the host and the widgets bound to it.
    FakeCollection m_model;
    UIWidgets::PAWidget m_host;
    Widget_ModuleThumbFader* m_thumb = nullptr;
    Widget_Meter* m_left = nullptr;
    Widget_Meter* m_right = nullptr;
};

TEST_F(FaderThumbTest, TheFaderSectionHoldsItsKeysFaderAndMeters)
{
    EXPECT_EQ(m_thumb->objectName(), QStringLiteral("Fader"));
    EXPECT_EQ(m_thumb->size(), QSize(97, 403));
    EXPECT_TRUE(m_thumb->acceptsFocus());
    EXPECT_TRUE(m_thumb->moduleViewName().isEmpty());
    ASSERT_NE(m_thumb->onKey(), nullptr);
    EXPECT_EQ(m_thumb->onKey()->geometry(), QRect(15, 7, 66, 42));
    EXPECT_EQ(m_thumb->onKey()->holdTime(), Widget_ModuleThumbFader::kOnKeyHoldMs);
    EXPECT_EQ(m_thumb->findChild<QWidget*>(QStringLiteral("BaseFaderOn")), nullptr) << "the placeholder is gone";
    ASSERT_NE(m_thumb->slider(), nullptr);
    EXPECT_EQ(m_thumb->slider()->geometry(), QRect(33, 60, 44, 210));
    ASSERT_NE(m_thumb->levelLabel(), nullptr);
    ASSERT_NE(m_thumb->cueKey(), nullptr);
    EXPECT_EQ(m_thumb->cueKey()->text(), QStringLiteral("CUE"));

    m_thumb->setThumbChInfo(ZephraChInfo(ZephraChInfo::kInput, 3));
    EXPECT_EQ(boundPath(m_thumb->slider()), kLevel);
    EXPECT_EQ(boundPath(m_thumb->levelLabel()), kLevel);
    EXPECT_EQ(boundPath(m_thumb->cueKey()), "/Volatile/Cue:0/InputChannel:3/On:0");
    int32_t error = 0;
    ASSERT_NE(m_thumb->modelData(Widget_ModuleThumbFader::kLinkSlot), nullptr);
    EXPECT_STREQ(m_thumb->modelData(Widget_ModuleThumbFader::kLinkSlot)->getPath(&error),
        "/Mixing/InputChannel:3/Signal:0/Relation:0");
    // The focus goes to the fader.
    m_host.activateWindow();
    // Qt gives keyboard focus to a widget in the active window, and the activation may come in
    // later through the event loop. That is why the host is activated first and the focus is
    // awaited by spinning.
    EXPECT_EQ(m_thumb->takeFocus(), 0);
    EXPECT_TRUE(spinUntil([&] { return m_thumb->hasThumbFocus(); }));
}

// All rows run on the same section, so each row after the first also checks that the meters of the
// previous channel are replaced or detached.
TEST_F(FaderThumbTest, MetersShowTheChannelAndItsStereoPartnerLowerNumberLeft)
{
    // A lone channel uses the right meter and leaves the left one detached. A stereo pair fills
    // both, and selecting side 0 or side 1 gives the same picture: position 0 left, position 1
    // right. The second input range shares group 0 with the first and starts behind it, so its
    // number 2 becomes position 2 + getInputChCount().
    const struct {
        const char* name;
        ZephraChInfo channel;
        // Meter group and position of the left and right meter; -1: not attached.
        int32_t leftGroup, leftPosition, rightGroup, rightPosition;
    } rows[] = {
        { "unlinked input", ZephraChInfo(ZephraChInfo::kInput, 3), -1, -1, 0, 3 },
        { "second input range", ZephraChInfo(ZephraChInfo::kInput2, 2), -1, -1, 0, 2 + ZephraChInfo::getInputChCount() },
        { "stereo input, lower side", ZephraChInfo(ZephraChInfo::kStereoInput, 0), 1, 0, 1, 1 },
        { "stereo input, higher side", ZephraChInfo(ZephraChInfo::kStereoInput, 1), 1, 0, 1, 1 },
        { "monitor", ZephraChInfo(ZephraChInfo::kMonitor, 1), 7, 0, 7, 1 },
        { "no meter group", ZephraChInfo(ZephraChInfo::kDCA, 0), -1, -1, -1, -1 },
    };
    // Meter type 21 puts the over lamp above the bar: (14, 104) and (24, 104), 6 x 143.
    EXPECT_EQ(m_left->geometry(), QRect(14, 104, 6, 143));
    EXPECT_EQ(m_right->geometry(), QRect(24, 104, 6, 143));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_thumb->setThumbChInfo(row.channel);
        // The places come from the kept pointers, since leftMeter() or rightMeter() may be null in
        // this row.
        const struct {
            Widget_Meter* meter;
            int32_t group;
            int32_t position;
            QRect place;
        } sides[] = { { m_thumb->leftMeter(), row.leftGroup, row.leftPosition, m_left->geometry() },
            { m_thumb->rightMeter(), row.rightGroup, row.rightPosition, m_right->geometry() } };
        // Collects the places of the attached meters. In the row without a meter group it stays
        // empty, and then meterRegion() has to be empty as well.
        QRegion expected;
        for (const auto& side : sides) {
            EXPECT_EQ(side.meter != nullptr, side.group >= 0);
            if (side.meter == nullptr)
                continue;
            expected += side.place;
            EXPECT_EQ(side.meter->accessor().meterGroup(), side.group);
            EXPECT_EQ(side.meter->accessor().position(), side.position);
        }
        EXPECT_EQ(m_thumb->meterRegion(), expected);
        EXPECT_TRUE(m_thumb->isOverlayRegion(expected));
    }
}

TEST_F(FaderThumbTest, TheMeterPointFollowsTheSettingOfTheChannelsSide)
{
    // The value of the setting is the index into values. Setting 0 gives point 2 for an input and
    // 4 for a mix; settings 1 to 3 give 19, 20 and 22 on both sides.
    const struct {
        ZephraChInfo channel;
        const char* setting;
        int32_t values[4];
    } rows[] = { { ZephraChInfo(ZephraChInfo::kInput, 3), kInputPoint, { 2, 19, 20, 22 } },
        { ZephraChInfo(ZephraChInfo::kMix, 1), kOutputPoint, { 4, 19, 20, 22 } } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.setting);
        m_thumb->setThumbChInfo(row.channel);
        for (int32_t setting = 0; setting < 4; ++setting) {
            param(row.setting).value = KVariant(setting);
            // Stands for the notification of the model, as the assignment above changes the stored
            // value without telling the section.
            m_thumb->modelValueChanged(Widget_ModuleThumbFader::kMeterPointSlot,
                m_thumb->modelData(Widget_ModuleThumbFader::kMeterPointSlot));
            ASSERT_NE(m_thumb->rightMeter(), nullptr);
            const auto& accessor = m_thumb->rightMeter()->accessor();
            EXPECT_EQ(accessor.meterPoint(), row.values[setting]) << setting;
            // The block depends on the group and the point together, so a new point has to bring a
            // new block index and not just a new meterPoint().
            EXPECT_EQ(accessor.blockIndex(),
                ZEPHRA::ZephraMeterPool::getMeterIndex(accessor.meterGroup(), row.values[setting]));
        }
    }
    // The monitor reads point 19 whatever the settings say.
    m_thumb->setThumbChInfo(ZephraChInfo(ZephraChInfo::kMonitor, 0));
    // With the slot unbound, neither of the two settings can reach the monitor's meters.
    EXPECT_EQ(m_thumb->modelData(Widget_ModuleThumbFader::kMeterPointSlot), nullptr);
    ASSERT_NE(m_thumb->leftMeter(), nullptr);
    EXPECT_EQ(m_thumb->leftMeter()->accessor().meterPoint(), 19);
}

TEST_F(FaderThumbTest, DuringAFadeTheFaderEditsTheFadingLevelAndCopiesItToTheFaderLevel)
{
    m_thumb->setThumbChInfo(ZephraChInfo(ZephraChInfo::kInput, 3));
    EXPECT_EQ(m_thumb->levelPath(), QString::fromLatin1(kLevel));
    EXPECT_EQ(m_thumb->fadingLevelPath(), QString::fromLatin1(kFadeLevel));
    EXPECT_FALSE(m_thumb->isFading());
    // Emitting the signal stands for a move by the user; the position itself is left as it is.
    emit m_thumb->slider()->positionChanged();
    EXPECT_TRUE(param(kLevel).writes.empty()) << "no fade: a move copies nothing";

    param(kFadeOn).value = KVariant(static_cast<int32_t>(1));
    m_thumb->modelValueChanged(Widget_ModuleThumbFader::kFadingSlot, m_thumb->modelData(Widget_ModuleThumbFader::kFadingSlot));
    EXPECT_TRUE(m_thumb->isFading());
    EXPECT_EQ(boundPath(m_thumb->slider()), kFadeLevel);
    EXPECT_EQ(boundPath(m_thumb->levelLabel()), kFadeLevel);
    emit m_thumb->slider()->positionChanged();
    // One move makes exactly one write. Its value is the fixture's fading level, -2500, which
    // proves that the copy was not taken from the fader's own -1000.
    ASSERT_EQ(param(kLevel).writes.size(), 1u);
    EXPECT_EQ(param(kLevel).writes[0].first.toInt(), -2500);

    // The fade ends without a notification: the next paint of the fader rebinds it.
    param(kFadeOn).value = KVariant(static_cast<int32_t>(0));
    paintedImage(*m_thumb->slider());
    EXPECT_FALSE(m_thumb->isFading());
    EXPECT_EQ(boundPath(m_thumb->slider()), kLevel);
}

TEST_F(FaderThumbTest, TheMonitorHasNoCueKeyAndNoFade)
{
    // The fade of input 3 is switched on beforehand, so the checks below show that it does not
    // spill over to the monitor.
    param(kFadeOn).value = KVariant(static_cast<int32_t>(1));
    m_thumb->setThumbChInfo(ZephraChInfo(ZephraChInfo::kMonitor, 0));
    // isVisibleTo() asks whether the key would show inside the section, so the answer does not
    // depend on the state of the host window.
    EXPECT_FALSE(m_thumb->cueKey()->isVisibleTo(m_thumb));
    EXPECT_EQ(m_thumb->levelPath(), QStringLiteral("/Setup/Monitor:0/Level:0/Level:0"));
    EXPECT_TRUE(m_thumb->fadingLevelPath().isEmpty());
    EXPECT_FALSE(m_thumb->isFading());
    EXPECT_EQ(boundPath(m_thumb->slider()), "/Setup/Monitor:0/Level:0/Level:0");
    // The same section goes back to an input, so hiding the key for the monitor has to be undone.
    m_thumb->setThumbChInfo(ZephraChInfo(ZephraChInfo::kInput, 3));
    EXPECT_TRUE(m_thumb->cueKey()->isVisibleTo(m_thumb));
}

} // namespace
