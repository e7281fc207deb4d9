/*
 * Packs a small folder tree with one ArchiveFile, opens the result with another and compares what
 * is extracted with the source. A packer needs its root directory first, then its items, then
 * save(); a reader needs open() before extract(). The other tests cover refused archives, an
 * abort, files that vanish before the save, a blocked target and the sync after extraction.
 * Results are checked through return codes, the console text and the notices a RecordingObserver
 * collects.
 */
#include "FileCacheFixture.h"
#include "RecordingObserver.h"
#include "../fsw/CountedSyncs.h"

#include "FileCache/fcache_ArchiveFile.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFFileBlock.h"

#include <algorithm>
#include <filesystem>

namespace {

using FILECACHE::ArchiveFile;
using FILECACHE::FileAccessor;

// Result codes have the top bit set, so they are negative as int32_t and cannot be mistaken for
// the 0 of success.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
constexpr int32_t kFormat = static_cast<int32_t>(0x80000003);
constexpr uint32_t kVersion = 0x56010500;
// Handed to save() only; open() has no parameter for it, so a reader must manage without being
// told the key.
constexpr uint8_t kKey = 0xA7;

// Makes bytes without an obvious pattern from a fixed start value, so the same length gives the
// same text in every run. The top byte of the state is used because the low bits of such a
// generator repeat after short periods.
std::string bigText(size_t length)
{
    std::string text(length, '\0');
    uint32_t state = 12345;
    for (char& c : text) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return text;
}

// The tree under "root" gives eight entries: a/, a/b.txt, a/deeper/, a/deeper/c.bin, emptyDir/,
// top.txt, .hidden and empty.txt. Tests count on this number, so a file added here changes the
// expected 8 entries and 9 notices below.
class ArchiveFileTest : public FileCacheFixture {
protected:
    void SetUp() override
    {
        FileCacheFixture::SetUp();
        makeDirectory("root/a/deeper");
        makeDirectory("root/emptyDir");
        writeFile("root/a/b.txt", "bee");
        writeFile("root/a/deeper/c.bin", bigText(3000));
        writeFile("root/top.txt", "top level");
        writeFile("root/.hidden", "hidden file");
        writeFile("root/empty.txt", "");
        // Must come after the file is written. The round trip later checks that the read-only flag
        // is restored.
        ASSERT_EQ(FileAccessor::setAttributes(path("root/top.txt").c_str(), true, false, false), 0);
    }

    std::vector<std::string> entryPaths(const ArchiveFile& archive) const
    {
        std::vector<std::string> paths;
        // Directories get a trailing slash, so comparing two lists also compares the kind of each
        // entry.
        for (const auto& entry : archive.entries())
            paths.push_back(entry.path + (entry.isDirectory ? "/" : ""));
        return paths;
    }

    static size_t indexOf(const std::vector<std::string>& paths, const std::string& path)
    {
        // Gives paths.size() for a path that is not listed, so "less than paths.size()" below
        // means that the path is present.
        return static_cast<size_t>(std::find(paths.begin(), paths.end(), path) - paths.begin());
    }

    std::vector<std::string> treeOf(const std::string& relative) const
    {
        std::vector<std::string> tree;
        const std::filesystem::path base = path(relative);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
            const std::string name = std::filesystem::relative(entry.path(), base).string();
            // Name and content go into one string, such as "a/b.txt=bee", so comparing two trees
            // compares both. A directory is only "a/", which keeps empty folders in the
            // comparison.
            tree.push_back(entry.is_directory() ? name + "/" : name + "=" + readFile(relative + "/" + name));
        }
        // The directory iterator promises no order, so two equal trees could otherwise give
        // different lists.
        std::sort(tree.begin(), tree.end());
        return tree;
    }
};

TEST_F(ArchiveFileTest, EntriesAreDepthFirstWithEachDirectoryBeforeItsContent)
{
    ArchiveFile archive;
    ASSERT_EQ(archive.setRootDirectory(path("root").c_str()), 0);
    ASSERT_EQ(archive.addAllItems(), 0);
    const std::vector<std::string> paths = entryPaths(archive);
    EXPECT_EQ(paths.size(), 8u);
    EXPECT_LT(indexOf(paths, "a/"), indexOf(paths, "a/b.txt"));
    EXPECT_LT(indexOf(paths, "a/"), indexOf(paths, "a/deeper/"));
    EXPECT_LT(indexOf(paths, "a/deeper/"), indexOf(paths, "a/deeper/c.bin"));
    EXPECT_LT(indexOf(paths, "emptyDir/"), paths.size());
    EXPECT_LT(indexOf(paths, ".hidden"), paths.size());
    EXPECT_NE(archive.findEntry("a/b.txt"), nullptr);
    // An entry is found by its whole path from the root, not by its file name alone.
    EXPECT_EQ(archive.findEntry("b.txt"), nullptr);
    ASSERT_EQ(archive.addItem("a/b.txt"), 0); // listed once
    EXPECT_EQ(archive.entries().size(), 8u);
    EXPECT_EQ(archive.addItem(".."), 0);
    EXPECT_EQ(archive.addItem(""), kFailed);
    EXPECT_EQ(archive.clearItems(), 0);
    EXPECT_TRUE(archive.entries().empty());
}

TEST_F(ArchiveFileTest, SavedTreeOpensAndExtractsIdentically)
{
    // Each level has its own archive name and target folder, so no file left by the first run can
    // make the second one pass.
    for (const int level : { 0, 6 }) {
        ArchiveFile packer;
        ASSERT_EQ(packer.setRootDirectory(path("root").c_str()), 0);
        ASSERT_EQ(packer.addAllItems(), 0);
        RecordingObserver saving;
        const std::string name = "tree" + std::to_string(level) + ".tz8f";
        ASSERT_EQ(packer.save(root().c_str(), name.c_str(), "TZ8", kVersion, level, kKey, nullptr, &saving), 0);
        EXPECT_EQ(saving.progress.back().text, "Finshed.");

        ArchiveFile reader;
        // This root only shows in the paths reported to the observer, which start with "restored/"
        // below; the files go to the folder given to extract().
        ASSERT_EQ(reader.setRootDirectory("restored"), 0);
        ASSERT_EQ(reader.open(root().c_str(), name.c_str(), "TZ8", kVersion), 0);
        EXPECT_EQ(entryPaths(reader), entryPaths(packer));
        EXPECT_TRUE(reader.archive().isDocumentType("Archive"));
        const std::string target = "out" + std::to_string(level);
        RecordingObserver extracting;
        ASSERT_EQ(reader.extract(path(target).c_str(), nullptr, &extracting), 0);
        EXPECT_EQ(treeOf(target), treeOf("root"));
        bool readOnly = false;
        ASSERT_EQ(
            FileAccessor::getAttributes(path(target + "/top.txt").c_str(), &readOnly, nullptr, nullptr, nullptr), 0);
        EXPECT_TRUE(readOnly);
        // One notice for each of the eight entries and a closing one, whose position is the entry
        // count, 8.
        ASSERT_EQ(extracting.progress.size(), 9u);
        EXPECT_EQ(extracting.progress.front().text, "Extracting files...");
        EXPECT_EQ(extracting.progress.front().direction, 1);
        EXPECT_EQ(extracting.progress.front().path.rfind("restored/", 0), 0u);
        EXPECT_EQ(extracting.progress.back().text, "Finshed.");
        EXPECT_EQ(extracting.progress.back().position, 8u);
        EXPECT_TRUE(extracting.progress.back().finished);
    }
}

TEST_F(ArchiveFileTest, ContentOverTenMiBIsWrittenAndReadBack)
{
    makeDirectory("large");
    // 11u << 20 is 11,534,336 bytes, above the 10,485,760 of ten MiB.
    writeFile("large/big.bin", bigText(11u << 20));
    ArchiveFile packer;
    ASSERT_EQ(packer.setRootDirectory(path("large").c_str()), 0);
    ASSERT_EQ(packer.addAllItems(), 0);
    ASSERT_EQ(packer.save(root().c_str(), "large.tz8f", "TZ8", kVersion, 0, kKey, nullptr, nullptr), 0);

    FILECACHE::MBDF inMemory;
    // MBDF refuses to load this file in memory, yet the ArchiveFile below opens and extracts the
    // same file, so the two ways of reading have different limits.
    EXPECT_EQ(inMemory.load(path("large.tz8f").c_str(), true, nullptr, nullptr), kFormat);
    ArchiveFile reader;
    ASSERT_EQ(reader.open(root().c_str(), "large.tz8f", nullptr, 0), 0);
    ASSERT_EQ(reader.extract(path("out").c_str(), nullptr, nullptr), 0);
    // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both large strings on a mismatch.
    EXPECT_TRUE(readFile("out/big.bin") == readFile("large/big.bin"));
}

TEST_F(ArchiveFileTest, OpenRefusesOtherProductsOlderVersionsAndOtherDocuments)
{
    ArchiveFile packer;
    ASSERT_EQ(packer.setRootDirectory(path("root").c_str()), 0);
    ASSERT_EQ(packer.addItem("top.txt"), 0);
    ASSERT_EQ(packer.save(root().c_str(), "one.tz8f", "TZ8", kVersion, 6, kKey, nullptr, nullptr), 0);

    // One reader goes through all the refusals and the last, successful open, which shows that a
    // refused archive leaves nothing behind that hinders the next.
    ArchiveFile reader;
    EXPECT_EQ(reader.open(root().c_str(), "one.tz8f", "PZ", 0), kFailed);
    EXPECT_EQ(reader.archive().blockCount(), 0u);
    // The version passed to open() is the lowest one accepted: the archive holds 0x56010500 and
    // 0x56010501 is asked for. The last open asks for exactly the stored version and succeeds.
    EXPECT_EQ(reader.open(root().c_str(), "one.tz8f", "TZ8", kVersion + 1), kFailed);
    EXPECT_FALSE(reader.archive().isValid());
    EXPECT_EQ(reader.open(root().c_str(), "missing.tz8f", nullptr, 0), kFailed);
    EXPECT_EQ(reader.open(root().c_str(), nullptr, nullptr, 0), kFailed);

    FILECACHE::MBDF scene;
    const uint8_t id[16] = { 9 };
    ASSERT_EQ(scene.create("Scene", "TZ8", kVersion, id, 16), 0);
    ASSERT_EQ(scene.save(path("scene.tz8s").c_str(), nullptr, nullptr), 0);
    // A null product and version 0 demand nothing, as other tests open their archives this way, so
    // the refusal here comes from the document type "Scene".
    EXPECT_EQ(reader.open(root().c_str(), "scene.tz8s", nullptr, 0), kFailed);

    ASSERT_EQ(reader.open(root().c_str(), "one.tz8f", "TZ8", kVersion), 0);
    EXPECT_EQ(reader.entries().size(), 1u);
}

TEST_F(ArchiveFileTest, AbortBeforeExtractReportsAbortedAndCreatesNothing)
{
    ArchiveFile packer;
    ASSERT_EQ(packer.setRootDirectory(path("root").c_str()), 0);
    ASSERT_EQ(packer.addAllItems(), 0);
    ASSERT_EQ(packer.save(root().c_str(), "tree.tz8f", "TZ8", kVersion, 6, kKey, nullptr, nullptr), 0);
    ArchiveFile reader;
    ASSERT_EQ(reader.open(root().c_str(), "tree.tz8f", nullptr, 0), 0);
    // Set before the call, so extract() must look at the flag before it creates the target folder.
    std::atomic<uint8_t> abort { 1 };
    RecordingObserver observer;
    // An abort is not a failure: the result is 0, and a caller learns of it only from the
    // "Aborted." notice.
    EXPECT_EQ(reader.extract(path("out").c_str(), &abort, &observer), 0);
    ASSERT_EQ(observer.progress.size(), 1u);
    EXPECT_EQ(observer.progress[0].text, "Aborted.");
    EXPECT_TRUE(observer.progress[0].finished);
    EXPECT_FALSE(exists("out"));
}

TEST_F(ArchiveFileTest, MissingEntriesAreLoggedAndFailTheSave)
{
    ArchiveFile packer;
    ASSERT_EQ(packer.setRootDirectory(path("root").c_str()), 0);
    EXPECT_EQ(packer.addItem("nothing-here"), kFailed);
    EXPECT_NE(consoleText().find("[E] AbstractArchiveFile::addItem - cannot read a file attribution! [nothing-here]"),
        std::string::npos);
    ASSERT_EQ(packer.addItem("top.txt"), 0);
    ASSERT_EQ(packer.addItem("a/b.txt"), 0);
    // Removed only after it was added, because addItem() itself refuses a path that does not
    // exist. This way the loss is first met in save().
    ASSERT_EQ(FileAccessor::remove(path("root/a/b.txt").c_str(), false), 0);
    EXPECT_EQ(packer.save(root().c_str(), "partial.tz8f", "TZ8", kVersion, 6, kKey, nullptr, nullptr), kFailed);
    const std::string console = consoleText();
    EXPECT_NE(console.find("[E] AbstractArchiveFile::save - cannot add [a/b.txt] file!"), std::string::npos);
    EXPECT_NE(
        console.find("[E] AbstractArchiveFile::save - cannot write archive file [partial.tz8f]!"), std::string::npos);
    EXPECT_NE(console.find("K_DBGBRK"), std::string::npos);
    ArchiveFile reader;
    // The failed save still leaves a readable archive holding the entry that could be added, so a
    // caller cannot take the file's existence as a sign of success.
    ASSERT_EQ(reader.open(root().c_str(), "partial.tz8f", nullptr, 0), 0);
    EXPECT_EQ(reader.entries().size(), 1u);
}

TEST_F(ArchiveFileTest, FailedExtractionIsReportedToTheObserver)
{
    ArchiveFile packer;
    ASSERT_EQ(packer.setRootDirectory(path("root").c_str()), 0);
    ASSERT_EQ(packer.addItem("top.txt"), 0);
    ASSERT_EQ(packer.save(root().c_str(), "one.tz8f", "TZ8", kVersion, 6, kKey, nullptr, nullptr), 0);
    ArchiveFile reader;
    ASSERT_EQ(reader.open(root().c_str(), "one.tz8f", nullptr, 0), 0);
    // A plain file takes the name of the target folder, so the folder cannot be created.
    writeFile("blocked", "a file where the target folder should be");
    RecordingObserver observer;
    EXPECT_EQ(reader.extract(path("blocked").c_str(), nullptr, &observer), kFailed);
    ASSERT_EQ(observer.failures.size(), 1u);
    // The same direction value that the progress notices of an extraction carry.
    EXPECT_EQ(observer.failures[0].direction, 1);
    EXPECT_EQ(observer.failures[0].result, kFailed);
}

// The extracted tree is made durable with one sync after its last file; a sync that cannot be
// made fails the extraction.
TEST_F(ArchiveFileTest, ExtractionSyncsOnceAfterTheLastFile)
{
    ArchiveFile packer;
    ASSERT_EQ(packer.setRootDirectory(path("root").c_str()), 0);
    ASSERT_EQ(packer.addAllItems(), 0);
    ASSERT_EQ(packer.save(root().c_str(), "tree.tz8f", "TZ8", kVersion, 6, kKey, nullptr, nullptr), 0);
    for (const bool syncFails : { false, true }) {
        SCOPED_TRACE(syncFails ? "failing sync" : "sync");
        const std::string target = syncFails ? "failing" : "synced";
        ArchiveFile reader;
        ASSERT_EQ(reader.open(root().c_str(), "tree.tz8f", nullptr, 0), 0);
        // Created after the archive is saved and opened, so the count covers the extraction alone.
        // The argument 1 makes its single sync fail.
        CountedSyncs syncs(syncFails ? 1 : 0);
        std::vector<std::string> atSync;
        // Takes a picture of the target at the moment of the sync. If it equals the source tree,
        // every file was already written by then; a sync made too early would show a shorter list.
        syncs.onSync = [&] { atSync = treeOf(target); };
        RecordingObserver observer;
        EXPECT_EQ(reader.extract(path(target).c_str(), nullptr, &observer), syncFails ? kFailed : 0);
        EXPECT_EQ(syncs.count(), 1);
        EXPECT_EQ(atSync, treeOf("root"));
        EXPECT_EQ(observer.failures.size(), syncFails ? 1u : 0u);
    }
}

} // namespace
