/*
 * Checks KVector, which reserves room for a fixed number of elements when it is built and refuses
 * further appends instead of growing. Plain numbers and strings test contents and results; Tracked
 * counts its live objects to show when elements are constructed and destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "klib/HeapBlock.h"
#include "klib/KVector.h"

namespace {

using KLIB::KVector;

constexpr int32_t kFull = static_cast<int32_t>(0x80000002);

template <typename T>
std::vector<T> contents(const KVector<T>& vector)
{
    return std::vector<T>(vector.begin(), vector.end());
}

TEST(KVectorTest, RoomIsReservedOnceAndBoundsAppending)
{
    KVector<int32_t> vector(3, "T");
    ASSERT_EQ(vector.room(), 3u);
    // The block header counts the whole room, even before anything is appended.
    EXPECT_EQ(KLIB::blockElementCount(vector.begin()), 3u);
    for (int32_t value : {1, 2, 3})
        EXPECT_EQ(vector.append(value), 0);
    EXPECT_TRUE(vector.isFull());
    EXPECT_EQ(vector.append(4), kFull);
    EXPECT_EQ(contents(vector), (std::vector<int32_t>{1, 2, 3}));
}

TEST(KVectorTest, AppendEachKeepsWhatFitsAndReportsTheRest)
{
    KVector<std::string> vector(4, "T");
    const char* const items[] = {"a", "b", "c"};
    EXPECT_EQ(vector.appendEach(items, 2), 0);
    // Two places are left for three items: "a" and "b" go in and "c" is dropped. The part that
    // fitted stays, so repeating the whole call later would duplicate it.
    EXPECT_EQ(vector.appendEach(items, 3), kFull);
    EXPECT_EQ(contents(vector), (std::vector<std::string>{"a", "b", "a", "b"}));
    EXPECT_EQ(vector.appendEach(items, 0), 0);
}

TEST(KVectorTest, ClearEmptiesAndReservesTheRoomAgain)
{
    KVector<int32_t> vector(2, "T");
    EXPECT_EQ(vector.append(1), 0);
    EXPECT_EQ(vector.clear(), 0);
    EXPECT_TRUE(vector.isEmpty());
    EXPECT_EQ(vector.room(), 2u);
    EXPECT_EQ(vector.append(5), 0);
    EXPECT_EQ(vector.append(6), 0);
    EXPECT_EQ(contents(vector), (std::vector<int32_t>{5, 6}));
}

TEST(KVectorTest, RoomThatCannotBeReservedIsZero)
{
    struct Row {
        const char* name;
        uint32_t room;
        uint32_t heapId;
    };
    // 0x1000000 one-byte elements are one over the block limit. The constructor returns nothing,
    // and clear returns 0 even when it gains no room, so room() is what tells.
    for (const Row& row : {Row{"above the block limit", 0x1000000, 0}, Row{"empty heap id", 4, 5}}) {
        SCOPED_TRACE(row.name);
        KVector<uint8_t> vector(row.room, "T", row.heapId);
        EXPECT_EQ(vector.room(), 0u);
        EXPECT_EQ(vector.append(1), kFull);
        EXPECT_EQ(vector.clear(), 0);
        EXPECT_EQ(vector.room(), 0u);
    }
}

TEST(KVectorTest, CopyTakesElementsTagHeapAndRoom)
{
    KVector<std::string> original(5, "tag");
    EXPECT_EQ(original.append("one"), 0);
    EXPECT_EQ(original.append("two"), 0);
    KVector<std::string> copy(original);
    EXPECT_EQ(copy.room(), 5u);
    EXPECT_STREQ(copy.tag(), "tag");
    EXPECT_EQ(copy.heapId(), 0u);
    EXPECT_EQ(contents(copy), (std::vector<std::string>{"one", "two"}));
    original[0] = "changed";
    EXPECT_EQ(copy[0], "one");
}

struct Tracked
{
    static int live;
    explicit Tracked(int32_t v) : value(v) { ++live; }
    // Declaring the copy constructor rules out an implicit move constructor, so a moved-from
    // temporary is copied and counted as well.
    Tracked(const Tracked& other) : value(other.value) { ++live; }
    ~Tracked() { --live; }
    int32_t value;
};
int Tracked::live = 0;

TEST(KVectorTest, ElementsLiveExactlyWhileHeld)
{
    {
        KVector<Tracked> vector(4, "T");
        EXPECT_EQ(vector.append(Tracked(1)), 0);
        EXPECT_EQ(vector.append(Tracked(2)), 0);
        EXPECT_EQ(vector.append(Tracked(3)), 0);
        EXPECT_EQ(Tracked::live, 3);
        // Destroys the two elements past the first but keeps the room.
        vector.truncate(1);
        EXPECT_EQ(Tracked::live, 1);
        EXPECT_EQ(vector.room(), 4u);
        // The move leaves the source with no room. The live count stays 1, so no second element
        // remains behind in it.
        KVector<Tracked> moved(std::move(vector));
        EXPECT_EQ(vector.room(), 0u);
        EXPECT_EQ(moved[0].value, 1);
        EXPECT_EQ(Tracked::live, 1);
        EXPECT_EQ(moved.clear(), 0);
        EXPECT_EQ(Tracked::live, 0);
        EXPECT_EQ(moved.append(Tracked(9)), 0);
    }
    EXPECT_EQ(Tracked::live, 0);
}

} // namespace
