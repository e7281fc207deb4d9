/*
 * Runs the selected-item loader over scratch folders and compares banks, memory images and
 * temporary folder before and after. As a rule a test packs a small tree of presets and scenes
 * into a project archive, fills the bank folders with something else, then calls preCheck and load
 * on the fixture's loader. Sync hooks let a test look at the disk in the middle of a load, make
 * one sync fail, or take a copy of the disk that stands for a crash. The temporary folder is
 * emptied on another thread, so it may be judged only after waiting for that removal. Progress and
 * pre-check notices are collected in shared recorders which the tests read afterwards.
 */
#include "ConsoleTestSupport.h"
#include "../../fsw/CountedSyncs.h"

#include "FileCache/fcache_BackgroundRemoval.h"
#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"
#include "MMSFunc/config/mmsf_LoadPreCheckResult.h"
#include "MMSFunc/config/mmsf_SelectedItemLoaderForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_ILoadReport.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_ProjectFile.h"
#include "MMSFunc/mmsf_SelectedItemLoader.h"
#include "lib/MMSFunc/support/ListStandIns.h"
#include "lib/MMSFunc/support/ModelTestAccess.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_IMBDFObserver.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFBlockHeader.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "FileCache/fcache_MBDFTopBlock.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using MMSFUNC::LoadItemSelectorForPZ;
using MMSFUNC::SelectedItemLoaderForPZ;

constexpr uint8_t kFileId[16] = { 9 };
// The load's journal is synced first, then the imports, then the journal's end.
constexpr int kImportSync = 2;
constexpr int kLoadSyncs = 3;
// Differs from the 0 the tests store before loading, so reading it back shows that the value came
// from the project's backup.
constexpr int32_t kGain = -100;
// A scene file the stand-in scene item reads.
constexpr const char* kProjectScene = "scene\nproject\n\n0\n";

// No file below the temporary folder, and neither the mirror of the data root nor the folder of
// cleaned files.
bool leavesNoMirror(const std::string& temporary, const std::string& dataRoot)
{
    // The mirrors go on a thread of their own after the load.
    FILECACHE::BackgroundRemoval::instance().waitUntilIdle();
    // With an error code a missing temporary folder gives an empty iteration instead of an
    // exception, and so counts as clean. Empty folders pass this loop, which is why the two
    // folders are asked for by name below.
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(temporary, error))
        if (!entry.is_directory())
            return false;
    // Nor the folders a mirror lay in, which mirror the data root's whole path.
    const fs::path firstMirrored = *fs::path(dataRoot).relative_path().begin();
    // For a data root /a/b/data the mirror starts at Temp/a, so the first part of the path is
    // enough to find a leftover tree, even one with no file in it.
    return !fs::exists(fs::path(temporary) / firstMirrored) && !fs::exists(temporary + "/HeldByLoad");
}

// Names of the direct entries, folders and links included, without descending. A missing folder
// gives an empty set, so a test that expects an empty bank cannot tell it from one that was
// removed.
std::set<std::string> entries(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

// Records the progress; can set the abort flag on the first report of a text.
class Progress : public FILECACHE::IMBDFObserver {
public:
    // The loader reports through this call while it works, so setting the flag here makes the
    // abort fall at a known stage rather than at a random time.
    void onMBDFProgressChanged(int32_t, uint32_t position, uint32_t total, const char*, const char* text,
        bool finished) override
    {
        // The text is copied because the pointer is only known to be good during the call; null
        // becomes an empty string.
        last = { position, total, text ? text : "", finished };
        // The set keeps growing over all loads of a test and drops repeats. It can show that a
        // text was reported, not how often or in which order.
        texts.insert(last.text);
        if (abortOn != nullptr && last.text == abortOn)
            abortFlag = 1;
    }
    // Results are kept in the order they arrive and are not cleared between loads. A test that
    // loads twice and compares the whole vector has to clear it first.
    void onMBDFFailed(int32_t, const char*, int32_t result) override { failures.push_back(result); }

    struct Report {
        uint32_t position = 0;
        uint32_t total = 0;
        std::string text;
        bool finished = false;
    } last;
    std::set<std::string> texts;
    std::vector<int32_t> failures;
    // Null means no abort. Otherwise the text is compared as a whole, and nothing in this class
    // lowers the flag again once it is set.
    const char* abortOn = nullptr;
    std::atomic<uint8_t> abortFlag { 0 };
};

// Globals, since the notifier is a free function without access to the fixture. SetUp resets only
// the count, so the estimate means something only after the count shows that a notice came in this
// test.
MMSFUNC::LoadPreCheckResult g_estimate;
int g_notices = 0;

void recordNotice(const MMSFUNC::LoadPreCheckResult& estimate)
{
    g_estimate = estimate;
    ++g_notices;
}

// A project of this console written from a scratch "project" tree, loaded over scratch banks.
class SelectedItemLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saving a project reads the product's definitions below the working folder.
        ConsoleTest::linkDescriptorFolder();
        // Comes before any test reads a project archive back, since the tests then ask the loaded
        // archive for its file blocks.
        FILECACHE::registerFileBlockFactory();
        MMSFUNC::setLoadPreCheckNotifier(&recordNotice);
        g_notices = 0;
        // Temp is left out: the loader only gets its path, and the helpers that look into it take
        // a missing folder for an empty one.
        for (const char* name : { "Current", "CurrentList", "SceneA", "SceneB", "LibA", "LibB", "Dante", "project" })
            fs::create_directories(folder(name));
        // The keys are the tags that writeProject's callers give their blocks, which is how a
        // block finds its folder. The folder behind SceneList is named CurrentList. All of them
        // lie below one data root, so a single walk of that root sees every bank and image.
        m_loader.setLocationSnapshot({ { "Current", folder("Current") }, { "SceneList", folder("CurrentList") },
            { "Scene:A", folder("SceneA") }, { "Scene:B", folder("SceneB") }, { "Library:A", folder("LibA") },
            { "Library:B", folder("LibB") }, { "Library:DNT", folder("Dante") } });
        // Temp lies below the data root too, so a copy of the root taken during a load also holds
        // the mirror and the held files that recovery needs.
        m_loader.setTemporaryFolder(folder("Temp"), "");
    }
    // The notifier is set for the whole process, so it is taken out again before another test
    // runs.
    void TearDown() override { MMSFUNC::setLoadPreCheckNotifier(nullptr); }

    std::string folder(const std::string& name) const { return m_scratch.path("data/" + name); }
    // Points into field 0, the field that backup() stores under the block name Mixing. Setting
    // this gain, writing the backup and then changing the gain makes a restored value visible.
    MMSFUNC::MMSAddress gain() const { return MMSFuncTest::addressOf(m_fields, 0, "InputChannel/Input/Gain", { 3 }); }
    // Writes the text form the tests use for a preset: type CH gives "preset\nCH\ntitle\n", and a
    // protected one gets a further line "protected". A failed ASSERT here returns from this helper
    // only; the calling test goes on.
    static void preset(const std::string& path, const char* type, bool isProtected = false)
    {
        ASSERT_TRUE(ListTest::writeFile(path, std::string("preset\n") + type + "\ntitle\n" + (isProtected ? "protected\n" : "")));
    }
    // Stores the field as the model holds it at the moment of the call. The values to be restored
    // must therefore be set before, and changed only afterwards.
    void backup(const std::string& path, const char* blockName, int32_t field, const char* documentType = "Backup")
    {
        FILECACHE::MBDF archive;
        ASSERT_EQ(archive.create(documentType, "TZ8", 0, kFileId, sizeof(kFileId)), 0);
        MMSFUNC::MBDFMMSFieldBlock block;
        ASSERT_EQ(block.setFieldImage(blockName, m_fields.facade(field), nullptr), 0);
        ASSERT_EQ(archive.addBlock(block), 0);
        ASSERT_EQ(archive.save(path.c_str(), nullptr, nullptr), 0);
    }
    // Blocks of (tag, file in the project tree), saved and opened as a loader gets it.
    void writeProject(const std::vector<std::pair<const char*, std::string>>& files)
    {
        FILECACHE::MBDF archive;
        ASSERT_EQ(archive.create("ProjectFile", "TZ8", 0, kFileId, sizeof(kFileId)), 0);
        for (const auto& file : files) {
            FILECACHE::MBDFFileBlock block;
            const fs::path path(file.second);
            // The path is split into folder and file name for the block. The temporaries behind
            // both c_str() calls live until the full expression ends, so the pointers hold for the
            // whole call.
            ASSERT_EQ(block.setFile(file.first, false, path.parent_path().c_str(), path.filename().c_str(), false, 1, 0x5A), 0);
            ASSERT_EQ(archive.addBlock(block), 0);
        }
        m_projectPath = m_scratch.path("Project.tz8f");
        ASSERT_EQ(archive.save(m_projectPath.c_str(), nullptr, nullptr), 0);
        // load() takes the path, an open file and the parsed archive of the same project, so all
        // three are set up here from the saved file and not from the archive that wrote it.
        ASSERT_EQ(m_project.load(m_projectPath.c_str(), false, nullptr, nullptr), 0);
        ASSERT_EQ(m_file.open(m_projectPath.c_str(), FILECACHE::FileAccessor::kReadOnly), 0);
    }
    // A project of channel presets of bank A under those names, written from the project tree.
    void writePresetProject(const std::vector<std::string>& names)
    {
        std::vector<std::pair<const char*, std::string>> files;
        for (const std::string& name : names) {
            // The source files stay in the project tree after packing, so a test can compare a
            // loaded bank file with the one it was packed from.
            preset(folder("project") + "/" + name, "CH");
            files.emplace_back("Library:A", folder("project") + "/" + name);
        }
        writeProject(files);
    }
    // Flips the last stored byte of a block's content (its check value): its extraction fails.
    void damageContentOf(size_t index)
    {
        // Needs writeProject first, for the saved path and the block offsets. The archive was
        // parsed before the damage, so its block headers stay usable and the change shows only
        // when the content is read.
        const std::vector<uint64_t> offsets = m_project.blockOffsets();
        const FILECACHE::MBDFFileBlock* block
            = m_project.fileBlockAt(m_project.begin() + static_cast<std::ptrdiff_t>(index));
        ASSERT_NE(block, nullptr);
        // A block is its header, then part A, then part B. Were the block at 1000 with a header of
        // 100, a part A of 50 and a part B of 200 bytes, the last byte would be at 1000 + 100 + 50
        // + 200 - 1 = 1349.
        const uint64_t last
            = offsets[index] + FILECACHE::MBDFBlockHeader::kSize + block->sizeA(true) + block->header().lengthB() - 1;
        // Opening for both reading and writing keeps the existing content; writing alone would cut
        // the file to nothing.
        std::fstream file(m_projectPath, std::ios::in | std::ios::out | std::ios::binary);
        char byte = 0;
        ASSERT_TRUE(file.seekg(static_cast<std::streamoff>(last)).read(&byte, 1));
        // Flipping all eight bits changes the byte whatever it was, for example 0x5A to 0xA5.
        byte = static_cast<char>(byte ^ 0xFF);
        // Reading moved the position on by one, so it is set again before writing; a file stream
        // also needs a seek between a read and a write. The change reaches the file at the latest
        // when the stream closes at the end of this method.
        ASSERT_TRUE(file.seekp(static_cast<std::streamoff>(last)).write(&byte, 1));
    }
    // Runs both steps with the fixture's recorder and abort flag. A refused pre-check gives -1 and
    // load is not called. Tests that change the bank between the two steps call them directly.
    int32_t runLoad(LoadItemSelectorForPZ& selector)
    {
        if (!m_loader.preCheck(m_project, &m_progress, &selector, &m_progress.abortFlag))
            return -1;
        return m_loader.load(m_projectPath.c_str(), m_file, m_project, &m_progress.abortFlag, &m_progress, &selector, 0);
    }

    // Members are built in this order and destroyed in reverse. The fields must stay above the
    // loader, which takes their address in its initializer.
    MMSFuncTest::ScratchFolder m_scratch;
    ConsoleTest::ShippedFields m_fields { 0, 1, 2, 3, 5, 10, 11, 12, 13, 15 };
    ListTest::ScopedListBindings m_bindings;
    SelectedItemLoaderForPZ m_loader { &m_fields };
    Progress m_progress;
    std::string m_projectPath;
    FILECACHE::MBDF m_project;
    FILECACHE::FileAccessor m_file;
};

// The bank starts with two presets of its own and must end with the project's two and the DCA one.
// The CH preset c1 is the one the cleaning removes.
TEST_F(SelectedItemLoaderTest, LoadingEverythingReproducesTheBanksAndLeavesNoMirror)
{
    const std::string tree = folder("project");
    // The gain is set before the backup is written and put to 0 after packing, so only the load
    // can bring the value back.
    MMSFuncTest::setIntegerAt(gain(), kGain);
    backup(tree + "/CurrentBackupFile.bup", "Mixing", 0);
    ASSERT_TRUE(ListTest::writeFile(tree + "/S1.tz8s", "scene\nS1\n\n0\n"));
    preset(tree + "/p1.tz8p", "CH");
    preset(tree + "/p2.tz8p", "MX");
    // A second block under the Current tag whose content is no backup archive. The load is still
    // expected to return 0 and report no failure.
    ASSERT_TRUE(ListTest::writeFile(tree + "/Current.old", "stale"));
    writeProject({ { "Current", tree + "/CurrentBackupFile.bup" }, { "Current", tree + "/Current.old" },
        { "Library:A", tree + "/p1.tz8p" }, { "Library:A", tree + "/p2.tz8p" }, { "Scene:A", tree + "/S1.tz8s" } });

    MMSFuncTest::setIntegerAt(gain(), 0);
    preset(folder("LibA") + "/c1.tz8p", "CH");
    preset(folder("LibA") + "/dca.tz8p", "DCA");
    LoadItemSelectorForPZ selector;
    selector.setSelected(LoadItemSelectorForPZ::kEverything, 1);
    ASSERT_EQ(runLoad(selector), 0);

    EXPECT_EQ(entries(folder("LibA")), (std::set<std::string> { "p1.tz8p", "p2.tz8p", "dca.tz8p" }))
        << "a DCA preset is never cleaned";
    EXPECT_EQ(MMSFuncTest::integerAt(gain()), kGain);
    EXPECT_TRUE(leavesNoMirror(folder("Temp"), m_scratch.path("data")));
    // The last report has to reach the total and carry the finished flag, so that whoever shows
    // the progress can close it.
    EXPECT_EQ(m_progress.last.position, 550u);
    EXPECT_EQ(m_progress.last.total, 550u);
    // Texts are compared letter by letter, here and through abortOn, so changing one in the loader
    // means changing it in these tests too.
    EXPECT_EQ(m_progress.last.text, "Finshed.");
    EXPECT_TRUE(m_progress.last.finished);
    // A set counts 0 or 1, so this asks that each stage was reported at least once.
    for (const char* text : { "pre checking", "clean scenes ...", "clean libraries ...", "Extracting files...",
             "scene loading..." })
        EXPECT_EQ(m_progress.texts.count(text), 1u) << text;
    EXPECT_TRUE(m_progress.failures.empty());
}

// The estimate counts what the bank would hold after the load, and the two runs differ only in the
// override setting: 1020 presets are refused and 980 accepted, so the limit lies at 980 or above
// and below 1020.
TEST_F(SelectedItemLoaderTest, AnEstimatePastTheLimitIsShownAndRefused)
{
    std::vector<std::pair<const char*, std::string>> files;
    for (int n = 0; n < 900; ++n)
        preset(folder("LibA") + "/c" + std::to_string(n) + ".tz8p", "CH", n < 50);
    // The project gets c0 to c9, which are names of protected bank presets, and p10 to p979, which
    // the bank does not have.
    for (int n = 0; n < 980; ++n) {
        const std::string name = n < 10 ? "c" + std::to_string(n) : "p" + std::to_string(n);
        preset(folder("project") + "/" + name + ".tz8p", "CH");
        files.emplace_back("Library:A", folder("project") + "/" + name + ".tz8p");
    }
    writeProject(files);
    LoadItemSelectorForPZ selector;
    selector.setSelected(LoadItemSelectorForPZ::kLibraryBankA, 1);
    selector.setOverrides(false);
    // Of the 900 bank presets only the 50 protected ones count, as the others would be cleaned.
    // The ten shared names are counted once: 50 + 980 - 10 = 1020.
    EXPECT_FALSE(m_loader.preCheck(m_project, &m_progress, &selector, &m_progress.abortFlag));
    ASSERT_EQ(g_notices, 1);
    EXPECT_EQ(g_estimate.libraryA, 1020u) << "50 protected + 980 - 10 sharing a protected name";
    EXPECT_EQ(g_estimate.libraryB, 0u);

    // With overrides the protected presets no longer add to the sum, which leaves the project's
    // own 980. The notice count must stay at 1.
    selector.setOverrides(true);
    EXPECT_TRUE(m_loader.preCheck(m_project, &m_progress, &selector, &m_progress.abortFlag)) << "980 fit";
    EXPECT_EQ(g_notices, 1);
    // The pre-check returns false for an abort as well as for a full bank. Only the notice tells
    // them apart, so the count is checked again.
    m_progress.abortFlag = 1;
    EXPECT_FALSE(m_loader.preCheck(m_project, &m_progress, &selector, &m_progress.abortFlag));
    EXPECT_EQ(m_progress.last.text, "Aborted");
    EXPECT_EQ(g_notices, 1) << "an abort is no estimate";
}

TEST_F(SelectedItemLoaderTest, AnAbortDuringExtractionPutsTheBanksBackAndLeavesNoMirror)
{
    const std::string tree = folder("project");
    preset(tree + "/p1.tz8p", "CH");
    preset(tree + "/p2.tz8p", "CH");
    writeProject({ { "Library:A", tree + "/p1.tz8p" }, { "Library:A", tree + "/p2.tz8p" } });
    preset(folder("LibA") + "/c1.tz8p", "CH");
    // The content is kept besides the name, since a new file of the same name would pass the name
    // check alone.
    const std::string before = ListTest::readFile(folder("LibA") + "/c1.tz8p");
    // This text is reported once the cleaning is over, so c1 has already left the bank when the
    // abort comes and must be fetched back.
    m_progress.abortOn = "Extracting files...";
    LoadItemSelectorForPZ selector;
    selector.setSelected(LoadItemSelectorForPZ::kEverything, 1);
    EXPECT_EQ(runLoad(selector), ConsoleTest::kFailed);
    EXPECT_EQ(m_progress.last.text, "Aborted");
    // An abort ends the progress like a completed load does, with a finished report.
    EXPECT_TRUE(m_progress.last.finished);
    EXPECT_EQ(entries(folder("LibA")), (std::set<std::string> { "c1.tz8p" }));
    EXPECT_EQ(ListTest::readFile(folder("LibA") + "/c1.tz8p"), before);
    EXPECT_TRUE(leavesNoMirror(folder("Temp"), m_scratch.path("data")));
}

// The imports are made durable together, while the cleaned items are still held; a sync that
// cannot be made fails the load and brings them back.
TEST_F(SelectedItemLoaderTest, ImportsAreSyncedOnceBeforeTheCleanedItemsGo)
{
    const std::string tree = folder("project");
    preset(tree + "/p1.tz8p", "CH");
    preset(tree + "/p2.tz8p", "CH");
    writeProject({ { "Library:A", tree + "/p1.tz8p" }, { "Library:A", tree + "/p2.tz8p" } });
    // The failing round comes first and must leave the bank as it was. The second round then loads
    // the same project again, which also shows that a failed load does not hinder the next.
    for (const bool syncFails : { true, false }) {
        SCOPED_TRACE(syncFails ? "failing sync" : "sync");
        preset(folder("LibA") + "/c1.tz8p", "CH");
        const std::string before = ListTest::readFile(folder("LibA") + "/c1.tz8p");
        // The number picks the sync that fails; 0 lets all of them through.
        CountedSyncs syncs(syncFails ? kImportSync : 0);
        std::set<std::string> atSync;
        bool heldAtSync = false;
        // The hook is called for the failing sync too, as both rounds expect it to have filled in
        // what it saw.
        syncs.onSync = [&] {
            if (syncs.count() != kImportSync)
                return;
            // At the second sync the bank must already hold both imports and no longer c1. Were c1
            // let go before this point, a failing sync could not bring it back.
            atSync = entries(folder("LibA"));
            // A held file carries its bank in front of its name, so files of equal names from
            // different banks do not collide in the one folder.
            heldAtSync = entries(folder("Temp") + "/HeldByLoad").count("Library-BankA-c1.tz8p") == 1;
        };
        LoadItemSelectorForPZ selector;
        selector.setSelected(LoadItemSelectorForPZ::kEverything, 1);
        // The recorder lives as long as the test, so results of the earlier round would otherwise
        // show up in this one.
        m_progress.failures.clear();
        EXPECT_EQ(runLoad(selector), syncFails ? static_cast<int32_t>(0x80000004u) : 0);
        // Two imports share one sync, so the whole load makes three. The number is not checked
        // after a failure.
        if (!syncFails)
            EXPECT_EQ(syncs.count(), kLoadSyncs) << "one file system: one sync for the imports";
        EXPECT_EQ(atSync, (std::set<std::string> { "p1.tz8p", "p2.tz8p" }));
        EXPECT_TRUE(heldAtSync) << "the cleaned item is still held at the sync";
        const std::set<std::string> expected = syncFails ? std::set<std::string> { "c1.tz8p" }
                                                         : std::set<std::string> { "p1.tz8p", "p2.tz8p" };
        EXPECT_EQ(entries(folder("LibA")), expected);
        if (syncFails) {
            EXPECT_EQ(ListTest::readFile(folder("LibA") + "/c1.tz8p"), before);
            EXPECT_EQ(m_progress.failures, (std::vector<int32_t> { static_cast<int32_t>(0x80000004u) }));
        }
        EXPECT_TRUE(leavesNoMirror(folder("Temp"), m_scratch.path("data")));
    }
}

// Every file below a folder with its content, as a crash leaves the disk.
using DiskContents = std::map<std::string, std::string>;

// Keys are paths relative to the root, such as LibA/c1.tz8p, so two states compare as plain maps.
// Folders are not recorded, and a missing root gives an empty map.
DiskContents contentsOf(const std::string& root)
{
    DiskContents contents;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(root, error))
        if (entry.is_regular_file())
            contents[fs::relative(entry.path(), root).string()] = ListTest::readFile(entry.path().string());
    return contents;
}

// The folders stay, as a crash keeps them: recovery tells folders apart by their identity.
void bringBack(const std::string& root, const DiskContents& contents)
{
    // The paths are gathered first because it is unspecified whether a directory iteration notices
    // files removed while it runs.
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory())
            files.push_back(entry.path());
    for (const fs::path& file : files)
        fs::remove(file);
    for (const auto& file : contents) {
        // Folders of the mirror or of the held files may have gone when the load finished, so they
        // are made again; folders still there are left alone. A failed ASSERT ends only this
        // function, which is why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        fs::create_directories(fs::path(root + "/" + file.first).parent_path());
        ASSERT_TRUE(ListTest::writeFile(root + "/" + file.first, file.second));
    }
}

// The banks and the memory images the caller writes as the load's last step are one: a crash at
// any sync, or between the two images, comes back to the old banks with the old images or to
// the new ones with the new images; the held files and images of a cut load go back.
TEST_F(SelectedItemLoaderTest, ACrashAnywhereComesBackToTheOldOrTheNewBanksAndImagesTogether)
{
    const std::string tree = folder("project");
    preset(tree + "/p1.tz8p", "CH");
    ASSERT_TRUE(ListTest::writeFile(tree + "/t.tz8s", kProjectScene));
    writeProject({ { "Library:A", tree + "/p1.tz8p" }, { "Scene:A", tree + "/t.tz8s" } });
    // The scene list must name s.tz8s for the cleaning to take that file; a scene file the list
    // does not name would stay in the bank.
    ASSERT_EQ(MMSFuncTest::addressOf(m_fields, 10, "Bank/Info/FileName", { 0, 0 }).setStringValue("s.tz8s", 0), 0);
    const std::string current = folder("Current") + "/CurrentBackupFile.bup";
    const std::string list = folder("CurrentList") + "/CurrentListBackupFile.bup";
    const std::string data = m_scratch.path("data");
    // The archive is written and open, and the tree lies below the data root, so removing it keeps
    // the copies down to banks, images and Temp.
    fs::remove_all(tree);
    DiskContents crash;
    int crashAt = 0;
    int point = 0;
    // Stands in for the caller that writes the memory images. Counting between the two writes
    // gives the point where the current image is new and the list image still old. Returning 0
    // lets the load go on to its end.
    m_loader.setCommitStep([&] {
        EXPECT_TRUE(ListTest::writeFile(current, "new current"));
        if (++point == crashAt)
            crash = contentsOf(data);
        EXPECT_TRUE(ListTest::writeFile(list, "new list"));
        return 0;
    });
    DiskContents before;
    DiskContents after;
    // Point 1 is the sync of the journal, 2 that of the imports, 3 lies between the images and 4
    // is the sync of the journal's end. No hook counts to 5, so that round stands for a crash
    // after the load.
    for (crashAt = 1; crashAt <= 5; ++crashAt) {
        SCOPED_TRACE(crashAt);
        preset(folder("LibA") + "/c1.tz8p", "CH");
        ASSERT_TRUE(ListTest::writeFile(folder("SceneA") + "/s.tz8s", "console scene"));
        ASSERT_TRUE(ListTest::writeFile(current, "old current"));
        ASSERT_TRUE(ListTest::writeFile(list, "old list"));
        // Taken anew in each round, because the old state is rebuilt above and the comparison
        // needs exactly what this load started from.
        before = contentsOf(data);
        crash.clear();
        point = 0;
        {
            // Points 1 to 4: the syncs, the images between the second and the third.
            CountedSyncs syncs;
            // The inner block ends the sync counter before recovery runs, so nothing recovery does
            // can move the point on or overwrite the copy.
            syncs.onSync = [&] {
                if (++point == crashAt)
                    crash = contentsOf(data);
            };
            LoadItemSelectorForPZ selector;
            selector.setSelected(LoadItemSelectorForPZ::kEverything, 1);
            selector.setOverrides(true);
            // The load always runs to its end. The crash exists only as the copy taken on the way,
            // which is put back over the finished result.
            ASSERT_EQ(runLoad(selector), 0);
        }
        EXPECT_TRUE(leavesNoMirror(folder("Temp"), data));
        after = contentsOf(data);
        // Makes sure the new state really is new, with the project scene in, the listed one out
        // and the image written. Otherwise the comparison below could hold without proving
        // anything.
        ASSERT_EQ(after.at("SceneA/t.tz8s"), kProjectScene);
        ASSERT_EQ(after.count("SceneA/s.tz8s"), 0u);
        ASSERT_EQ(after.at("Current/CurrentBackupFile.bup"), "new current");
        if (crash.empty())
            crash = after;
        ASSERT_NO_FATAL_FAILURE(bringBack(data, crash));
        EXPECT_GE(m_loader.recoverInterrupted(), 0);
        FILECACHE::BackgroundRemoval::instance().waitUntilIdle();
        // The old and the new state have no file under Temp: the folder is removed after each
        // round, and the finished load was checked to leave none. Such files are therefore dropped
        // here before comparing.
        DiskContents found = contentsOf(data);
        // What a finished load leaves for removal is no part of either state.
        for (auto file = found.begin(); file != found.end();)
            file = file->first.rfind("Temp", 0) == 0 ? found.erase(file) : std::next(file);
        // Whole maps are compared, so a mix such as a new bank with an old image matches neither
        // state.
        EXPECT_TRUE(found == before || found == after) << "at point " << crashAt;
        // At point 3 the current image is already new and the list image is not, yet both must
        // come back old. At point 4 both are written, and the new state stays.
        EXPECT_EQ(found == before, crashAt <= 3) << "old until the images are written and the journal goes";
        // The next round must start without held files or bank items of this one. The bank folders
        // themselves are kept.
        fs::remove_all(folder("Temp"));
        for (const char* bank : { "LibA", "SceneA" })
            for (const std::string& name : entries(folder(bank)))
                fs::remove(folder(bank) + "/" + name);
    }
    // The step refers to locals of this test and the loader outlives them, so it is taken out
    // before they end.
    m_loader.setCommitStep(nullptr);
}

// A bank file of a project preset's name that the cleaning leaves (it reads as no preset) is
// replaced, but only once the load succeeded: a failed one brings it back as it was.
TEST_F(SelectedItemLoaderTest, ABankFileTheCleaningLeavesIsReplacedOnlyByALoadThatSucceeds)
{
    const std::string tree = folder("project");
    preset(tree + "/p1.tz8p", "CH");
    writeProject({ { "Library:A", tree + "/p1.tz8p" } });
    for (const bool syncFails : { true, false }) {
        SCOPED_TRACE(syncFails ? "failing sync" : "sync");
        // The content does not begin like a preset, so the cleaning passes over it although its
        // name is one the project brings. It is written again for each round, as the successful
        // one replaces it.
        ASSERT_TRUE(ListTest::writeFile(folder("LibA") + "/p1.tz8p", "no preset"));
        CountedSyncs syncs(syncFails ? kImportSync : 0);
        LoadItemSelectorForPZ selector;
        selector.setSelected(LoadItemSelectorForPZ::kEverything, 1);
        EXPECT_EQ(runLoad(selector), syncFails ? static_cast<int32_t>(0x80000004u) : 0);
        EXPECT_EQ(entries(folder("LibA")), (std::set<std::string> { "p1.tz8p" }));
        EXPECT_EQ(ListTest::readFile(folder("LibA") + "/p1.tz8p"),
            syncFails ? std::string("no preset") : ListTest::readFile(tree + "/p1.tz8p"));
        EXPECT_TRUE(leavesNoMirror(folder("Temp"), m_scratch.path("data")));
    }
}

// A scene and a preset of one file name are both held and both come back after a failed load.
TEST_F(SelectedItemLoaderTest, AHeldSceneAndPresetOfOneNameBothComeBack)
{
    const std::string tree = folder("project");
    preset(tree + "/x.tz8p", "CH");
    writeProject({ { "Library:A", tree + "/x.tz8p" } });
    // Puts the name x.tz8p into the scene list, so the file in SceneA is cleaned as a scene while
    // the one in LibA is held for the import.
    ASSERT_EQ(MMSFuncTest::addressOf(m_fields, 10, "Bank/Info/FileName", { 0, 0 }).setStringValue("x.tz8p", 0), 0);
    for (const bool syncFails : { true, false }) {
        SCOPED_TRACE(syncFails ? "failing sync" : "sync");
        ASSERT_TRUE(ListTest::writeFile(folder("SceneA") + "/x.tz8p", "scene"));
        ASSERT_TRUE(ListTest::writeFile(folder("LibA") + "/x.tz8p", "no preset"));
        CountedSyncs syncs(syncFails ? kImportSync : 0);
        LoadItemSelectorForPZ selector;
        selector.setSelected(LoadItemSelectorForPZ::kEverything, 1);
        EXPECT_EQ(runLoad(selector), syncFails ? static_cast<int32_t>(0x80000004u) : 0);
        EXPECT_EQ(ListTest::readFile(folder("LibA") + "/x.tz8p"),
            syncFails ? std::string("no preset") : ListTest::readFile(tree + "/x.tz8p"));
        // The project brings no scene, so only the failed round says anything about the scene
        // file: it has to return next to the preset of the same name.
        if (syncFails) {
            EXPECT_EQ(ListTest::readFile(folder("SceneA") + "/x.tz8p"), "scene");
        }
        EXPECT_TRUE(leavesNoMirror(folder("Temp"), m_scratch.path("data")));
    }
}

// Whatever stands at a project preset's name is held rather than written over or through: a link
// goes with its target untouched, a file that came after the pre-check read the bank goes like
// one it listed; both come back when the load fails. A folder of that name stays; a listed file
// gone since is no hindrance.
TEST_F(SelectedItemLoaderTest, WhatStandsAtAPresetsNameIsHeldNeverWrittenThrough)
{
    const std::string tree = folder("project");
    writePresetProject({ "link.tz8p", "late.tz8p", "folder.tz8p", "gone.tz8p" });
    // Lies outside the data root, so only a write through the link could change it.
    const std::string outside = m_scratch.path("outside.txt");
    ASSERT_TRUE(ListTest::writeFile(outside, "user's file"));
    ASSERT_TRUE(fs::create_directory(folder("LibA") + "/folder.tz8p"));
    fs::create_symlink(outside, folder("LibA") + "/link.tz8p");
    // The failing load puts the link back for the next.
    for (const bool syncFails : { true, false }) {
        SCOPED_TRACE(syncFails ? "failing sync" : "sync");
        // Must be absent when the pre-check reads the bank. In the first round there is nothing to
        // remove; in the second it is the file the failed load put back.
        fs::remove(folder("LibA") + "/late.tz8p");
        ASSERT_TRUE(ListTest::writeFile(folder("LibA") + "/gone.tz8p", "removed meanwhile"));
        CountedSyncs syncs(syncFails ? kImportSync : 0);
        LoadItemSelectorForPZ selector;
        selector.setSelected(LoadItemSelectorForPZ::kEverything, 1);
        // The two steps are called apart, because the changes below have to fall between the
        // reading of the bank and the load.
        ASSERT_TRUE(m_loader.preCheck(m_project, &m_progress, &selector, &m_progress.abortFlag));
        ASSERT_TRUE(ListTest::writeFile(folder("LibA") + "/late.tz8p", "stored since"));
        ASSERT_TRUE(fs::remove(folder("LibA") + "/gone.tz8p"));
        EXPECT_EQ(
            m_loader.load(m_projectPath.c_str(), m_file, m_project, &m_progress.abortFlag, &m_progress, &selector, 0),
            syncFails ? static_cast<int32_t>(0x80000004u) : 0);
        EXPECT_EQ(ListTest::readFile(outside), "user's file");
        // A failed load puts the link itself back, not a copy of its target. After a good one a
        // plain file stands there.
        EXPECT_EQ(fs::is_symlink(folder("LibA") + "/link.tz8p"), syncFails);
        // Reading follows the link, so the failed round finds the content of the outside file
        // here.
        EXPECT_EQ(ListTest::readFile(folder("LibA") + "/link.tz8p"),
            syncFails ? std::string("user's file") : ListTest::readFile(tree + "/link.tz8p"));
        EXPECT_EQ(ListTest::readFile(folder("LibA") + "/late.tz8p"),
            syncFails ? std::string("stored since") : ListTest::readFile(tree + "/late.tz8p"));
        EXPECT_TRUE(fs::is_directory(folder("LibA") + "/folder.tz8p"));
        // The file was already gone when the load began, so a failed load has nothing to bring
        // back, while a good one writes the project's preset under that name.
        EXPECT_EQ(fs::exists(folder("LibA") + "/gone.tz8p"), !syncFails);
        if (!syncFails) {
            EXPECT_EQ(ListTest::readFile(folder("LibA") + "/gone.tz8p"), ListTest::readFile(tree + "/gone.tz8p"));
        }
        EXPECT_TRUE(leavesNoMirror(folder("Temp"), m_scratch.path("data")));
    }
}

// A bank file held for a project preset whose content turns out damaged comes back at once: the
// load goes on and succeeds with the other presets.
TEST_F(SelectedItemLoaderTest, AFileHeldForAPresetThatCannotBeWrittenComesBackAtOnce)
{
    const std::string tree = folder("project");
    writePresetProject({ "p1.tz8p", "p2.tz8p" });
    // Blocks lie in the order of the names, so index 0 is p1. It has to happen after the project
    // is written and before it is loaded.
    damageContentOf(0);
    ASSERT_TRUE(ListTest::writeFile(folder("LibA") + "/p1.tz8p", "no preset"));
    ASSERT_TRUE(ListTest::writeFile(folder("LibA") + "/p2.tz8p", "no preset"));
    LoadItemSelectorForPZ selector;
    selector.setSelected(LoadItemSelectorForPZ::kEverything, 1);
    // One unreadable preset does not fail the load. Its name keeps the file the bank had, and p2
    // is replaced as usual.
    EXPECT_EQ(runLoad(selector), 0);
    EXPECT_EQ(ListTest::readFile(folder("LibA") + "/p1.tz8p"), "no preset");
    EXPECT_EQ(ListTest::readFile(folder("LibA") + "/p2.tz8p"), ListTest::readFile(tree + "/p2.tz8p"));
    EXPECT_TRUE(leavesNoMirror(folder("Temp"), m_scratch.path("data")));
}

// Without overrides a project preset whose name the bank uses is turned down, the bank's file
// untouched, also one that came after the pre-check read the bank.
TEST_F(SelectedItemLoaderTest, WithoutOverridesATakenNameKeepsTheBanksFile)
{
    const std::string tree = folder("project");
    // One name for each case: kept is taken when the pre-check reads the bank, late is taken only
    // afterwards, and new stays free.
    writePresetProject({ "kept.tz8p", "late.tz8p", "new.tz8p" });
    ASSERT_TRUE(ListTest::writeFile(folder("LibA") + "/kept.tz8p", "no preset"));
    LoadItemSelectorForPZ selector;
    selector.setSelected(LoadItemSelectorForPZ::kLibraryBankA, 1);
    selector.setOverrides(false);
    ASSERT_TRUE(m_loader.preCheck(m_project, &m_progress, &selector, &m_progress.abortFlag));
    ASSERT_TRUE(ListTest::writeFile(folder("LibA") + "/late.tz8p", "stored since"));
    // Presets that are turned down are no failure, so the load returns 0 and still installs the
    // free name.
    ASSERT_EQ(
        m_loader.load(m_projectPath.c_str(), m_file, m_project, &m_progress.abortFlag, &m_progress, &selector, 0), 0);
    EXPECT_EQ(ListTest::readFile(folder("LibA") + "/kept.tz8p"), "no preset");
    EXPECT_EQ(ListTest::readFile(folder("LibA") + "/late.tz8p"), "stored since");
    EXPECT_EQ(ListTest::readFile(folder("LibA") + "/new.tz8p"), ListTest::readFile(tree + "/new.tz8p"));
    EXPECT_TRUE(leavesNoMirror(folder("Temp"), m_scratch.path("data")));
}

// The cleaning works from the banks as the pre-check read them: that reading serves the one load
// after it, never a later load.
TEST_F(SelectedItemLoaderTest, ALoadWithoutItsOwnPreCheckReadsTheBanksAgain)
{
    const std::string tree = folder("project");
    preset(tree + "/p1.tz8p", "CH");
    writeProject({ { "Library:A", tree + "/p1.tz8p" } });
    preset(folder("LibA") + "/c1.tz8p", "CH");
    LoadItemSelectorForPZ selector;
    selector.setSelected(LoadItemSelectorForPZ::kEverything, 1);
    ASSERT_EQ(runLoad(selector), 0);
    EXPECT_EQ(entries(folder("LibA")), (std::set<std::string> { "p1.tz8p" }));

    // Stored after the first load and not part of the project. A second load working from the
    // earlier reading would not know of it and would leave it in the bank.
    preset(folder("LibA") + "/late.tz8p", "CH");
    // Called without a pre-check on purpose, as runLoad would read the banks first and hide the
    // difference.
    ASSERT_EQ(m_loader.load(m_projectPath.c_str(), m_file, m_project, &m_progress.abortFlag, &m_progress, &selector, 0), 0);
    EXPECT_EQ(entries(folder("LibA")), (std::set<std::string> { "p1.tz8p" })) << "a preset stored since is cleaned";
    EXPECT_TRUE(leavesNoMirror(folder("Temp"), m_scratch.path("data")));
}

TEST_F(SelectedItemLoaderTest, MissingLibraryLocationsRefuseWithoutNotice)
{
    writeProject({});
    // Replaces the fixture's locations and leaves only one of the library banks, so the pre-check
    // cannot count the others.
    m_loader.setLocationSnapshot({ { "Library:A", folder("LibA") } });
    LoadItemSelectorForPZ selector;
    selector.setSelected(LoadItemSelectorForPZ::kEverything, 1);
    EXPECT_FALSE(m_loader.preCheck(m_project, &m_progress, &selector, &m_progress.abortFlag));
    // This refusal is neither an estimate nor an abort: no notice is given, and it comes before
    // any progress text.
    EXPECT_EQ(g_notices, 0);
    EXPECT_TRUE(m_progress.texts.empty());
}

TEST_F(SelectedItemLoaderTest, ACleaningThatCannotRunStopsTheLoadBeforeAnythingIsExtracted)
{
    const std::string tree = folder("project");
    preset(tree + "/p1.tz8p", "CH");
    writeProject({ { "Library:A", tree + "/p1.tz8p" } });
    // Only field 0 is there, while the scene list is field 10, so the cleaning of scenes has
    // nothing to read. The fields are declared before the loader that takes their address.
    ConsoleTest::ShippedFields withoutSceneFields { 0 };
    SelectedItemLoaderForPZ loader(&withoutSceneFields);
    loader.setLocationSnapshot(m_loader.locationSnapshot());
    loader.setTemporaryFolder(folder("Temp"), "");
    LoadItemSelectorForPZ selector;
    selector.setSelected(LoadItemSelectorForPZ::kSceneBankA, 1);
    selector.setSelected(LoadItemSelectorForPZ::kLibraryBankA, 1);
    // The pre-check does not notice the missing field; the load has to stop by itself.
    ASSERT_TRUE(loader.preCheck(m_project, &m_progress, &selector, &m_progress.abortFlag));
    // The return value and the result given to the observer are different codes here, so each is
    // checked separately.
    EXPECT_EQ(loader.load(m_projectPath.c_str(), m_file, m_project, &m_progress.abortFlag, &m_progress, &selector, 0),
        static_cast<int32_t>(0x80000008u));
    EXPECT_EQ(m_progress.failures, (std::vector<int32_t> { static_cast<int32_t>(0x80000004u) }));
    // The library bank was selected as well and its preset is intact, so an empty folder shows
    // that the failed scene cleaning kept the extraction from starting.
    EXPECT_TRUE(entries(folder("LibA")).empty());
    EXPECT_TRUE(leavesNoMirror(folder("Temp"), m_scratch.path("data")));
}

// Every file below a folder with its content, by path relative to it.
std::map<std::string, std::string> filesBelow(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = ListTest::readFile(entry.path().string());
    return files;
}

// File > Load of a project the writer saved: the project file registers the scratch locations
// (first registration wins in this process) and hands the load to the registered loader.
TEST_F(SelectedItemLoaderTest, AProjectTheWriterSavedComesBackFileByFile)
{
    for (const auto& location : m_loader.locationSnapshot())
        ASSERT_EQ(MMSFUNC::ProjectFile::registerLocation(location.first.c_str(), location.second.c_str()), 0);
    ASSERT_EQ(MMSFUNC::setSelectedItemLoader(&m_loader), 0);
    // Each scene needs its file and its name in the list at bank 0 and the same number. The single
    // scene of the second bank goes to bank 1, number 0.
    for (int32_t number = 0; number < 3; ++number) {
        const std::string name = "S" + std::to_string(number) + ".tz8s";
        ASSERT_TRUE(ListTest::writeFile(folder("SceneA") + "/" + name, "scene\n" + name + "\n\n0\n"));
        ASSERT_EQ(MMSFuncTest::addressOf(m_fields, 10, "Bank/Info/FileName", { 0, number }).setStringValue(name.c_str(), 0), 0);
    }
    ASSERT_TRUE(ListTest::writeFile(folder("SceneB") + "/B0.tz8s", "scene\nB0\n\n0\n"));
    ASSERT_EQ(MMSFuncTest::addressOf(m_fields, 10, "Bank/Info/FileName", { 1, 0 }).setStringValue("B0.tz8s", 0), 0);
    for (int n = 0; n < 5; ++n)
        preset(folder("LibA") + "/a" + std::to_string(n) + ".tz8p", n % 2 ? "CH" : "MX");
    preset(folder("LibB") + "/b0.tz8p", "FX");
    preset(folder("Dante") + "/d0.tz8p", "DNTP");
    MMSFuncTest::setIntegerAt(gain(), kGain);
    // Both backups are written after the gain and the scene names are set, since they store the
    // model as it is at that moment.
    backup(folder("Current") + "/CurrentBackupFile.bup", "Mixing", 0);
    backup(folder("CurrentList") + "/CurrentListBackupFile.bup", "SceneList", 10);
    const auto saved = filesBelow(m_scratch.path("data"));

    // Kept outside the data root, so the project file is not part of the two states compared at
    // the end.
    const std::string projects = m_scratch.path("projects");
    fs::create_directories(projects);
    {
        MMSFUNC::ProjectFile writer;
        ASSERT_EQ(writer.initialize(&m_fields, projects.c_str()), 0);
        ASSERT_EQ(writer.save("Full.tz8f", "all", "", nullptr, nullptr, 0, 0), 0);
    }
    // The console moves on: other banks, other values.
    for (const char* name : { "SceneA", "SceneB", "LibA", "LibB", "Dante" }) {
        fs::remove_all(folder(name));
        fs::create_directories(folder(name));
    }
    // These two tell cleaning apart from leaving alone: the library preset must go, while the
    // scene file is not in the list and stays.
    preset(folder("LibA") + "/other.tz8p", "CH");
    ASSERT_TRUE(ListTest::writeFile(folder("SceneA") + "/Other.tz8s", "scene other"));
    MMSFuncTest::setIntegerAt(gain(), 0);

    LoadItemSelectorForPZ selector;
    selector.setSelected(LoadItemSelectorForPZ::kEverything, 1);
    MMSFUNC::ProjectFile reader;
    ASSERT_EQ(reader.initialize(&m_fields, projects.c_str()), 0);
    std::atomic<uint8_t> abortFlag { 0 };
    ASSERT_EQ(reader.load("Full.tz8f", &abortFlag, &m_progress, &selector, 0), 0);

    // Temp lies below the folder read next, so files still waiting for removal would show up as
    // extra ones.
    FILECACHE::BackgroundRemoval::instance().waitUntilIdle();
    auto loaded = filesBelow(m_scratch.path("data"));
    // Erasing both checks that the file is there and takes it out, so that the rest must match the
    // saved state exactly, with nothing missing, changed or added.
    EXPECT_EQ(loaded.erase("SceneA/Other.tz8s"), 1u) << "a scene file the list no longer names stays on disk";
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(MMSFuncTest::integerAt(gain()), kGain);
    EXPECT_EQ(m_progress.last.text, "Finshed.");
    EXPECT_TRUE(leavesNoMirror(folder("Temp"), m_scratch.path("data")));
}

// Records the items a load could not read besides its progress.
class ItemReports : public Progress, public MMSFUNC::ILoadReport {
public:
    // One object is both observer and item report, because load() is handed it as the observer and
    // the items arrive here. Each is kept as kind, bank, number and name with spaces between, so
    // an empty name leaves a space at the end.
    void onItemNotLoaded(const MMSFUNC::UnloadedItem& item) override
    {
        items.push_back(std::to_string(item.kind) + " " + std::to_string(item.bank) + " "
            + std::to_string(item.number) + " " + item.name);
    }
    void onInterruptedLoadKept(const std::string&) override { }

    std::vector<std::string> items;
};

// A scene or preset whose block is whole but whose file is no item its reader takes is named as
// not loaded and never left in a bank; the rest of the project loads.
TEST_F(SelectedItemLoaderTest, ADamagedSceneOrPresetIsNamedAndNeverInstalled)
{
    const std::string tree = folder("project");
    const char* const damaged = "damaged\n";
    // Two sound items and three damaged ones: a scene in the list, a scene outside it and a
    // preset. The blocks themselves are whole, so only reading the extracted files can tell.
    const struct {
        const char* tag;
        const char* name;
        const char* content;
        int32_t slot; // in the scene list of bank A, -1 for none
    } files[] = {
        { "Scene:A", "S0.tz8s", "scene\nIntro\n\n0\n", 0 },
        { "Scene:A", "S1.tz8s", damaged, 1 },
        { "Scene:A", "Loose.tz8s", damaged, -1 },
        { "Library:A", "good.tz8p", "preset\nCH\ntitle\n", -1 },
        { "Library:A", "bad.tz8p", damaged, -1 },
    };
    std::vector<std::pair<const char*, std::string>> blocks;
    for (const auto& file : files) {
        ASSERT_TRUE(ListTest::writeFile(tree + "/" + file.name, file.content));
        blocks.emplace_back(file.tag, tree + "/" + file.name);
        // Only scenes with a slot enter the list, and the list is backed up after this loop so
        // that the project carries these names.
        if (file.slot >= 0)
            ASSERT_EQ(MMSFuncTest::addressOf(m_fields, 10, "Bank/Info/FileName", { 0, file.slot }).setStringValue(file.name, 0), 0);
    }
    backup(tree + "/CurrentListBackupFile.bup", "SceneList", 10);
    blocks.emplace_back("SceneList", tree + "/CurrentListBackupFile.bup");
    writeProject(blocks);
    // A readable preset under the damaged one's name. It is cleaned like any other CH preset and
    // does not come back, unlike a file that was held for the import alone.
    preset(folder("LibA") + "/bad.tz8p", "CH");

    LoadItemSelectorForPZ selector;
    selector.setSelected(LoadItemSelectorForPZ::kEverything, 1);
    selector.setOverrides(true);
    ItemReports reports;
    ASSERT_TRUE(m_loader.preCheck(m_project, &reports, &selector, &reports.abortFlag));
    ASSERT_EQ(m_loader.load(m_projectPath.c_str(), m_file, m_project, &reports.abortFlag, &reports, &selector, 0), 0);

    std::vector<std::string> items = reports.items;
    // Sorted so that the test does not depend on the order in which the loader reports.
    std::sort(items.begin(), items.end());
    // Kind 0 is a scene and 1 a preset. A listed scene is named by its number, here 1, with an
    // empty name; an item without a number has -1 and its file name.
    EXPECT_EQ(items, (std::vector<std::string> { "0 0 -1 Loose.tz8s", "0 0 1 ", "1 0 -1 bad.tz8p" }));
    EXPECT_EQ(entries(folder("SceneA")), (std::set<std::string> { "S0.tz8s" }));
    EXPECT_EQ(entries(folder("LibA")), (std::set<std::string> { "good.tz8p" })) << "the load replaces the bank";
    EXPECT_TRUE(leavesNoMirror(folder("Temp"), m_scratch.path("data")));
}

// A load killed at any step leaves its mirror of the data folders and its held files; the next
// start puts the held files back and removes both.
using WhatACrashLeaves = SelectedItemLoaderTest;

// The alias gives this test a suite name of its own, with the same fixture behind it. In each
// round the load finishes, then the copy taken at one of its syncs is put back to stand for the
// kill.
TEST_F(WhatACrashLeaves, AStartAfterAKilledLoadLeavesNoStagingAndNoHeldFolder)
{
    const std::string tree = folder("project");
    preset(tree + "/p1.tz8p", "CH");
    writeProject({ { "Library:A", tree + "/p1.tz8p" } });
    const std::string data = m_scratch.path("data");
    for (int killedAt = 1; killedAt <= kLoadSyncs; ++killedAt) {
        SCOPED_TRACE(killedAt);
        preset(folder("LibA") + "/c1.tz8p", "CH");
        DiskContents killed;
        {
            CountedSyncs syncs;
            syncs.onSync = [&] {
                if (syncs.count() == killedAt)
                    killed = contentsOf(data);
            };
            LoadItemSelectorForPZ selector;
            selector.setSelected(LoadItemSelectorForPZ::kEverything, 1);
            ASSERT_EQ(runLoad(selector), 0);
        }
        // The removal thread must be done first, or it could delete files while they are being put
        // back.
        FILECACHE::BackgroundRemoval::instance().waitUntilIdle();
        ASSERT_NO_FATAL_FAILURE(bringBack(data, killed));
        // Shows that the copy really holds leftovers of the load; without them the check after
        // recovery would pass with nothing to do.
        ASSERT_FALSE(leavesNoMirror(folder("Temp"), data)) << "the kill left the load's folders";

        // A fresh loader knows nothing of the load that was cut, so all that recovery uses must
        // come from the disk and the locations.
        SelectedItemLoaderForPZ nextStart { &m_fields };
        nextStart.setLocationSnapshot(m_loader.locationSnapshot());
        nextStart.setTemporaryFolder(folder("Temp"), "");
        EXPECT_GE(nextStart.recoverInterrupted(), 0);
        EXPECT_TRUE(leavesNoMirror(folder("Temp"), data));
        // The old bank holds c1 alone and the new one p1 alone, so a mixture would show two files
        // and a loss none.
        EXPECT_EQ(entries(folder("LibA")).size(), 1u) << "the old bank or the new one";
        // The names were collected into a set beforehand, so removing files does not disturb the
        // loop. The next round then starts from an empty bank.
        for (const std::string& name : entries(folder("LibA")))
            fs::remove(folder("LibA") + "/" + name);
    }
}

} // namespace
