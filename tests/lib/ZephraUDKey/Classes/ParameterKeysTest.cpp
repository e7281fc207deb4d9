/*
 * Checks that user keys built from a function name and two parameter texts bind to the right
 * console parameter and act at the right moment of a press. makeKey turns the texts into a key, if
 * wanted on a numbered slot, boundPath gives the parameter the key follows, and led reads the
 * light of that slot. The tests that operate keys write known values first, send press, release or
 * repeat, drain, and only then read parameters and lights back. That order matters because the
 * result of a toggle depends on the value it starts from.
 */
#include "KeyClassesFixture.h"

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraUDKey/Classes/ZephraUDKeyParameters.h"
#include "ZephraUDKey/ZephraUDKeyRegistry.h"

#include <gtest/gtest.h>

namespace KeyClassesTest {
namespace {

    using ZEPHRA::ZephraChInfo;

    // Assignments carry a channel as the decimal text of its packed id, so the tables build that
    // text from kind and number through ZephraChInfo instead of spelling out id values.
    std::string idText(int32_t kind, int32_t number)
    {
        return std::to_string(ZephraChInfo(kind, number).toId());
    }

    class ParameterKeysTest : public KeyClassesFixture {
    protected:
        // Drains after the key event, so that a test reads parameters and lights only once the
        // queued work has run. Tests that call onPress or onRepeat directly have to drain
        // themselves where they need it.
        void press(ZEPHRA::ZephraUDKey& key)
        {
            key.onPress();
            drain();
        }
        void release(ZEPHRA::ZephraUDKey& key)
        {
            key.onRelease();
            drain();
        }
    };

    TEST_F(ParameterKeysTest, KeysBindTheParameterTheirAssignmentNames)
    {
        // Names count from one and paths from zero: "FX 2" gives FX:1, "GROUP 4" gives
        // MuteMaster:3. A channel id puts its number into the path unchanged, so idText(3, 7)
        // gives InputChannel:7. The automixer rows sit on both sides of its limit: input 7 binds,
        // input 8 does not. An automixer bypass with an empty group name lands on Master:1, the
        // same as "Group b".
        const struct {
            const char* function;
            std::string parameter1;
            std::string parameter2;
            const char* bound; // empty: the key exists unbound
        } cases[] = {
            { "AUTOMIXER", "BYPASS", "Group a", "/Setup/Automixer:0/Master:0/Bypass:0" },
            { "AUTOMIXER", "BYPASS", "Group b", "/Setup/Automixer:0/Master:1/Bypass:0" },
            { "AUTOMIXER", "BYPASS", "", "/Setup/Automixer:0/Master:1/Bypass:0" },
            { "AUTOMIXER", "SPECIFIC CH", idText(3, 7), "/Mixing/InputChannel:7/AutoMixer:0/On:0" },
            { "AUTOMIXER", "SPECIFIC CH", idText(3, 8), "" },
            { "AUTOMIXER", "SPECIFIC CH", idText(9, 0), "" },
            { "CH ON", "SPECIFIC CH", idText(9, 2), "/Mixing/Mix:2/Fader:0/On:0" },
            { "CUE", "SPECIFIC CH", idText(3, 4), "/Volatile/Cue:0/InputChannel:4/On:0" },
            { "EFFECT", "BYPASS", "FX 2", "/FX/FX:1/Bypass:0" },
            { "EFFECT", "BYPASS", "INS FX 7", "" },
            { "METER", "PEAK HOLD ON", "", "/Setup/Meter:0/PeakHold:0/On:0" },
            { "MONITOR", "OUTPUT", "", "/Setup/Monitor:0/Out:0/On:0" },
            { "MONITOR", "SOURCE SELECT", "USB 17/18", "/Setup/Monitor:0/Source:0/UsbIn:0/On:0" },
            { "MONITOR", "SOURCE SELECT", "MATRIX 2", "/Setup/Monitor:0/Source:0/Matrix:1/On:0" },
            { "MUTE MASTER", "GROUP 4", "", "/Setup/MuteMaster:3/On:0" },
            { "OSCILLATOR", "OSCILLATOR ON", "", "/Volatile/Oscillator:0/On:0" },
            { "OSCILLATOR", "SPECIFIC CH", idText(5, 1), "/Setup/Oscillator:0/SendAssign:0/StInChannel:1" },
            { "OSCILLATOR", "SPECIFIC CH", idText(7, 0), "" },
            { "CLEAR CUE", "CLEAR CUE", "", "/Volatile/Cue:0/ActiveCategory:0" },
            { "BRIGHTNESS", "BANK CHANGE", "", "/StaticSetup/Brightness:0/Select:0" },
            { "CH SELECT", "INC", "", "/ConsoleSetup/Common:0/SelectedCH:0" },
            { "SENDS ON FADER", idText(14, 1), "", "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0" },
        };
        for (const auto& c : cases) {
            // All three texts go into the failure message, since many rows share a function and
            // would otherwise look alike.
            const std::string name = std::string(c.function) + "/" + c.parameter1 + "/" + c.parameter2;
            const auto key = makeKey(c.function, c.parameter1.c_str(), c.parameter2.c_str());
            // A null key has to end the test here, because the next line dereferences it. A row
            // without a parameter still yields a key, and only its path is empty.
            ASSERT_NE(key, nullptr) << name;
            EXPECT_EQ(boundPath(*key), c.bound) << name;
        }
    }

    // Counterpart of the binding table: these assignments give a null pointer, not an unbound key.
    // Callers of the factory therefore have to handle both outcomes.
    TEST_F(ParameterKeysTest, UnavailableChannelsAndUnknownSourcesBuildNoKey)
    {
        const struct {
            const char* function;
            const char* parameter1;
            std::string parameter2;
        } cases[] = {
            { "CH ON", "SPECIFIC CH", idText(3, 16) }, // this console has 16 inputs
            { "CH SELECT", "SPECIFIC CH", idText(7, 0) }, // no DCAs here
            { "MONITOR", "SOURCE SELECT", "MIX 7" },
            { "MONITOR", "SOURCE SELECT", "stereo" },
        };
        // makeKey takes plain C strings; the text behind c_str() belongs to the table row and
        // lives through the call.
        for (const auto& c : cases)
            EXPECT_EQ(makeKey(c.function, c.parameter1, c.parameter2.c_str()), nullptr)
                << c.function << "/" << c.parameter2;
    }

    TEST_F(ParameterKeysTest, EffectNamesMapOneBasedToZeroBasedBypassPaths)
    {
        using ZEPHRA::ZephraUDKeyEffect;
        // Both effect families subtract one from the number in the name: "INS FX 6" becomes
        // InsFX:5. The accepted names are matched exactly, so a number past the end ("FX 3") and
        // lower case ("fx 1") both give an empty path.
        EXPECT_EQ(ZephraUDKeyEffect::bypassPath("FX 1"), "/FX/FX:0/Bypass:0");
        EXPECT_EQ(ZephraUDKeyEffect::bypassPath("INS FX 1"), "/FX/InsFX:0/Bypass:0");
        EXPECT_EQ(ZephraUDKeyEffect::bypassPath("INS FX 6"), "/FX/InsFX:5/Bypass:0");
        EXPECT_EQ(ZephraUDKeyEffect::bypassPath("FX 3"), "");
        EXPECT_EQ(ZephraUDKeyEffect::bypassPath("fx 1"), "");
        // The shipped effect field has no insert effects: the key stays unbound and dark.
        const auto key = makeKey("EFFECT", "BYPASS", "INS FX 6", 2);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(boundPath(*key), "");
        // Pressing an unbound key must be harmless and must not even give a held light.
        key->onPress();
        key->onRelease();
        EXPECT_EQ(led(2), 0);
    }

    // The switch turns on at a press but off only at a release, and only if it was already on when
    // that press began. Starting from 0, the values after press, release, press, release are 1, 1,
    // 1, 0. The key must therefore remember across the press whether it was the one that switched
    // on.
    TEST_F(ParameterKeysTest, ChannelOnLatchesOnAtPressAndOffAtTheReleaseOfAnotherPress)
    {
        const std::string on = "/Mixing/InputChannel:2/Fader:0/On:0";
        write(on, KVariant(int32_t(0)));
        const auto key = makeKey("CH ON", "SPECIFIC CH", idText(3, 2).c_str(), 1);
        ASSERT_NE(key, nullptr);
        // Lets the light settle on the value written before the key was made, so the 0 below is a
        // real starting state.
        drain();
        EXPECT_EQ(led(1), 0);

        press(*key);
        EXPECT_EQ(integer(on), 1);
        EXPECT_EQ(led(1), 1);
        release(*key);
        EXPECT_EQ(integer(on), 1) << "a short press leaves it on";

        press(*key);
        EXPECT_EQ(integer(on), 1) << "the press of an on switch does nothing";
        release(*key);
        EXPECT_EQ(integer(on), 0);
        EXPECT_EQ(led(1), 0);
    }

    TEST_F(ParameterKeysTest, AllMuteLightsOnlyWithAllSixGroupsAndSwitchesThemTogether)
    {
        // Group 3 alone starts off, which gives five groups on. A light that came on for any muted
        // group, or for most of them, would fail the check below.
        for (int32_t group = 0; group < 6; ++group)
            write("/Setup/MuteMaster:" + std::to_string(group) + "/On:0", KVariant(int32_t(group == 3 ? 0 : 1)));
        const auto key = makeKey("MUTE MASTER", "ALL MUTE", "", 2);
        ASSERT_NE(key, nullptr);
        drain();
        EXPECT_EQ(led(2), 0) << "five of six";

        // Counts the groups from the parameters themselves, so the light and the switching are
        // checked independently of each other.
        const auto groupsOn = [this] {
            int32_t count = 0;
            for (int32_t group = 0; group < 6; ++group)
                count += integer("/Setup/MuteMaster:" + std::to_string(group) + "/On:0") != 0 ? 1 : 0;
            return count;
        };
        // From a mixed state the press turns everything on instead of inverting each group: group
        // 3 joins the other five. The release of that same press leaves all six on, and only the
        // release of the next press clears them.
        press(*key);
        EXPECT_EQ(groupsOn(), 6);
        EXPECT_EQ(led(2), 1);
        release(*key);
        EXPECT_EQ(groupsOn(), 6);
        press(*key);
        EXPECT_EQ(groupsOn(), 6);
        release(*key);
        EXPECT_EQ(groupsOn(), 0);
        EXPECT_EQ(led(2), 0);

        // One group of six is on after this write, so the light has to stay dark even though the
        // key was told of a change.
        write("/Setup/MuteMaster:5/On:0", KVariant(int32_t(1)));
        drain();
        EXPECT_EQ(led(2), 0) << "a group changed elsewhere refreshes the LED";
    }

    TEST_F(ParameterKeysTest, SendsOnFaderWithCueSetsTheTargetAndCuesTheBus)
    {
        const std::string target = "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0";
        const std::string cue = "/Volatile/Cue:0/Mix:2/On:0";
        // The target parameter counts buses from one across kinds, with 0 for no target. Bus
        // idText(9, 2) is therefore 3, and idText(15, 1) is 16.
        write(target, KVariant(uint32_t(0)));
        write(cue, KVariant(int32_t(0)));
        const auto key = makeKey("SENDS ON FADER", idText(9, 2).c_str(), "With Cue", 3);
        ASSERT_NE(key, nullptr);
        // The key's sub mode equals the target value it writes, 3 for this bus.
        EXPECT_EQ(key->getSubMode(), 3);

        press(*key);
        release(*key);
        EXPECT_EQ(integer(target), 3);
        EXPECT_EQ(integer(cue), 1);
        EXPECT_EQ(led(3), 1);

        // Same latch as the channel switch: the press of a lit key changes nothing, and its
        // release clears target and cue together.
        press(*key);
        EXPECT_EQ(integer(target), 3);
        release(*key);
        EXPECT_EQ(integer(target), 0);
        EXPECT_EQ(integer(cue), 0);
        EXPECT_EQ(led(3), 0);

        // "Normal" leaves the cue alone; another bus as target counts as off.
        const auto normal = makeKey("SENDS ON FADER", idText(15, 1).c_str(), "Normal", 4);
        ASSERT_NE(normal, nullptr);
        // The target is 3 but this key stands for 16, so the key is off from its own point of
        // view. The press replaces 3 with 16 and does not clear it to 0.
        write(target, KVariant(uint32_t(3)));
        press(*normal);
        EXPECT_EQ(integer(target), 16);
        EXPECT_EQ(integer("/Volatile/Cue:0/FxBus:1/On:0"), 0);
    }

    // Auto select works in one direction only: turning the cue on moves the selected channel to
    // the cued one, while turning it off leaves the selection where it is.
    TEST_F(ParameterKeysTest, CueSelectsTheChannelWhenTurnedOnWithAutoSelect)
    {
        const std::string selected = "/ConsoleSetup/Common:0/SelectedCH:0";
        const std::string cue = "/Volatile/Cue:0/StInChannel:1/On:0";
        write("/ConsoleSetup/Preference:0/AutoSelect:0/Cue:0", KVariant(int32_t(1)));
        // The selection starts on a channel other than the cued one, otherwise the move could not
        // be seen.
        write(selected, KVariant(ZephraChInfo(3, 0).toId()));
        write(cue, KVariant(int32_t(0)));
        const auto key = makeKey("CUE", "SPECIFIC CH", idText(5, 1).c_str());
        ASSERT_NE(key, nullptr);

        press(*key);
        release(*key);
        EXPECT_EQ(integer(cue), 1);
        // The parameter holds the packed id as an integer, so it is turned back into a
        // ZephraChInfo before the comparison.
        EXPECT_EQ(ZephraChInfo(static_cast<uint32_t>(integer(selected))), ZephraChInfo(5, 1));

        // Moves the selection away again. Without this it would still be on (5, 1), and a wrong
        // selection on turning off would go unnoticed.
        write(selected, KVariant(ZephraChInfo(3, 0).toId()));
        press(*key);
        release(*key);
        EXPECT_EQ(integer(cue), 0);
        EXPECT_EQ(ZephraChInfo(static_cast<uint32_t>(integer(selected))), ZephraChInfo(3, 0)) << "not on turning off";
    }

    // Three timings are compared: the brightness key toggles on release, the monitor and automixer
    // keys toggle on press and ignore the release, and the clear key writes its value on press.
    TEST_F(ParameterKeysTest, TogglesActOnPressOrOnReleaseAsTheirClassSays)
    {
        const std::string brightness = "/StaticSetup/Brightness:0/Select:0";
        write(brightness, KVariant(int32_t(0)));
        const auto bright = makeKey("BRIGHTNESS", "BANK CHANGE", "", 4);
        ASSERT_NE(bright, nullptr);
        press(*bright);
        EXPECT_EQ(integer(brightness), 0);
        release(*bright);
        EXPECT_EQ(integer(brightness), 1);
        EXPECT_EQ(led(4), 0) << "no LED";
        // A second release without a press toggles back from 1 to 0, which shows that this class
        // keeps no press state and acts on the release alone.
        release(*bright);
        EXPECT_EQ(integer(brightness), 0);

        const std::string source = "/Setup/Monitor:0/Source:0/Mix:4/On:0";
        write(source, KVariant(int32_t(0)));
        const auto monitor = makeKey("MONITOR", "SOURCE SELECT", "MIX 5", 5);
        ASSERT_NE(monitor, nullptr);
        press(*monitor);
        EXPECT_EQ(integer(source), 1);
        EXPECT_EQ(led(5), 1);
        release(*monitor);
        EXPECT_EQ(integer(source), 1);
        // Unlike the channel switch, this key turns off at the press itself, with no wait for the
        // release.
        press(*monitor);
        EXPECT_EQ(integer(source), 0);

        const std::string bypass = "/Setup/Automixer:0/Master:0/Bypass:0";
        write(bypass, KVariant(int32_t(0)));
        const auto automixer = makeKey("AUTOMIXER", "BYPASS", "Group a", 0);
        ASSERT_NE(automixer, nullptr);
        press(*automixer);
        EXPECT_EQ(integer(bypass), 1);
        release(*automixer);
        EXPECT_EQ(integer(bypass), 1);

        const std::string category = "/Volatile/Cue:0/ActiveCategory:0";
        // Any value but 0 will do as a start, since the key is expected to write 0 whatever the
        // category was.
        write(category, KVariant(int32_t(2)));
        const auto clear = makeKey("CLEAR CUE", "CLEAR CUE", "", 1);
        ASSERT_NE(clear, nullptr);
        press(*clear);
        EXPECT_EQ(integer(category), 0);
    }

    TEST_F(ParameterKeysTest, ChannelSelectStepsAcrossKindsOnPressAndRepeatAndLightsWhileHeld)
    {
        const std::string selected = "/ConsoleSetup/Common:0/SelectedCH:0";
        // Starts on the last of the 16 inputs, so that one step has to cross into another kind.
        write(selected, KVariant(ZephraChInfo(3, 15).toId()));
        const auto inc = makeKey("CH SELECT", "INC", "", 0);
        ASSERT_NE(inc, nullptr);
        press(*inc);
        // The expected channel is stepped with ZephraChInfo's own increment, so the test follows
        // its channel order and does not fix which kind comes after the inputs.
        ZephraChInfo next(3, 15);
        next.increment();
        EXPECT_EQ(ZephraChInfo(static_cast<uint32_t>(integer(selected))), next);
        EXPECT_NE(next.getKind(), 3) << "the last input steps into the next kind";
        EXPECT_EQ(led(0), 1);
        // A repeat takes one more step, just like a press, and must not disturb the held light.
        inc->onRepeat();
        drain();
        next.increment();
        EXPECT_EQ(ZephraChInfo(static_cast<uint32_t>(integer(selected))), next);
        EXPECT_EQ(led(0), 1) << "still held";
        release(*inc);
        EXPECT_EQ(led(0), 0);

        const auto specific = makeKey("CH SELECT", "SPECIFIC CH", idText(14, 1).c_str(), 1);
        ASSERT_NE(specific, nullptr);
        // The selection is not on (14, 1) yet, so the key for that channel starts dark and lights
        // once its press selects it.
        EXPECT_EQ(led(1), 0);
        press(*specific);
        EXPECT_EQ(ZephraChInfo(static_cast<uint32_t>(integer(selected))), ZephraChInfo(14, 1));
        EXPECT_EQ(led(1), 1);
        // A repeat on a key with a fixed channel selects the same channel again, so the selection
        // does not move.
        specific->onRepeat();
        drain();
        EXPECT_EQ(ZephraChInfo(static_cast<uint32_t>(integer(selected))), ZephraChInfo(14, 1));
    }

} // namespace
} // namespace KeyClassesTest
