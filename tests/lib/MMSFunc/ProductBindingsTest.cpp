/*
 * Checks the table of product-specific functions that the MMSFUNC code calls through, and the
 * field access function that reads an address by kind. Installing a table replaces the shared
 * current one, with gaps in the model and storage bindings filled by defaults. Because that table
 * outlives a test, the fixture saves it on construction and puts it back in TearDown. The access
 * tests run on addresses into a test field collection and look at both the result code and what
 * happens to the output value.
 */
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "support/TestFieldCollection.h"

#include <gtest/gtest.h>

using MMSFUNC::MMSAddress;
using MMSFUNC::ProductBindings;

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

class ProductBindingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_fields.isBuilt()); }
    // GoogleTest runs TearDown after a failed assertion as well, so a broken test does not leave
    // its bindings to the next one.
    void TearDown() override { MMSFUNC::setProductBindings(m_previous); }

    MMSFuncTest::TestFieldCollection m_fields;
    // A copy, taken while the fixture is constructed and so before a test body can install
    // anything. A reference could follow the later changes and restore nothing.
    const ProductBindings m_previous = MMSFUNC::productBindings();
};

TEST_F(ProductBindingsTest, DefaultsAllowEveryChangeAndCreateNothing)
{
    const ProductBindings bindings = MMSFUNC::defaultProductBindings();
    const MMSAddress master(&m_fields, MMSFuncTest::kMixingField, nullptr, "Master");
    EXPECT_TRUE(bindings.userLevelAllowsChange(master, 0));
    // Even an address bound to no field is allowed to change by default.
    EXPECT_TRUE(bindings.userLevelAllowsChange(MMSAddress(), 0));
    // The factories default to null, unlike the permission callback above, so code must test a
    // factory before calling it.
    EXPECT_EQ(bindings.createRecallSafeImpl, nullptr);
    EXPECT_EQ(bindings.createFocusRecallImpl, nullptr);
    EXPECT_EQ(bindings.createIsolateImpl, nullptr);
    EXPECT_EQ(bindings.createLibraryFilterImpl, nullptr);
    EXPECT_EQ(bindings.createGlobalPasteImpl, nullptr);
    EXPECT_EQ(bindings.createUserLevelImpl, nullptr);
    EXPECT_EQ(bindings.createUserLevelFilterImpl, nullptr);
}

TEST_F(ProductBindingsTest, MissingModelBindingsTakeTheDefaults)
{
    // An empty table stands for a product that sets nothing. The comparisons below show that the
    // gaps are filled at installation, so readers of the table get the default functions.
    MMSFUNC::setProductBindings(ProductBindings {});
    const ProductBindings installed = MMSFUNC::productBindings();
    const ProductBindings defaults = MMSFUNC::defaultProductBindings();
    EXPECT_EQ(installed.mmsAddressAccess, defaults.mmsAddressAccess);
    EXPECT_EQ(installed.currentTaskId, defaults.currentTaskId);
    EXPECT_EQ(installed.userLevelAllowsChange, defaults.userLevelAllowsChange);
    EXPECT_EQ(installed.reportPermissionDenied, defaults.reportPermissionDenied);
}

TEST_F(ProductBindingsTest, StorageBindingsDefaultToDoingNothing)
{
    MMSFUNC::setProductBindings(ProductBindings {});
    const ProductBindings& installed = MMSFUNC::productBindings();
    // The braced list compiles because these bindings share one type. A binding with another
    // signature needs its own check.
    for (auto binding :
        { installed.registerProjectLocations, installed.selectedItemLoaderInstance, installed.requestFlushStorage }) {
        // Must stop the test when it fails, since the next line calls through the pointer.
        ASSERT_NE(binding, nullptr);
        EXPECT_EQ(binding(), 0);
    }
}

TEST_F(ProductBindingsTest, FieldAccessByKind)
{
    MMSAddress level(&m_fields, MMSFuncTest::kMixingField, nullptr, "Channel/Level");
    ASSERT_EQ(level.setIndex(0, 1), 0);
    ASSERT_EQ(level.setValue(KVariant(int32_t { -15 }), 0), 0);
    struct Row {
        int32_t kind;
        int32_t result;
        int32_t value;
    };
    // The four valid kinds have different expected values, so mixing up two of them shows. Kinds 4
    // and -1 are unknown and must fail.
    const Row rows[] = { { MMSAddress::kAccessValue, 0, -15 }, { MMSAddress::kAccessDefault, 0, -200 },
        { MMSAddress::kAccessMinimum, 0, -1000 }, { MMSAddress::kAccessMaximum, 0, 100 }, { 4, kFailed, 12345 },
        { -1, kFailed, 12345 } };
    for (const Row& row : rows) {
        // 12345 lies outside the field's range of -1000 to 100, so it cannot be mistaken for a
        // value that was read.
        KVariant value(int32_t { 12345 });
        EXPECT_EQ(MMSFUNC::accessAddressOnField(row.kind, value, level, nullptr, 0, 0), row.result) << row.kind;
        EXPECT_EQ(value.toInt(), row.value) << row.kind; // failed kinds leave the output alone
    }
}

TEST_F(ProductBindingsTest, DefaultOfAnEmptyAddressEmptiesTheOutput)
{
    // C++ has no zero-length arrays, so one element is declared and a count of 0 is passed. The
    // address then has a collection facade but no path level.
    uint32_t ids[1] = {};
    MMSAddress rootLevel;
    ASSERT_EQ(rootLevel.setIds(m_fields.facade(MMSFuncTest::kMixingField), nullptr, ids, 0), 0);
    KVariant value(int32_t { 5 });
    EXPECT_EQ(MMSFUNC::accessAddressOnField(MMSAddress::kAccessDefault, value, rootLevel, nullptr, 0, 0), kFailed);
    // Differs from the unknown kinds above: here the call fails and still empties the output, so
    // the earlier 5 must not be relied on.
    EXPECT_FALSE(value.isValid());
    EXPECT_EQ(MMSFUNC::accessAddressOnField(MMSAddress::kAccessValue, value, MMSAddress(), nullptr, 0, 0), kFailed);
}

} // namespace
