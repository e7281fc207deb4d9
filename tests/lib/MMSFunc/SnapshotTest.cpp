/*
 * Captures parts of a mixing field into snapshots, changes the field and restores it, then
 * compares single values. The snapshots are also copied, moved, filled from raw bytes, converted
 * to the other byte order and handed bad input, which has to be refused with kFailed. The fixture
 * supplies the field, a subscriber and a trigger that counts wake-ups. The hash tests at the end
 * need no field and cover when two hashes count as matching.
 */
#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_DataHash.h"
#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "support/ModelTestAccess.h"
#include "support/TestFieldCollection.h"

#include "klib/KVariant.h"
#include "mms/ByteOrderCode.h"
#include "mms/ByteOrderConverter.h"
#include "mms/Field.h"
#include "mms/ImageLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using MMSFUNC::AbstractFilter;
using MMSFUNC::DataHash;
using MMSFUNC::DataSnapshot;
using MMSFUNC::MMSAddress;
using MMSFuncTest::integerAt;
using MMSFuncTest::setIntegerAt;

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
constexpr uint32_t kSubscriber = 0x10042;
constexpr uint8_t kLast = 1;

class SnapshotTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fields.isBuilt());
        // A subscriber has to exist before any value changes, because the notify tests look at its
        // change flag and at the calls of the trigger.
        ASSERT_GE(m_fields.field(MMSFuncTest::kMixingField).subscribe(0, kSubscriber, 1, 0), 0);
    }

    MMS::IField* mixingField() const { return m_fields.facade(MMSFuncTest::kMixingField); }

    // The indexes follow the path from the left, so { 1, 2, 1 } on "Channel/Send/Level" starts at
    // channel 1. A path without arrays needs none.
    MMSAddress mixing(const char* path, std::initializer_list<int32_t> indexes = {}) const
    {
        return MMSFuncTest::addressOf(m_fields, MMSFuncTest::kMixingField, path, indexes);
    }

    // The collection receives the address of the trigger, so the trigger is declared first and
    // destroyed last.
    MMSFuncTest::CountingTrigger m_trigger;
    MMSFuncTest::TestFieldCollection m_fields { nullptr, &m_trigger };
};

TEST_F(SnapshotTest, WholeRootCaptureAndRestoreRoundTrip)
{
    setIntegerAt(mixing("Master"), 7);
    setIntegerAt(mixing("Channel/Level", { 2 }), -50);
    DataSnapshot snapshot;
    EXPECT_FALSE(snapshot.isValid());
    ASSERT_EQ(snapshot.capture(mixingField(), nullptr), 0);
    ASSERT_TRUE(snapshot.isValid());
    EXPECT_GT(snapshot.size(), 0u);

    // Both values are changed after the capture, so 7 and -50 can only come back through the
    // restore.
    setIntegerAt(mixing("Master"), 1);
    setIntegerAt(mixing("Channel/Level", { 2 }), -10);
    ASSERT_EQ(snapshot.restore(mixingField(), nullptr, nullptr, 0, 0, true, kLast), 0);
    EXPECT_EQ(integerAt(mixing("Master")), 7);
    EXPECT_EQ(integerAt(mixing("Channel/Level", { 2 })), -50);
}

class SnapshotNotifyTest : public SnapshotTest, public testing::WithParamInterface<bool> { };

TEST_P(SnapshotNotifyTest, RestoreWakesSubscribersOnlyWithNotify)
{
    const bool notify = GetParam();
    DataSnapshot snapshot;
    ASSERT_EQ(snapshot.capture(mixingField(), nullptr), 0);
    setIntegerAt(mixing("Master"), 3);
    mixing("Master").isChanged(1, kSubscriber);
    // The write above may already have called the trigger, so counting starts again just before
    // the restore.
    m_trigger.calls = 0;
    ASSERT_EQ(snapshot.restore(mixingField(), nullptr, nullptr, 0, 0, notify, kLast), 0);
    // The capture was taken before Master was set to 3, so the restore brings back 0. This happens
    // with and without notify, which decides only about the wake-up.
    EXPECT_EQ(integerAt(mixing("Master")), 0);
    EXPECT_EQ(m_trigger.calls > 0, notify);
    // The change is flagged for the subscriber either way (it is only not woken).
    EXPECT_TRUE(mixing("Master").isChanged(0, kSubscriber));
}

INSTANTIATE_TEST_SUITE_P(Notify, SnapshotNotifyTest, testing::Bool());

// A selection and its effect. The two flags say whether Master and the channel level return to
// their captured values. A selected element is left out of the restore, so selecting it means
// false here.
struct FilterCase {
    const char* name;
    void (*select)(AbstractFilter& filter, const MMSAddress& master);
    bool masterRestored;
    bool levelRestored;
};

class SnapshotFilterTest : public SnapshotTest, public testing::WithParamInterface<FilterCase> { };

TEST_P(SnapshotFilterTest, SelectedElementsKeepTheirValues)
{
    const FilterCase& row = GetParam();
    AbstractFilter filter;
    ASSERT_EQ(filter.initialize(&m_fields, MMSFuncTest::kMixingField, false), 0);
    row.select(filter, mixing("Master"));
    DataSnapshot snapshot;
    ASSERT_EQ(snapshot.capture(mixingField(), nullptr), 0);
    // The captured values are 0 for Master and -200 for the level, and both are changed here. With
    // only Master selected, Master keeps 5 while the level goes back to -200.
    setIntegerAt(mixing("Master"), 5);
    setIntegerAt(mixing("Channel/Level", { 1 }), -40);

    ASSERT_EQ(snapshot.restore(mixingField(), nullptr, &filter, 0, 0, true, kLast), 0);
    EXPECT_EQ(integerAt(mixing("Master")), row.masterRestored ? 0 : 5);
    EXPECT_EQ(integerAt(mixing("Channel/Level", { 1 })), row.levelRestored ? -200 : -40);
}

// The lambdas capture nothing, so they convert to the plain function pointer in FilterCase. The
// last argument names each test after its row, and GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Filters, SnapshotFilterTest,
    testing::Values(FilterCase { "SelectsNothing", [](AbstractFilter&, const MMSAddress&) {}, true, true },
        FilterCase {
            "SelectsEverything", [](AbstractFilter& filter, const MMSAddress&) { filter.selectAll(); }, false, false },
        FilterCase { "SelectsMaster", [](AbstractFilter& filter, const MMSAddress& master) { filter.select(master); },
            false, true }),
    [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

TEST_F(SnapshotTest, AddressSnapshotRestoresBelowAnyAddressOfTheSameShape)
{
    setIntegerAt(mixing("Channel/Level", { 1 }), -70);
    setIntegerAt(mixing("Channel/Send/Level", { 1, 2, 1 }), 99);
    DataSnapshot snapshot;
    // Only the part below channel 1 goes into the snapshot. The restore therefore brings channel 1
    // back to -70 and leaves the -25 that was written to channel 2 in between.
    ASSERT_EQ(snapshot.capture(mixingField(), nullptr, mixing("Channel", { 1 }), 0), 0);
    setIntegerAt(mixing("Channel/Level", { 1 }), 0);
    setIntegerAt(mixing("Channel/Level", { 2 }), -25);

    ASSERT_EQ(snapshot.restore(mixingField(), nullptr, mixing("Channel", { 1 }), nullptr, 0, 0, true, kLast), 0);
    EXPECT_EQ(integerAt(mixing("Channel/Level", { 1 })), -70);
    EXPECT_EQ(integerAt(mixing("Channel/Level", { 2 })), -25);

    // Channel 1 copied onto channel 3.
    ASSERT_EQ(snapshot.restore(mixingField(), nullptr, mixing("Channel", { 3 }), nullptr, 0, 0, true, kLast), 0);
    // The snapshot is applied relative to the address given to restore: the value captured at { 1,
    // 2, 1 } lands at { 3, 2, 1 }, and only the channel index changes.
    EXPECT_EQ(integerAt(mixing("Channel/Level", { 3 })), -70);
    EXPECT_EQ(integerAt(mixing("Channel/Send/Level", { 3, 2, 1 })), 99);
}

TEST_F(SnapshotTest, CaptureWithDefaultsFillsTheCopyAndLeavesTheField)
{
    setIntegerAt(mixing("Channel/Level", { 2 }), -25);
    setIntegerAt(mixing("Channel/Send/Level", { 2, 1, 0 }), 99);
    setIntegerAt(mixing("Channel/Level", { 3 }), -15);
    DataSnapshot snapshot;
    // The copy receives the default of each element below channel 2 and not its present value: the
    // level reads -200 although the field holds -25. The field itself must not change, as the
    // checks on -25 and 99 show.
    ASSERT_EQ(snapshot.captureWithDefaults(mixingField(), nullptr, mixing("Channel", { 2 }), 0), 0);

    EXPECT_EQ(snapshot.value(mixing("Channel/Level", { 2 })).getInteger(), -200);
    EXPECT_EQ(snapshot.value(mixing("Channel/On", { 2 })).getInteger(), 1);
    EXPECT_EQ(snapshot.value(mixing("Channel/Send/Level", { 2, 1, 0 })).getInteger(), 10);
    EXPECT_STREQ(snapshot.value(mixing("Channel/Name", { 2 })).getString(), "ch");
    EXPECT_EQ(integerAt(mixing("Channel/Level", { 2 })), -25);
    EXPECT_EQ(integerAt(mixing("Channel/Send/Level", { 2, 1, 0 })), 99);

    // Restoring it resets that channel only.
    ASSERT_EQ(snapshot.restore(mixingField(), nullptr, mixing("Channel", { 2 }), nullptr, 0, 0, true, kLast), 0);
    EXPECT_EQ(integerAt(mixing("Channel/Send/Level", { 2, 1, 0 })), 10);
    EXPECT_EQ(integerAt(mixing("Channel/Level", { 3 })), -15);
}

TEST_F(SnapshotTest, CaptureWithoutDefaultsKeepsTheFieldValues)
{
    // The value 42 differs from the default of 10 for this element, so a capture that filled in
    // defaults by mistake would be noticed.
    setIntegerAt(mixing("Channel/Send/Level", { 0, 2, 1 }), 42);
    DataSnapshot snapshot;
    ASSERT_EQ(snapshot.capture(mixingField(), nullptr, mixing("Channel", { 0 }), 0), 0);
    EXPECT_EQ(snapshot.value(mixing("Channel/Send/Level", { 0, 2, 1 })).getInteger(), 42);
}

TEST_F(SnapshotTest, ValueAndPutValueNeedALevelBelowTheBase)
{
    DataSnapshot snapshot;
    int32_t result = 0;
    // Nothing has been captured yet, so reading gives an invalid value with kFailed in the result,
    // and writing is refused too.
    EXPECT_FALSE(snapshot.value(mixing("Master"), &result).isValid());
    EXPECT_EQ(result, kFailed);
    EXPECT_EQ(snapshot.putValue(mixing("Master"), KVariant(int32_t { 1 })), kFailed);

    ASSERT_EQ(snapshot.capture(mixingField(), nullptr, mixing("Channel", { 1 }), 0), 0);
    // The address is exactly the base of the snapshot. A base is a whole structure and has no
    // single value, so only elements below it can be read or written.
    EXPECT_FALSE(snapshot.value(mixing("Channel", { 1 }), &result).isValid());
    EXPECT_EQ(result, kFailed);
    ASSERT_EQ(snapshot.putValue(mixing("Channel/Level", { 1 }), KVariant(int32_t { -33 })), 0);
    EXPECT_EQ(snapshot.value(mixing("Channel/Level", { 1 }), &result).getInteger(), -33);
    EXPECT_EQ(result, 0);

    DataSnapshot whole;
    ASSERT_EQ(whole.capture(mixingField(), nullptr), 0);
    // A snapshot of the whole root has the root as its base, so Master lies below it and can be
    // written.
    ASSERT_EQ(whole.putValue(mixing("Master"), KVariant(int32_t { 12 })), 0);
    EXPECT_EQ(whole.value(mixing("Master")).getInteger(), 12);
}

TEST_F(SnapshotTest, ImagesOfTheOtherByteOrderAreReadAndRestored)
{
    setIntegerAt(mixing("Channel/Level", { 1 }), -70);
    setIntegerAt(mixing("Channel/Send/Level", { 1, 2, 1 }), 99);
    DataSnapshot host;
    ASSERT_EQ(host.capture(mixingField(), nullptr, mixing("Channel", { 1 }), 0), 0);
    // The conversion works in place, so it is given a copy and the host snapshot stays available
    // for comparison.
    std::vector<uint8_t> image(host.data(), host.data() + host.size());
    const uint8_t other
        = MMS::Image::hostByteOrder() == MMS::Image::kBigEndian ? MMS::Image::kLittleEndian : MMS::Image::kBigEndian;
    ASSERT_EQ(MMS::Image::ByteOrderConverter::imageFromHost(image.data(), uint32_t(image.size()), other), 0);
    // Makes sure that the conversion changed the bytes; otherwise the rest would only repeat the
    // host order case.
    ASSERT_NE(image, std::vector<uint8_t>(host.data(), host.data() + host.size()));

    DataSnapshot foreign;
    ASSERT_EQ(
        foreign.setData(mixingField(), nullptr, mixing("Channel", { 1 }), image.data(), uint32_t(image.size())), 0);
    EXPECT_EQ(foreign.value(mixing("Channel/Level", { 1 })).getInteger(), -70);
    // The written value must survive in the order the snapshot works with, so the restore puts -60
    // on channel 3, while the untouched send level still arrives as 99.
    ASSERT_EQ(foreign.putValue(mixing("Channel/Level", { 1 }), KVariant(int32_t { -60 })), 0);
    ASSERT_EQ(foreign.restore(mixingField(), nullptr, mixing("Channel", { 3 }), nullptr, 0, 0, true, kLast), 0);
    EXPECT_EQ(integerAt(mixing("Channel/Level", { 3 })), -60);
    EXPECT_EQ(integerAt(mixing("Channel/Send/Level", { 3, 2, 1 })), 99);

    // A damaged image of the other order is kept as it came and refused by the restore.
    image.resize(image.size() / 2);
    DataSnapshot damaged;
    ASSERT_EQ(
        damaged.setData(mixingField(), nullptr, mixing("Channel", { 1 }), image.data(), uint32_t(image.size())), 0);
    EXPECT_EQ(std::vector<uint8_t>(damaged.data(), damaged.data() + damaged.size()), image);
    EXPECT_EQ(damaged.restore(mixingField(), nullptr, mixing("Channel", { 3 }), nullptr, 0, 0, true, kLast), kFailed);
}

TEST_F(SnapshotTest, CopiesAreDeepAndMovesEmptyTheSource)
{
    DataSnapshot original;
    ASSERT_EQ(original.capture(mixingField(), nullptr), 0);
    DataSnapshot copy(original);
    ASSERT_EQ(copy.size(), original.size());
    // Equal size but another address shows that the copy owns its own bytes. Writing 9 into it
    // therefore leaves the original at 0 until the assignment below.
    ASSERT_NE(copy.data(), original.data());
    ASSERT_EQ(copy.putValue(mixing("Master"), KVariant(int32_t { 9 })), 0);
    EXPECT_EQ(original.value(mixing("Master")).getInteger(), 0);
    original = copy;
    EXPECT_EQ(original.value(mixing("Master")).getInteger(), 9);

    // A move leaves the source empty.
    std::vector<DataSnapshot> list;
    list.push_back(std::move(copy));
    EXPECT_FALSE(copy.isValid()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(copy.size(), 0u); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(list.front().value(mixing("Master")).getInteger(), 9);
}

TEST_F(SnapshotTest, SetDataCopiesBytesAndIgnoresEmptyInput)
{
    DataSnapshot source;
    setIntegerAt(mixing("Master"), 21);
    ASSERT_EQ(source.capture(mixingField(), nullptr), 0);
    // Master goes back to 0 after the capture, so the 21 checked later can only come from the
    // restored bytes.
    setIntegerAt(mixing("Master"), 0);

    DataSnapshot snapshot;
    EXPECT_EQ(snapshot.setData(nullptr, nullptr, source.data(), source.size()), kFailed);
    EXPECT_EQ(snapshot.setData(mixingField(), nullptr, MMSAddress(), source.data(), source.size()), kFailed);
    ASSERT_EQ(snapshot.setData(mixingField(), nullptr, source.data(), source.size()), 0);
    // A length of zero or a null pointer is accepted but does nothing: both calls return 0 and the
    // image set before stays, as the size and the restore below confirm. Emptying a snapshot takes
    // clear.
    EXPECT_EQ(snapshot.setData(mixingField(), nullptr, source.data(), 0), 0);
    EXPECT_EQ(snapshot.setData(mixingField(), nullptr, nullptr, 10), 0);
    ASSERT_EQ(snapshot.size(), source.size());
    ASSERT_EQ(snapshot.restore(mixingField(), nullptr, nullptr, 0, 0, true, kLast), 0);
    EXPECT_EQ(integerAt(mixing("Master")), 21);

    snapshot.clear();
    EXPECT_FALSE(snapshot.isValid());
    EXPECT_EQ(snapshot.restore(mixingField(), nullptr, nullptr, 0, 0, true, kLast), kFailed);
}

TEST_F(SnapshotTest, CaptureAndRestoreRefuseBadArguments)
{
    DataSnapshot snapshot;
    EXPECT_EQ(snapshot.capture(nullptr, nullptr), kFailed);
    EXPECT_EQ(snapshot.capture(mixingField(), nullptr, MMSAddress(), 0), kFailed);
    EXPECT_EQ(snapshot.captureWithDefaults(mixingField(), nullptr, MMSAddress(), 0), kFailed);
    EXPECT_EQ(snapshot.capture(mixingField(), "NoSuchRoot"), kFailed);
    // None of the refused captures may leave a partly filled snapshot behind.
    EXPECT_FALSE(snapshot.isValid());
    // A good capture comes first, so the two refusals that follow are due to the missing field and
    // the empty address and not to an empty snapshot.
    ASSERT_EQ(snapshot.capture(mixingField(), nullptr), 0);
    EXPECT_EQ(snapshot.restore(nullptr, nullptr, nullptr, 0, 0, true, kLast), kFailed);
    EXPECT_EQ(snapshot.restore(mixingField(), nullptr, MMSAddress(), nullptr, 0, 0, true, kLast), kFailed);
    // Bytes that are no image.
    const uint8_t junk[64] = { 0x12, 0x34 };
    ASSERT_EQ(snapshot.setData(mixingField(), nullptr, junk, sizeof(junk)), 0);
    EXPECT_EQ(snapshot.restore(mixingField(), nullptr, nullptr, 0, 0, true, kLast), kFailed);
}

struct HashCase {
    const char* name;
    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
    bool matches;
};

class DataHashTest : public testing::TestWithParam<HashCase> {
protected:
    static DataHash hashOf(const std::vector<uint8_t>& bytes)
    {
        // An empty row leaves the hash as constructed, because set refuses a length of zero. This
        // is how the table describes a hash without bytes.
        DataHash hash;
        if (!bytes.empty()) {
            EXPECT_EQ(hash.set(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
        }
        return hash;
    }
};

TEST_P(DataHashTest, MatchesIsSymmetric)
{
    const HashCase& row = GetParam();
    const DataHash first = hashOf(row.first);
    const DataHash second = hashOf(row.second);
    // Each pair is compared in both directions, since an unset hash must match whether it asks or
    // is asked. A null pointer matches every row as well.
    EXPECT_EQ(first.matches(&second), row.matches);
    EXPECT_EQ(second.matches(&first), row.matches);
    EXPECT_TRUE(first.matches(nullptr));
}

// A hash that is unset or all zero matches everything, even bytes of another length. Otherwise
// length and content both count: { 1, 2, 3 } does not match { 1, 2, 3, 4 } although the first
// three bytes agree.
INSTANTIATE_TEST_SUITE_P(Cases, DataHashTest,
    testing::Values(HashCase { "EmptyMatchesAnything", {}, { 1, 2, 3 }, true },
        HashCase { "AllZeroMatchesAnything", { 0, 0, 0, 0 }, { 9, 9 }, true },
        HashCase { "SameBytes", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 },
            { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }, true },
        HashCase { "OneByteDiffers", { 1, 2, 3 }, { 1, 2, 4 }, false },
        HashCase { "OtherLength", { 1, 2, 3 }, { 1, 2, 3, 4 }, false }),
    [](const testing::TestParamInfo<HashCase>& info) { return info.param.name; });

TEST(DataHashSetTest, RefusedLengthsKeepTheHash)
{
    // One byte longer than the 16 that the table above uses successfully, so the length of 17 is
    // refused while the buffer itself is large enough to be read.
    const uint8_t bytes[17] = { 5, 6, 7 };
    const uint8_t other[3] = { 5, 6, 8 };
    DataHash hash;
    DataHash probe;
    ASSERT_EQ(probe.set(other, 3), 0);
    ASSERT_EQ(hash.set(bytes, 3), 0);
    EXPECT_EQ(hash.set(bytes, 0), kFailed);
    EXPECT_EQ(hash.set(bytes, 17), kFailed);
    EXPECT_EQ(hash.set(nullptr, 3), kFailed);
    // An emptied hash would match anything, so the mismatch proves that the refused calls kept the
    // old bytes: 5, 6, 7 against 5, 6, 8 in the probe.
    EXPECT_FALSE(hash.matches(&probe));
}

} // namespace
