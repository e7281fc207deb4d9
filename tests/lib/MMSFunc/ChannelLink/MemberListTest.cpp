/*
 * Tests how ChannelLinkManager packs a channel into a member word and keeps a fixed-length array
 * of such words sorted. The calls are static and edit a raw array in place, so no manager object
 * is needed. Each list test builds an array, runs an insert or remove on it, and compares the
 * whole array with one built the same way, so a stray value in the unused tail fails too.
 */
#include "MMSFunc/ChannelLink/mmsf_ChannelLinkManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using MMSFUNC::ChannelLinkManager;
using MMSFUNC::kLinkableChannels;

constexpr int32_t kNotFound = static_cast<int32_t>(0x80000007u);
// The flag is ORed onto a member word: an isolated input channel 5 is 0x80000005.
constexpr int32_t kIsolated = static_cast<int32_t>(0x80000000u);

int32_t word(int32_t kind, int32_t channel)
{
    return ChannelLinkManager::memberWord(kind, channel);
}

std::vector<int32_t> list(const std::vector<int32_t>& words)
{
    // Unused places hold -1, and words must not exceed kLinkableChannels entries because std::copy
    // does no bounds check.
    std::vector<int32_t> members(kLinkableChannels, -1);
    std::copy(words.begin(), words.end(), members.begin());
    return members;
}

// Every input channel and stereo input 0 to 5: 22 members.
std::vector<int32_t> fullList()
{
    std::vector<int32_t> words;
    for (int32_t c = 0; c < 16; ++c)
        words.push_back(word(0, c));
    for (int32_t c = 0; c < 6; ++c)
        words.push_back(word(1, c));
    return words;
}

// Input channels 1 to 15 and stereo inputs 0 to 6: also 22 members, all after input channel 0.
std::vector<int32_t> shiftedFullList()
{
    std::vector<int32_t> words = fullList();
    words.erase(words.begin());
    // word(1, 6) sorts after word(1, 5), so the list is still in order. Inserting word(0, 0) later
    // pushes out this last entry and gives fullList().
    words.push_back(word(1, 6));
    return words;
}

struct InsertCase {
    const char* name;
    std::vector<int32_t> before;
    int32_t inserted;
    std::vector<int32_t> after;
};

class MemberInsertTest : public testing::TestWithParam<InsertCase> { };

TEST_P(MemberInsertTest, ListStaysSortedByKindThenChannel)
{
    std::vector<int32_t> members = list(GetParam().before);
    // The result is 0 even when a full list ignores the new member, so a caller can't tell from it
    // that the member was dropped.
    EXPECT_EQ(ChannelLinkManager::insertMember(members.data(), GetParam().inserted), 0);
    EXPECT_EQ(members, list(GetParam().after));
}

// Order and identity leave the flag out. Inserting 0x80000006 replaces the plain 6, and 4 goes
// before 0x80000005.
INSTANTIATE_TEST_SUITE_P(Cases, MemberInsertTest,
    testing::Values(InsertCase { "IntoEmpty", {}, word(0, 5), { word(0, 5) } },
        InsertCase { "BeforeLarger", { word(0, 5), word(1, 0) }, word(0, 7), { word(0, 5), word(0, 7), word(1, 0) } },
        InsertCase { "AtEnd", { word(0, 5) }, word(2, 1), { word(0, 5), word(2, 1) } },
        InsertCase { "SameMemberTakesItsFlag", { word(0, 5), word(0, 6) }, word(0, 6) | kIsolated,
            { word(0, 5), word(0, 6) | kIsolated } },
        InsertCase {
            "FlagIgnoredForOrder", { word(0, 5) | kIsolated }, word(0, 4), { word(0, 4), word(0, 5) | kIsolated } },
        InsertCase { "FullListIgnoresLarger", fullList(), word(2, 0), fullList() },
        InsertCase { "FullListDropsItsLastForSmaller", shiftedFullList(), word(0, 0), fullList() }),
    [](const testing::TestParamInfo<InsertCase>& info) { return std::string(info.param.name); });

TEST(MemberRemoveTest, RemovesAndReportsIsolation)
{
    std::vector<int32_t> members = list({ word(0, 1), word(0, 2) | kIsolated, word(1, 0) });
    EXPECT_EQ(ChannelLinkManager::removeMember(members.data(), word(0, 2)), 1) << "the removed member was isolated";
    // Later members move down to close the gap, and the freed place becomes -1 again.
    EXPECT_EQ(members, list({ word(0, 1), word(1, 0) }));
    EXPECT_EQ(ChannelLinkManager::removeMember(members.data(), word(0, 1)), 0);
    EXPECT_EQ(members, list({ word(1, 0) }));
}

TEST(MemberRemoveTest, AbsentMemberLeavesTheListAlone)
{
    std::vector<int32_t> members = list({ word(0, 1), word(1, 0) });
    EXPECT_EQ(ChannelLinkManager::removeMember(members.data(), word(0, 3)), kNotFound);
    EXPECT_EQ(members, list({ word(0, 1), word(1, 0) }));
    std::vector<int32_t> empty = list({});
    EXPECT_EQ(ChannelLinkManager::removeMember(empty.data(), word(0, 1)), kNotFound);
}

TEST(MemberWordTest, KindCodeAboveChannel)
{
    EXPECT_EQ(word(0, 3), 3);
    EXPECT_EQ(word(2, 1), (2 << 24) | 1);
    // The kind is not always its own code: kind 2 packs as 0x02000001 here, but kind 3 packs as
    // 0x05000001.
    EXPECT_EQ(word(3, 1), (5 << 24) | 1) << "bus kinds share code 5";
}

} // namespace
