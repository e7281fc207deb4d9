/*
 * Checks how a channel's on/off key picks the switch it binds to, when it is disabled, how it
 * blinks while silenced, and what it paints. The fixture puts a fake model on an exposed window,
 * and key() adds the two switches a channel needs before it makes a key there. The mute tests
 * drive the key through setState() and read the effect from the model and from the shared blink
 * timer. That timer and the mixer type override outlive a single test, so a test has to leave both
 * as it found them.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "ModelFramework/ModelResult.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraGUI/Common/widget_FaderOnButton.h"

#include <QTest>

#include <memory>
#include <string>

using ZEPHRA::Widget_FaderOnButton;
using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraChOnBlinkTimer;

namespace {

// The two styles differ clearly in background so that the paint test can tell them apart: #202020
// is the first, #40c020 is what a key shows while its switch is on.
const std::vector<UIWidgets::FaceStyle> kStyles = {
    { 13, QColor("#a6a6a6"), nullptr, nullptr, UIWidgets::BackgroundColour, "#202020", "#202020" },
    { 13, QColor("#181818"), nullptr, nullptr, UIWidgets::BackgroundColour, "#40c020", "#40c020" },
};

ZephraChInfo channelOf(int32_t kind, int32_t number = 0)
{
    // A kind may not survive being built with a number; the read-back of getKind() detects this,
    // and such a kind is built with -1 instead.
    const ZephraChInfo numbered(kind, number);
    return numbered.getKind() == kind ? numbered : ZephraChInfo(kind, -1);
}

std::string channelText(const ZephraChInfo& channel)
{
    // The name comes without its root so that it can be placed between a prefix such as "/Mixing/"
    // and a suffix such as "/Fader:0/On:0".
    return channel.getName(ZephraChInfo::kNameAddressWithoutRoot);
}

// A key whose channel is silenced as the test says.
class SilencedKey : public Widget_FaderOnButton {
public:
    // The styles are fixed and the mute flags start as false, so a silenced key needs its flags
    // set before updateParameterAddress() is called.
    SilencedKey(QWidget* parent, const ZephraChInfo& channel, int32_t keyMode)
        : Widget_FaderOnButton(parent, channel, kStyles, keyMode, 0)
    {
    }
    bool dcaMuted = false;
    bool groupMuted = false;
    using Widget_FaderOnButton::updateParameterAddress;

protected:
    // The flags are read at the time of the call, so the test rather than the model decides who
    // silences the channel.
    bool isMutedByDca() override { return dcaMuted; }
    bool isMutedByMuteGroup() override { return groupMuted; }
};

class FaderOnButtonTest : public CommonFixture {
protected:
    void SetUp() override
    {
        CommonFixture::SetUp();
        m_window.resize(200, 100);
        // Keys are made as children of this window, so the model has to be attached before key()
        // binds the first of them.
        m_window.setModelCollection(&m_model, nullptr);
        m_window.show();
        // A fatal failure here keeps the test body from running on a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, 30000));
    }
    // A key on channel 0 of the kind whose switch is on.
    std::unique_ptr<SilencedKey> key(int32_t kind, bool dcaMuted, bool groupMuted)
    {
        const ZephraChInfo channel = channelOf(kind);
        // Both parameters are added before the key binds. The first holds the channel's real
        // switch, set to on; the second is the temporary release that a mute group's key writes.
        FakeModelData& on = m_model.addParameter("/Mixing/" + channelText(channel) + "/Fader:0/On:0");
        on.value = KVariant(static_cast<int32_t>(1));
        m_model.addParameter("/Volatile/MuteTemporaryOff:0/" + channelText(channel) + "/On:0");
        auto made = std::make_unique<SilencedKey>(&m_window, channel, Widget_FaderOnButton::ModuleThumb);
        // The flags go in before updateParameterAddress(), so the key is already silenced when it
        // works out its state for the first time.
        made->dcaMuted = dcaMuted;
        made->groupMuted = groupMuted;
        made->resize(60, 30);
        made->show();
        made->updateParameterAddress();
        // The caller owns the key although the window is its Qt parent. Destroying it early
        // detaches it from the window, so it is not deleted twice.
        return made;
    }

    // Declared before the window, so the model is destroyed after the widgets that are bound to
    // it.
    FakeCollection m_model;
    UIWidgets::PAWidget m_window;
};

TEST_F(FaderOnButtonTest, TheSwitchFollowsKeyModeTargetAndKind)
{
    // Targets are one running number over the bus types: 3 gives ToMix:2, 10 gives ToStMix:2, 16
    // gives ToFX:1 and 18 gives ToMatrix:1. Where a target does not suit the kind or is out of
    // range, as 19 and 0xFFFFFFFF are for an input, the channel's own fader switch is expected,
    // and likewise in the other two key modes.
    const struct {
        int32_t kind;
        int32_t keyMode;
        uint32_t target;
        const char* suffix;
    } cases[] = {
        { ZephraChInfo::kInput, Widget_FaderOnButton::EditorStrip, 3, "/ToMix:2/On:0" },
        { ZephraChInfo::kInput, Widget_FaderOnButton::EditorStrip, 10, "/ToStMix:2/On:0" },
        { ZephraChInfo::kInput, Widget_FaderOnButton::EditorStrip, 16, "/ToFX:1/On:0" },
        { ZephraChInfo::kMix, Widget_FaderOnButton::EditorStrip, 18, "/ToMatrix:1/On:0" },
        { ZephraChInfo::kMix, Widget_FaderOnButton::EditorStrip, 3, "/Fader:0/On:0" },
        { ZephraChInfo::kInput, Widget_FaderOnButton::EditorStrip, 19, "/Fader:0/On:0" },
        { ZephraChInfo::kInput, Widget_FaderOnButton::EditorStrip, 0xFFFFFFFFu, "/Fader:0/On:0" },
        { ZephraChInfo::kDCA, Widget_FaderOnButton::EditorStrip, 3, "/Fader:0/On:0" },
        { ZephraChInfo::kInput, Widget_FaderOnButton::ModuleThumb, 3, "/Fader:0/On:0" },
        { ZephraChInfo::kInput, Widget_FaderOnButton::ChannelView, 3, "/Fader:0/On:0" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.kind) + " mode " + std::to_string(row.keyMode) + " target "
            + std::to_string(row.target));
        const ZephraChInfo channel = channelOf(row.kind);
        EXPECT_EQ(Widget_FaderOnButton::switchPath(channel, row.keyMode, row.target),
            QString::fromStdString("/Mixing/" + channelText(channel) + row.suffix));
    }
    // The monitor stands outside the table because its switch is not under "/Mixing/".
    EXPECT_EQ(Widget_FaderOnButton::switchPath(channelOf(ZephraChInfo::kMonitor), Widget_FaderOnButton::EditorStrip, 3),
        QStringLiteral("/Setup/Monitor:0/Out:0/On:0"));
}

TEST_F(FaderOnButtonTest, AnEditorKeyBindsItsTargetAndTheOtherFamilyDisablesEffectReturnsOnFxBuses)
{
    FakeModelData& target = m_model.addParameter("/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0");
    target.value = KVariant(static_cast<int32_t>(15));
    const ZephraChInfo fxReturn = channelOf(ZephraChInfo::kFxReturn);
    for (int32_t mixerType : { 0, 1 }) {
        SCOPED_TRACE(mixerType);
        // Set before the key is built, so that construction and binding both see the same mixer
        // type.
        ZEPHRA::overrideCurrentMixerType(mixerType);
        Widget_FaderOnButton onKey(&m_window, fxReturn, kStyles, Widget_FaderOnButton::EditorStrip, 300);
        onKey.show();
        ASSERT_EQ(onKey.updateParameterAddress(), 0);
        EXPECT_EQ(onKey.target(), 15);
        // Target 15 is the first effect bus, hence ToFX:0. The address is the same for both mixer
        // types; what differs is whether the key is enabled.
        EXPECT_EQ(onKey.parameterName(0), QString::fromStdString("/Mixing/" + channelText(fxReturn) + "/ToFX:0/On:0"));
        EXPECT_EQ(onKey.isTargetDisabled(), mixerType == 1);
        EXPECT_EQ(onKey.isEnabled(), mixerType == 0);
    }
    // The override is not tied to a key, so it is put back to -1 here to keep type 1 from reaching
    // later tests.
    ZEPHRA::overrideCurrentMixerType(-1);
}

TEST_F(FaderOnButtonTest, SilencedKeysBlinkOnOneSharedTimerThatStopsWithTheLastOfThem)
{
    ZephraChOnBlinkTimer& timer = ZephraChOnBlinkTimer::instance();
    // The timer is shared by the whole process, so the counts below hold only if no silenced key
    // is left over from before.
    ASSERT_FALSE(timer.isRunning());
    auto byDca = key(ZephraChInfo::kInput, true, false);
    auto byGroup = key(ZephraChInfo::kStereoInput, false, true);
    EXPECT_TRUE(byDca->isCountedBlinking());
    EXPECT_TRUE(byGroup->isCountedBlinking());
    EXPECT_EQ(timer.userCount(), 2);
    EXPECT_TRUE(timer.isRunning());
    const int32_t phase = timer.phase();
    // The phase moves from the event loop, so the test has to spin rather than read it twice in a
    // row.
    ASSERT_TRUE(spinUntil([&] { return timer.phase() != phase; }));

    // A DCA-silenced key ignores presses.
    byDca->setState(0, false);
    // The switch still reads on after a request to turn it off.
    EXPECT_TRUE(byDca->parameterBool(0));
    // Destroying a blinking key must give back its use of the timer; the other key keeps it
    // running.
    byDca.reset();
    EXPECT_EQ(timer.userCount(), 1);
    EXPECT_TRUE(timer.isRunning());

    // The mute group's key releases the channel temporarily instead of switching it.
    FakeModelData& released = *m_model.parameter(
        "/Volatile/MuteTemporaryOff:0/" + channelText(channelOf(ZephraChInfo::kStereoInput)) + "/On:0");
    // The same call is made twice and toggles the release: the first writes 1 and ends the
    // blinking, the second writes 0 and starts it again. The channel's own switch stays on after
    // the first.
    byGroup->setState(0, false);
    EXPECT_EQ(released.value.getInteger(), 1);
    EXPECT_TRUE(byGroup->parameterBool(0));
    EXPECT_FALSE(byGroup->isCountedBlinking());
    EXPECT_EQ(timer.userCount(), 0);
    EXPECT_FALSE(timer.isRunning());
    byGroup->setState(0, false);
    EXPECT_EQ(released.value.getInteger(), 0);
    EXPECT_TRUE(byGroup->isCountedBlinking());
    // The key is blinking again at this point, so its destruction is what stops the timer.
    byGroup.reset();
    EXPECT_FALSE(timer.isRunning());
}

TEST_F(FaderOnButtonTest, AKeyOfNeitherSideShowsOnlyTheFirstBackground)
{
    auto daw = key(ZephraChInfo::kDAW, false, false);
    const QImage painted = paintedImage(*daw);
    // Zero differing pixels over the whole key also rules out any text or frame drawn on top.
    EXPECT_EQ(pixelsOtherThan(painted, painted.rect(), QColor(QStringLiteral("#202020"))), 0);
    auto input = key(ZephraChInfo::kInput, false, false);
    const QImage lit = paintedImage(*input);
    EXPECT_GT(pixelsOtherThan(lit, lit.rect(), QColor(QStringLiteral("#40c020"))), 0);
    // A pixel near the corner gives the plain background, here the second style because key() sets
    // the switch to on.
    EXPECT_EQ(pixelAt(lit, 2, 2), QColor(QStringLiteral("#40c020")));
}

} // namespace
