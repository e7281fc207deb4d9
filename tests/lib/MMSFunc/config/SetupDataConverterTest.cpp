/*
 * Checks setupDataConverterForTROV(), which changes a Setup field in place: a test writes imported
 * values, converts, and reads the same field back. The fixture builds a new field from the shipped
 * definition for each test and each parameter row, so no conversion sees the result of another.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "MMSFunc/config/mmsf_SetupDataConverterForTROV.h"
#include "ShippedTemporaryField.h"

using MMSFuncImportTest::ShippedTemporaryField;

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

// One recall-safe target: the value written before the conversion and the one expected after it.
// The channel is the third index; the first two are 0.
struct TargetRow {
    const char* path;
    int32_t channel;
    uint32_t imported;
    uint32_t converted;
};

// GoogleTest prints a row through this operator when a test fails; it is found because it shares
// the row's namespace.
std::ostream& operator<<(std::ostream& out, const TargetRow& row)
{
    return out << row.path << "[" << row.channel << "] 0x" << std::hex << row.imported;
}

class SetupDataConverterTest : public ::testing::Test {
protected:
    uint32_t target(const TargetRow& row) const
    {
        // integer() returns a signed number, so the cast is needed to compare values with the top
        // bit set, such as 0xFFFFFFBF.
        return static_cast<uint32_t>(setup.integer(row.path, { 0, 0, row.channel }));
    }

    ShippedTemporaryField setup { "Setup", "mms_Setup.xml" };
};

TEST_F(SetupDataConverterTest, RefusesANullField)
{
    EXPECT_EQ(kFailed, setupDataConverterForTROV(nullptr));
}

TEST_F(SetupDataConverterTest, SwitchesEveryMuteMasterOffWithItsDefaultName)
{
    for (int32_t master = 0; master < 6; ++master) {
        setup.set("MuteMaster/On", { master }, KVariant(static_cast<uint8_t>(1)));
        setup.setText("MuteMaster/Name", { master }, "Drums");
    }
    ASSERT_EQ(0, setupDataConverterForTROV(setup.get()));
    for (int32_t master = 0; master < 6; ++master) {
        EXPECT_EQ(0, setup.integer("MuteMaster/On", { master })) << master;
        EXPECT_EQ("", setup.text("MuteMaster/Name", { master })) << master;
    }
}

class RecallSafeTargetTest : public SetupDataConverterTest, public ::testing::WithParamInterface<TargetRow> { };

TEST_P(RecallSafeTargetTest, ConvertsTheOtherFamilysPatchBit)
{
    const TargetRow& row = GetParam();
    setup.set(row.path, { 0, 0, row.channel }, KVariant(row.imported));
    ASSERT_EQ(0, setupDataConverterForTROV(setup.get()));
    EXPECT_EQ(row.converted, target(row));
}

// Where bit 0x40 is set it is cleared and 0x300 is set; other bits stay. So 0x1C0 becomes 0x380,
// keeping 0x80, and 0x240 becomes 0x300. Rows without 0x40, such as 0x01 and 0x300, must come out
// unchanged.
INSTANTIATE_TEST_SUITE_P(Targets, RecallSafeTargetTest,
    ::testing::Values(TargetRow { "RecallSafe/PZ/InputChannel/Target", 3, 0x41, 0x301 },
        TargetRow { "RecallSafe/PZ/InputChannel/Target", 15, 0x01, 0x01 },
        TargetRow { "RecallSafe/PZ/StInChannel/Target", 1, 0x40, 0x300 },
        TargetRow { "RecallSafe/PZ/FxRtnChannel/Target", 3, 0x1C0, 0x380 },
        TargetRow { "RecallSafe/PZ/Mix/Target", 5, 0xFFFFFFFF, 0xFFFFFFBF },
        TargetRow { "RecallSafe/PZ/Matrix/Target", 0, 0x240, 0x300 },
        TargetRow { "RecallSafe/PZ/Stereo/Target", 1, 0x341, 0x301 },
        TargetRow { "RecallSafe/PZ/Stereo/Target", 0, 0x300, 0x300 }));

} // namespace
