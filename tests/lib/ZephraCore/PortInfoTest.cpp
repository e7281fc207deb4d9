/*
 * Checks which ports exist on each mixer type and how a port is named. The range tests probe both
 * sides of the last unit and port, and the set tests show that a refused change leaves the port as
 * it was. The counts are looked up when a check is made, not stored in the port, so the
 * MixerTypeScope in force at that moment decides the result. The remaining tests compare address
 * and label texts, including those for kinds that have no record.
 */
#include "ZephraCoreTestSupport.h"

#include "ZephraCore/ZephraPortInfo.h"

#include <string>
#include <vector>

using ZEPHRA::ZephraPortInfo;
using namespace ZephraCoreTest;

namespace {

// Units and ports are counts, so the highest valid index is one less. Zero in both means that the
// kind has no ports on that mixer type.
struct RangeCase {
    int32_t mixerType;
    int32_t kind;
    int32_t units;
    int32_t ports;
};

class PortRanges : public ::testing::TestWithParam<RangeCase> { };

// The last port of the last unit is valid; one more port or unit is not.
TEST_P(PortRanges, PerMixerType)
{
    const RangeCase& c = GetParam();
    MixerTypeScope type(c.mixerType);
    // Without this condition a kind with no ports would be probed at index -1 and expected to be
    // valid. For such a kind the first two checks below both become checkValue(kind, 0, 0), which
    // must fail.
    if (c.units > 0 && c.ports > 0) {
        EXPECT_TRUE(ZephraPortInfo::checkValue(c.kind, c.units - 1, c.ports - 1));
        EXPECT_TRUE(ZephraPortInfo::checkValue(c.kind, 0, 0));
    }
    EXPECT_FALSE(ZephraPortInfo::checkValue(c.kind, c.units, 0));
    EXPECT_FALSE(ZephraPortInfo::checkValue(c.kind, 0, c.ports));
    EXPECT_FALSE(ZephraPortInfo::checkValue(c.kind, -1, 0));
    EXPECT_FALSE(ZephraPortInfo::checkValue(c.kind, 0, -1));
}

INSTANTIATE_TEST_SUITE_P(Types, PortRanges,
    ::testing::Values(RangeCase { 6, 8, 1, 16 }, RangeCase { 6, 9, 1, 16 }, RangeCase { 5, 8, 0, 0 },
        RangeCase { 0, 8, 0, 0 }, RangeCase { 6, 1, 0, 0 }, RangeCase { 6, 0, 1, 16 }, RangeCase { 5, 2, 1, 8 },
        RangeCase { 0, 6, 1, 18 }, RangeCase { 5, 4, 1, 2 }, RangeCase { 6, 5, 1, 2 }, RangeCase { 6, 10, 0, 0 },
        RangeCase { 6, 11, 0, 0 }));

TEST(PortInfo, Counts)
{
    for (int32_t type : { 0, 5, 6 }) {
        MixerTypeScope scope(type);
        EXPECT_EQ(ZephraPortInfo::getOmniOutCount(), 8);
        EXPECT_EQ(ZephraPortInfo::getRecorderInCount(), 2);
        EXPECT_EQ(ZephraPortInfo::getUsbOutCount(), 18);
        // Of the counts tested here, this is the one that depends on the mixer type.
        EXPECT_EQ(ZephraPortInfo::getDanteInputCount(), type == 6 ? 16 : 0);
        EXPECT_EQ(ZephraPortInfo::getMixerTypeRow(), type);
    }
}

TEST(PortInfo, RefusedSetKeepsThePort)
{
    MixerTypeScope type(6);
    ZephraPortInfo port(ZephraPortInfo::kOmniOutput, 0, 3);
    // Port 16 is one past the last of the 16 Dante inputs. The refused call must not leave a mix
    // of new kind and old number, so both are checked.
    EXPECT_EQ(port.set(ZephraPortInfo::kDanteInput, 0, 16), kFailed);
    EXPECT_EQ(port.getKind(), ZephraPortInfo::kOmniOutput);
    EXPECT_EQ(port.getNumber(), 3);
    EXPECT_STREQ(port.getKindName(true), "OMNI");
    EXPECT_EQ(port.set(ZephraPortInfo::kDanteInput, 0, 15), 0);
    EXPECT_STREQ(port.getKindName(false), "DANTE IN");
    // The limit is that of the kind just set, which has a single unit with ports 0 to 15. Both
    // refused calls leave it ready for the next valid number.
    EXPECT_EQ(port.setNumber(16), kFailed);
    EXPECT_EQ(port.setUnitAndNumber(1, 0), kFailed);
    EXPECT_EQ(port.setNumber(2), 0);
    EXPECT_EQ(port.getNumber(), 2);
    EXPECT_TRUE(port.isValid());
    // A second scope changes the type while the port itself stays untouched. Type 5 has no Dante
    // inputs, so the same port stops being valid.
    MixerTypeScope standard(5);
    EXPECT_FALSE(port.isValid()) << "the counts follow the mixer type";
}

TEST(PortInfo, AddressesLabelsAndNames)
{
    MixerTypeScope type(6);
    struct Row {
        ZephraPortInfo port;
        const char* address;
        const char* addressWithoutRoot;
        const char* label;
    };
    // Addresses keep the number counted from 0, while numbered labels add 1: output 3 is "OMNI 4".
    // Two-sided kinds show L or R instead, and kind 0 shows no number at all. The playback address
    // has an empty port name, which leaves "/:1" at its end.
    const std::vector<Row> rows = {
        { ZephraPortInfo(2, 0, 3), "/Processing/Omni:0/OutputPort:3", "Omni:0/OutputPort:3", "OMNI 4" },
        { ZephraPortInfo(8, 0, 15), "/Processing/Dante:0/InputPort:15", "Dante:0/InputPort:15", "DANTE16" },
        { ZephraPortInfo(5, 0, 1), "/Setup/Recorder:0/Record:0/OutputPort:1", "Recorder:0/Record:0/OutputPort:1",
            "REC R" },
        { ZephraPortInfo(4, 0, 1), "/Setup/Playback:0/:1", "Playback:0/:1", "PB R" },
        { ZephraPortInfo(0, 0, 5), "/Processing/BuiltIn:0/InputPort:5", "BuiltIn:0/InputPort:5", "IN" },
        { ZephraPortInfo(7, 0, 17), "/Processing/USBToHost:0/OutputPort:17", "USBToHost:0/OutputPort:17", "USB18" },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.port.getName(ZephraPortInfo::kNameAddress), row.address);
        EXPECT_EQ(row.port.getName(ZephraPortInfo::kNameAddressWithoutRoot), row.addressWithoutRoot);
        EXPECT_EQ(row.port.getName(ZephraPortInfo::kNameLabel), row.label);
    }
    EXPECT_EQ(ZephraPortInfo(6, 0, 0).getName(ZephraPortInfo::kNameLong), "USB IN");
    EXPECT_EQ(ZephraPortInfo(6, 0, 0).getName(9), "??");
}

TEST(PortInfo, KindsWithoutARecord)
{
    MixerTypeScope type(6);
    for (int32_t kind : { 10, -1, 12 }) {
        const ZephraPortInfo port(kind, 0, 0);
        std::string text = "kept";
        EXPECT_EQ(port.getAddress(text, true), kFailed);
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(port.getName(ZephraPortInfo::kNameLabel), "??");
        EXPECT_EQ(port.getName(ZephraPortInfo::kNameLong), "??");
        EXPECT_EQ(port.getName(ZephraPortInfo::kNameAddress), "??");
    }
}

} // namespace
