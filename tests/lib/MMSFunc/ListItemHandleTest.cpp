/*
 * Checks the small value type that names a list item by position and file name together. A handle
 * starts out invalid, becomes valid through an accepted set() and can be cleared, copied, compared
 * and carried in a QVariant.
 */
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_ListItemHandle.h"

#include <QVariant>

#include <gtest/gtest.h>

using MMSFUNC::ListItemHandle;
using MMSFUNC::kResultFailed;
using MMSFUNC::kResultOk;

namespace {

ListItemHandle handleOf(int32_t position, const char* name)
{
    ListItemHandle handle;
    EXPECT_EQ(handle.set(position, name), kResultOk);
    return handle;
}

TEST(ListItemHandleTest, DefaultHandleNamesNothing)
{
    const ListItemHandle handle;
    EXPECT_FALSE(handle.isValid());
    EXPECT_EQ(handle.position(), -1);
    EXPECT_EQ(handle.name(), "");
}

TEST(ListItemHandleTest, RefusedSetLeavesTheHandleUnchanged)
{
    struct Row {
        int32_t position;
        const char* name;
    };
    // Each row breaks one condition: empty name, null name, negative position. The handle starts
    // with other values, so a partial update would show.
    for (const Row& row : { Row { 5, "" }, Row { 5, nullptr }, Row { -1, "A.tz8s" } }) {
        ListItemHandle handle = handleOf(3, "OLD.tz8s");
        EXPECT_EQ(handle.set(row.position, row.name), kResultFailed) << row.position;
        EXPECT_EQ(handle.position(), 3);
        EXPECT_EQ(handle.name(), "OLD.tz8s");
    }
}

TEST(ListItemHandleTest, ClearAndCopy)
{
    ListItemHandle handle = handleOf(7, "ABC.tz8p");
    // The copy holds its own name, so clearing the original does not touch it.
    const ListItemHandle copy(handle);
    EXPECT_EQ(handle.clear(), kResultOk);
    EXPECT_FALSE(handle.isValid());
    EXPECT_TRUE(copy.isValid());
    EXPECT_EQ(copy.name(), "ABC.tz8p");
    handle = copy;
    EXPECT_EQ(handle, copy);
}

// Position and name must both match, and an invalid handle equals nothing, not even another
// invalid one. Code that searches by equality can therefore never find an empty handle.
TEST(ListItemHandleTest, EqualOnlyWhenBothNameTheSameItem)
{
    ListItemHandle invalidA;
    ListItemHandle invalidB;
    EXPECT_FALSE(invalidA == invalidB) << "two handles of no item are not equal";
    EXPECT_TRUE(invalidA != invalidB);

    const ListItemHandle item = handleOf(2, "a");
    EXPECT_EQ(item, handleOf(2, "a"));
    EXPECT_NE(item, handleOf(3, "a"));
    EXPECT_NE(item, handleOf(2, "b"));
    EXPECT_NE(item, invalidA);
}

TEST(ListItemHandleTest, TravelsAsRegisteredQtMetaType)
{
    const int id = ListItemHandle::registerMetaType();
    // Registering again returns the same id, so callers need not track whether it was done.
    EXPECT_EQ(ListItemHandle::registerMetaType(), id);
    EXPECT_EQ(QMetaType::type("MMSFUNC::ListItemHandle"), id);

    const QVariant carried = QVariant::fromValue(handleOf(4, "SCENE.tz8s"));
    ASSERT_EQ(carried.userType(), id);
    EXPECT_EQ(carried.value<ListItemHandle>(), handleOf(4, "SCENE.tz8s"));
    EXPECT_FALSE(QVariant(5).value<ListItemHandle>().isValid()) << "another type gives an invalid handle";
}

} // namespace
