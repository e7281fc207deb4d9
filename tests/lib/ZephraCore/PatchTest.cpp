/*
 * Checks how a patch point is packed into a 32-bit id and how it is turned into text. The
 * PatchValue tests pin the bit layout, the cutting of oversized parts and the markers held in the
 * top two bits. The PatchInfo tests build labels, names and addresses from such values. Tests that
 * ask for text put a MixerTypeScope on the stack first, so that the answer belongs to a known
 * mixer type.
 */
#include "ZephraCoreTestSupport.h"

#include "ZephraCore/PatchInfo.h"
#include "ZephraCore/PatchValue.h"

#include <string>
#include <vector>

using ZEPHRA::PatchInfo;
using ZEPHRA::PatchValue;
using namespace ZephraCoreTest;

namespace {

std::string label(const PatchInfo& patch)
{
    std::string text;
    EXPECT_EQ(patch.getLabel(text), 0);
    return text;
}

struct PackCase {
    int32_t kind;
    int32_t unit;
    int32_t sub;
    int32_t number;
    uint32_t id;
};

class PatchValueRoundTrip : public ::testing::TestWithParam<PackCase> { };

// The number sits in bits 0 to 11 of the id, sub in 12 to 14, unit in 15 to 19 and kind in 21 to
// 28. For { 12, 1, 2, 15 } that gives 0x01800000 + 0x8000 + 0x2000 + 0xF = 0x0180A00F.
TEST_P(PatchValueRoundTrip, PacksAndUnpacks)
{
    const PackCase& c = GetParam();
    const PatchValue value(0, c.kind, c.unit, c.sub, c.number);
    EXPECT_EQ(value.toId(), c.id);
    const PatchValue unpacked(c.id);
    EXPECT_EQ(unpacked.getSpecial(), 0);
    EXPECT_EQ(unpacked.getKind(), c.kind);
    EXPECT_EQ(unpacked.getUnit(), c.unit);
    EXPECT_EQ(unpacked.getNumber(), c.number);
    // Sub is not read back by itself; packing again shows that it survived.
    EXPECT_EQ(unpacked.toId(), c.id);
    EXPECT_EQ(PatchValue::kindOfId(c.id), c.kind);
}

INSTANTIATE_TEST_SUITE_P(Fields, PatchValueRoundTrip,
    ::testing::Values(PackCase { 0, 0, 0, 0, 0 }, PackCase { 10, 0, 0, 3, 0x01400003 },
        PackCase { 255, 31, 7, 4095, 0x1FEFFFFF }, PackCase { 50, 0, 0, 17, 0x06400011 },
        PackCase { 12, 1, 2, 15, 0x0180A00F }));

// Bits beyond a field are dropped and must not spill into the next one: kind 0x1FF becomes 0xFF,
// unit 0x21 becomes 1, sub 0x9 becomes 1 and number 0x1001 becomes 1.
TEST(PatchValue, PartsAreCutToTheirFields)
{
    EXPECT_EQ(PatchValue(0, 0x1FF, 0x21, 0x9, 0x1001).toId(), 0x1FE09001u);
}

TEST(PatchValue, SpecialMarkers)
{
    for (uint32_t id : { 0x40000000u, 0x80000000u, 0xC1400003u }) {
        // Starting from a usable id shows that a refused setId() still replaces the old parts:
        // they read 0 afterwards, and only the marker id >> 30 remains, for example 3 for
        // 0xC1400003.
        PatchValue value(0x01400003u);
        EXPECT_EQ(value.setId(id), kFailed);
        EXPECT_EQ(value.getSpecial(), static_cast<int32_t>(id >> 30));
        EXPECT_EQ(value.getKind(), 0);
        EXPECT_EQ(value.getUnit(), 0);
        EXPECT_EQ(value.getNumber(), 0);
        EXPECT_EQ(value.toId(), 0u) << "a marker never survives packing";
        EXPECT_EQ(PatchValue::kindOfId(id), 0);
    }
    const PatchValue special(2, 10, 1, 1, 3);
    EXPECT_EQ(special.getKind(), 0);
    EXPECT_EQ(special.toId(), 0u);

    // Setting one part clears the marker and returns the new id, here 10 << 21.
    PatchValue value(3, 0, 0, 0, 0);
    EXPECT_EQ(value.setKind(10), 0x01400000u);
    EXPECT_EQ(value.getSpecial(), 0);
    PatchValue other(1, 0, 0, 0, 0);
    EXPECT_EQ(other.setNumber(7), 7u);
    EXPECT_EQ(other.getSpecial(), 0);
    EXPECT_TRUE(PatchValue::isNoneId(0));
    EXPECT_FALSE(PatchValue::isNoneId(1));
}

TEST(PatchInfo, NoneIsTheEmptySource)
{
    MixerTypeScope type(5);
    const PatchInfo none(0u);
    EXPECT_EQ(none.getValue().getKind(), 0);
    EXPECT_EQ(label(none), "---");
    EXPECT_EQ(none.getName(PatchInfo::kNameLong), "---");
    // The old text proves that a failing getAddress() empties its output.
    std::string address = "old";
    EXPECT_EQ(none.getAddress(address, true), kFailed);
    EXPECT_EQ(address, "");
    EXPECT_EQ(PatchInfo().toId(), 0u);
}

TEST(PatchInfo, Addresses)
{
    MixerTypeScope type(6);
    struct Row {
        uint32_t id;
        bool withRoot;
        const char* expected;
    };
    const std::vector<Row> rows = { { 0x01400003, true, "/Processing/BuiltIn:0/InputPort:3" },
        { PatchInfo(0, 11, 0, 0, 0).toId(), false, "USBToHost:0/InputPort:0" },
        { PatchInfo(0, 12, 1, 0, 15).toId(), true, "/Processing/Dante:1/InputPort:15" },
        { PatchInfo(0, 33, 0, 0, 5).toId(), true, "/Mixing/Mix:5" } };
    for (const Row& row : rows) {
        std::string text;
        EXPECT_EQ(PatchInfo(row.id).getAddress(text, row.withRoot), 0);
        EXPECT_EQ(text, row.expected);
    }
    // Having a label does not imply having an address: kind 50 with number 1 is labelled "FX1R",
    // yet getAddress() fails for it.
    for (int32_t kind : { 40, 41, 42, 50, 60, 20 }) {
        std::string text;
        EXPECT_EQ(PatchInfo(0, kind, 0, 0, 1).getAddress(text, true), kFailed) << kind;
    }
}

struct LabelCase {
    int32_t kind;
    int32_t number;
    const char* expected;
};

class PatchLabel : public ::testing::TestWithParam<LabelCase> { };

TEST_P(PatchLabel, OnThisConsole)
{
    MixerTypeScope type(6);
    const LabelCase& c = GetParam();
    EXPECT_EQ(label(PatchInfo(0, c.kind, 0, 0, c.number)), c.expected);
}

// Numbers count from 0, labels from 1. Kind 32 uses two numbers per label: 3 gives 3 / 2 + 1 = 2
// and the odd side, R. Kind 50 uses sixteen: 17 gives 17 / 16 + 1 = 2 with remainder 1, so R,
// while remainder 2 shows as *.
INSTANTIATE_TEST_SUITE_P(Kinds, PatchLabel,
    ::testing::Values(LabelCase { 10, 0, "IN 1" }, LabelCase { 11, 17, "USB18" }, LabelCase { 12, 2, "DANTE 3" },
        LabelCase { 30, 15, "CH16" }, LabelCase { 33, 5, "MIX 6" }, LabelCase { 34, 1, "MTRX 2" },
        LabelCase { 31, 0, "STIN L" }, LabelCase { 31, 1, "STIN R" }, LabelCase { 32, 0, "FXRTN1L" },
        LabelCase { 32, 3, "FXRTN2R" }, LabelCase { 35, 0, "ST L" }, LabelCase { 40, 1, "CUE R" },
        LabelCase { 41, 0, "MONI L" }, LabelCase { 60, 1, "PB R" }, LabelCase { 50, 0, "FX1L" },
        LabelCase { 50, 1, "FX1R" }, LabelCase { 50, 2, "FX1*" }, LabelCase { 50, 16, "FX2L" },
        LabelCase { 50, 17, "FX2R" }, LabelCase { 42, 0, "OSC" },
        // No record for kind 20: the number still follows.
        LabelCase { 20, 4, "?? 5" }));

TEST(PatchInfo, SpecialValuesHaveNoNames)
{
    MixerTypeScope type(5);
    PatchInfo patch(0x01400003u);
    // The call fails but the patch does change: its former kind 10 is gone and the marker decides
    // the names from here on.
    EXPECT_EQ(patch.setId(0x81400003u), kFailed);
    EXPECT_EQ(label(patch), "??");
    EXPECT_EQ(patch.getName(PatchInfo::kNameLong), "??");
    EXPECT_EQ(patch.getName(PatchInfo::kNameShort), "??");
    EXPECT_EQ(patch.getName(PatchInfo::kNameAddress), "");
    EXPECT_EQ(patch.toId(), 0u);
    EXPECT_EQ(PatchInfo(1, 0, 0, 0, 0).getName(PatchInfo::kNameLabel), "??");
}

TEST(PatchInfo, NamesByType)
{
    MixerTypeScope type(5);
    PatchInfo patch;
    EXPECT_EQ(patch.setValue(PatchValue(0, 60, 0, 0, 0)), 0);
    EXPECT_EQ(patch.getName(PatchInfo::kNameLong), "PLYABACK");
    EXPECT_EQ(patch.getName(PatchInfo::kNameShort), "PB");
    EXPECT_EQ(patch.getName(PatchInfo::kNameLabel), "PB L");
    EXPECT_EQ(patch.getName(PatchInfo::kNameAddress), "");
    EXPECT_EQ(patch.getName(5), "??");
    EXPECT_EQ(patch.setId(0x01400003u), 0);
    EXPECT_EQ(patch.getName(PatchInfo::kNameAddressWithoutRoot), "BuiltIn:0/InputPort:3");
    EXPECT_EQ(patch.getName(PatchInfo::kNameLong), "INPUT");
}

// In C++ the remainder of a negative number is negative, -1 % 16 being -1, so a letter lookup
// needs a lower bound as well as an upper one.
TEST(PatchInfo, NegativeEffectPointsStayInsideTheLetters)
{
    MixerTypeScope type(5);
    EXPECT_EQ(label(PatchInfo(0, 50, 0, 0, -1)), "FX1*");
}

} // namespace
