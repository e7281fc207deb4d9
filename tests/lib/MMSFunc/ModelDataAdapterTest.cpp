/*
 * Checks how ModelDataAdapter answers type, value, range and path queries, and writes, for an
 * MMSAddress that is default-constructed, absent or resolved from a path. The fixture owns the
 * field collection, its helper builds addresses pointing into it, and each adapter receives a
 * pointer to an address that the test keeps alive. Write permission comes from a scoped user level
 * binding, installed before the adapter is used. A parameterized suite maps resolved fields to
 * type flags.
 */
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_ModelDataAdapter.h"
#include "klib/KVariant.h"
#include "support/TestFieldCollection.h"
#include "support/UserLevelTestBindings.h"

#include <gtest/gtest.h>

#include <vector>

using MMSFUNC::MMSAddress;
using MMSFUNC::ModelDataAdapter;
using MMSFuncTest::ScopedUserLevelBinding;

namespace {

// With the top bit set, both codes are negative as int32_t, while success is 0. They are not
// interchangeable: on an unbound adapter getIndexes answers kFailed, whereas setValue answers
// kUnbound.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
constexpr int32_t kUnbound = static_cast<int32_t>(0x8000000Cu);

class ModelDataAdapterTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test runs on a
    // half-built collection.
    void SetUp() override { ASSERT_TRUE(m_fields.isBuilt()); }

    // The returned address is given a pointer to m_fields, so it must not be used after the
    // fixture is gone.
    MMSAddress address(int32_t field, const char* path) { return MMSAddress(&m_fields, field, nullptr, path); }

    MMSFuncTest::TestFieldCollection m_fields;
};

TEST_F(ModelDataAdapterTest, UnboundAdapterAnswersNotBound)
{
    ScopedUserLevelBinding userLevel(ScopedUserLevelBinding::Policy::Refusing);
    MMSAddress empty;
    ModelDataAdapter adapter(&empty);
    // Starts at 0, the success code, so the kUnbound seen below must have been written by
    // getValue.
    int32_t err = 0;
    EXPECT_EQ(adapter.getType(), -1);
    EXPECT_FALSE(adapter.getValue(0, nullptr, &err).isValid());
    EXPECT_EQ(err, kUnbound);
    EXPECT_FALSE(adapter.isWritable(3)); // asks the user level
    // One counted question shows that the refusal came from the binding and not from a shortcut
    // for empty addresses.
    EXPECT_EQ(userLevel.questions(), 1);
    EXPECT_EQ(adapter.getParameterInfo(&err), ModelDataAdapter::kFlagNoType);
    EXPECT_EQ(err, kUnbound);
    EXPECT_EQ(adapter.getPath(&err), nullptr);
    EXPECT_EQ(adapter.getPathLength(&err), 0u);
    EXPECT_EQ(adapter.getDefault(&err).toInt(), 0);
    EXPECT_EQ(err, kUnbound);
    // Unlike the kind and the default, which fall back to 0, the scaling of an unbound adapter is
    // 1.
    EXPECT_EQ(adapter.getScaling(&err), 1);
    EXPECT_EQ(adapter.getKind(&err), 0);
    EXPECT_EQ(adapter.setValue(KVariant(int32_t { 1 }), 0), kUnbound);
    // Filled beforehand so that the empty result proves that getIndexes clears the vector even
    // when it fails.
    std::vector<uint32_t> indexes { 9, 9 };
    EXPECT_EQ(adapter.getIndexes(indexes), kFailed);
    EXPECT_TRUE(indexes.empty());
}

TEST_F(ModelDataAdapterTest, NullAddressIsWritable)
{
    // The Refusing policy makes the test meaningful: a true answer cannot come from the user
    // level, so a null address is not subject to its refusal, unlike an empty one.
    ScopedUserLevelBinding userLevel(ScopedUserLevelBinding::Policy::Refusing);
    ModelDataAdapter adapter(nullptr);
    EXPECT_TRUE(adapter.isWritable(0));
    EXPECT_EQ(adapter.getType(), -1);
}

// One field with the expected flag and error code. A flag of 0 goes together with kUnbound, the
// other flags with 0.
struct TypeFlagCase {
    int32_t field;
    const char* path;
    uint32_t flag;
    int32_t err;
};

class ModelDataAdapterTypeTest : public ModelDataAdapterTest, public ::testing::WithParamInterface<TypeFlagCase> { };

TEST_P(ModelDataAdapterTypeTest, ParameterInfoIsTheTypeFlag)
{
    MMSAddress parameter = address(GetParam().field, GetParam().path);
    // Guards against a path that does not resolve: the depth would be 0, and the test would
    // examine an unbound address instead of the field's type.
    ASSERT_GT(parameter.depth(), 0u);
    ModelDataAdapter adapter(&parameter);
    // Starts at -1 so that rows expecting 0 prove that the error code is written on success too.
    int32_t err = -1;
    EXPECT_EQ(adapter.getParameterInfo(&err), GetParam().flag);
    EXPECT_EQ(err, GetParam().err);
}

// "Flags" resolves but has a type without a flag, so it gives 0 and kUnbound. "Channel" is the
// parent of other fields and gives 0x100, the same flag that type code 0 maps to below.
INSTANTIATE_TEST_SUITE_P(Types, ModelDataAdapterTypeTest,
    ::testing::Values(TypeFlagCase { MMSFuncTest::kMixingField, "Channel/Level", 0x2, 0 },
        TypeFlagCase { MMSFuncTest::kMixingField, "Channel/On", 0x8, 0 },
        TypeFlagCase { MMSFuncTest::kMixingField, "Channel/Name", 0x40, 0 },
        TypeFlagCase { MMSFuncTest::kMixingField, "Master", 0x4, 0 },
        TypeFlagCase { MMSFuncTest::kMixingField, "Gain", 0x80, 0 },
        TypeFlagCase { MMSFuncTest::kMixingField, "Flags", 0, kUnbound },
        TypeFlagCase { MMSFuncTest::kMixingField, "Channel", 0x100, 0 },
        TypeFlagCase { MMSFuncTest::kSetupField, "Common/SelectedCH", 0x20, 0 },
        TypeFlagCase { MMSFuncTest::kSetupField, "Scene/LastScene", 0x10, 0 }));

TEST(ModelDataAdapterTypeFlags, SignedEightBitAndUnknownCodes)
{
    // Called directly because no row above yields flag 0x1. Input and output are different number
    // spaces: code 0 gives flag 0x100, but 0x100 taken as a code is unknown and gives 0.
    EXPECT_EQ(ModelDataAdapter::typeFlagOf(0x1), 0x1u);
    EXPECT_EQ(ModelDataAdapter::typeFlagOf(0), 0x100u);
    EXPECT_EQ(ModelDataAdapter::typeFlagOf(0x100), 0u);
    EXPECT_EQ(ModelDataAdapter::typeFlagOf(0x204), 0u);
}

TEST_F(ModelDataAdapterTest, BoundAdapterForwardsToTheAddress)
{
    ScopedUserLevelBinding userLevel(ScopedUserLevelBinding::Policy::Permissive);
    MMSAddress level = address(MMSFuncTest::kMixingField, "Channel/Level");
    // Selects element 2 at the first path level; getIndexes must report this choice further down.
    ASSERT_EQ(level.setIndex(0, 2), 0);
    ModelDataAdapter adapter(&level);
    int32_t err = -1;
    EXPECT_EQ(adapter.getType(), 3);
    EXPECT_TRUE(adapter.isWritable(0));
    // -55 lies within -1000 to 100 and on a step of 5, so it would read back unchanged even if
    // limits or steps were applied.
    EXPECT_EQ(adapter.setValue(KVariant(int32_t { -55 }), 4), 0);
    EXPECT_EQ(adapter.getValue(0, nullptr, &err).toInt(), -55);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(adapter.getDefault(&err).toInt(), -200);
    EXPECT_EQ(adapter.getMinimum(&err).toInt(), -1000);
    EXPECT_EQ(adapter.getMaximum(&err).toInt(), 100);
    EXPECT_EQ(adapter.getStep(&err).toInt(), 5);
    EXPECT_EQ(adapter.getNominal(&err).toInt(), 0);
    EXPECT_EQ(adapter.getScaling(&err), 10);
    EXPECT_EQ(adapter.getKind(&err), 3);
    EXPECT_EQ(err, 0);
    EXPECT_STREQ(adapter.getPath(&err), "Channel/Level");
    // The length counts the terminating null: 7 for "Channel", 1 for the slash, 5 for "Level" and
    // 1 for the terminator make 14.
    EXPECT_EQ(adapter.getPathLength(&err), 14u);
    std::vector<uint32_t> indexes { 9 };
    EXPECT_EQ(adapter.getIndexes(indexes), 0);
    // One index per path level: 2 for "Channel" as set above and 0 for "Level". The earlier 9 is
    // gone, so the vector is replaced and not appended to.
    EXPECT_EQ(indexes, (std::vector<uint32_t> { 2, 0 }));
    EXPECT_EQ(adapter.addObserver(nullptr), 0);
    EXPECT_EQ(adapter.hold(), 0);
    EXPECT_EQ(adapter.release(), 0);
}

TEST_F(ModelDataAdapterTest, RefusedWriteAnswersNotBound)
{
    ScopedUserLevelBinding userLevel(ScopedUserLevelBinding::Policy::Refusing);
    MMSAddress master = address(MMSFuncTest::kMixingField, "Master");
    ModelDataAdapter adapter(&master);
    // The address is bound, yet a refusal by the user level gives the same code as an unbound
    // address. Callers cannot tell the two apart by the result.
    EXPECT_EQ(adapter.setValue(KVariant(int32_t { 9 }), 0), kUnbound);
    EXPECT_EQ(userLevel.deniedReports(), 1);
    // Read from the address itself, past the adapter, to show that the 9 was not stored.
    EXPECT_EQ(master.value().toInt(), 0);
}

} // namespace
