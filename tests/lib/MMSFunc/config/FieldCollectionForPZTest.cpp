/*
 * Checks the fixed table of eighteen field descriptions and the facade pointers kept beside it.
 * Each row is compared with a hand-written copy, and an index outside the table must still answer
 * with a row, never null. The last test takes the pointers from closed to open and back, with
 * ShippedFields supplying what openFacades can fetch. That state belongs to the process, not to an
 * instance, so its first checks hold only if nothing has called openFacades earlier in the same
 * process.
 */
#include "ConsoleTestSupport.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "devctrl/MMSBroker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using MMSFUNC::FieldCollectionForPZ;
using MMSFUNC::FieldInfo;

// The names are std::string so that EXPECT_EQ compares characters and not addresses.
struct Row {
    int32_t index;
    std::string fieldName;
    std::string shortName;
    uint32_t inScene;
    int32_t backupGroup;
};

const Row kExpectedRows[] = {
    { 0, "Mixing", "Mixing", 1, 1 },
    { 1, "Processing", "Process", 1, 1 },
    { 2, "FX", "FX", 1, 1 },
    { 3, "Setup", "Setup", 0, 1 },
    { 4, "StaticSetup", "Static", 0, 3 },
    { 5, "Security", "Security", 0, 1 },
    { 6, "Volatile", "Volatile", 0, 0 },
    { 7, "Status", "Status", 0, 0 },
    { 8, "Calibration", "Calib", 0, 4 },
    { 9, "Property", "Property", 0, 0 },
    { 10, "SceneList", "SceneList", 0, 2 },
    { 11, "SceneStatus", "SceneStatus", 0, 0 },
    { 12, "SceneInfo", "Scene", 0, 1 },
    { 13, "PresetInfo", "Preset", 0, 1 },
    { 14, "ProjectInfo", "Project", 0, 0 },
    { 15, "ConsoleSetup", "CnsSetup", 0, 1 },
    { 16, "Diagnostics", "Diag", 0, 0 },
    { 17, "ConsoleStatus", "CnsStatus", 0, 0 },
};

class FieldTableRowTest : public testing::TestWithParam<Row> { };

TEST_P(FieldTableRowTest, RowIsAsTabled)
{
    const Row& expected = GetParam();
    // The collection is a temporary that dies at the end of this statement, so the row it returns
    // must live in storage that outlasts the instance.
    const FieldInfo* row = FieldCollectionForPZ().fieldInfo(expected.index);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->index, expected.index);
    EXPECT_EQ(row->fieldName, expected.fieldName);
    EXPECT_EQ(row->shortName, expected.shortName);
    EXPECT_EQ(row->inScene, expected.inScene);
    EXPECT_EQ(row->backupGroup, expected.backupGroup);
}

INSTANTIATE_TEST_SUITE_P(AllRows, FieldTableRowTest, testing::ValuesIn(kExpectedRows));

TEST(FieldTableTest, CountsEighteenFieldsAndAnswersTheEmptyRowOutsideTheTable)
{
    const FieldCollectionForPZ table;
    EXPECT_EQ(table.fieldCount(), 18);
    EXPECT_EQ(table.reserved4(), 0);
    // 18 is the first index past the end and -1 lies just below the start. The index of -1 is what
    // marks the empty row, since inScene 0 with backupGroup 0 also occurs in real rows such as
    // Volatile.
    for (int32_t outside : { 18, 19, -1 }) {
        const FieldInfo* row = table.fieldInfo(outside);
        ASSERT_NE(row, nullptr) << outside;
        EXPECT_EQ(row->index, -1) << outside;
        EXPECT_EQ(row->inScene, 0u) << outside;
        EXPECT_EQ(row->backupGroup, 0) << outside;
    }
}

// One process-wide table: the whole life from "never fetched" to "given back" in one test.
TEST(FieldTableTest, FetchesRegisteredFieldsFromTheBrokerAndGivesThemBack)
{
    const FieldCollectionForPZ table;
    for (int32_t index = -1; index <= 18; ++index)
        EXPECT_EQ(table.facade(index), nullptr) << "before opening, index " << index;
    EXPECT_EQ(MMSFUNC::closeFacades(), ConsoleTest::kFailed) << "no mutex before the first open";

    // Three of the eighteen fields are registered, so the test sees both fetched pointers and ones
    // that stay null. Registration has to come before openFacades, which asks the broker for them.
    ConsoleTest::ShippedFields shipped({ 0, 1, 12 });
    shipped.registerWithBroker();
    ASSERT_EQ(MMSFUNC::openFacades(), 0);

    EXPECT_EQ(table.facade(0), shipped.facade(0));
    EXPECT_EQ(FieldCollectionForPZ().facade(1), shipped.facade(1)) << "every instance shares the pointers";
    EXPECT_EQ(table.facade(12), shipped.facade(12));
    EXPECT_EQ(table.facade(2), nullptr) << "a field the broker does not know stays null";
    EXPECT_EQ(table.facade(18), nullptr);

    // Opening again must not count the fields twice: one close lets them be unregistered.
    ASSERT_EQ(MMSFUNC::openFacades(), 0);
    ASSERT_EQ(MMSFUNC::closeFacades(), 0);
    for (int32_t index = 0; index < 18; ++index)
        EXPECT_EQ(table.facade(index), nullptr) << "after closing, index " << index;
    // With nothing left to release, closing still answers 0, unlike the same call before the first
    // open.
    EXPECT_EQ(MMSFUNC::closeFacades(), 0) << "the mutex stays";
    // ~ShippedFields unregisters: the broker refuses that while references remain.
}

} // namespace
