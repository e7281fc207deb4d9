/*
 * Covers the helpers of a project load: turning the steps of a phase into one overall progress
 * value, deciding which library items are loaded, and keeping the temporary mirror folders. The
 * progress and selection tests run tables of cases, each with fresh objects so that no case
 * depends on the one before. The mirror tests work on real folders and links in a scratch folder,
 * and look at the disk after each call to see both what went and what had to stay. Deferred
 * removals run in a shared instance, so those tests wait for it before they judge the disk.
 */
#include "FileCache/fcache_BackgroundRemoval.h"
#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"
#include "MMSFunc/config/mmsf_LoadMirrorForPZ.h"
#include "MMSFunc/config/mmsf_LoadProgressForPZ.h"
#include "MMSFunc/config/mmsf_PresetSelectionForPZ.h"
#include "lib/MMSFunc/support/ModelTestAccess.h"

#include "FileCache/fcache_IMBDFObserver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using MMSFUNC::LoadItemSelectorForPZ;
using MMSFUNC::LoadMirrorForPZ;
using MMSFUNC::LoadProgressForPZ;

constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001u);

// Keeps every progress report in order so a test can look at the count and at the last one;
// failures are ignored.
class RecordingObserver : public FILECACHE::IMBDFObserver {
public:
    void onMBDFProgressChanged(int32_t direction, uint32_t position, uint32_t total, const char*, const char* text,
        bool finished) override
    {
        // The text may be null, and a std::string must not be built from a null pointer, so null
        // is kept as "".
        reports.push_back({ direction, position, total, text ? text : "", finished });
    }
    void onMBDFFailed(int32_t, const char*, int32_t) override {}

    struct Report {
        int32_t direction;
        uint32_t position;
        uint32_t total;
        std::string text;
        bool finished;
    };
    std::vector<Report> reports;
};

TEST(LoadProgressTest, EachPhaseSpreadsItsStepsOverItsRange)
{
    struct Case {
        uint32_t phase;
        uint32_t steps;
        uint32_t taken;
        uint32_t value;
    };
    // The value is the start of the phase plus its width times taken / steps, rounded down.
    // Extraction starts at 200 and is 200 wide, so one step of three gives 200 + 66 = 266. Scene
    // bank A starts at 540 and is 5 wide, so 40 of 100 give 542. Zero steps put the value at the
    // end, 550. The unknown phase 9 spreads over the whole 550, so one step of 11 gives 50. Taking
    // more steps than announced is not capped: 20 of 10 in the cleaning phase give 100 + 200 =
    // 300.
    const Case cases[] = {
        { LoadProgressForPZ::kPreCheck, 4, 1, 25 },
        { LoadProgressForPZ::kCleaning, 200, 200, 200 },
        { LoadProgressForPZ::kExtraction, 3, 1, 266 },
        { LoadProgressForPZ::kSceneLoading, 200, 100, 450 },
        { LoadProgressForPZ::kLibraryBankA, 1000, 500, 510 },
        { LoadProgressForPZ::kLibraryBankB, 1000, 1000, 540 },
        { LoadProgressForPZ::kSceneBankA, 100, 40, 542 },
        { LoadProgressForPZ::kSceneBankB, 0, 1, 550 },
        { 9, 11, 1, 50 },
        { LoadProgressForPZ::kCleaning, 10, 20, 300 },
    };
    for (const Case& c : cases) {
        RecordingObserver observer;
        LoadProgressForPZ progress;
        progress.setObserver(&observer);
        progress.startPhase(c.phase, c.steps);
        for (uint32_t step = 0; step < c.taken; ++step)
            progress.step("", "pre checking", false);
        // One report per step; this must stop the test on a mismatch, because back() on an empty
        // vector is undefined.
        ASSERT_EQ(observer.reports.size(), c.taken);
        EXPECT_EQ(observer.reports.back().position, c.value) << "phase " << c.phase;
        EXPECT_EQ(observer.reports.back().total, 550u);
        EXPECT_EQ(observer.reports.back().direction, 0);
    }
    LoadProgressForPZ silent;
    silent.startPhase(LoadProgressForPZ::kCleaning, 2);
    silent.step(nullptr, nullptr, false);
    // Cleaning covers 100 to 200, so one step of two lies at 150.
    EXPECT_EQ(silent.valueAfter(1), 150u) << "without observer the steps are still counted";
}

TEST(PresetSelectionTest, CategoriesProtectionAndTakenNames)
{
    struct Case {
        std::vector<uint32_t> selectors;
        bool overrides;
        const char* type;
        bool isProtected;
        int32_t kind;
        bool nameTaken;
        bool selected;
    };
    const uint32_t all = LoadItemSelectorForPZ::kEverything;
    const uint32_t bankA = LoadItemSelectorForPZ::kLibraryBankA;
    const uint32_t dante = LoadItemSelectorForPZ::kDantePatchLibrary;
    // With overrides off, a protected item or a taken name drops the item; with overrides on,
    // neither matters. Kinds 0, 1 and 2 each need their own choice: bank A accepts "FXBS" of kind
    // 0 but not of kind 1, and the Dante choice accepts kind 2. "DNTP" under kind 0 is refused
    // with bank A chosen. An empty type is judged by its kind, while a null or unlisted type is
    // refused even with everything chosen. The last row has no choice set at all, yet kind 7
    // passes, so a kind outside the three is not held back by the choices.
    const Case cases[] = {
        { { all }, true, "CH", true, 0, true, true },
        { { all }, false, "CH", true, 0, false, false },
        { { all }, false, "CH", false, 0, true, false },
        { { all }, false, "MTX", false, 1, false, true },
        { { bankA }, true, "FXBS", false, 0, false, true },
        { { bankA }, true, "FXBS", false, 1, false, false },
        { { bankA }, true, "DNTP", false, 0, false, false },
        { { dante }, true, "DNTP", false, 2, false, true },
        { { dante }, true, "", false, 2, false, true },
        { { bankA }, true, "", false, 1, false, false },
        { { all }, true, nullptr, false, 0, false, false },
        { { all }, true, "DCA", false, 0, false, false },
        { { all }, true, "GRP", false, 0, false, false },
        { { all }, true, "MXst", false, 0, false, false },
        { { all }, true, "MONO", false, 0, false, false },
        { { all }, true, "InFX", false, 0, false, false },
        { { all }, true, "XYZ", false, 0, false, false },
        { {}, true, "CH", false, 7, false, true },
    };
    for (const Case& c : cases) {
        LoadItemSelectorForPZ selector;
        for (uint32_t position : c.selectors)
            selector.setSelected(position, 1);
        selector.setOverrides(c.overrides);
        EXPECT_EQ(MMSFUNC::isLibraryItemSelected(selector, c.type, c.isProtected, c.kind, c.nameTaken), c.selected)
            << (c.type ? c.type : "null") << " kind " << c.kind << " overrides " << c.overrides;
    }
}

class LoadMirrorTest : public ::testing::Test {
protected:
    std::string temporary() const { return m_folder.path("Temp"); }

    // Must stay declared before m_mirror, whose initialiser asks it for the path; members are
    // built in the order of their declaration.
    MMSFuncTest::ScratchFolder m_folder;
    LoadMirrorForPZ m_mirror { m_folder.path("Temp"), "C:/Users/me/AppData/Local" };
};

TEST_F(LoadMirrorTest, MirrorsLieBelowTheTemporaryFolder)
{
    // A path outside the generic data location is appended whole to the temporary folder.
    EXPECT_EQ(m_mirror.mirrorOf("/home/me/data/Current"), temporary() + "/home/me/data/Current");
    // Below the data location given to the constructor, that prefix is dropped, and backslashes
    // become slashes.
    EXPECT_EQ(m_mirror.mirrorOf("C:\\Users\\me\\AppData\\Local\\Korvan\\Current"), temporary() + "/Korvan/Current");
    // On another drive the drive letter stays as a folder name, so equal paths on two drives do
    // not collide.
    EXPECT_EQ(m_mirror.mirrorOf("D:\\Other\\Current"), temporary() + "/D:/Other/Current");
    EXPECT_EQ(LoadMirrorForPZ::defaultTemporaryFolder(), LoadMirrorForPZ::defaultGenericDataLocation() + "/Temp");

    // None of these may count as below: the folder itself with or without a slash, paths whose
    // ".." climbs out of it, and "TempX", which shares the leading characters but is a sibling and
    // would pass a plain prefix comparison.
    for (const std::string& outside : { temporary(), temporary() + "/", temporary() + "/a/../..", m_folder.path("TempX"),
             std::string("/"), temporary() + "/.." })
        EXPECT_FALSE(m_mirror.isStrictlyBelow(outside)) << outside;
    EXPECT_TRUE(m_mirror.isStrictlyBelow(temporary() + "/home"));
}

TEST_F(LoadMirrorTest, PreparingStartsEmptyAndOwnerOnlyAndRemovingNeverLeavesTheFolder)
{
    const std::string mirror = m_mirror.mirrorOf("/data/Current");
    fs::create_directories(mirror);
    // A file left in the mirror must not survive prepare, or it would mix with what the next load
    // puts there.
    std::ofstream(mirror + "/CurrentListBackupFile.bup") << "left by an aborted load";
    ASSERT_EQ(m_mirror.prepare(mirror), 0);
    EXPECT_TRUE(fs::is_empty(mirror));
    ASSERT_EQ(m_mirror.prepare(m_mirror.mirrorOf("/fresh/Current")), 0);
    // The folder created on the way is checked as well as the last one; the mask leaves out bits
    // beyond the read, write and execute permissions.
    for (const char* made : { "/fresh", "/fresh/Current" })
        EXPECT_EQ(fs::status(temporary() + made).permissions() & fs::perms::all, fs::perms::owner_all) << made;

    // A link planted on the way must not lead the removal elsewhere.
    const std::string victim = m_folder.path("victim");
    fs::create_directories(victim + "/Current");
    std::ofstream(victim + "/Current/keep") << "keep";
    fs::create_directory_symlink(victim, temporary() + "/linked");
    // The path reads as if it lay below the temporary folder, but one of its parents is a link
    // that leads to the victim folder.
    EXPECT_EQ(m_mirror.remove(temporary() + "/linked/Current"), kBadArgument);
    EXPECT_EQ(m_mirror.prepare(temporary() + "/linked/Current"), kBadArgument);
    EXPECT_TRUE(fs::exists(victim + "/Current/keep"));
    EXPECT_EQ(m_mirror.remove(temporary() + "/linked"), 0) << "the link itself goes";
    EXPECT_TRUE(fs::exists(victim + "/Current/keep"));

    // The temporary folder itself is not a mirror, so it is refused as well.
    EXPECT_EQ(m_mirror.remove(temporary()), kBadArgument);
    EXPECT_EQ(m_mirror.remove(temporary() + "/../victim"), kBadArgument);
    // Removing a parent takes everything below it, while the temporary folder stays.
    EXPECT_EQ(m_mirror.remove(m_mirror.mirrorOf("/data")), 0);
    EXPECT_FALSE(fs::exists(temporary() + "/data"));
    EXPECT_TRUE(fs::exists(temporary()));
}

// A mirror removed later is gone from its name at once, with the folders it lay in, and from the
// disk once the removals are done; one left by an ended process goes with the next prepare of
// that mirror. Links are never followed.
TEST_F(LoadMirrorTest, RemovingLaterFreesTheNameAtOnceAndLeftoversGoWithTheNextPrepare)
{
    FILECACHE::BackgroundRemoval& removals = FILECACHE::BackgroundRemoval::instance();
    const std::string mirror = m_mirror.mirrorOf("/data/Current");
    fs::create_directories(mirror);
    std::ofstream(mirror + "/CurrentBackupFile.bup") << "extracted";
    // The file inside makes this a removal with content, not just of an empty folder.
    ASSERT_EQ(m_mirror.removeLater(mirror), 0);
    // Checked before the wait on purpose: the name must be free as soon as the call returns.
    EXPECT_FALSE(fs::exists(mirror));
    removals.waitUntilIdle();
    EXPECT_FALSE(fs::exists(temporary() + "/data")) << "nor the folders it lay in";
    // Also shows that nothing is left under a changed name.
    EXPECT_TRUE(fs::is_empty(temporary()));

    // Lies beside the mirror, and its name is built from the mirror's own: a dot, "Current", then
    // ".discarded" and a number. That is how prepare can tell it belongs to this mirror.
    const std::string left = temporary() + "/data/.Current.discarded4";
    fs::create_directories(left);
    std::ofstream(left + "/CurrentBackupFile.bup") << "left";
    ASSERT_EQ(m_mirror.prepare(mirror), 0);
    removals.waitUntilIdle();
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::is_empty(mirror));

    const std::string victim = m_folder.path("victim");
    fs::create_directories(victim + "/Current");
    std::ofstream(victim + "/Current/keep") << "keep";
    fs::create_directory_symlink(victim, temporary() + "/linked");
    EXPECT_EQ(m_mirror.removeLater(temporary() + "/linked/Current"), kBadArgument);
    EXPECT_EQ(m_mirror.removeLater(temporary() + "/linked"), 0) << "the link itself goes";
    // Without the wait, the check below could pass before a removal that followed the link had
    // reached the file.
    removals.waitUntilIdle();
    EXPECT_TRUE(fs::exists(victim + "/Current/keep"));
    EXPECT_EQ(m_mirror.removeLater(temporary()), kBadArgument);
}

} // namespace
