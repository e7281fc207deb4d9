/*
 * Drives a FileAccessor over a scratch folder in /tmp and compares its return codes with what is
 * really on disk. An accessor must be initialized with a slot count, a root and a path capacity
 * first; a file is then opened into a numbered slot, and reads, writes and seeks share that slot's
 * position until close frees it. Path operations take names relative to the root. The fixture
 * reads and writes the disk with plain streams, so content checks do not depend on the accessor
 * itself. A separate table covers the mapping of lower layer codes.
 */
#include "comctrl/Core/comctrl_FileAccessor.h"
#include "fsw/fsw_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using ComControl::FileAccessor;

// Written as unsigned hex because 0x80000002 does not fit a positive int32_t; after the cast the
// codes are negative, as the accessor returns them.
constexpr int32_t kRange = static_cast<int32_t>(0x80000002u);
constexpr int32_t kNotReady = static_cast<int32_t>(0x80000003u);
constexpr int32_t kState = static_cast<int32_t>(0x80000004u);
constexpr int32_t kPathRefused = static_cast<int32_t>(0x80000007u);
constexpr int32_t kMissing = static_cast<int32_t>(0x80000005u);

class LinkFileAccessorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tz8_linkfa_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        ASSERT_EQ(accessor.initialize(1, root.c_str(), 64), 0);
    }
    void TearDown() override { fsw_removeDir(root.c_str(), 1); }

    void writeFile(const std::string& name, const std::string& content) const
    {
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the next accessor call.
        std::ofstream(root + "/" + name, std::ios::binary) << content;
    }
    std::string readFile(const std::string& name) const
    {
        // A missing file yields no characters, so it reads as an empty string, just as an empty
        // file does.
        std::ifstream in(root + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string root;
    FileAccessor accessor;
};

TEST(LinkFileAccessorResults, LayerCodesMapAsTabled)
{
    // Several layer codes may share one result: 0x80000003 and 0x80000004 both give 0x80000008.
    // Successes are not passed through either, as 2 becomes 0 and 0x10001 becomes 1.
    const struct {
        uint32_t layer;
        uint32_t expected;
    } cases[] = {{0, 0}, {1, 1}, {0x10001, 1}, {2, 0}, {0x80000001u, 0x80000005u}, {0x80000002u, 0x80000006u},
        {0x80000003u, 0x80000008u}, {0x80000004u, 0x80000008u}, {0x80000005u, 0x80000009u},
        {0x80000006u, 0x80000004u}, {0x80000013u, 0x80000004u}, {0x80000010u, 0x80000007u},
        {0x80000011u, 0x8000000Au}, {0x80000012u, 0x8000000Bu}, {0x80000014u, 0x8000000Cu},
        {0x80001001u, 0x8000000Du}, {0x8000F000u, 0x80000002u}, {0x80000007u, 0x80000000u},
        {0x8000FFFFu, 0x80000000u}};
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(ComControl::fswResult(static_cast<int32_t>(c.layer))), c.expected)
            << std::hex << c.layer;
}

TEST(LinkFileAccessorSetup, InitializeChecksRootAndCapacity)
{
    FileAccessor notReady;
    uint32_t position = 0;
    EXPECT_EQ(notReady.tell(0, &position), kNotReady);
    // A refused initialize leaves the accessor unset, so the later valid one still works. "/tmp"
    // has length 4: capacity 6 fails since 4 is not below 6 - 2, capacity 7 passes since 4 is
    // below 5.
    EXPECT_EQ(notReady.initialize(1, nullptr, 64), kRange);
    EXPECT_EQ(notReady.initialize(1, "/tmp", 0), kRange);
    EXPECT_EQ(notReady.initialize(1, "/tmp", 6), kRange); // length must be below capacity - 2
    EXPECT_EQ(notReady.initialize(1, "/tmp", 7), 0);
    EXPECT_EQ(notReady.initialize(1, "/tmp", 7), kNotReady);
}

TEST_F(LinkFileAccessorTest, WritesReadsSeeksAndKeepsOccupiedSlots)
{
    ASSERT_EQ(accessor.open(0, "a.bin", FSW_OPEN_WRITE | FSW_CREATE_ALWAYS | 0x200), 0);
    EXPECT_EQ(accessor.isOpen(0), 1);
    EXPECT_EQ(accessor.open(0, "b.bin", FSW_OPEN_WRITE | FSW_CREATE_ALWAYS), kState);
    uint32_t written = 0;
    ASSERT_EQ(accessor.write(0, "hello world", 11, &written), 0);
    EXPECT_EQ(written, 11u);
    // Overwrites in place: position 6 is the "w", and after one byte the position is 7 while the
    // tail "orld" stays.
    EXPECT_EQ(accessor.seek(0, 6, 0), 0);
    ASSERT_EQ(accessor.write(0, "W", 1, &written), 0);
    uint32_t position = 0;
    EXPECT_EQ(accessor.tell(0, &position), 0);
    EXPECT_EQ(position, 7u);
    EXPECT_EQ(accessor.seek(0, 0, 3), kRange);
    EXPECT_EQ(accessor.write(0, "x", 0, &written), kRange);
    // The accessor was set up with one slot, so index 0 is the whole range and 1 is already
    // outside.
    EXPECT_EQ(accessor.tell(1, &position), kRange);
    ASSERT_EQ(accessor.close(0), 0);
    EXPECT_EQ(accessor.isOpen(0), 0);
    EXPECT_EQ(accessor.close(0), kState);
    EXPECT_EQ(readFile("a.bin"), "hello World");
    EXPECT_EQ(readFile("b.bin"), ""); // the occupied slot created nothing

    ASSERT_EQ(accessor.open(0, "a.bin", FSW_OPEN_READ | FSW_OPEN_EXISTING), 0);
    char buffer[32] = {};
    uint32_t count = 0;
    // A short read is a success with the true count, here 11 of 32. The end of the file is
    // reported by the next read, as 1 with a count of 0.
    EXPECT_EQ(accessor.read(0, buffer, &count, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer, count), "hello World");
    EXPECT_EQ(accessor.read(0, buffer, &count, sizeof buffer), 1);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(accessor.close(0), 0);
}

TEST_F(LinkFileAccessorTest, PathOperationsStayBelowTheRoot)
{
    writeFile("a.txt", "12345");
    uint32_t size = 0;
    EXPECT_EQ(accessor.getFileSize(0, "a.txt", &size), 0);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(accessor.copyFile(0, "a.txt", "b.txt"), 0);
    writeFile("c.txt", "old");
    EXPECT_EQ(accessor.rename(0, "b.txt", "c.txt"), 0); // replaces the target
    EXPECT_EQ(readFile("c.txt"), "12345");
    EXPECT_EQ(accessor.makePath(0, "sub/deeper"), 0);
    // Starts at a value that is neither 0 nor 1, so a call that leaves it unwritten is noticed.
    uint32_t isDirectory = 9;
    EXPECT_EQ(accessor.getAttributes(0, "sub/deeper", &isDirectory), 0);
    EXPECT_EQ(isDirectory, 1u);
    EXPECT_EQ(accessor.getAttributes(0, "c.txt", &isDirectory), 0);
    EXPECT_EQ(isDirectory, 0u);
    EXPECT_EQ(accessor.deleteFile(0, "c.txt"), 0);
    EXPECT_EQ(accessor.deleteFile(0, "c.txt"), kMissing); // and the root is back after a failure
    EXPECT_EQ(accessor.getFileSize(0, "a.txt", &size), 0);

    // Leaving the root, or a path longer than the room after it (a cut path names another file).
    const std::string tooLong(64 - root.size() - 1, 'x');
    // Root, separator, name and terminator must fit in 64. The root has 22 characters, so 40 fit
    // exactly (22 + 1 + 40 + 1) and the 41 of tooLong do not.
    const std::string fits(64 - root.size() - 2, 'y');
    for (const std::string& bad : {std::string("../x"), std::string("/etc/passwd"), std::string(""),
             std::string("a\\..\\b"), tooLong}) {
        EXPECT_EQ(accessor.getFileSize(0, bad.c_str(), &size), kPathRefused) << bad;
        EXPECT_EQ(accessor.open(0, bad.c_str(), FSW_OPEN_WRITE | FSW_CREATE_ALWAYS), kPathRefused) << bad;
        EXPECT_EQ(accessor.rename(0, "a.txt", bad.c_str()), kPathRefused) << bad;
    }
    // Opening slot 0 also shows that the refused opens above did not leave it occupied.
    EXPECT_EQ(accessor.open(0, fits.c_str(), FSW_OPEN_WRITE | FSW_CREATE_ALWAYS), 0);
    EXPECT_EQ(accessor.close(0), 0);
    EXPECT_EQ(readFile("a.txt"), "12345");
    // A null path is an argument error, unlike the empty path above, which is refused as a path.
    EXPECT_EQ(accessor.getFileSize(0, nullptr, &size), kRange);
}

} // namespace
