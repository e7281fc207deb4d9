/*
 * Checks the fixed table of meter categories and the overload test built on it. A channel class
 * and a point lead to a category id, the id leads to a MeterGroup in the process-wide pool, and
 * setMeterValue() puts levels there that isOver() looks up by class and position. Since the pool
 * is shared, tests that write levels must reset them.
 */
#include "ZephraCore/ZephraMeterPool.h"
#include "meterpool/MeterGroup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using METERPOOL::MeterGroup;
using ZEPHRA::ZephraMeterPool;

namespace {

// One lookup and its expected answer. Categories run from 0 to 90, so an expected 92 means that
// the pair has no category.
struct IndexCase {
    int32_t channelClass;
    int32_t point;
    int32_t category;
};

class MeterIndex : public ::testing::TestWithParam<IndexCase> { };

TEST_P(MeterIndex, MapsClassAndPoint)
{
    const IndexCase& c = GetParam();
    EXPECT_EQ(ZephraMeterPool::getMeterIndex(c.channelClass, c.point), c.category);
}

// The same point can exist for one class and not for another: point 20 gives 49 for class 5 and 92
// for class 7. Classes 10 and 13 ignore the point, so 10 with -5 still gives 58 and 13 with 99
// gives 61.
INSTANTIATE_TEST_SUITE_P(Table, MeterIndex,
    ::testing::Values(IndexCase { 0, 1, 75 }, IndexCase { 1, 5, 78 }, IndexCase { 0, 5, 92 }, IndexCase { 5, 20, 49 },
        IndexCase { 9, 21, 92 }, IndexCase { 23, 7, 90 }, IndexCase { 24, 0, 92 }, IndexCase { 0, 0, 0 },
        IndexCase { 6, 15, 89 }, IndexCase { 3, 17, 37 }, IndexCase { 7, 20, 92 }, IndexCase { 10, 0, 58 },
        IndexCase { 13, 99, 61 }, IndexCase { 18, 0, 69 }, IndexCase { 22, 0, 74 },
        // Negative classes and points lie outside the table.
        IndexCase { -1, 0, 92 }, IndexCase { 0, -1, 92 }, IndexCase { 10, -5, 58 }));

const MeterGroup& category(int32_t id)
{
    const MeterGroup* group = ZephraMeterPool::getInstance().group(static_cast<uint32_t>(id));
    EXPECT_NE(group, nullptr) << id;
    return *group;
}

// PRE HPF / PRE EQ, PRE FADER and POST ON; nothing outside the three settings.
TEST(ZephraMeterPool, APointSettingTapsItsSidesPoint)
{
    // Only setting 0 differs by side, with point 2 for inputs and 4 for outputs. Settings -1 and 3
    // lie just outside the range and give -1.
    const struct {
        int32_t setting;
        int32_t input;
        int32_t output;
    } rows[] = { { -1, -1, -1 }, { 0, 2, 4 }, { 1, 19, 19 }, { 2, 20, 20 }, { 3, -1, -1 } };
    for (const auto& row : rows) {
        EXPECT_EQ(ZephraMeterPool::pointOfSetting(false, row.setting), row.input) << row.setting;
        EXPECT_EQ(ZephraMeterPool::pointOfSetting(true, row.setting), row.output) << row.setting;
    }
}

TEST(ZephraMeterPool, DefinesTheNinetyOneCategories)
{
    ZephraMeterPool& pool = ZephraMeterPool::getInstance();
    EXPECT_EQ(pool.groupCount(), 91u);
    // A set drops duplicates, so its final size of 91 proves that no two categories share a name.
    std::set<std::string> names;
    for (int32_t id = 0; id < ZephraMeterPool::kCategoryCount; ++id) {
        const MeterGroup& group = category(id);
        // 9 is the length of "METERCAT_", so only the prefix is compared.
        EXPECT_EQ(std::strncmp(group.name(), "METERCAT_", 9), 0) << group.name();
        EXPECT_GT(group.count(), 0u) << group.name();
        names.insert(group.name());
    }
    EXPECT_EQ(names.size(), 91u);

    struct Row {
        int32_t id;
        const char* name;
        int32_t kind;
        uint32_t points;
        uint32_t falloff;
        uint32_t hold;
    };
    // A sample of rows where neighbouring values change. The kind does not settle the rest: the
    // _GR rows have kind 3 with step 127 and hold 0, while METERCAT_RACK_METER1 has kind 3 with 6
    // and 1000. The oscillator has no hold although other rows of kind 1 do.
    const std::vector<Row> rows = {
        { 0, "METERCAT_IN_PRE_DG", 1, 16, 6, 1000 },
        { 4, "METERCAT_IN_GATE_GR", 3, 16, 127, 0 },
        { 15, "METERCAT_STIN_GATE_GR", 3, 2, 127, 0 },
        { 32, "METERCAT_FXRTN_POST_ON", 1, 4, 6, 1000 },
        { 37, "METERCAT_MIX_COMP_GR", 3, 6, 127, 0 },
        { 48, "METERCAT_FXBUS_PRE_FADER", 1, 2, 6, 1000 },
        { 58, "METERCAT_RACK_METER1", 3, 2, 6, 1000 },
        { 62, "METERCAT_RACK_INPUT_L", 1, 2, 6, 1000 },
        { 66, "METERCAT_MONITOR_PRE_FADER", 1, 2, 6, 1000 },
        { 68, "METERCAT_OSCILLATOR", 1, 1, 6, 0 },
        { 69, "METERCAT_RECIN_POST_PB_LEVEL", 1, 2, 6, 1000 },
        { 71, "METERCAT_RTA", 1, 31, 3, 1000 },
        { 72, "METERCAT_LOCAL_INPUT", 1, 16, 6, 1000 },
        { 73, "METERCAT_USB_INPUT", 1, 18, 6, 1000 },
        { 74, "METERCAT_DANTE_INPUT", 1, 16, 6, 1000 },
        { 75, "METERCAT_IN_GAINFINDER_PRE_DG", 1, 16, 1, 1000 },
        { 80, "METERCAT_FXRTN_GAINFINDER_PRE_EQ", 1, 4, 1, 1000 },
        { 81, "METERCAT_IN_EQ_OUT_M18dB", 2, 16, 6, 1000 },
        { 87, "METERCAT_MIX_GEQ_OUT_M18dB", 2, 6, 6, 1000 },
        { 89, "METERCAT_STEREO_GEQ_OUT_M18dB", 2, 2, 6, 1000 },
        { 90, "METERCAT_DAW", 4, 16, 127, 1000 },
    };
    for (const Row& row : rows) {
        const MeterGroup& group = category(row.id);
        // Compares the characters, as the two names are separate pointers.
        EXPECT_STREQ(group.name(), row.name);
        EXPECT_EQ(group.kind(), row.kind) << row.name;
        EXPECT_EQ(group.count(), row.points) << row.name;
        EXPECT_EQ(group.fallStep(), row.falloff) << row.name;
        EXPECT_EQ(group.holdTime(), row.hold) << row.name;
    }
}

// Each test leaves the process-wide pool at rest.
class OverTest : public ::testing::Test {
protected:
    // A level left at 127 would make isOver() true in a later test.
    void TearDown() override { ZephraMeterPool::getInstance().resetLevels(); }
    ZephraMeterPool& m_Pool = ZephraMeterPool::getInstance();
};

TEST_F(OverTest, LooksAtEveryPointOfTheClass)
{
    // Mix (class 3) reads categories 33..40 and 87 only.
    for (int32_t id : { 33, 34, 35, 36, 37, 38, 39, 40, 87 }) {
        // One category at a time is set and then reset, so a true answer can come only from this
        // id. Position 1 stays false, which shows that the position counts as well as the class.
        ASSERT_EQ(m_Pool.setMeterValue(static_cast<uint32_t>(id), 2, 127, false), 0);
        EXPECT_TRUE(m_Pool.isOver(3, 2)) << id;
        EXPECT_FALSE(m_Pool.isOver(3, 1)) << id;
        m_Pool.resetLevels();
    }
    // Ids 32 and 41 sit on either side of the 33 to 40 block. Position 1 is used here because a
    // group such as 48 has just 2 points, and position 2 would not exist in it.
    for (int32_t id : { 41, 48, 50, 32 }) {
        ASSERT_EQ(m_Pool.setMeterValue(static_cast<uint32_t>(id), 1, 127, false), 0);
        EXPECT_FALSE(m_Pool.isOver(3, 1)) << id;
        m_Pool.resetLevels();
    }
}

TEST_F(OverTest, PositionsBeyondTheGroupsAndOtherClasses)
{
    // Positions of a mix group run from 0 to 5, so 7 is answered with false and is no error.
    EXPECT_FALSE(m_Pool.isOver(3, 7)) << "mix groups have 6 points";
    // Class 10 does map to category 58, and the level is stored, yet isOver() still answers false.
    ASSERT_EQ(m_Pool.setMeterValue(58, 0, 127, false), 0);
    EXPECT_FALSE(m_Pool.isOver(10, 0)) << "only classes 0..9 are looked at";
    EXPECT_FALSE(m_Pool.isOver(-1, 0));
    EXPECT_FALSE(m_Pool.isOver(0, -1));
    // Position 15 is the last of the 16 input points. 126 is the highest level that is not over,
    // and 127 written to the same place turns the answer to true.
    ASSERT_EQ(m_Pool.setMeterValue(0, 15, 126, false), 0);
    EXPECT_FALSE(m_Pool.isOver(0, 15)) << "full scale is not over";
    ASSERT_EQ(m_Pool.setMeterValue(0, 15, 127, false), 0);
    EXPECT_TRUE(m_Pool.isOver(0, 15));
}

} // namespace
