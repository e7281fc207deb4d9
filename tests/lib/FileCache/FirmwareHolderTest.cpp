/*
 * Checks how a firmware image is picked from a folder by its file name and how that name becomes a
 * version word. The holder tests create candidate files, load by folder, prefix and extension,
 * then look at the name, version, content and console text. The parameterised test hands names
 * straight to parseVersion and needs no files.
 */
#include "FileCacheFixture.h"

#include "FileCache/fcache_FirmwareHolder.h"

#include "klib/VersionWord.h"

namespace {

using FILECACHE::FirmwareHolder;

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
constexpr int32_t kAccess = static_cast<int32_t>(0x80000004);

class FirmwareHolderTest : public FileCacheFixture { };

TEST_F(FirmwareHolderTest, TakesTheGreatestParseableName)
{
    makeDirectory("fw");
    writeFile("fw/abcV100a.bin", "old image");
    writeFile("fw/abcV120a.bin", "new image");
    writeFile("fw/abcVxyz.bin", "not a version");
    writeFile("fw/abcV999a.txt", "other extension");
    writeFile("fw/zzzV999a.bin", "other prefix");
    FirmwareHolder holder;
    ASSERT_EQ(holder.load(path("fw").c_str(), "abc", "bin"), 0);
    EXPECT_EQ(holder.fileName(), "abcV120a.bin");
    // 0x56 is 'V', then come 1, 0x14 = 20 and 0 for the letter a: V1.20a.
    EXPECT_EQ(holder.version(), 0x56011400u);
    char text[16];
    ASSERT_EQ(formatVersionWord(text, sizeof(text), holder.version()), 0);
    EXPECT_EQ(std::string(text).rfind("V1.20", 0), 0u);
    int32_t result = 0;
    ASSERT_TRUE(holder.isLoaded(&result));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(holder.content()), holder.size()), "new image");

    // unload(true) also deletes the file, so the version falls back to 0 and the second load has
    // to settle for V100a.
    ASSERT_EQ(holder.unload(true), 0);
    EXPECT_FALSE(exists("fw/abcV120a.bin"));
    EXPECT_FALSE(holder.isLoaded(&result));
    EXPECT_EQ(result, kAccess);
    EXPECT_EQ(holder.version(), 0u);
    ASSERT_EQ(holder.load(path("fw").c_str(), "abc", "bin"), 0);
    EXPECT_EQ(holder.fileName(), "abcV100a.bin");
}

TEST_F(FirmwareHolderTest, AMissingDirectoryIsCreatedAndNothingIsFound)
{
    FirmwareHolder holder;
    EXPECT_EQ(holder.load(path("none/here").c_str(), "abc", "bin"), kFailed);
    EXPECT_TRUE(exists("none/here"));
    EXPECT_NE(consoleText().find("[i] FirmwareHolder::load - firmware not found in [" + path("none/here") + "]!"),
        std::string::npos);
    EXPECT_FALSE(holder.isLoaded(nullptr));
}

TEST_F(FirmwareHolderTest, AnEmptyCandidateIsFoundButNotLoaded)
{
    makeDirectory("fw");
    writeFile("fw/abcR305.bin", "");
    FirmwareHolder holder;
    // load answers 0 once a name matches; isLoaded and the console line are what tell that no
    // content was read.
    ASSERT_EQ(holder.load(path("fw").c_str(), "abc", "bin"), 0);
    EXPECT_EQ(holder.fileName(), "abcR305.bin");
    EXPECT_EQ(holder.version(), 0x52030500u); // R3.05, letter a
    EXPECT_FALSE(holder.isLoaded(nullptr));
    EXPECT_NE(consoleText().find("[E] FirmwareHolder::load - cannot open the firmware file [abcR305.bin]!"),
        std::string::npos);
}

struct VersionRow {
    const char* name;
    const char* prefix;
    uint32_t word;
};

class FirmwareVersionTest : public testing::TestWithParam<VersionRow> { };

TEST_P(FirmwareVersionTest, ParsesTheVersionPart)
{
    const VersionRow& row = GetParam();
    EXPECT_EQ(FirmwareHolder::parseVersion(row.name, row.prefix), row.word) << row.name;
}

// The word packs type letter, major, minor and suffix into a byte each: r999z gives 0x52 ('R'), 9,
// 0x63 = 99 and 0x19 = 25. Lower case is accepted, a missing suffix counts as a, and a null prefix
// expects the version at the start of the name. Names that do not parse give 0.
INSTANTIATE_TEST_SUITE_P(Names, FirmwareVersionTest,
    testing::Values(VersionRow { "abcV120a.bin", "abc", 0x56011400 }, VersionRow { "abcv120c.bin", "abc", 0x56011402 },
        VersionRow { "abcr999z.img", "abc", 0x52096319 }, VersionRow { "abcV120.bin", "abc", 0x56011400 },
        VersionRow { "V100b.bin", nullptr, 0x56010001 }, VersionRow { "abcV12.bin", "abc", 0 },
        VersionRow { "abcX120a.bin", "abc", 0 }, VersionRow { "abcV1x0a.bin", "abc", 0 },
        VersionRow { "abcV120!.bin", "abc", 0 }, VersionRow { "abcV120a", "abc", 0 },
        VersionRow { "xyzV120a.bin", "abc", 0 }, VersionRow { nullptr, "abc", 0 }));

} // namespace
