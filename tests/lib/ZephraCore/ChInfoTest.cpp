/*
 * Checks a small value type that identifies a mixer channel by kind and number and derives the
 * rest from them: a packed id, an attribute word, labels, addresses and counts. The first tests
 * cover packing, validity and the setters, where the attribute word follows from the kind and a
 * passed one is merely validated. The later ones cover the texts and then what depends on the
 * mixer type, which is set through a scope object and runs for the types 0, 5 and 6. Stepping
 * through the channels ties these together, since it has to agree with both the counts and the
 * order of kinds.
 */
#include "ZephraCoreTestSupport.h"

#include "ZephraCore/ZephraChInfo.h"

#include <map>
#include <string>
#include <vector>

using ZEPHRA::ZephraChInfo;
using namespace ZephraCoreTest;

namespace {

// Result of a refused argument; as signed values both codes are negative.
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001);
// Result of setId for an id at or above 0x40000000.
constexpr int32_t kBadId = static_cast<int32_t>(0x80000002);

// Also checks the status, so a test that compares only the text still notices a failed call.
std::string label(const ZephraChInfo& channel, bool withSide = true)
{
    std::string text;
    EXPECT_EQ(channel.getLabel(text, withSide), 0);
    return text;
}

std::string debugText(const ZephraChInfo& channel)
{
    std::string text;
    EXPECT_EQ(channel.getDebugString(text), 0);
    return text;
}

// An id is the kind from bit 26 up, the number in bits 20 to 25 and the attribute word in the low
// 20 bits. Kind 4, number 2 gives 0x10000000 + 0x00200000 + 0x31609 = 0x10231609. A kind without
// numbers has number -1 and packs it as 0.
struct PackCase {
    int32_t kind;
    int32_t number;
    uint32_t id;
};

class ChannelIdRoundTrip : public ::testing::TestWithParam<PackCase> { };

TEST_P(ChannelIdRoundTrip, PacksAndUnpacks)
{
    const PackCase& c = GetParam();
    const ZephraChInfo channel(c.kind, c.number);
    // Stops here for a refused pair, since the id of an invalid channel says nothing about
    // packing.
    ASSERT_TRUE(channel.isValid());
    EXPECT_EQ(channel.toId(), c.id);
    const ZephraChInfo unpacked(c.id);
    EXPECT_EQ(unpacked.getKind(), c.kind);
    EXPECT_EQ(unpacked.getNumber(), c.number);
    EXPECT_EQ(unpacked.getAttributes(), channel.getAttributes());
    EXPECT_EQ(unpacked.toId(), c.id);
}

// The attribute words carry the stereo flag (bit 19) for kinds 5, 6, 10, 11 and 13.
INSTANTIATE_TEST_SUITE_P(AllKinds, ChannelIdRoundTrip,
    ::testing::Values(PackCase { 0, -1, 0 }, PackCase { 1, -1, 0x04000000 }, PackCase { 2, -1, 0x08000000 },
        PackCase { 3, 0, 0x0C0316C9 }, PackCase { 4, 2, 0x10231609 }, PackCase { 5, 1, 0x141F7609 },
        PackCase { 6, 3, 0x183B110C }, PackCase { 7, 0, 0x1C020002 }, PackCase { 8, 7, 0x20700000 },
        PackCase { 9, 5, 0x245280BC }, PackCase { 10, 0, 0x280A888C }, PackCase { 11, 1, 0x2C180000 },
        PackCase { 12, 0, 0x300280AC }, PackCase { 13, 1, 0x341A80B8 }, PackCase { 14, 1, 0x3816800C },
        PackCase { 15, 1, 0x3C100000 }, PackCase { 15, 63, 0x3FF00000 }));

TEST(ChInfo, EveryIdBelowTheLimitUnpacksToAValidChannel)
{
    // One id and what it unpacks to. 0x0C3FFFFF is kind 3, number 3 with the low bits all set;
    // those are dropped for the kind's own word 0x316C9, so packing again gives 0x0C3316C9 and not
    // the id passed in.
    struct Row {
        uint32_t id;
        int32_t kind;
        int32_t number;
        uint32_t repacked;
    };
    // Number bits of kinds without numbers are ignored; packed attributes give way to the kind's.
    const std::vector<Row> rows = { { 0x0C3FFFFF, 3, 3, 0x0C3316C9 }, { 0x04FFFFFF, 1, -1, 0x04000000 },
        { 0x3FFFFFFF, 15, 63, 0x3FF00000 }, { 0x00F00001, 0, -1, 0 } };
    for (const Row& row : rows) {
        ZephraChInfo channel(0, -1);
        EXPECT_EQ(channel.setId(row.id), 0) << std::hex << row.id;
        EXPECT_TRUE(channel.isValid());
        EXPECT_EQ(channel.getKind(), row.kind);
        EXPECT_EQ(channel.getNumber(), row.number);
        EXPECT_EQ(channel.toId(), row.repacked);
    }
    // The limit is 16 << 26, the first value past kind 15. The last id is a good one for kind 3
    // with bit 30 added: it must be refused, not masked back to kind 3.
    for (uint32_t id : { 0x40000000u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x4C0316C9u }) {
        // Starts from a valid channel to show that a refused id wipes it, where a refused set()
        // keeps the old identity.
        ZephraChInfo channel(3, 0);
        EXPECT_EQ(channel.setId(id), kBadId) << std::hex << id;
        EXPECT_FALSE(channel.isValid());
        EXPECT_EQ(channel.getKind(), -1);
        EXPECT_EQ(channel.toId(), ZephraChInfo::kInvalidId);
        EXPECT_FALSE(ZephraChInfo(id).isValid());
    }
}

TEST(ChInfo, InvalidAndNone)
{
    const ZephraChInfo invalid;
    EXPECT_FALSE(invalid.isValid());
    // This is 17 << 26, above the limit for ids, so unpacking it gives an invalid channel again.
    EXPECT_EQ(invalid.toId(), 0x44000000u);
    EXPECT_EQ(debugText(invalid), "(UnknownCategory) [Invalid]");
    EXPECT_EQ(label(invalid), "??");
    EXPECT_EQ(invalid.getName(ZephraChInfo::kNameLong), "??");

    // Clearing gives the "none" channel, kind 0 with number -1. It is valid and available and
    // packs to 0, which keeps it apart from an invalid one.
    ZephraChInfo none(3, 4);
    EXPECT_EQ(none.clear(), 0);
    EXPECT_TRUE(none.isValid());
    EXPECT_TRUE(none.isAvailable());
    EXPECT_EQ(none.toId(), 0u);
    EXPECT_EQ(none.getName(ZephraChInfo::kNameAddress), "");
    EXPECT_EQ(none.getName(7), "??");
    EXPECT_EQ(debugText(none), "----");
}

TEST(ChInfo, ConstructionRefusesWhatDoesNotFitTheKind)
{
    struct Row {
        int32_t kind;
        int32_t number;
        int32_t attributes;
        bool valid;
    };
    // A kind with numbers needs one and kind 0 must have none. An attribute word of -1 goes only
    // with kind 0 and number -1, which in turn accepts no other word; kinds outside 0 to 15 are
    // refused.
    const std::vector<Row> rows = {
        { 3, -1, 0x316C9, false },
        { 0, 0, -1, false },
        { 16, 0, 0, false },
        { -1, -1, -1, false },
        { 3, 0, -1, false },
        { 0, -1, 5, false },
        { 0, -1, -1, true },
        // A word that passes is replaced by the kind's own.
        { 3, 0, 5, true },
    };
    for (const Row& row : rows) {
        const ZephraChInfo channel(row.kind, row.number, row.attributes);
        EXPECT_EQ(channel.isValid(), row.valid) << row.kind << "/" << row.number << "/" << row.attributes;
        if (row.valid)
            EXPECT_EQ(channel.getAttributes(), ZephraChInfo::getDefaultAttributes(row.kind));
        else
            EXPECT_EQ(channel.getKind(), -1) << "never a partial identity";
    }
    // The wildcard takes the attribute word out of the check, so the number alone decides here.
    EXPECT_TRUE(ZephraChInfo::checkValue(3, 0, ZephraChInfo::kAnyAttributes));
    EXPECT_FALSE(ZephraChInfo::checkValue(3, -1, ZephraChInfo::kAnyAttributes));
}

TEST(ChInfo, Setters)
{
    ZephraChInfo channel(9, 2);
    EXPECT_EQ(channel.set(3, -1, 0), kBadArgument);
    EXPECT_EQ(channel.getKind(), 9) << "a refused set changes nothing";
    EXPECT_EQ(channel.set(5, 1, 0), 0);
    // The 0 passed for the attributes is accepted but not stored; the word of kind 5 takes its
    // place.
    EXPECT_EQ(channel.getAttributes(), 0xF7609);

    EXPECT_EQ(channel.setKind(16), kBadArgument);
    // A new kind drops the old number, so the channel is invalid until setNumber supplies one.
    // Changing both in one step is what set() does.
    EXPECT_EQ(channel.setKind(3), 0);
    EXPECT_EQ(channel.getNumber(), -1);
    EXPECT_FALSE(channel.isValid());
    EXPECT_EQ(debugText(channel), "CH ?? [Invalid]");
    EXPECT_EQ(channel.setNumber(-1), kBadArgument);
    EXPECT_EQ(channel.setNumber(2), 0);
    EXPECT_TRUE(channel.isValid());

    EXPECT_EQ(channel.setAttributes(123), 0);
    EXPECT_EQ(channel.getAttributes(), 0x316C9) << "the word passed is only validated";
    EXPECT_EQ(channel.setAttributes(-5), kBadArgument);
    // Unlike a refused set(), a refused attribute word leaves its mark: the word becomes -1 and
    // the channel invalid.
    EXPECT_EQ(channel.getAttributes(), -1);
    EXPECT_FALSE(channel.isValid());

    ZephraChInfo none(0, -1);
    EXPECT_EQ(none.setNumber(0), kBadArgument);
    // Kind 0 has no attributes to set, and the result 1 is neither success nor the error code.
    EXPECT_EQ(none.setAttributes(0), 1);
    ZephraChInfo invalid;
    EXPECT_EQ(invalid.setNumber(0), kBadArgument);
    EXPECT_EQ(invalid.setAttributes(0), kBadArgument);
}

TEST(ChInfo, ComparesKindAndNumber)
{
    // A different attribute word passed in does not make a different channel.
    EXPECT_EQ(ZephraChInfo(5, 0), ZephraChInfo(5, 0, 0x77609));
    EXPECT_NE(ZephraChInfo(5, 0), ZephraChInfo(5, 1));
    EXPECT_NE(ZephraChInfo(3, 0), ZephraChInfo(4, 0));
    // The kind decides first and the number only within a kind, so number 15 of kind 3 still comes
    // before number 0 of kind 5.
    EXPECT_LT(ZephraChInfo(3, 15), ZephraChInfo(5, 0));
    EXPECT_LT(ZephraChInfo(5, 0), ZephraChInfo(5, 1));
    EXPECT_FALSE(ZephraChInfo(5, 1) < ZephraChInfo(5, 1));
}

TEST(ChInfo, NumbersBeyondSixBitsHaveNoId)
{
    // The number field holds 0 to 63. 64 << 20 is 0x04000000, the lowest kind bit, so the channel
    // is valid but its id is the invalid one.
    const ZephraChInfo channel(3, 64);
    EXPECT_TRUE(channel.isValid());
    EXPECT_EQ(channel.toId(), ZephraChInfo::kInvalidId) << "would otherwise spill into the kind bits";
}

TEST(ChInfo, Sides)
{
    for (int32_t kind = 0; kind < ZephraChInfo::kKindCount; ++kind) {
        // Kind 8 belongs to neither side.
        EXPECT_EQ(ZephraChInfo(kind, 0).isInputSide(), kind >= 3 && kind <= 7) << kind;
        EXPECT_EQ(ZephraChInfo(kind, 0).isOutputSide(), kind >= 9) << kind;
    }
}

// The mask is separate from the attribute word: kind 3 has the mask 0x716C9 but the word 0x316C9.
// A mask of 0, as for kind 8, differs from -1, which stands for a kind without modules.
TEST(ChInfo, ModuleMaskIsAFixedTablePerKindAndTheAttributeWordKeepsTheStereoFlag)
{
    // Kind, mask; every kind not listed has no module.
    const std::map<int32_t, int32_t> masks { { 3, 0x716C9 }, { 5, 0xF16C9 }, { 6, 0xF16C9 }, { 8, 0 }, { 9, 0x690BC },
        { 11, 0x80000 }, { 13, 0xE90B8 }, { 14, 0x6808C }, { 15, 0x20104 } };
    for (int32_t type : { 0, 5, 6 }) {
        MixerTypeScope scope(type);
        for (int32_t kind = 0; kind < ZephraChInfo::kKindCount; ++kind) {
            const auto found = masks.find(kind);
            EXPECT_EQ(ZephraChInfo(kind, 0).getModuleMask(), found == masks.end() ? -1 : found->second)
                << type << " " << kind;
        }
        EXPECT_EQ(ZephraChInfo(0, -1).getModuleMask(), -1);
        EXPECT_FALSE(ZephraChInfo(3, 0).hasAutoMixer());
        // Pair sides read the attribute word: stereo inputs and stereo mixes, not mono inputs.
        for (const auto& side : { std::make_pair(5, true), std::make_pair(10, true), std::make_pair(3, false) })
            EXPECT_EQ((ZephraChInfo(side.first, 0).getAttributes() & ZephraChInfo::kStereoFlag) != 0, side.second)
                << type << " " << side.first;
    }
}

// One expected label; withSide chooses between naming one side and naming the pair.
struct LabelCase {
    int32_t kind;
    int32_t number;
    bool withSide;
    const char* expected;
};

class ChannelLabel : public ::testing::TestWithParam<LabelCase> { };

TEST_P(ChannelLabel, OnThisConsole)
{
    // The label is built while mixer type 5 is set.
    MixerTypeScope type(5);
    const LabelCase& c = GetParam();
    EXPECT_EQ(label(ZephraChInfo(c.kind, c.number), c.withSide), c.expected);
}

// Kind 4 counts on after the 16 channels of kind 3, so its number 0 is CH17, and kind 10 counts on
// after six mixes. For pairs the number splits into pair and side: number 3 of kind 6 is pair 3 /
// 2 + 1 = 2 and, being odd, the right side.
INSTANTIATE_TEST_SUITE_P(Kinds, ChannelLabel,
    ::testing::Values(LabelCase { 3, 9, true, "CH10" }, LabelCase { 3, 0, true, "CH 1" },
        LabelCase { 3, 15, false, "CH16" }, LabelCase { 4, 0, true, "CH17" }, LabelCase { 8, 0, true, "DAW 1" },
        LabelCase { 9, 5, true, "MIX 6" }, LabelCase { 15, 1, true, "FXBUS 2" }, LabelCase { 7, 0, true, "DCA1" },
        LabelCase { 14, 1, true, "MTRX2" }, LabelCase { 5, 0, true, "STIN L" }, LabelCase { 5, 1, true, "STIN R" },
        LabelCase { 5, 0, false, "STIN" }, LabelCase { 6, 3, true, "FXRTN2R" }, LabelCase { 6, 0, false, "FXRTN1" },
        LabelCase { 11, 0, true, "MONI L" }, LabelCase { 13, 1, true, "ST R" }, LabelCase { 13, 1, false, "ST" },
        LabelCase { 12, 0, true, "SUB" }, LabelCase { 10, 0, true, "MIX 7" }, LabelCase { 10, 1, false, "MIX 7/ 8" },
        LabelCase { 0, -1, true, "----" }, LabelCase { 1, -1, true, "????" }, LabelCase { 2, -1, true, "ROLL OUT" }));

// These texts differ from the labels: kind 4 starts again at CH 1, and kind 6 names the pair
// without its side. A number past the last side or pair, such as 2 for kind 5 or 4 for kind 6,
// gives question marks even though the channel has a kind.
TEST(ChInfo, DebugStrings)
{
    const std::vector<std::pair<ZephraChInfo, const char*>> rows
        = { { ZephraChInfo(3, 0), "CH 1" }, { ZephraChInfo(4, 0), "CH 1" }, { ZephraChInfo(5, 0), "STIN L" },
              { ZephraChInfo(5, 2), "STIN ??" }, { ZephraChInfo(6, 2), "FX 2" }, { ZephraChInfo(6, 4), "FX ??" },
              { ZephraChInfo(9, 2), "AUX 3" }, { ZephraChInfo(11, 1), "MONITOR R" }, { ZephraChInfo(2, -1), "****" } };
    for (const auto& [channel, expected] : rows)
        EXPECT_EQ(debugText(channel), expected);
}

TEST(ChInfo, Addresses)
{
    struct Row {
        ZephraChInfo channel;
        bool withRoot;
        const char* expected;
    };
    // The part before the node depends on the kind and is left out without the root. Kind 4 shares
    // its node with kind 3 and starts at index 16.
    const std::vector<Row> rows = { { ZephraChInfo(3, 0), true, "/Mixing/InputChannel:0" },
        { ZephraChInfo(5, 1), false, "StInChannel:1" }, { ZephraChInfo(8, 7), true, "/ConsoleStatus/DAWRemote:7" },
        { ZephraChInfo(11, 0), true, "/Setup/Monitor:0" }, { ZephraChInfo(4, 0), true, "/Mixing/InputChannel:16" } };
    for (const Row& row : rows) {
        // Starts with old text to show that a call replaces it and does not append.
        std::string text = "old";
        EXPECT_EQ(row.channel.getAddress(text, row.withRoot), 0);
        EXPECT_EQ(text, row.expected);
    }
    // A refused call still clears its outputs, the text to empty and the index to 0, so a caller
    // never goes on with stale values.
    for (const ZephraChInfo& refused : { ZephraChInfo(0, -1), ZephraChInfo(2, -1), ZephraChInfo() }) {
        std::string text = "old";
        EXPECT_EQ(refused.getAddress(text, true), kBadArgument);
        EXPECT_EQ(text, "");
        int32_t index = 5;
        EXPECT_EQ(refused.getAddressNode(text, index), kBadArgument);
        EXPECT_EQ(index, 0);
    }
    std::string node;
    int32_t index = -1;
    EXPECT_EQ(ZephraChInfo(4, 2).getAddressNode(node, index), 0);
    EXPECT_EQ(node, "InputChannel");
    // Number 2 of kind 4 lies behind the 16 channels of kind 3: 16 + 2 = 18.
    EXPECT_EQ(index, 18);
}

TEST(ChInfo, NamesByType)
{
    const ZephraChInfo channel(3, 9);
    // The position in the list is the name type, from 0 to 6; type 7 does not exist and gives
    // question marks.
    const std::vector<std::string> expected
        = { "/Mixing/InputChannel:9", "InputChannel:9", "CH", "CH", "CH 10", "CH10", "CH10", "??" };
    for (int32_t type = 0; type < static_cast<int32_t>(expected.size()); ++type)
        EXPECT_EQ(channel.getName(type), expected[type]) << type;
    EXPECT_EQ(ZephraChInfo(11, 0).getName(ZephraChInfo::kNameShort), "MONI");
    EXPECT_STREQ(ZephraChInfo::getKindName(5, false), "ST IN");
    EXPECT_STREQ(ZephraChInfo::getKindName(16, false), "??");
    // An unknown kind gives a null entry here, while the name lookup above gives a printable text.
    EXPECT_EQ(ZephraChInfo::getKindInfo(16), nullptr);
}

// Mixer type 0 (none chosen yet) behaves as this console's types 5 and 6.
class ThisConsoleMixerTypes : public ::testing::TestWithParam<int32_t> {
protected:
    // As a member it is set up before the test body runs, so the mixer type holds for the whole
    // test.
    MixerTypeScope m_Type { GetParam() };
};

// For paired kinds the argument true counts pairs and not sides: 2 becomes 1, 4 becomes 2 and 8
// becomes 4. Kinds this console lacks count 0.
TEST_P(ThisConsoleMixerTypes, Counts)
{
    EXPECT_EQ(ZephraChInfo::getInputChCount(), 16);
    EXPECT_EQ(ZephraChInfo::getInput2ChCount(), 0);
    EXPECT_EQ(ZephraChInfo::getTotalInputChCount(), 16);
    EXPECT_EQ(ZephraChInfo::getStInChCount(false), 2);
    EXPECT_EQ(ZephraChInfo::getStInChCount(true), 1);
    EXPECT_EQ(ZephraChInfo::getFxRtnChCount(false), 4);
    EXPECT_EQ(ZephraChInfo::getFxRtnChCount(true), 2);
    EXPECT_EQ(ZephraChInfo::getDCAChCount(), 0);
    EXPECT_EQ(ZephraChInfo::getDAWChCount(false), 8);
    EXPECT_EQ(ZephraChInfo::getDAWChCount(true), 4);
    EXPECT_EQ(ZephraChInfo::getGroupChCount(false), 0);
    EXPECT_EQ(ZephraChInfo::getMixChCount(), 6);
    EXPECT_EQ(ZephraChInfo::getStMixChCount(false), 0);
    EXPECT_EQ(ZephraChInfo::getMonitorChCount(true), 1);
    EXPECT_EQ(ZephraChInfo::getMonoChCount(), 0);
    EXPECT_EQ(ZephraChInfo::getStereoChCount(false), 2);
    EXPECT_EQ(ZephraChInfo::getMatrixChCount(), 2);
    EXPECT_EQ(ZephraChInfo::getOmniOutCount(), 8);
    EXPECT_EQ(ZephraChInfo::getSlotInputCount(), 0);
    EXPECT_EQ(ZephraChInfo::getFxBusChCount(), 2);
    EXPECT_EQ(ZephraChInfo(8, 0).getChCount(), 8);
    // The channel "none" is valid, but there are no channels of its kind to count.
    EXPECT_EQ(ZephraChInfo(0, -1).getChCount(), 0);
}

// Valid means the kind and number fit together; available also asks whether this console has the
// channel. Number 16 of kind 3 is valid, but only 0 to 15 exist.
TEST_P(ThisConsoleMixerTypes, Availability)
{
    EXPECT_TRUE(ZephraChInfo(3, 15).isAvailable());
    EXPECT_TRUE(ZephraChInfo(3, 16).isValid());
    EXPECT_FALSE(ZephraChInfo(3, 16).isAvailable());
    EXPECT_FALSE(ZephraChInfo(7, 0).isAvailable()) << "no DCAs here";
    EXPECT_TRUE(ZephraChInfo(0, -1).isAvailable());
}

// Checks each neighbouring pair in both directions; the remainder closes the ring, so 15 is
// followed by 3. Kind 4 is not part of the ring but still leads on to 5, whereas kind 0 stays
// where it is.
TEST_P(ThisConsoleMixerTypes, KindCycleSkipsWhatThisConsoleLacks)
{
    const std::vector<int32_t> forward = { 3, 5, 6, 9, 13, 14, 15 };
    for (size_t i = 0; i < forward.size(); ++i) {
        EXPECT_EQ(ZephraChInfo::stepKind(forward[i], 1), forward[(i + 1) % forward.size()]);
        EXPECT_EQ(ZephraChInfo::stepKind(forward[(i + 1) % forward.size()], -1), forward[i]);
    }
    EXPECT_EQ(ZephraChInfo::stepKind(0, 1), 0) << "not in the cycle";
    EXPECT_EQ(ZephraChInfo::stepKind(4, 1), 5) << "a skipped start still steps";
}

TEST_P(ThisConsoleMixerTypes, IncrementWalksEveryChannelAndWraps)
{
    // 16 inputs, 2 stereo inputs, 4 effect returns, 6 mixes, 2 stereo, 2 matrices, 2 effect buses.
    const std::vector<std::pair<int32_t, int32_t>> kinds
        = { { 3, 16 }, { 5, 2 }, { 6, 4 }, { 9, 6 }, { 13, 2 }, { 14, 2 }, { 15, 2 } };
    // The full walk written out: 16 + 2 + 4 + 6 + 2 + 2 + 2 = 34 channels in the order of the kind
    // cycle.
    std::vector<ZephraChInfo> expected;
    for (const auto& [kind, count] : kinds) {
        for (int32_t number = 0; number < count; ++number)
            expected.emplace_back(kind, number);
    }
    ZephraChInfo channel(3, 0);
    // Runs from 1 up to and including the size, so the last step is the wrap from the final
    // channel to the first.
    for (size_t i = 1; i <= expected.size(); ++i) {
        const ZephraChInfo& next = expected[i % expected.size()];
        EXPECT_EQ(channel.increment(), next.getNumber());
        ASSERT_EQ(channel, next) << "step " << i;
        // Comparing channels ignores the attribute word, so it is checked on its own: a step into
        // another kind must bring that kind's word along.
        EXPECT_EQ(channel.getAttributes(), next.getAttributes());
    }
    // The walk forward ended on the first channel, so the first step back wraps to the last one.
    for (size_t i = expected.size(); i > 0; --i) {
        const ZephraChInfo& previous = expected[i - 1];
        EXPECT_EQ(channel.decrement(), previous.getNumber());
        ASSERT_EQ(channel, previous) << "step back " << i;
    }
}

TEST_P(ThisConsoleMixerTypes, IncrementFromTheLastInputReachesStereoInput)
{
    ZephraChInfo channel(3, 15);
    // The step returns the new number, 0 here, because kind 4 has no channels on this console and
    // is passed over.
    EXPECT_EQ(channel.increment(), 0);
    EXPECT_EQ(channel, ZephraChInfo(5, 0));
    ZephraChInfo last(15, 1);
    last.increment();
    EXPECT_EQ(last, ZephraChInfo(3, 0));
    ZephraChInfo first(3, 0);
    EXPECT_EQ(first.decrement(), 1);
    EXPECT_EQ(first, ZephraChInfo(15, 1));
}

TEST_P(ThisConsoleMixerTypes, NamesComeFromThisConsolesTable)
{
    // Number 0 of kind 6 is the left side of the first pair, and the label names that side by
    // default.
    EXPECT_EQ(label(ZephraChInfo(6, 0)), "FXRTN1L");
    EXPECT_EQ(label(ZephraChInfo(8, 3)), "DAW 4");
    EXPECT_EQ(ZephraChInfo(9, 0).getName(ZephraChInfo::kNameLong), "MIX");
}

// Each test of the group runs once for each of these types and must give the same results.
INSTANTIATE_TEST_SUITE_P(Types, ThisConsoleMixerTypes, ::testing::Values(0, 5, 6));

} // namespace
