/*
 * Checks the path helpers on literal text, touching no file system: joining, normalising, wildcard
 * matching and the test for relative paths that stay below their base. The wildcard cases are rows
 * of a table run through one parameterised test, so a new case is one more row.
 */
#include "FileCache/fcache_PathText.h"

#include <gtest/gtest.h>

namespace {

using namespace FILECACHE;

TEST(PathTextTest, JoinPath)
{
    EXPECT_EQ(joinPath("dir", "name"), "dir/name");
    EXPECT_EQ(joinPath("", "name"), "name");
    // A null directory counts as an empty one, while a null name empties the whole result even
    // when a directory is given.
    EXPECT_EQ(joinPath(static_cast<const char*>(nullptr), "name"), "name");
    EXPECT_EQ(joinPath("dir", static_cast<const char*>(nullptr)), "");
    EXPECT_TRUE(hasText("x"));
    EXPECT_FALSE(hasText(""));
    EXPECT_FALSE(hasText(nullptr));
}

TEST(PathTextTest, NormalizeDropsEmptyAndDotPartsOnly)
{
    EXPECT_EQ(normalizePath("root/sub/./x//"), "root/sub/x");
    EXPECT_EQ(normalizePath("/abs//x"), "/abs/x");
    // The ".." stays as text, so a normalised path can still climb and needs its own check.
    EXPECT_EQ(normalizePath("a/../b"), "a/../b");
    EXPECT_EQ(normalizePath("./"), "");
    EXPECT_EQ(normalizePath(nullptr), "");
}

struct WildcardRow {
    const char* pattern;
    const char* name;
    bool matches;
};

class WildcardTest : public testing::TestWithParam<WildcardRow> { };

TEST_P(WildcardTest, MatchesTheWholeName)
{
    const WildcardRow& row = GetParam();
    EXPECT_EQ(matchWildcard(row.pattern, row.name), row.matches) << row.pattern << " / " << row.name;
}

// The star may match nothing, but "?" needs exactly one character, so "**?" fails on an empty
// name.
INSTANTIATE_TEST_SUITE_P(Patterns, WildcardTest,
    testing::Values(WildcardRow { "a?b", "axb", true }, WildcardRow { "a?b", "ab", false },
        WildcardRow { "*", "anything", true }, WildcardRow { "*", "", true },
        WildcardRow { "abc*.bin", "abcV120a.bin", true }, WildcardRow { "abc*.bin", "abcV120a.bin.old", false },
        WildcardRow { "*a*b", "xxaxxb", true }, WildcardRow { "A*", "abc", false }, WildcardRow { "ab", "abc", false },
        WildcardRow { "**?", "", false }));

TEST(PathTextTest, ContainedRelativePaths)
{
    EXPECT_TRUE(isContainedRelativePath("a/b.txt"));
    EXPECT_TRUE(isContainedRelativePath("a/./b"));
    // Only a part that is exactly ".." climbs; a name that merely begins with two dots is
    // ordinary.
    EXPECT_TRUE(isContainedRelativePath("..hidden"));
    for (const char* path : { "", "/etc/passwd", "../x", "a/../../x", "a/..", "a\\b", "C:/x", "C:x" })
        EXPECT_FALSE(isContainedRelativePath(path)) << path;
}

} // namespace
