#include "ShowNeverLostFixture.h"

#include "MMSFunc/mmsf_LocationsSetAside.h"
#include "MMSFunc/mmsf_Result.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraDeviceControl/ZephraShowRecovery.h"

#include <fstream>

namespace {

using namespace ShowNeverLostTesting;

constexpr int32_t kRefused = MMSFUNC::kResultBadArgument;

class BankChangesTakeTurns : public ShowNeverLostTest {
public:
    using ShowNeverLostTest::initialize;
    using ShowNeverLostTest::load;
    using ShowNeverLostTest::save;

protected:
    void SetUp() override
    {
        ShowNeverLostTest::SetUp();
        ASSERT_EQ(ZEPHRA::ZephraCopyBuffer::initialize(), 0);
    }
    void TearDown() override
    {
        ShowNeverLostTest::TearDown();
        ZEPHRA::ZephraCopyBuffer::finalize();
    }

    fs::path changeJournalFolder() const { return m_Scratch / "temp" / "HeldByChange"; }

    // Every scene the list names has its file in the bank.
    void expectEveryListedSceneThere()
    {
        const Show found = show();
        for (const std::string& name : found.listed)
            EXPECT_EQ(found.files.count("SceneList/BankA/" + name) + found.files.count("SceneList/BankB/" + name), 1u)
                << name << " is listed but gone";
    }

    // Scene A00 pasted to A10, one change.
    static int32_t pasteScene()
    {
        const int32_t copied = ZEPHRA::ZephraCopyBuffer::addSceneCopy(0, "A00", false);
        return copied == 0 ? ZEPHRA::ZephraCopyBuffer::pasteScenes(0, "A10") : copied;
    }

    // As the console screen pastes, from a thread of its own: the scene, the first preset of
    // library bank A behind it.
    static std::pair<int32_t, int32_t> pasteSceneAndPreset()
    {
        std::pair<int32_t, int32_t> results;
        std::thread screen([&] {
            results.first = pasteScene();
            ZEPHRA::ZephraLibraryList* presets = ZEPHRA::ZephraLibraryListFacade().getLibraryList(0);
            MMSFUNC::ListItemHandle first;
            for (int32_t position = 0; !first.isValid() && position < static_cast<int32_t>(presets->getSlotCount());
                 ++position)
                first = presets->getHandle(position);
            results.second = ZEPHRA::ZephraCopyBuffer::addLibraryCopy(0, first, false);
            if (results.second == 0)
                results.second = ZEPHRA::ZephraCopyBuffer::pasteLibraryItems(0);
        });
        screen.join();
        return results;
    }
};

// An operation that owns the banks as a whole, as the editor asks for it.
struct Owner {
    const char* name;
    void (*run)(BankChangesTakeTurns&);
};

void PrintTo(const Owner& owner, std::ostream* out)
{
    *out << owner.name;
}

class BankChangesTakeTurnsWithOwners : public BankChangesTakeTurns, public ::testing::WithParamInterface<Owner> { };

// While the operation owns the banks, a paste of the console screen is refused with the
// synchronising refusals and holds nothing; once it has ended the same paste lands in the show
// it left, whole.
TEST_P(BankChangesTakeTurnsWithOwners, APasteMeanwhileIsRefusedAndAfterwardsLandsInTheShowItLeft)
{
    start();
    storeScene(0, "Old");
    storePreset("OldPreset");
    save("Show");
    std::pair<int32_t, int32_t> during { 0, 0 };
    bool journalled = false;
    {
        CountedSyncs counted;
        counted.onSync = [&] {
            if (counted.count() != 1)
                return;
            during = pasteSceneAndPreset();
            journalled = MMSFUNC::LoadJournal::isOpen(changeJournalFolder().string());
        };
        GetParam().run(*this);
        ASSERT_GT(counted.count(), 1);
    }
    EXPECT_EQ(during.first, kRefused);
    EXPECT_EQ(during.second, kRefused);
    EXPECT_FALSE(journalled);
    EXPECT_EQ(m_Warnings.count("WMID_SCENEOPE_REFUSED"), 1);
    EXPECT_EQ(m_Warnings.count("WMID_LIBRARYOPE_REFUSED"), 1);

    storeScene(0, "New");
    storePreset("NewPreset");
    const std::pair<int32_t, int32_t> after = pasteSceneAndPreset();
    EXPECT_EQ(after.first, 0) << m_Console.text();
    EXPECT_EQ(after.second, 0);
    const Show changed = show();
    EXPECT_EQ(changed.listed.size(), 2u);
    restart();
    EXPECT_EQ(show(), changed);
    expectEveryListedSceneThere();
}

// What tells shows apart when file names are new on every run: the first fader, how many scenes
// are listed and how many scene and preset files there are.
std::vector<int64_t> shapeOf(const Show& show)
{
    const auto filesIn = [&show](const char* folder) {
        return std::count_if(show.files.begin(), show.files.end(),
            [folder](const std::string& file) { return file.rfind(folder, 0) == 0; });
    };
    return { show.fader, static_cast<int64_t>(show.listed.size()), filesIn("SceneList/"), filesIn("Library/") };
}

// A paste of the console screen in flight when the operation is asked for: the operation waits
// for it. A crash at any sync of the two comes back to the show before both, after the paste, or
// after both, every listed scene with its file and every scene file listed.
TEST_P(BankChangesTakeTurnsWithOwners, ACrashAtAnySyncOfAPasteThenTheOperationStartsOnOneWholeShow)
{
    start();
    storeScene(0, "Old");
    storePreset("OldPreset");
    save("Show");
    storeScene(3, "Mine");
    stop();
    DiskImage initial = diskImage("initial");
    initial.take();
    start();
    const Show before = show();
    ASSERT_EQ(pasteScene(), 0);
    const Show pasted = show();
    // The operation asked for at the paste's first sync, from a thread of the editor's.
    const auto pasteWithTheOperationAskedFor = [this](const std::function<void(int)>& atSync) {
        std::thread asking;
        int syncs = 0;
        {
            CountedSyncs counted;
            counted.onSync = [&] {
                if (counted.count() == 1)
                    asking = std::thread([this] { GetParam().run(*this); });
                atSync(counted.count());
            };
            EXPECT_EQ(pasteScene(), 0);
            asking.join();
            syncs = counted.count();
        }
        return syncs;
    };
    stop();
    initial.bringBack();
    start();
    const int syncs = pasteWithTheOperationAskedFor([](int) {});
    const std::vector<std::vector<int64_t>> wholeShows = { shapeOf(before), shapeOf(pasted), shapeOf(show()) };
    for (int cut = 1; cut <= syncs; ++cut) {
        SCOPED_TRACE("crash at sync " + std::to_string(cut));
        stop();
        initial.bringBack();
        start();
        ASSERT_EQ(show(), before);
        DiskImage crash = diskImage("crash");
        pasteWithTheOperationAskedFor([&](int sync) {
            if (sync == cut)
                crash.take();
        });
        // A run with fewer syncs (a timed backup fewer) ends before the cut: the crash comes after.
        if (!crash.taken())
            crash.take();
        stop();
        crash.bringBack();
        start();
        const Show found = show();
        EXPECT_NE(std::find(wholeShows.begin(), wholeShows.end(), shapeOf(found)), wholeShows.end()) << found;
        expectEveryListedSceneThere();
    }
}

INSTANTIATE_TEST_SUITE_P(Owners, BankChangesTakeTurnsWithOwners,
    ::testing::Values(Owner { "InitializeAll", [](BankChangesTakeTurns& test) { test.initialize("All"); } },
        Owner { "InitializeCurrent", [](BankChangesTakeTurns& test) { test.initialize("Current"); } },
        Owner { "LoadWithSelection", [](BankChangesTakeTurns& test) { test.load("Show.tz8f", Road::Selection); } },
        Owner { "LoadWhole", [](BankChangesTakeTurns& test) { test.load("Show.tz8f", Road::Whole); } },
        Owner { "Save", [](BankChangesTakeTurns& test) { test.save("Again"); } }),
    [](const ::testing::TestParamInfo<Owner>& info) { return std::string(info.param.name); });

// A crash while an initialisation had the banks set aside and a change journal over the fresh
// folders: the start rolls the journal back in the folders it listed, never over the old show
// it puts back.
TEST_F(BankChangesTakeTurns, AChangeJournalOverSetAsideFoldersNeverRollsBackOverTheShowPutBack)
{
    start();
    for (uint32_t number : { 0u, 3u })
        storeScene(number);
    restart();
    const Show old = show();
    ASSERT_EQ(old.listed.size(), 2u);
    stop();
    DiskImage crash = diskImage("crash");
    {
        MMSFUNC::LocationsSetAside aside(MMSFUNC::LocationsSetAside::kInitialisation);
        ASSERT_EQ(aside.setAside(ZEPHRA::ZephraMemoryFolders::foldersOf("All")), 0);
        ZEPHRA::ZephraBankChange::Setup setup
            = ZEPHRA::ZephraShowRecovery::bankChangeSetup((m_User / "SceneList/CurrentListBackupFile.bup").string());
        ASSERT_EQ(setup.heldFolder, changeJournalFolder().string());
        fs::create_directories(setup.heldFolder);
        MMSFUNC::LoadJournal journal(setup.heldFolder);
        ASSERT_EQ(journal.open(setup.banks, setup.images), 0);
        std::ofstream(m_User / "SceneList/BankA/Stored.tz8s") << "a scene stored into the fresh bank";
        crash.take();
    }
    crash.bringBack();
    start();
    EXPECT_EQ(show(), old);
    expectEveryListedSceneThere();
    EXPECT_FALSE(MMSFUNC::LoadJournal::isOpen(changeJournalFolder().string()));
}

// A change whose undo could not finish leaves its journal; the next operation that owns the
// banks (here a load) settles it first, and since it still cannot go back keeps it aside: a
// store after the load never runs it over the loaded scenes.
TEST_F(BankChangesTakeTurns, AJournalWhoseUndoFailedIsNeverRunOverLaterWork)
{
    start();
    for (uint32_t number : { 0u, 1u, 2u })
        storeScene(number, "Saved");
    save("Show");
    initialize("All");
    ASSERT_TRUE(show().listed.empty());
    // What the failed undo left: a journal over the empty banks, and a held file whose own name
    // a folder takes, so that it cannot go back.
    const fs::path blocker = m_User / "SceneList/BankA/Blocked.tz8s";
    ASSERT_TRUE(m_DeviceControl->runOnThread([&] {
        const ZEPHRA::ZephraBankChange::Setup setup
            = ZEPHRA::ZephraShowRecovery::bankChangeSetup((m_User / "SceneList/CurrentListBackupFile.bup").string());
        MMSFUNC::LoadJournal journal(setup.heldFolder);
        ASSERT_EQ(journal.open(setup.banks, setup.images), 0);
        std::ofstream(journal.heldPathOf("Scene-BankA", "Blocked.tz8s")) << "held";
        fs::create_directories(blocker / "inside");
        ASSERT_LT(MMSFUNC::LoadJournal::recover(setup.heldFolder), 0);
    }));
    load("Show.tz8f", Road::Selection);
    EXPECT_EQ(show().listed.size(), 3u) << m_Console.text();
    EXPECT_TRUE(fs::exists(changeJournalFolder().string() + ".keptAside/Journal"));
    fs::remove_all(blocker);
    storeScene(5, "Later");
    EXPECT_EQ(show().listed.size(), 4u);
    expectEveryListedSceneThere();
    restart();
    EXPECT_EQ(show().listed.size(), 4u);
    expectEveryListedSceneThere();
}

} // namespace
