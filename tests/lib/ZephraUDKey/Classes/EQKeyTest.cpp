/*
 * Drives band-select keys against a live model and checks three results of a press: the stored
 * band, the key's LED and the warnings shown. A case selects a channel, builds a key with makeKey,
 * presses it through pressKey and reads the field back. The band is stored per channel kind, so
 * the selected channel decides which field a key is bound to. The one-knob cases also write the
 * channel's own PEQ fields, since these can refuse a press.
 */
#include "KeyClassesFixture.h"

#include "ZephraCore/ZephraChInfo.h"

#include <gtest/gtest.h>

namespace KeyClassesTest {
namespace {

    using ZEPHRA::ZephraChInfo;
    using Warnings = std::vector<std::string>;

    const std::string kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";

    std::string bandSelect(int32_t kind)
    {
        // The index is the channel kind, not a channel number, so all inputs of kind 3 share
        // EQBandSelect:3.
        return "/ConsoleStatus/GUI:0/PEQ:0/EQBandSelect:" + std::to_string(kind);
    }

    class EQKeyTest : public KeyClassesFixture {
    protected:
        void select(int32_t kind, int32_t number)
        {
            // Keys built earlier follow the selection only once the drain has passed the change
            // on, so checks can come straight after this call.
            write(kSelected, KVariant(ZephraChInfo(kind, number).toId()));
            drain();
        }
        void oneKnob(const std::string& channel, int32_t on, const char* mode)
        {
            write(channel + "/PEQ:0/Bank:0/OneKnob:0/On:0", KVariant(on));
            writeText(channel + "/PEQ:0/Bank:0/OneKnob:0/Mode:0", mode);
            drain();
        }
        Warnings pressKey(ZEPHRA::ZephraUDKey& key)
        {
            // warnings() lists everything since the case began and only grows, so the count taken
            // before the press marks where this press's own warnings start.
            const size_t before = warnings().size();
            key.onPress();
            drain();
            const Warnings all = warnings();
            return Warnings(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        }
    };

    TEST_F(EQKeyTest, TheBandSelectBindingFollowsTheSelectedChannelsKind)
    {
        select(3, 0);
        // Both fields start at 0, so the LED is dark and a later 3, the value Low-Mid writes, can
        // only come from a press.
        write(bandSelect(3), KVariant(int32_t(0)));
        write(bandSelect(5), KVariant(int32_t(0)));
        const auto key = makeKey("EQ", "BAND SELECT", "Low-Mid", 1);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(boundPath(*key), bandSelect(3));
        EXPECT_EQ(led(1), 0);

        EXPECT_EQ(pressKey(*key), Warnings {});
        EXPECT_EQ(integer(bandSelect(3)), 3);
        EXPECT_EQ(led(1), 1);

        // The key is not built again here: the same object has to move its binding from kind 3 to
        // kind 5.
        select(5, 1);
        EXPECT_EQ(boundPath(*key), bandSelect(5));
        EXPECT_EQ(led(1), 0) << "the stereo input has no band 3 selected yet";
        EXPECT_EQ(pressKey(*key), Warnings {});
        EXPECT_EQ(integer(bandSelect(5)), 3);
        EXPECT_EQ(integer(bandSelect(3)), 3);
        EXPECT_EQ(led(1), 1);
    }

    TEST_F(EQKeyTest, BandsTheChannelKindLacksAreRefused)
    {
        const struct {
            const char* band;
            int32_t kind;
            int32_t number;
            const char* warning; // null: selects
        } cases[] = {
            { "HPF", 9, 0, "WMID_UNAVAILABLE_KNOB" }, { "HPF", 3, 4, nullptr },
            { "", 3, 4, nullptr }, // an empty name is the HPF
            { "High", 14, 1, nullptr }, { "Low", 13, 0, nullptr },
            { "Low-Mid", 15, 0, "WMID_UNAVAILABLE_KNOB" }, // effect buses have no EQ
            { "Band 1", 3, 0, "WMID_UNAVAILABLE_KNOB" }, // no such name
        };
        for (const auto& c : cases) {
            select(c.kind, c.number);
            // A refused press must leave this 1 in place and an accepted one must move it.
            write(bandSelect(c.kind), KVariant(int32_t(1)));
            const auto key = makeKey("EQ", "BAND SELECT", c.band, 2);
            // A key is built even for a band it will refuse; the refusal comes only with the
            // press.
            ASSERT_NE(key, nullptr);
            const Warnings shown = pressKey(*key);
            if (c.warning != nullptr) {
                EXPECT_EQ(shown, Warnings { c.warning }) << c.band << " kind " << c.kind;
                EXPECT_EQ(integer(bandSelect(c.kind)), 1) << c.band << " kind " << c.kind;
                EXPECT_EQ(led(2), 0);
            } else {
                EXPECT_EQ(shown, Warnings {}) << c.band << " kind " << c.kind;
                EXPECT_NE(integer(bandSelect(c.kind)), 1) << c.band << " kind " << c.kind;
                EXPECT_EQ(led(2), 1);
            }
        }
    }

    TEST_F(EQKeyTest, OneKnobEQLeavesOnlyTheHPFOfAnInputInIntensityMode)
    {
        const std::string input = "/Mixing/InputChannel:2";
        select(3, 2);
        // Neither key writes 4 (HPF writes 0, Low writes 2), so a 4 that remains shows the refused
        // press stored nothing.
        write(bandSelect(3), KVariant(int32_t(4)));
        oneKnob(input, 1, "Intensity");
        const auto hpf = makeKey("EQ", "BAND SELECT", "HPF", 0);
        const auto low = makeKey("EQ", "BAND SELECT", "Low", 1);
        ASSERT_NE(hpf, nullptr);
        ASSERT_NE(low, nullptr);
        EXPECT_EQ(pressKey(*low), Warnings { "WMID_ONEKNOB_ENABLED" });
        EXPECT_EQ(integer(bandSelect(3)), 4);
        EXPECT_EQ(pressKey(*hpf), Warnings {});
        EXPECT_EQ(integer(bandSelect(3)), 0);
        EXPECT_EQ(led(0), 1);

        // Another mode refuses every band, and the LED follows at once.
        oneKnob(input, 1, "Vocal");
        // The stored band is still 0, the HPF's own, so it is the mode alone that puts the LED
        // out.
        EXPECT_EQ(led(0), 0);
        EXPECT_EQ(pressKey(*hpf), Warnings { "WMID_ONEKNOB_ENABLED" });

        // Another input of the same kind: the band-select binding stays, the one-knob bindings move.
        oneKnob("/Mixing/InputChannel:3", 0, "Vocal");
        // One-knob was already off on InputChannel:3, so selecting it is what lights the LED
        // again, with the shared band still 0.
        select(3, 3);
        EXPECT_EQ(boundPath(*hpf), bandSelect(3));
        EXPECT_EQ(led(0), 1) << "input 4 has one-knob off";
        EXPECT_EQ(pressKey(*low), Warnings {});
        EXPECT_EQ(integer(bandSelect(3)), 2);
        oneKnob(input, 0, "Vocal");
    }

    TEST_F(EQKeyTest, OneKnobOnANonInputRefusesEveryBand)
    {
        const std::string mix = "/Mixing/Mix:1";
        select(9, 1);
        oneKnob(mix, 1, "Intensity");
        // High is used because HPF draws WMID_UNAVAILABLE_KNOB on kind 9 even without one-knob,
        // which could hide the reason tested here.
        const auto key = makeKey("EQ", "BAND SELECT", "High", 3);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(pressKey(*key), Warnings { "WMID_ONEKNOB_ENABLED" });
        oneKnob(mix, 0, "Vocal");
    }

} // namespace
} // namespace KeyClassesTest
