/*
 * Checks how one write to a linked parameter spreads to others: bus type to the partner mix and
 * the sends, cue mode to observers, pan link and send point across a bus pair, and an account
 * password to another field. Each test writes through its own LinkedModel and reads the followers
 * back as soon as the write returns. The answers carry part of the proof: 0x900 where a node
 * acted, 0x100 where only the written value changed, 0 where nothing changed. Values outside the
 * pair are read too, so a link that reaches too far also fails.
 */
#include "LinkTestSupport.h"

#include "ZephraMMS/ZephraBusType.h"
#include "klib/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>

using namespace LinkTest;

namespace {

// GoogleTest builds a new fixture for every test, so no link state carries over from one test to
// the next.
class LinkNodesTest : public testing::Test {
protected:
    int32_t get(const char* path, Indexes indexes) { return model.readInt(kMixing, path, indexes); }

    LinkedModel model;
};

// --- bus type -------------------------------------------------------------------------------

TEST_F(LinkNodesTest, BusTypeFollowsThePairAndResetsTheSends)
{
    enum Level { kNominal, kMinimum };
    // onAndPre is a single number because On and Pre must end alike: both 0 with the nominal level
    // for FIXED, both 1 with the minimum level for other texts.
    struct Case {
        uint32_t mix;
        uint32_t partner;
        const char* type;
        Level level;
        uint32_t onAndPre;
    };
    // The row order matters. Rows of one pair follow each other with different types and through
    // alternate mixes, so each write is a real change and either partner gets to lead.
    const Case cases[] = {
        { 4, 5, "FIXED", kNominal, 0 }, { 5, 4, "VARI", kMinimum, 1 }, { 2, 3, "FIXED", kNominal, 0 },
        { 3, 2, "SOMETHING", kMinimum, 1 }, // any other text counts as variable
    };
    struct Sends {
        const char* collection;
        uint32_t channels;
    };
    const Sends sends[] = { { "InputChannel", 16 }, { "StInChannel", 2 }, { "FxRtnChannel", 4 } };
    for (const Case& c : cases) {
        // Sends toward the pair before the change; mix 4's sends stay as they are.
        for (const Sends& kind : sends) {
            for (uint32_t channel = 0; channel < kind.channels; ++channel) {
                for (uint32_t m : { c.mix, c.partner }) {
                    // Both mixes get values that the reset has to replace: -1234 is neither of the
                    // expected levels, and On gets the opposite of what is expected, so 1 for a
                    // FIXED row that must end at 0.
                    model.write(
                        kMixing, (std::string(kind.collection) + "/ToMix/Level").c_str(), { channel, m }, s(-1234));
                    model.write(kMixing, (std::string(kind.collection) + "/ToMix/On").c_str(), { channel, m },
                        u(1 - c.onAndPre));
                }
            }
        }
        // Picks a mix outside the pair. For mixes 4 and 5, c.mix & 2 is 0 and gives mix 3; for
        // mixes 2 and 3 it is 2 and gives mix 1.
        model.write(kMixing, "InputChannel/ToMix/Level", { 0, 3 - (c.mix & 2) }, s(-777));
        EXPECT_EQ(model.write(kMixing, "Mix/BusType", { c.mix }, text(c.type)), 0x900) << c.type;
        EXPECT_TRUE(model.read(kMixing, "Mix/BusType", { c.partner }) == text(c.type)) << c.mix;
        const int32_t level = c.level == kNominal ? 0 : -32768;
        for (const Sends& kind : sends) {
            const std::string prefix = std::string(kind.collection) + "/ToMix/";
            for (uint32_t channel = 0; channel < kind.channels; ++channel) {
                for (uint32_t m : { c.mix, c.partner }) {
                    // ASSERT ends the test at the first wrong send; otherwise one fault could be
                    // reported for 22 channels, two mixes and three parameters.
                    ASSERT_EQ(get((prefix + "Level").c_str(), { channel, m }), level) << prefix << channel << "/" << m;
                    ASSERT_EQ(get((prefix + "On").c_str(), { channel, m }), int32_t(c.onAndPre)) << prefix << channel;
                    ASSERT_EQ(get((prefix + "Pre").c_str(), { channel, m }), int32_t(c.onAndPre)) << prefix << channel;
                }
            }
        }
        EXPECT_EQ(get("InputChannel/ToMix/Level", { 0, 3 - (c.mix & 2) }), -777) << "other pairs untouched";
    }
    // Relies on the last row of the table, which left mix 3 at this same text.
    EXPECT_EQ(model.write(kMixing, "Mix/BusType", { 3 }, text("SOMETHING")), 0) << "unchanged: no node runs";
}

// --- cue mode -------------------------------------------------------------------------------

class CueObserver : public ZEPHRA::ZephraMMSPluginNodeObserver {
public:
    // path is copied by length, so no terminating zero is needed. The length is logged as well:
    // Cue/Mode with value 1 becomes "Cue/Mode=1/8".
    int32_t onSubjectChanged(
        const KVariant& value, const char* path, uint32_t length, const ZEPHRA::LinkAddress&) override
    {
        calls.push_back(
            std::string(path, length) + "=" + std::to_string(value.getInteger()) + "/" + std::to_string(length));
        return answer;
    }
    std::vector<std::string> calls;
    int32_t answer = 0;
};

TEST_F(LinkNodesTest, CueModeReachesTheObservers)
{
    ZEPHRA::ZephraCueMode* cueMode = nullptr;
    // The nodes are held by their base type, so the cast finds the cue mode node. The assertion
    // after the loop stops the test before a null pointer is used.
    for (const auto& node : model.manager().nodes()) {
        if (auto* found = dynamic_cast<ZEPHRA::ZephraCueMode*>(node.get()))
            cueMode = found;
    }
    ASSERT_NE(cueMode, nullptr);
    CueObserver observer;
    // The observer is registered by address and has to live through the writes below.
    cueMode->addObserver(&observer);
    // The observer's own answer must not leak into the write's answer, which stays 0x900 with this
    // 3 as well.
    observer.answer = 3;
    EXPECT_EQ(model.write(kSetup, "Cue/Mode", {}, u(1)), 0x900) << "the cue stack's switches count";
    EXPECT_EQ(observer.calls, (std::vector<std::string> { "Cue/Mode=1/8" }));
    observer.answer = 0;
    EXPECT_EQ(model.write(kSetup, "Cue/Input/Point", {}, u(1)), 0x100);
    EXPECT_EQ(observer.calls.size(), 1u) << "other Setup parameters are not the cue mode";
}

// --- pan link -------------------------------------------------------------------------------

class PanLinkTest : public LinkNodesTest {
protected:
    void SetUp() override
    {
        // Runs before a pan link is switched on, so only the stereo pans change here.
        for (uint32_t channel = 0; channel < 16; ++channel)
            model.write(kMixing, "InputChannel/ToStereo/Pan", { channel }, s(stereoPan(channel)));
    }
    // Gives each of the 16 inputs its own non-zero pan, from -50 for channel 0 to 55 for channel
    // 15. A copied pan can thus be told from an untouched 0 and from another channel's pan.
    static int32_t stereoPan(uint32_t channel) { return static_cast<int32_t>(channel) * 7 - 50; }
    int32_t pan(const char* toward, uint32_t channel, uint32_t bus)
    {
        return get((std::string("InputChannel/") + toward + "/Pan").c_str(), { channel, bus });
    }
};

TEST_F(PanLinkTest, SwitchingOnCopiesTheStereoPansAndLinksBothBuses)
{
    EXPECT_EQ(model.write(kMixing, "Mix/Signal/PanLink", { 2 }, u(1)), 0x900);
    for (uint32_t channel = 0; channel < 16; ++channel) {
        EXPECT_EQ(pan("ToMix", channel, 2), stereoPan(channel)) << channel;
        EXPECT_EQ(pan("ToMix", channel, 3), stereoPan(channel)) << channel;
        EXPECT_EQ(pan("ToMix", channel, 4), 0) << channel;
    }
    EXPECT_EQ(get("Mix/Signal/PanLink", { 3 }), 1);

    model.write(kMixing, "InputChannel/ToMix/Pan", { 1, 2 }, s(5)); // repeated: both linked mixes follow
    // Switched on through mix 2 and off through mix 3, so either side controls the pair. The 5 has
    // to stay; a return to the first stereo pan would give -43 for channel 1.
    EXPECT_EQ(model.write(kMixing, "Mix/Signal/PanLink", { 3 }, u(0)), 0x900);
    EXPECT_EQ(get("Mix/Signal/PanLink", { 2 }), 0);
    EXPECT_EQ(pan("ToMix", 1, 3), 5) << "switching off changes no pan";

    // Matrix 1 leads and matrix 0 follows. Channel 9 gives 9 * 7 - 50 = 13.
    EXPECT_EQ(model.write(kMixing, "Matrix/Signal/PanLink", { 1 }, u(1)), 0x900);
    EXPECT_EQ(pan("ToMatrix", 9, 0), stereoPan(9));
    EXPECT_EQ(get("Matrix/Signal/PanLink", { 0 }), 1);
}

TEST_F(PanLinkTest, PanChangesRepeatTowardPanLinkedBusesOnly)
{
    ASSERT_EQ(model.write(kMixing, "Mix/Signal/PanLink", { 0 }, u(1)), 0x900);
    // Switching on has already copied -15 for channel 5, so the 20 can only come from this later
    // change.
    EXPECT_EQ(model.write(kMixing, "InputChannel/ToStereo/Pan", { 5 }, s(20)), 0x900);
    EXPECT_EQ(pan("ToMix", 5, 0), 20);
    EXPECT_EQ(pan("ToMix", 5, 1), 20);
    EXPECT_EQ(pan("ToMix", 5, 2), 0);
    EXPECT_EQ(pan("ToMatrix", 5, 0), 0) << "matrix 0 is not pan-linked";

    // The repeat also runs back from a bus: a pan set toward mix 1 reaches the stereo pan and mix
    // 0.
    EXPECT_EQ(model.write(kMixing, "InputChannel/ToMix/Pan", { 5, 1 }, s(-40)), 0x900);
    EXPECT_EQ(get("InputChannel/ToStereo/Pan", { 5 }), -40);
    EXPECT_EQ(pan("ToMix", 5, 0), -40);
    EXPECT_EQ(model.write(kMixing, "InputChannel/ToMix/Pan", { 5, 2 }, s(33)), 0x100) << "mix 2 is not pan-linked";
    EXPECT_EQ(get("InputChannel/ToStereo/Pan", { 5 }), -40);
    EXPECT_EQ(model.write(kMixing, "InputChannel/ToMatrix/Pan", { 5, 0 }, s(9)), 0x100);
    EXPECT_EQ(pan("ToMix", 5, 0), -40);
}

// --- send point -----------------------------------------------------------------------------

TEST_F(LinkNodesTest, SendPointBelongsToTheOddEvenPair)
{
    struct Case {
        const char* path;
        uint32_t bus;
        uint32_t partner;
    };
    const Case cases[]
        = { { "Mix/SendPoint/Pre", 4, 5 }, { "Mix/SendPoint/Pre", 1, 0 }, { "Matrix/SendPoint/Pre", 1, 0 } };
    // Read beforehand, so the last check does not depend on the shipped value.
    const auto untouched = get("Mix/SendPoint/Pre", { 2 });
    for (const Case& c : cases) {
        // Sets through one bus and clears through its partner, which tries both directions. Buses
        // count from 0, so the pairs are 0/1, 2/3 and 4/5.
        EXPECT_EQ(model.write(kMixing, c.path, { c.bus }, u(1)), 0x900) << c.path << c.bus;
        EXPECT_EQ(get(c.path, { c.partner }), 1) << c.path << c.partner;
        EXPECT_EQ(model.write(kMixing, c.path, { c.partner }, u(0)), 0x900);
        EXPECT_EQ(get(c.path, { c.bus }), 0);
    }
    EXPECT_EQ(get("Mix/SendPoint/Pre", { 2 }), untouched) << "another pair is left alone";
}

// --- user account ---------------------------------------------------------------------------

TEST_F(LinkNodesTest, AccountZerosPasswordReachesTheUnitAndNothingShowsIt)
{
    // The capture starts before the first write, so it includes what is printed while the password
    // is copied.
    DBGC::ConsoleCapture console;
    const char* password = "Zq7-unit-secret";
    EXPECT_EQ(model.write(kSecurity, "UserAccount/TZ8/Account/Password", { 0, 0, 0 }, text(password)), 0x900);
    EXPECT_TRUE(model.read(kProperty, "UserAccount/Unit/Password", {}) == text(password));

    // The third index picks the account. Account 1 is stored, but no node copies it, hence 0x100.
    EXPECT_EQ(model.write(kSecurity, "UserAccount/TZ8/Account/Password", { 0, 0, 1 }, text("other-account")), 0x100);
    EXPECT_TRUE(model.read(kProperty, "UserAccount/Unit/Password", {}) == text(password)) << "account 1 is not copied";
    EXPECT_EQ(console.text().find(password), std::string::npos);
    EXPECT_EQ(console.text().find("other-account"), std::string::npos);
}

} // namespace
