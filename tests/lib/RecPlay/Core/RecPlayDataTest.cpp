/*
 * Checks the picture of a recorder's storage that RecPlayData keeps in memory: directory records,
 * the current directory, entry limits, recording formats, queued iOS blocks and transport state. A
 * new object already holds sample contents, with 11 entries in the root and 3 in /sample_dir1, and
 * the directory tests count from there. They change records through addEntry, removeEntry and
 * renameEntry and look at the result with findEntry and getDirectoryEntryCount. Where a path is
 * null, the current directory is still the root in these tests.
 */
#include "RecPlay/Core/RecPlayData.h"

#include <gtest/gtest.h>

#include <string>

using namespace RecPlay;

namespace {

constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);

// Sets only kind and name; a test that needs another field, such as playTime, fills it in
// afterwards.
FileEntry entryOf(uint8_t kind, const std::string& name)
{
    FileEntry entry;
    entry.kind = kind;
    entry.longName = name;
    return entry;
}

TEST(RecPlayDataSample, ListsTheSimulatedContents)
{
    RecPlayData data(nullptr, RecPlayData::kNoLimit);
    EXPECT_EQ(data.getDirectoryEntryCount(nullptr), 11);
    EXPECT_EQ(data.getDirectoryEntryCount("/sample_dir1"), 3);
    // A count of 0 does not tell an empty directory from an unknown one: /sample_dir1 gives the
    // same answer once it has been removed.
    EXPECT_EQ(data.getDirectoryEntryCount("/sample_dir2"), 0);
    FileEntry entry;
    ASSERT_EQ(data.getEntry(&entry, 0, nullptr), 0);
    EXPECT_EQ(entry.longName.size(), 28u);
    EXPECT_EQ(entry.kind, FileEntry::Wav);
    ASSERT_EQ(data.getEntry(&entry, 9, nullptr), 0);
    EXPECT_EQ(entry.longName, "sample_dir1");
    EXPECT_EQ(entry.kind, FileEntry::Directory);
    EXPECT_EQ(entry.hour, 8);
    EXPECT_EQ(entry.minute, 15);
    // Eleven entries have the indexes 0 to 10, so 11 is the first one refused.
    EXPECT_EQ(data.getEntry(&entry, 11, nullptr), kFailure);
    ASSERT_EQ(data.findEntry(&entry, "song4.mp3", nullptr), 0);
    EXPECT_EQ(entry.playTime, 480u);
    EXPECT_EQ(entry.artist, "artist4");
    EXPECT_EQ(data.getMode(), 1);
    EXPECT_EQ(data.getDeviceKind(), 2);
    EXPECT_EQ(data.isVBUS(), 1);
}

TEST(RecPlayDataDirectories, ChangeDirectory)
{
    RecPlayData data(nullptr, RecPlayData::kNoLimit);
    // The steps build on each other, so their order matters. Going up from the root succeeds and
    // stays there, while a file name, an empty name and null fail and leave the directory as it
    // was. An absolute path is accepted even though nothing is recorded for it, and ".." then cuts
    // off its last part.
    const struct {
        const char* name;
        int32_t result;
        const char* current;
    } steps[] = {{"sample_dir1", 0, "/sample_dir1"}, {"..", 0, "/"},      {"..", 0, "/"},
                 {"song3.wav", kFailure, "/"},       {"", kFailure, "/"}, {"/elsewhere/x", 0, "/elsewhere/x"},
                 {"..", 0, "/elsewhere"},            {nullptr, kFailure, "/elsewhere"}};
    for (const auto& step : steps) {
        EXPECT_EQ(data.changeDirectory(step.name), step.result) << (step.name ? step.name : "null");
        EXPECT_EQ(data.currentDirectory(), step.current);
    }
}

TEST(RecPlayDataDirectories, ExistingNameOnlyRefreshesItsUserFlag)
{
    RecPlayData data(nullptr, RecPlayData::kNoLimit);
    ASSERT_EQ(data.setUserFlag("song3.wav", 7, nullptr), 0);
    // Adding a name that exists succeeds but does not replace the entry: the Mp3 kind and the play
    // time of 1 are dropped, Wav and 360 stay. To change these fields, the entry has to be removed
    // first.
    FileEntry changed = entryOf(FileEntry::Mp3, "song3.wav");
    changed.playTime = 1;
    int32_t limit = -1;
    ASSERT_EQ(data.addEntry(changed, nullptr, &limit), 0);
    EXPECT_EQ(data.getDirectoryEntryCount(nullptr), 11);
    FileEntry entry;
    ASSERT_EQ(data.findEntry(&entry, "song3.wav", nullptr), 0);
    EXPECT_EQ(entry.kind, FileEntry::Wav);
    EXPECT_EQ(entry.playTime, 360u);
    EXPECT_EQ(entry.userFlag, 7u);
    // The user flag goes with the entry, so the 7 is gone when the same name is added anew.
    ASSERT_EQ(data.removeEntry("song3.wav", nullptr, &limit), 0);
    ASSERT_EQ(data.addEntry(entryOf(FileEntry::Wav, "song3.wav"), nullptr, &limit), 0);
    ASSERT_EQ(data.findEntry(&entry, "song3.wav", nullptr), 0);
    EXPECT_EQ(entry.userFlag, 0u);
    EXPECT_EQ(data.setUserFlag("missing", 1, nullptr), kFailure);
    EXPECT_EQ(data.removeEntry("missing", nullptr, &limit), kFailure);
}

TEST(RecPlayDataDirectories, RemovingADirectoryDropsItsRecord)
{
    RecPlayData data(nullptr, RecPlayData::kNoLimit);
    int32_t limit = 0;
    // Removing the entry from its parent also drops the record under its path, so the root falls
    // from 11 to 10 and /sample_dir1 answers 0.
    ASSERT_EQ(data.removeEntry("sample_dir1", nullptr, &limit), 0);
    EXPECT_EQ(data.getDirectoryEntryCount("/sample_dir1"), 0);
    EXPECT_EQ(data.getDirectoryEntryCount(nullptr), 10);
    ASSERT_EQ(data.renameEntry("song4.wav", "renamed.wav", nullptr), 0);
    FileEntry entry;
    EXPECT_EQ(data.findEntry(&entry, "renamed.wav", nullptr), 0);
    // The old name is gone after the first rename, so renaming it again fails.
    EXPECT_EQ(data.renameEntry("song4.wav", "x", nullptr), kFailure);

    // A directory the module listed without a name: removing it keeps the record it was in.
    ASSERT_EQ(data.addEntry(entryOf(FileEntry::Directory, ""), "/sample_dir2", &limit), 0);
    ASSERT_EQ(data.addEntry(entryOf(FileEntry::Wav, "kept.wav"), "/sample_dir2", &limit), 0);
    // A path made from the parent and an empty name would point at the parent itself, and dropping
    // that record would lose "kept.wav".
    ASSERT_EQ(data.removeEntry("", "/sample_dir2", &limit), 0);
    EXPECT_EQ(data.getDirectoryEntryCount("/sample_dir2"), 1);
    ASSERT_EQ(data.addEntry(entryOf(FileEntry::Directory, ""), nullptr, &limit), 0);
    ASSERT_EQ(data.removeEntry("", nullptr, &limit), 0);
    // The same holds in the root: the nameless entry came and went, and the 10 others are still
    // there.
    EXPECT_EQ(data.getDirectoryEntryCount("/"), 10);
}

TEST(RecPlayDataDirectories, EntryLimit)
{
    // With a limit of 2, the three adds report 0 below the limit, 1 on reaching it and 2 beyond
    // it. The third file is still stored, and only the fourth is dropped. addEntry returns 0 even
    // then, so a caller learns of the limit only through the last argument.
    RecPlayData data(nullptr, 2);
    ASSERT_EQ(data.ensureDirectory("/limited"), 0);
    const int32_t expected[] = {0, 1, 2};
    for (int n = 0; n < 3; ++n) {
        // Starts at -1, which is no limit state, so an add that failed to set it would be noticed.
        int32_t limit = -1;
        ASSERT_EQ(data.addEntry(entryOf(FileEntry::Wav, "f" + std::to_string(n)), "/limited", &limit), 0);
        EXPECT_EQ(limit, expected[n]) << n;
    }
    int32_t limit = -1;
    ASSERT_EQ(data.addEntry(entryOf(FileEntry::Wav, "f3"), "/limited", &limit), 0);
    EXPECT_EQ(limit, 2);
    EXPECT_EQ(data.getDirectoryEntryCount("/limited"), 3);  // the fourth was refused
    // Kind 0 is exempt from the limit and is stored although the directory is already past it.
    ASSERT_EQ(data.addEntry(entryOf(0, "uncounted"), "/limited", &limit), 0);
    EXPECT_EQ(data.getDirectoryEntryCount("/limited"), 4);
    RecPlayData unlimited(nullptr, RecPlayData::kNoLimit);
    EXPECT_EQ(unlimited.getLimitState(nullptr), 0);
}

TEST(RecPlayDataDirectories, FullCacheEmptiesTheLeastRecentlyUsedOthers)
{
    RecPlayData data(nullptr, RecPlayData::kNoLimit);  // 11 entries in "/", 3 in "/sample_dir1"
    int32_t limit = 0;
    // The sample contents already take 11 + 3 = 14 places, so this many files fill the cache
    // exactly, without pushing anything out.
    const int32_t filled = int32_t(RecPlayData::kCacheEntries) - 14;
    for (int32_t n = 0; n < filled; ++n)
        ASSERT_EQ(data.addEntry(entryOf(FileEntry::Wav, "b" + std::to_string(n)), "/big", &limit), 0);
    // Asking for the count must not pass for a use of "/"; otherwise /sample_dir1 would be the
    // oldest record at the next add.
    EXPECT_EQ(data.getDirectoryEntryCount("/"), 11);
    ASSERT_EQ(data.addEntry(entryOf(FileEntry::Wav, "last"), "/big", &limit), 0);
    // The directory being written is spared, so /big loses none of its own files.
    EXPECT_EQ(data.getDirectoryEntryCount("/big"), filled + 1);
    EXPECT_EQ(data.getDirectoryEntryCount("/"), 0);  // the oldest other record, enough to fall below
    EXPECT_EQ(data.getDirectoryEntryCount("/sample_dir1"), 3);
}

// Index 4 has two meanings for a caller: it is the 96 kHz WAV format and also the answer to a
// partial, empty or null name.
TEST(RecPlayDataFormats, FormatTable)
{
    RecPlayData data(nullptr, RecPlayData::kNoLimit);
    const struct {
        const char* name;
        int32_t index;
    } cases[] = {{"WAV 48kHz/24bit", 3}, {"WAV 96kHz/24bit", 4}, {"MP3 48kHz/128kbps", 0}, {"MP3 48kHz/256kbps", 1},
                 {"MP3 48kHz/320kbps", 2}, {"MP3 48kHz", 4}, {"", 4}, {nullptr, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(data.getRecFormatIndex(c.name), c.index) << (c.name ? c.name : "null");
    // An index past the five formats is treated in two ways: the name falls back to that of index
    // 4, while the sample rate is 0.
    EXPECT_STREQ(data.getRecFormatName(7), "WAV 96kHz/24bit");
    EXPECT_EQ(data.getRecFormatSampleRate(4), 96000u);
    EXPECT_EQ(data.getRecFormatSampleRate(5), 0u);
    EXPECT_EQ(data.getRecFormatCount(), 5);
}

TEST(RecPlayDataState, FailureBitsAndiOSQueue)
{
    RecPlayData data(nullptr, RecPlayData::kNoLimit);
    // Only the low six bits are kept, so 0x7F reads back as 0x3F.
    data.setFailureFlag(0x7F);
    EXPECT_EQ(data.getFailureFlag(), 0x3F);
    data.clearFailureFlag(0x3F);
    EXPECT_EQ(data.getFailureFlag(), 0);
    const uint8_t block[4] = {1, 2, 3, 4};
    ASSERT_EQ(data.queueiOSData(block, 4), 0);
    uint8_t out[4] = {};
    uint32_t length = 0;
    // Too small a buffer fails without taking the block off the queue; the size stays 4, and a
    // second call with enough room gets the data.
    EXPECT_EQ(data.popiOSData(out, 3, &length), kFailure);
    EXPECT_EQ(data.getiOSDataSize(), 4);
    EXPECT_EQ(data.popiOSData(out, 4, &length), 0);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(data.getiOSDataSize(), 0);
    // The queue is limited by blocks, not bytes: it is empty at this point, and one-byte blocks
    // are enough to fill it.
    for (uint32_t n = 0; n < RecPlayData::kMaxiOSBlocks; ++n)
        ASSERT_EQ(data.queueiOSData(block, 1), 0);
    EXPECT_EQ(data.queueiOSData(block, 1), kFailure);
    EXPECT_EQ(data.queueiOSData(nullptr, 1), kFailure);
}

TEST(RecPlayDataState, TransportAndClears)
{
    RecPlayData data(nullptr, RecPlayData::kNoLimit);
    data.setTransport(2, false);
    EXPECT_TRUE(data.isRecording());
    data.setTransport(3, false);
    EXPECT_TRUE(data.isRecording());  // kept through a pause
    // Transport 0 ends the recording, and the true passed along sets the stop flag, which the
    // clears below take back.
    data.setTransport(0, true);
    EXPECT_FALSE(data.isRecording());
    EXPECT_EQ(data.getStopFlag(), 1);
    data.setStorageConnectStatus(1);
    data.setVolumeName("VOL");
    ASSERT_EQ(data.changeDirectory("sample_dir1"), 0);
    // The results are looked at only after all three clears, so they do not show which call resets
    // which value.
    data.clearDirectoryCache();
    data.clearStorageInfo();
    data.clearTransportState();
    EXPECT_EQ(data.getDirectoryEntryCount("/"), 0);
    EXPECT_EQ(data.currentDirectory(), "/");
    EXPECT_EQ(data.getStorageConnectStatus(), 0);
    // The preset "x" shows that an empty volume name is really written to the buffer.
    char name[8] = "x";
    EXPECT_EQ(data.getVolumeName(name, sizeof name), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(data.getStopFlag(), 0);
}

} // namespace
