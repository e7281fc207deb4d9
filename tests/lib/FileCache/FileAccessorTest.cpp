/*
 * Checks the accessor through which files are opened, read, written and managed, together with the
 * time stamp it fills in. One group of tests works on an open accessor: modes, positions, reading
 * ahead, call order and the refusal of a second writer. The other calls static functions that take
 * a path and need no open file. The tests compare exact result codes and then look at the disk
 * through the fixture, because a refused call must also leave the existing files as they were.
 */
#include "FileCacheFixture.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_FileTimeStamp.h"

#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using FILECACHE::FileAccessor;

// The casts are needed because these hex values do not fit a signed 32-bit integer. As int32_t
// they are negative, so callers can test for failure with "< 0"; a read that meets the end of the
// file answers 1, which is not a failure.
constexpr int32_t kWrongState = static_cast<int32_t>(0x80000003);
constexpr int32_t kBadArgument = static_cast<int32_t>(0x8000F000);
constexpr int32_t kNotFound = static_cast<int32_t>(0x80000001);
constexpr int32_t kBusy = static_cast<int32_t>(0x80000006);
constexpr int32_t kAlreadyExists = static_cast<int32_t>(0x80000002);

class FileAccessorTest : public FileCacheFixture { };

// One case of the mode table: how the file is opened, whether it is there beforehand, and what
// must be answered and left on disk.
struct OpenModeRow {
    int32_t mode;
    bool fileExists;
    int32_t result;
    std::string contentAfter; // "-" when no file should exist
};

class FileAccessorModeTest : public FileAccessorTest, public testing::WithParamInterface<OpenModeRow> { };

TEST_P(FileAccessorModeTest, OpensAsTheModeSays)
{
    const OpenModeRow& row = GetParam();
    if (row.fileExists)
        writeFile("f.bin", "old");
    FileAccessor file;
    EXPECT_EQ(file.open(path("f.bin").c_str(), row.mode), row.result);
    // A refused open must leave the accessor closed, so the state is compared with the expected
    // result rather than with the mode.
    EXPECT_EQ(file.isOpen(), row.result == 0);
    if (file.isOpen()) {
        EXPECT_EQ(file.close(), 0);
    }
    if (row.contentAfter == "-") {
        EXPECT_FALSE(exists("f.bin"));
    } else {
        EXPECT_EQ(readFile("f.bin"), row.contentAfter);
    }
}

// Mode 0 empties an existing file or makes a new one, mode 1 keeps the content or makes a new one,
// and modes 2 and 3 need the file to exist and create nothing. Modes 4 and -1 lie just outside the
// range and are refused with the old content intact.
INSTANTIATE_TEST_SUITE_P(Modes, FileAccessorModeTest,
    testing::Values(OpenModeRow { 0, true, 0, "" }, OpenModeRow { 0, false, 0, "" }, OpenModeRow { 1, true, 0, "old" },
        OpenModeRow { 1, false, 0, "" }, OpenModeRow { 2, true, 0, "old" }, OpenModeRow { 2, false, kNotFound, "-" },
        OpenModeRow { 3, true, 0, "old" }, OpenModeRow { 3, false, kNotFound, "-" },
        OpenModeRow { 4, true, kBadArgument, "old" }, OpenModeRow { -1, true, kBadArgument, "old" }));

TEST_F(FileAccessorTest, WrittenBytesReadBackAndEndOfFileAnswersOne)
{
    FileAccessor file;
    ASSERT_EQ(file.open(path("f.bin").c_str(), FileAccessor::kCreateOrTruncate), 0);
    uint32_t done = 0;
    ASSERT_EQ(file.write("abcdef", 6, &done), 0);
    EXPECT_EQ(done, 6u);
    EXPECT_EQ(file.tell(), 6u);
    // Origin 2 counts from the end and origin 1 from the current position: the first seek goes to
    // 6, the second to 6 - 4 = 2, so the read starts at "c".
    ASSERT_EQ(file.seek(2, 0), 0);
    ASSERT_EQ(file.seek(1, -4), 0);
    char buffer[8] = {};
    // Eight bytes are asked for and four are left. A short read still answers 0; the 1 comes with
    // the next read, which gets nothing.
    ASSERT_EQ(file.read(buffer, sizeof(buffer), &done), 0);
    EXPECT_EQ(std::string(buffer, done), "cdef");
    EXPECT_EQ(file.read(buffer, sizeof(buffer), &done), 1);
    EXPECT_EQ(done, 0u);
    // Origins run from 0 to 2, so 3 is a bad argument even though the file is open.
    EXPECT_EQ(file.seek(3, 0), kBadArgument);
    EXPECT_EQ(file.close(), 0);
    EXPECT_EQ(readFile("f.bin"), "abcdef");
}

// A read-only file is read ahead: reads and seeks within, across and outside what was read
// ahead, also failing seeks, answer as reads of the file itself.
TEST_F(FileAccessorTest, AReadOnlyFileReadsAsTheFileItselfAroundWhatItReadAhead)
{
    std::vector<uint8_t> bytes(200000);
    // The index * 7 part alone would repeat after 256 bytes. Adding index / 251 shifts the pattern
    // along the file, so that data taken from a wrong offset is likely to differ from what is
    // expected.
    for (size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<uint8_t>(index * 7 + index / 251);
    writeBytes("ahead.bin", bytes);
    const std::string content(bytes.begin(), bytes.end());

    enum Op { kRead, kSeek };
    struct Step {
        Op op;
        int32_t origin; // seek only
        int32_t amount; // read: count; seek: offset
        bool fails; // seek only
    };
    // The steps build on one another, so changing one moves the positions of those after it. For
    // example, the first read ends at 10, the seek goes to 15 and the next read ends at 51. Later
    // the position is 65451 when the seek by -70000 would reach -4549; it fails, and the following
    // read must go on from 65451.
    const Step steps[] = {
        { kRead, 0, 10, false },
        { kSeek, 1, 5, false },
        { kRead, 0, 36, false },
        { kSeek, 0, 65530, false },
        { kRead, 0, 20, false }, // across the end of what was read ahead
        { kSeek, 1, -100, false },
        { kRead, 0, 1, false },
        { kSeek, 1, -70000, true }, // before the start: the position stays
        { kRead, 0, 3, false },
        { kSeek, 2, -10, false },
        { kRead, 0, 20, false }, // the last 10 only
        { kRead, 0, 20, false }, // the end: 1
        { kSeek, 0, 0, false },
        { kRead, 0, 70000, false }, // larger than what is read ahead
        { kSeek, 1, -1, false },
        { kRead, 0, 2, false },
        { kSeek, 0, 300000, false }, // beyond the end
        { kRead, 0, 5, false },
        { kSeek, 0, 199990, false },
        { kRead, 0, 0, false },
        { kRead, 0, 100, false },
    };
    FileAccessor file;
    ASSERT_EQ(file.open(path("ahead.bin").c_str(), FileAccessor::kReadOnly), 0);
    int64_t position = 0;
    int stepNumber = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(++stepNumber);
        if (step.op == kSeek) {
            // The test keeps its own position beside the accessor's, by the same origin rules. It
            // takes over the new one only when the seek is expected to succeed.
            const int64_t target = step.origin == 0 ? step.amount
                : step.origin == 1                 ? position + step.amount
                                                   : static_cast<int64_t>(content.size()) + step.amount;
            EXPECT_EQ(file.seek(step.origin, step.amount) < 0, step.fails);
            if (!step.fails)
                position = target;
        } else {
            // The extra byte keeps the vector non-empty for the read of 0 bytes, where data()
            // might otherwise be null.
            std::vector<char> buffer(static_cast<size_t>(step.amount) + 1);
            // Starts at a value that no step expects, so a read that fails to set the count is
            // noticed.
            uint32_t done = 99;
            // After the seek to 300000 the position is beyond the content, and substr would throw
            // for such a start. Limited to the size, it yields an empty string.
            const size_t from = std::min<size_t>(static_cast<size_t>(position), content.size());
            const std::string expected = content.substr(from, static_cast<size_t>(step.amount));
            // An empty expectation means 1, both at or beyond the end and for the read of 0 bytes
            // at 199990, where ten bytes are still left.
            EXPECT_EQ(file.read(buffer.data(), static_cast<uint32_t>(step.amount), &done), expected.empty() ? 1 : 0);
            ASSERT_EQ(std::string(buffer.data(), done), expected);
            position += static_cast<int64_t>(done);
        }
        // Compared after seeks and reads alike. The accessor may have read further ahead in the
        // file, but tell must give the caller's position.
        EXPECT_EQ(file.tell(), static_cast<uint32_t>(position));
    }
    EXPECT_EQ(file.close(), 0);
}

TEST_F(FileAccessorTest, OperationsNeedTheRightState)
{
    writeFile("a", "a");
    writeFile("b", "b");
    FileAccessor file;
    uint32_t done = 0;
    char buffer[4];
    // The accessor has not been opened yet, so these calls are refused for their state; tell has
    // no result code and answers 0.
    EXPECT_EQ(file.close(), kWrongState);
    EXPECT_EQ(file.read(buffer, 4, &done), kWrongState);
    EXPECT_EQ(file.write("x", 1, &done), kWrongState);
    EXPECT_EQ(file.seek(0, 0), kWrongState);
    EXPECT_EQ(file.tell(), 0u);
    EXPECT_EQ(file.open(nullptr, 3), kBadArgument);
    ASSERT_EQ(file.open(path("a").c_str(), FileAccessor::kReadOnly), 0);
    // The refused second open must not disturb the file already held: the read below still gets
    // "a", not "b".
    EXPECT_EQ(file.open(path("b").c_str(), FileAccessor::kReadOnly), kWrongState);
    ASSERT_EQ(file.read(buffer, 4, &done), 0);
    EXPECT_EQ(std::string(buffer, done), "a");
}

TEST_F(FileAccessorTest, ASecondWriterIsRefusedWithoutTouchingTheFile)
{
    writeFile("f.bin", "content");
    FileAccessor writer;
    ASSERT_EQ(writer.open(path("f.bin").c_str(), FileAccessor::kOpenExisting), 0);
    FileAccessor second;
    // This mode would empty the file, so the refusal has to come before the truncation. The
    // content is checked below for that reason.
    EXPECT_EQ(second.open(path("f.bin").c_str(), FileAccessor::kCreateOrTruncate), kBusy);
    EXPECT_EQ(second.open(path("f.bin").c_str(), FileAccessor::kOpenOrCreate), kBusy);
    EXPECT_EQ(readFile("f.bin"), "content");
    // Writers exclude one another, but a read-only open is allowed beside a writer.
    FileAccessor reader;
    EXPECT_EQ(reader.open(path("f.bin").c_str(), FileAccessor::kReadOnly), 0);
    ASSERT_EQ(writer.close(), 0);
    // Once the writer has closed, the file is free again, and the accessor that was refused twice
    // can still be used.
    EXPECT_EQ(second.open(path("f.bin").c_str(), FileAccessor::kOpenExisting), 0);
}

// A new file is made and held for writing like one of mode 0; a taken name, also by a folder or
// a link, is answered without touching what is there.
TEST_F(FileAccessorTest, ACreatedNewFileNeverReplacesWhatIsThere)
{
    FileAccessor file;
    EXPECT_EQ(file.createNew(nullptr), kBadArgument);
    ASSERT_EQ(file.createNew(path("new.bin").c_str()), 0);
    // The open file is noticed before another one is made, so the accessor keeps holding new.bin
    // for the write below.
    EXPECT_EQ(file.createNew(path("other.bin").c_str()), kWrongState);
    FileAccessor second;
    EXPECT_EQ(second.open(path("new.bin").c_str(), FileAccessor::kOpenOrCreate), kBusy);
    uint32_t done = 0;
    ASSERT_EQ(file.write("abc", 3, &done), 0);
    ASSERT_EQ(file.close(), 0);
    EXPECT_EQ(readFile("new.bin"), "abc");

    writeFile("target", "kept");
    // The link leads to an existing file. If createNew followed it, "target" would be changed, so
    // its content is checked at the end as well.
    ASSERT_EQ(::symlink(path("target").c_str(), path("link").c_str()), 0);
    ASSERT_TRUE(std::filesystem::create_directory(path("folder")));
    for (const char* taken : { "new.bin", "link", "folder" }) {
        SCOPED_TRACE(taken);
        // The same accessor is used for the three names, which works because a refused createNew
        // leaves it closed.
        EXPECT_EQ(file.createNew(path(taken).c_str()), kAlreadyExists);
        EXPECT_FALSE(file.isOpen());
    }
    EXPECT_EQ(readFile("new.bin"), "abc");
    EXPECT_EQ(readFile("target"), "kept");
    // A missing parent folder is not made; the answer is the one for something not found.
    EXPECT_EQ(file.createNew(path("missing/f.bin").c_str()), kNotFound);
}

TEST_F(FileAccessorTest, FileTimeBefore2000IsClampedAndWhichIsChecked)
{
    writeFile("old.txt", "x");
    const struct timeval times[2] = { { 915148800, 0 }, { 915148800, 0 } }; // 1999-01-01
    ASSERT_EQ(::utimes(path("old.txt").c_str(), times), 0);
    FILECACHE::FileTimeStamp stamp;
    // A year that the call cannot return, so the 2000 below must have been written by it.
    stamp.year = 1234;
    ASSERT_EQ(FileAccessor::getFileTime(path("old.txt").c_str(), FileAccessor::kLastWriteTime, &stamp, false), 0);
    EXPECT_EQ(stamp.year, 2000);
    // Only the kinds below 3 are accepted. The file exists here, so the refusal is about the
    // argument and not about the path.
    EXPECT_EQ(FileAccessor::getFileTime(path("old.txt").c_str(), 3, &stamp, false), kBadArgument);
    EXPECT_EQ(FileAccessor::getFileTime(path("missing").c_str(), 0, &stamp, true), kNotFound);

    const struct timeval recent[2] = { { 1700000000, 0 }, { 1700000000, 0 } }; // 2023-11-14 22:13:20 UTC
    ASSERT_EQ(::utimes(path("old.txt").c_str(), recent), 0);
    // With false as the last argument the fields are in UTC, so the expected hour does not depend
    // on the machine's time zone.
    ASSERT_EQ(FileAccessor::getFileTime(path("old.txt").c_str(), FileAccessor::kLastWriteTime, &stamp, false), 0);
    EXPECT_EQ(stamp.year, 2023);
    EXPECT_EQ(stamp.month, 11);
    EXPECT_EQ(stamp.day, 14);
    EXPECT_EQ(stamp.hour, 22);
    EXPECT_EQ(stamp.minute, 13);
    EXPECT_EQ(stamp.second, 20);
}

TEST(FileTimeStampTest, OutOfRangeFieldsAreReplaced)
{
    FILECACHE::FileTimeStamp stamp;
    // These values lie just above their limits. An invalid field falls back to its own start
    // value, not to the nearest limit: the year 3001 becomes 2000, not 3000, and second 62 becomes
    // 0.
    stamp.store(3001, 13, 32, 24, 60, 62);
    EXPECT_EQ(stamp.year, 2000);
    EXPECT_EQ(stamp.month, 1);
    EXPECT_EQ(stamp.day, 1);
    EXPECT_EQ(stamp.hour, 0);
    EXPECT_EQ(stamp.minute, 0);
    EXPECT_EQ(stamp.second, 0);
    // The largest accepted values. Seconds go up to 61, which leaves room for leap seconds.
    stamp.store(3000, 12, 31, 23, 59, 61);
    EXPECT_EQ(stamp.year, 3000);
    EXPECT_EQ(stamp.second, 61);
}

TEST(FileAccessorNameTest, ValidFileNames)
{
    // Separators of both kinds and a leading dot are allowed, so a relative path passes as a name
    // too.
    for (const char* name : { "scene.tz8s", "Bank A/01.tz8s", "back\\slash", ".hidden" })
        EXPECT_TRUE(FileAccessor::isValidFileName(name)) << name;
    // Besides the empty name, these hold a character that is reserved in Windows file names or a
    // control character.
    for (const char* name : { "", "a:b", "what?", "a*b", "a<b", "a>b", "a|b", "a\"b", "tab\there", "nl\n" })
        EXPECT_FALSE(FileAccessor::isValidFileName(name)) << name;
    EXPECT_FALSE(FileAccessor::isValidFileName(nullptr));
}

TEST_F(FileAccessorTest, AttributesRoundTrip)
{
    writeFile("plain.txt", "x");
    writeFile(".dotted", "x");
    makeDirectory("dir");
    // They start as true, so the first call has to write false into all four for the check to
    // pass.
    bool readOnly = true, hidden = true, attribute40 = true, directory = true;
    ASSERT_EQ(FileAccessor::getAttributes(path("plain.txt").c_str(), &readOnly, &hidden, &attribute40, &directory), 0);
    EXPECT_FALSE(readOnly || hidden || attribute40 || directory);
    ASSERT_EQ(FileAccessor::setAttributes(path("plain.txt").c_str(), true, false, false), 0);
    // An output the caller does not want may be null; the calls below leave out different ones.
    ASSERT_EQ(FileAccessor::getAttributes(path("plain.txt").c_str(), &readOnly, &hidden, nullptr, &directory), 0);
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(hidden);
    ASSERT_EQ(FileAccessor::setAttributes(path("plain.txt").c_str(), false, false, false), 0);
    ASSERT_EQ(FileAccessor::getAttributes(path("plain.txt").c_str(), &readOnly, nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(readOnly);
    ASSERT_EQ(FileAccessor::getAttributes(path("dir").c_str(), nullptr, nullptr, nullptr, &directory), 0);
    EXPECT_TRUE(directory);
    EXPECT_TRUE(FileAccessor::isHidden(path(".dotted").c_str()));
    EXPECT_FALSE(FileAccessor::isHidden(path("plain.txt").c_str()));
    // A null path counts as hidden but, further down, as not existing.
    EXPECT_TRUE(FileAccessor::isHidden(nullptr));
    EXPECT_TRUE(FileAccessor::exists(path("dir").c_str()));
    EXPECT_FALSE(FileAccessor::exists(path("missing").c_str()));
    EXPECT_FALSE(FileAccessor::exists(nullptr));
}

TEST_F(FileAccessorTest, WholeFileAndDirectoryOperations)
{
    writeFile("a.txt", "alpha");
    writeFile("b.txt", "beta");
    EXPECT_EQ(FileAccessor::fileSize(path("a.txt").c_str()), 5u);
    // A missing file also has size 0, so the size alone does not tell it from an empty one.
    EXPECT_EQ(FileAccessor::fileSize(path("missing").c_str()), 0u);
    // The copy replaces b.txt, which already holds other content.
    ASSERT_EQ(FileAccessor::copyFile(path("a.txt").c_str(), path("b.txt").c_str()), 0);
    EXPECT_EQ(readFile("b.txt"), "alpha");
    ASSERT_EQ(FileAccessor::moveFile(path("b.txt").c_str(), path("c.txt").c_str()), 0);
    EXPECT_FALSE(exists("b.txt"));
    EXPECT_EQ(readFile("c.txt"), "alpha");
    EXPECT_EQ(FileAccessor::copyFile(nullptr, path("x").c_str()), kBadArgument);

    // Missing parents are made on the way, and asking again for a folder that is already there
    // succeeds.
    ASSERT_EQ(FileAccessor::makeDirectory(path("d/e/f").c_str()), 0);
    EXPECT_EQ(FileAccessor::makeDirectory(path("d/e/f").c_str()), 0);
    writeFile("d/e/f/g.txt", "g");
    EXPECT_EQ(FileAccessor::flushFile(path("d/e/f/g.txt").c_str()), 0);
    EXPECT_EQ(FileAccessor::flushFile(path("d").c_str()), kBadArgument);
    // Without the recursive flag a folder with content is not removed, and nothing inside it may
    // be lost by the attempt.
    EXPECT_LT(FileAccessor::remove(path("d").c_str(), false), 0);
    EXPECT_TRUE(exists("d/e/f/g.txt"));
    EXPECT_EQ(FileAccessor::remove(path("d").c_str(), true), 0);
    EXPECT_FALSE(exists("d"));
    EXPECT_EQ(FileAccessor::remove(path("c.txt").c_str(), false), 0);
    EXPECT_FALSE(exists("c.txt"));
}

} // namespace
