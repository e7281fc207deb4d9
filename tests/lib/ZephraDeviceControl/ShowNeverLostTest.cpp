#include "ShowNeverLostFixture.h"

#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "MMSFunc/config/mmsf_LoadMirrorForPZ.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraDeviceControl/ZephraLoadOutcome.h"
#include "ZephraDeviceControl/ZephraShowRecovery.h"

#include <fstream>
#include <map>

namespace {

using namespace ShowNeverLostTesting;

// Every sync of a load is a point a crash can cut it at: the next start finds the show before
// the load or the loaded one, whole, and says once when it put the one before back.
class ShowNeverLostLoadTest : public ShowNeverLostTest, public ::testing::WithParamInterface<Road> { };

TEST_P(ShowNeverLostLoadTest, ACrashAtAnySyncOfALoadStartsOnTheOldOrTheNewShowWhole)
{
    start();
    Show old;
    Show loaded;
    ASSERT_NO_FATAL_FAILURE(prepareShows(old, loaded, GetParam()));
    bool sawOld = false;
    bool sawNew = false;
    int syncs = 1;
    for (int crashAt = 1; crashAt <= syncs; ++crashAt) {
        SCOPED_TRACE(crashAt);
        const int before = m_Warnings.count("WMID_FILE_LOAD_ABORT");
        int counted = 0;
        const bool cut = crashDuringLoad(GetParam(), crashAt, counted);
        syncs = std::max(syncs, counted);
        const Show found = show();
        EXPECT_TRUE(found == old || found == loaded) << found << "\nold: " << old << "\nnew: " << loaded;
        sawOld = sawOld || found == old;
        sawNew = sawNew || found == loaded;
        const int told = m_Warnings.count("WMID_FILE_LOAD_ABORT") - before;
        EXPECT_EQ(told, cut ? 1 : 0) << "told once when the old show came back";
        EXPECT_TRUE(!cut || found == old);
        // The next try starts on the old show again.
        load("Mine.tz8f", GetParam());
        ASSERT_EQ(show(), old);
    }
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew) << "the last syncs belong to the new show";
}

// Within ten seconds of "Loading Finished" nothing wrote the images yet by the clock: the load
// itself did.
TEST_P(ShowNeverLostLoadTest, ACrashRightAfterACompletedLoadStartsOnTheLoadedShow)
{
    start();
    Show old;
    Show loaded;
    ASSERT_NO_FATAL_FAILURE(prepareShows(old, loaded, GetParam()));
    int syncs = 0;
    EXPECT_FALSE(crashDuringLoad(GetParam(), 0, syncs));
    EXPECT_EQ(show(), loaded);
    EXPECT_EQ(m_Warnings.count("WMID_FILE_LOAD_ABORT"), 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, ShowNeverLostLoadTest, ::testing::Values(Road::Selection, Road::Whole),
    [](const ::testing::TestParamInfo<Road>& info) { return info.param == Road::Selection ? "Selection" : "Whole"; });

// The editor's window tells what a start brought back in a box of its own: the console's
// warning stays away then, and the window finds what to tell.
TEST_F(ShowNeverLostTest, ALoadPutBackAtAStartIsToldOnceByTheHostThatTellsIt)
{
    start();
    Show old;
    Show loaded;
    ASSERT_NO_FATAL_FAILURE(prepareShows(old, loaded, Road::Selection));
    ZEPHRA::ZephraShowRecovery::setToldByHost(true);
    const struct Reset {
        ~Reset() { ZEPHRA::ZephraShowRecovery::setToldByHost(false); }
    } reset;
    ZEPHRA::ZephraShowRecovery::takeUntold();
    const int before = m_Warnings.count("WMID_FILE_LOAD_ABORT");
    bool cut = false;
    int syncs = 1;
    for (int crashAt = 1; !cut && crashAt <= syncs; ++crashAt)
        cut = crashDuringLoad(Road::Selection, crashAt, syncs);
    ASSERT_TRUE(cut);
    EXPECT_EQ(show(), old);
    EXPECT_EQ(m_Warnings.count("WMID_FILE_LOAD_ABORT"), before);
    EXPECT_NE(ZEPHRA::ZephraShowRecovery::takeUntold() & ZEPHRA::ZephraShowRecovery::kLoadUndone, 0u);
}

// A load that follows a crashed one without a start between puts the held files back first:
// it never removes them with its own leftovers.
TEST_F(ShowNeverLostTest, ALoadAfterACrashedOneStartsFromTheOldShow)
{
    start();
    Show old;
    Show loaded;
    ASSERT_NO_FATAL_FAILURE(prepareShows(old, loaded, Road::Selection));
    const std::string held = (m_Scratch / "temp" / "HeldByLoad").string();
    DiskImage crash = diskImage("crash");
    {
        // Cut at the sync of the banks: the cleaned files are held then.
        int whileOpen = 0;
        CountedSyncs counted;
        counted.onSync = [&] {
            if (MMSFUNC::LoadJournal::isOpen(held) && ++whileOpen == 2)
                crash.take();
        };
        load("Show.tz8f", Road::Selection);
    }
    ASSERT_TRUE(crash.taken());
    crash.bringBack();
    ASSERT_FALSE(fs::is_empty(held));
    load("Mine.tz8f", Road::Selection);
    EXPECT_EQ(show().files, old.files);
}

// Initialising at every sync: the old memories and banks, or the initialised ones, whole.
struct InitialiseCase {
    const char* target;
    bool emptiesBanks;
};

class ShowNeverLostInitialiseTest : public ShowNeverLostTest, public ::testing::WithParamInterface<InitialiseCase> { };

TEST_P(ShowNeverLostInitialiseTest, ACrashAtAnySyncOfAnInitialisationStartsOnTheOldOrTheNewStateWhole)
{
    start();
    setFader(-200);
    for (uint32_t number : { 0u, 3u })
        storeScene(number);
    // A load writes every image: the start below finds them as they are now.
    save("Mine");
    load("Mine.tz8f", Road::Selection);
    const Show old = show();
    ASSERT_EQ(old.fader, -200);
    restart();
    ASSERT_EQ(show(), old);
    DiskImage before = diskImage("before");
    before.take();
    initialize(GetParam().target);
    const Show initialised = show();
    ASSERT_NE(initialised.fader, -200);
    ASSERT_EQ(initialised.listed.empty(), GetParam().emptiesBanks);
    bool sawOld = false;
    int syncs = 1;
    for (int crashAt = 1; crashAt <= syncs; ++crashAt) {
        SCOPED_TRACE(crashAt);
        stop();
        before.bringBack();
        start();
        const int told = m_Warnings.count("WMID_OPERATION_FAILED");
        DiskImage crash = diskImage("crash");
        {
            CountedSyncs counted;
            counted.onSync = [&] {
                if (counted.count() == crashAt)
                    crash.take();
            };
            initialize(GetParam().target);
            syncs = std::max(syncs, counted.count());
        }
        ASSERT_TRUE(crash.taken());
        stop();
        crash.bringBack();
        start();
        const Show found = show();
        EXPECT_TRUE(found == old || found == initialised) << found << "\nold: " << old << "\nnew: " << initialised;
        sawOld = sawOld || found == old;
        EXPECT_LE(m_Warnings.count("WMID_OPERATION_FAILED") - told, found == old ? 1 : 0);
    }
    EXPECT_TRUE(sawOld);
}

INSTANTIATE_TEST_SUITE_P(Targets, ShowNeverLostInitialiseTest,
    ::testing::Values(InitialiseCase { "All", true }, InitialiseCase { "Current", false }),
    [](const ::testing::TestParamInfo<InitialiseCase>& info) { return std::string(info.param.target); });

// ---- a console's show replacing the editor's ---------------------------------------------------

// "Sync"'s part of a console -> editor synchronisation, played here: the preparation, the
// console's memories and bank files arriving, and "Synchronized" or the link's end.
class ConsoleShowTest : public ShowNeverLostTest {
protected:
    static constexpr const char* kConsoleScene = "C0A50E5CE4E0000000000000000000A4.tz8s";

    void prepareForConsole()
    {
        TMS::AbstractMessage message = command("PrepareToSync", { { "SyncDirection", "ServerToClient" } });
        message.setIntParameter("UnitId", 0);
        run(message);
    }
    // What the console sends, as the link writes it: its fader, a scene file named in slot 4 and
    // a preset of its own.
    void consoleShowArrives()
    {
        setFader(-300);
        ASSERT_TRUE(m_DeviceControl->runOnThread([] {
            MMSFUNC::MMSAddress name(fields(), FC::kSceneListRow, nullptr, "Bank/Info/FileName");
            name.setIndices(0, 4, 0, 0, 0);
            name.setValue(KVariant(kConsoleScene, 64), 0);
        }));
        fs::copy_file(m_Scratch / kConsoleScene, m_User / "SceneList/BankA" / kConsoleScene);
        std::ofstream(m_User / "Library/BankA/Console.tz8p") << "preset";
        // The bank takes the file in as its next tick would.
        ASSERT_TRUE(
            m_DeviceControl->runOnThread([] { ZEPHRA::ZephraSceneListFacade().getSceneList(0)->checkModification(0); }));
    }
    void synchronized()
    {
        TMS::AbstractMessage message = command("Synchronize", { { "Status", "Synchronized" } });
        message.setIntParameter("UnitId", 0);
        run(message);
    }
    void linkEnded() { run(command("Scene", { { "Operation", "ListCompensation" } })); }

    // The editor's own show: fader -200, scenes 0 and 3 and a preset only it has. A copy of a
    // scene file is kept for the console's show.
    Show editorShow()
    {
        setFader(-200);
        for (uint32_t number : { 0u, 3u })
            storeScene(number);
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(m_User / "SceneList/BankA", ignored))
            fs::copy_file(entry.path(), m_Scratch / kConsoleScene, fs::copy_options::overwrite_existing, ignored);
        std::ofstream(m_User / "Library/BankA/Mine.tz8p") << "mine";
        // A load writes every image: a start finds them as they are now.
        save("Mine");
        load("Mine.tz8f", Road::Selection);
        return show();
    }

    // The editor's show set aside on the disk for a console's.
    bool keptOnDisk() const { return setAsideOnDisk(".aside.synchronising"); }

    int toldKept() const { return m_Warnings.count("WMID_SYNC_ERROR"); }
};

// The link ends at each step of the synchronisation: the editor's memories and every bank file
// come back, and the user hears once that the show was kept.
TEST_F(ConsoleShowTest, ALinkThatEndsBeforeSynchronizedLeavesTheEditorsShow)
{
    start();
    const Show mine = editorShow();
    ASSERT_EQ(mine.fader, -200);
    const struct {
        const char* step;
        bool memoriesArrive;
    } steps[] = { { "after the preparation", false }, { "after the memories and files", true } };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        const int told = toldKept();
        prepareForConsole();
        EXPECT_TRUE(show().listed.empty()) << "the banks are replaced";
        if (step.memoriesArrive) {
            consoleShowArrives();
            ASSERT_EQ(show().fader, -300);
        }
        linkEnded();
        EXPECT_EQ(show(), mine);
        EXPECT_EQ(toldKept(), told + 1);
        EXPECT_EQ(m_Warnings.lastText("WMID_SYNC_ERROR"), "Sync Error! [Not Completed, Show Kept]");
        EXPECT_FALSE(keptOnDisk());
        // The start after it finds the same.
        restart();
        EXPECT_EQ(show(), mine);
        EXPECT_EQ(toldKept(), told + 1);
    }
}

TEST_F(ConsoleShowTest, ASynchronizedConsoleShowReplacesTheEditorsForGood)
{
    start();
    const Show mine = editorShow();
    prepareForConsole();
    consoleShowArrives();
    const Show consoles = show();
    ASSERT_FALSE(consoles == mine);
    EXPECT_EQ(consoles.files.count("Library/BankA/Mine.tz8p"), 0u);
    synchronized();
    EXPECT_FALSE(keptOnDisk());
    // The later end of the link and the next start keep it.
    linkEnded();
    EXPECT_EQ(show(), consoles);
    restart();
    EXPECT_EQ(show(), consoles);
    EXPECT_EQ(toldKept(), 0);
}

// A crash at any sync from the preparation to "Synchronized": the next start finds the editor's
// show, or (once the console's is committed) the console's, whole; told once when the editor's
// came back. The syncs of the preparation and arrival, and those of the commit, in two halves.
enum class SyncPhase { Arrival, Commit };

class ConsoleShowCrashTest : public ConsoleShowTest, public ::testing::WithParamInterface<SyncPhase> { };

TEST_P(ConsoleShowCrashTest, ACrashDuringTheSynchronisationStartsOnTheEditorsOrTheConsolesShowWhole)
{
    const bool commit = GetParam() == SyncPhase::Commit;
    start();
    const Show mine = editorShow();
    restart();
    ASSERT_EQ(show(), mine);
    DiskImage before = diskImage("before");
    before.take();
    prepareForConsole();
    consoleShowArrives();
    synchronized();
    const Show consoles = show();
    bool sawMine = false;
    bool sawConsoles = false;
    int syncs = 1;
    for (int crashAt = 1; crashAt <= syncs; ++crashAt) {
        SCOPED_TRACE(crashAt);
        stop();
        before.bringBack();
        start();
        const int told = toldKept();
        DiskImage crash = diskImage("crash");
        if (commit) {
            prepareForConsole();
            consoleShowArrives();
        }
        {
            CountedSyncs counted;
            counted.onSync = [&] {
                if (counted.count() == crashAt)
                    crash.take();
            };
            if (commit) {
                synchronized();
            } else {
                prepareForConsole();
                consoleShowArrives();
            }
            syncs = std::max(syncs, counted.count());
        }
        if (!crash.taken())
            crash.take();
        stop();
        crash.bringBack();
        const bool cut = keptOnDisk();
        start();
        const Show found = show();
        EXPECT_TRUE(found == mine || found == consoles) << found << "\nmine: " << mine << "\nconsole's: " << consoles;
        EXPECT_TRUE(!cut || found == mine);
        EXPECT_TRUE(commit || found == mine) << "nothing of the console's before the commit";
        EXPECT_EQ(toldKept() - told, cut ? 1 : 0);
        sawMine = sawMine || found == mine;
        sawConsoles = sawConsoles || found == consoles;
    }
    EXPECT_TRUE(sawMine);
    EXPECT_EQ(sawConsoles, commit) << "the last syncs of the commit belong to the console's show";
}

INSTANTIATE_TEST_SUITE_P(Phases, ConsoleShowCrashTest, ::testing::Values(SyncPhase::Arrival, SyncPhase::Commit),
    [](const ::testing::TestParamInfo<SyncPhase>& info) {
        return info.param == SyncPhase::Arrival ? "PreparationAndArrival" : "Commit";
    });

TEST_F(ConsoleShowTest, TheGarbageClearingAnswersOnceItHasEnded)
{
    start();
    storeScene(2);
    std::ofstream(m_User / "SceneList/BankA/Unnamed.tz8s") << "scene";
    // Made on "Sync": the answer goes to the thread that made the message.
    ASSERT_TRUE(m_Sync->runOnThread(
        [] { command("Scene", { { "Operation", "ClearGarbageFiles" } }).sendWithWaitingTo("DeviceControl"); }));
    ASSERT_TRUE(m_DeviceControl->runOnThread([] {}));
    EXPECT_EQ(repliesOf(*m_Sync, "Re:ClearGarbageFiles").size(), 1u);
    EXPECT_FALSE(fs::exists(m_User / "SceneList/BankA/Unnamed.tz8s"));
    EXPECT_EQ(show().listed.size(), 1u);
}

// A project takes every file of the bank: each of them arrives again, the named scenes in their
// slots.
TEST_F(ShowNeverLostTest, EverySceneFileOfAProjectArrivesInTheBank)
{
    start();
    for (uint32_t number = 0; number < 44; ++number)
        storeScene(number);
    storeScene(7, "Again");
    const Show stored = show();
    ASSERT_EQ(stored.listed.size(), 44u);
    save("Many");
    for (const Road road : { Road::Selection, Road::Whole }) {
        initialize("All");
        ASSERT_TRUE(show().listed.empty());
        load("Many.tz8f", road);
        const Show loaded = show();
        EXPECT_EQ(loaded.listed, stored.listed);
        EXPECT_EQ(loaded.files, stored.files);
    }
}

// Flips bytes inside the compressed data of the project's scene file of that name.
bool damageSceneFile(const fs::path& project, const std::string& name)
{
    FILECACHE::MBDF archive;
    if (archive.load(project.c_str(), false, nullptr, nullptr) < 0)
        return false;
    const std::vector<uint64_t> offsets = archive.blockOffsets();
    size_t index = 0;
    for (auto position = archive.begin(); position != archive.end(); ++position, ++index) {
        const FILECACHE::MBDFFileBlock* block = archive.fileBlockAt(position);
        if (block == nullptr || block->name() != "Scene:A" || block->path() != name)
            continue;
        const FILECACHE::MBDFAbstractBlock& header = archive.blockAt(position);
        const uint64_t middle = offsets[index] + 36 + header.sizeA(true) + header.sizeB(false) / 2;
        std::fstream file(project, std::ios::in | std::ios::out | std::ios::binary);
        char bytes[8] = {};
        file.seekg(static_cast<std::streamoff>(middle));
        file.read(bytes, sizeof bytes);
        for (char& byte : bytes)
            byte = static_cast<char>(~byte);
        file.seekp(static_cast<std::streamoff>(middle));
        file.write(bytes, sizeof bytes);
        return file.good() && header.sizeB(false) > 32;
    }
    return false;
}

// A scene whose data the project holds damaged is named by its number and by the title of its
// own record, which comes before the damage in the project's data, whatever scene the console
// holds at that number; the rest of the project loads.
class ShowNeverLostDamagedSceneTest : public ShowNeverLostTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(ShowNeverLostDamagedSceneTest, ADamagedSceneIsNamedAndTheRestLoads)
{
    const bool sceneKept = std::string(GetParam()) == "Current";
    start();
    setFader(-100);
    storeScene(0, "First");
    storeScene(5, "Intro");
    storeScene(7, "Last");
    const Show stored = show();
    ASSERT_EQ(stored.listed.size(), 3u);
    save("Show");
    ASSERT_TRUE(damageSceneFile(m_Scratch / "projects" / "Show.tz8f", stored.listed[1]));
    setFader(-200);
    initialize(GetParam());
    // After Initialize All another scene at that number, which lends it no title.
    if (!sceneKept)
        storeScene(5, "Another");
    const int told = m_Warnings.count("WMID_FILE_ACCESS_ERROR");
    const int finished = m_Warnings.count("WMID_FILE_LOAD_FINISH");
    load("Show.tz8f", Road::Selection);
    const ZEPHRA::ZephraLoadOutcome::Report outcome = ZEPHRA::ZephraLoadOutcome::last();
    ASSERT_EQ(outcome.items.size(), 1u);
    EXPECT_EQ(outcome.items[0].kind, MMSFUNC::UnloadedItem::kScene);
    EXPECT_EQ(outcome.items[0].bank, 0u);
    EXPECT_EQ(outcome.items[0].number, 5);
    EXPECT_EQ(outcome.items[0].name, "Intro");
    const Show found = show();
    EXPECT_EQ(found.fader, -100);
    EXPECT_EQ(found.files.count("SceneList/BankA/" + stored.listed[0]), 1u);
    EXPECT_EQ(found.files.count("SceneList/BankA/" + stored.listed[2]), 1u);
    // The editor's window names the items: no notice says the load failed or finished whole.
    EXPECT_EQ(m_Warnings.count("WMID_FILE_ACCESS_ERROR") - told, 0);
    EXPECT_EQ(m_Warnings.count("WMID_FILE_LOAD_FINISH") - finished, 0);
    load("Show.tz8f", Road::Selection);
    EXPECT_EQ(ZEPHRA::ZephraLoadOutcome::last().items.size(), 1u) << "each load tells its own";
}

INSTANTIATE_TEST_SUITE_P(Initialised, ShowNeverLostDamagedSceneTest, ::testing::Values("Current", "All"));

// A store the disk refuses, at any sync, is rolled back whole: the last scene the header and the
// scene list's marker name stays the scene stored before it.
using WhatACrashLeaves = ShowNeverLostTest;

TEST_F(WhatACrashLeaves, AStoreThatIsRolledBackLeavesTheLastSceneAsItWas)
{
    start();
    const auto lastScene = [this] {
        std::string number;
        EXPECT_TRUE(m_DeviceControl->runOnThread([&number] {
            const KVariant value = MMSFUNC::MMSAddress(fields(), FC::kSetupRow, nullptr, "Scene/LastScene").value();
            number = value.getString() ? value.getString() : "";
        }));
        return number;
    };
    storeScene(3, "Old");
    ASSERT_EQ(lastScene(), "A03");
    int syncs = 0;
    {
        CountedSyncs counted;
        storeScene(5, "Counted");
        syncs = counted.count();
    }
    ASSERT_EQ(lastScene(), "A05");
    ASSERT_GT(syncs, 0);
    storeScene(3, "Old");
    // The last sync makes the journal's removal durable: the store stands by then.
    for (int failFrom = 1; failFrom < syncs; ++failFrom) {
        SCOPED_TRACE(failFrom);
        {
            CountedSyncs refusing(failFrom);
            storeScene(7, "Refused");
        }
        EXPECT_EQ(lastScene(), "A03");
    }
}

// A load cut short whose held files cannot go back keeps every later load from starting, and
// says where they are; once they can, the next load puts them back first.
TEST_F(ShowNeverLostTest, ALoadRefusedForAnEarlierOneNamesItsFolder)
{
    start();
    Show old;
    Show loaded;
    ASSERT_NO_FATAL_FAILURE(prepareShows(old, loaded, Road::Selection));
    const fs::path held = m_Scratch / "temp" / "HeldByLoad";
    DiskImage crash = diskImage("crash");
    {
        int whileOpen = 0;
        CountedSyncs counted;
        counted.onSync = [&] {
            if (MMSFUNC::LoadJournal::isOpen(held.string()) && ++whileOpen == 2)
                crash.take();
        };
        load("Show.tz8f", Road::Selection);
    }
    ASSERT_TRUE(crash.taken());
    crash.bringBack();
    // The journal cannot be read: nothing can go back.
    const fs::path journal = held / "Journal";
    const fs::path aside = m_Scratch / "journal.aside";
    fs::rename(journal, aside);
    fs::create_directories(journal);
    load("Mine.tz8f", Road::Selection);
    EXPECT_EQ(ZEPHRA::ZephraLoadOutcome::last().keptFolder, held.string());
    EXPECT_TRUE(ZEPHRA::ZephraLoadOutcome::last().items.empty());

    fs::remove_all(journal);
    fs::rename(aside, journal);
    load("Mine.tz8f", Road::Selection);
    EXPECT_TRUE(ZEPHRA::ZephraLoadOutcome::last().keptFolder.empty());
    EXPECT_EQ(show().files, old.files);
}

} // namespace

namespace {

// The banks as a user finds them: the title in each scene slot of both banks, the titles of
// library bank A, and the files of the banks that no slot or preset holds (a store's temporary,
// or the scene it set aside on the way to its undo copy).
struct Banks {
    std::map<std::string, std::string> scenes;
    std::multiset<std::string> presets;
    std::set<std::string> strays;

    bool operator==(const Banks& other) const
    {
        return scenes == other.scenes && presets == other.presets && strays == other.strays;
    }
};

std::ostream& operator<<(std::ostream& out, const Banks& banks)
{
    for (const auto& scene : banks.scenes)
        out << scene.first << "=" << scene.second << " ";
    out << "| presets:";
    for (const std::string& title : banks.presets)
        out << " " << title;
    out << " | strays:";
    for (const std::string& name : banks.strays)
        out << " " << name;
    return out;
}

class ShowNeverLostBankTest;

// A change of the banks as a user makes it: what is there first, then each action.
struct BankChangeCase {
    const char* name;
    void (*prepare)(ShowNeverLostBankTest&);
    std::vector<void (*)(ShowNeverLostBankTest&)> actions;
};

void PrintTo(const BankChangeCase& change, std::ostream* out)
{
    *out << change.name;
}

class ShowNeverLostBankTest : public ShowNeverLostTest, public ::testing::WithParamInterface<BankChangeCase> {
public:
    using ShowNeverLostTest::command;
    using ShowNeverLostTest::run;
    using ShowNeverLostTest::storeScene;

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

    static ZEPHRA::ZephraLibraryList& library(int32_t bank) { return *ZEPHRA::ZephraLibraryListFacade().getLibraryList(bank); }

    // A preset of the first input channel in the bank, in place of the one titled replacing.
    void storePreset(int32_t bank, const char* title, const char* replacing = nullptr)
    {
        ASSERT_TRUE(m_DeviceControl->runOnThread([&] {
            const MMSFUNC::ListItemHandle replaced = replacing ? presetTitled(bank, replacing) : MMSFUNC::ListItemHandle();
            MMSFUNC::ListItemHandle stored;
            const int32_t result
                = library(bank).store(&stored, replacing ? &replaced : nullptr, "CH", 0, title, "", "", "", 0, 0);
            EXPECT_TRUE(result == 0 || m_refusing) << title;
        }));
    }

    // As the console screen pastes: from this thread, through the copy buffer.
    void pasteScenes(const std::vector<const char*>& sources, const char* firstTarget)
    {
        bool append = false;
        for (const char* source : sources) {
            ASSERT_EQ(ZEPHRA::ZephraCopyBuffer::addSceneCopy(source[0] - 'A', source, append), 0) << source;
            append = true;
        }
        const int32_t pasted = ZEPHRA::ZephraCopyBuffer::pasteScenes(firstTarget[0] - 'A', firstTarget);
        EXPECT_TRUE(pasted == 0 || m_refusing);
    }

    void pastePreset(int32_t from, const char* title, int32_t to)
    {
        ASSERT_EQ(ZEPHRA::ZephraCopyBuffer::addLibraryCopy(from, presetTitled(from, title), false), 0);
        const int32_t pasted = ZEPHRA::ZephraCopyBuffer::pasteLibraryItems(to);
        EXPECT_TRUE(pasted == 0 || m_refusing);
    }

    Banks banks()
    {
        Banks found;
        EXPECT_TRUE(m_DeviceControl->runOnThread([&] {
            for (int32_t bank : { 0, 1 }) {
                ZEPHRA::ZephraSceneList& list = *ZEPHRA::ZephraSceneListFacade().getSceneList(bank);
                std::set<std::string> held;
                for (uint32_t number = 0; number < 100; ++number) {
                    char key[8];
                    std::snprintf(key, sizeof(key), "%c%02u", 'A' + bank, number);
                    const MMSFUNC::ListItemHandle handle = list.getHandleByKey(key);
                    if (!handle.isValid())
                        continue;
                    KVariant title;
                    list.getInfo(handle, "Info/Title", nullptr, 0, title, 0);
                    found.scenes[key] = title.getString() ? title.getString() : "<no title>";
                    held.insert(list.getFileName(handle));
                }
                for (const auto& entry : fs::directory_iterator(list.getFolder()))
                    if (held.count(entry.path().filename().string()) == 0)
                        found.strays.insert(entry.path().filename().string());
            }
            ZEPHRA::ZephraLibraryList& presets = library(0);
            std::set<std::string> held;
            for (uint32_t position = 0; position < presets.getSlotCount(); ++position) {
                const MMSFUNC::ListItemHandle handle = presets.getHandle(static_cast<int32_t>(position));
                KVariant title;
                if (handle.isValid() && presets.getInfo(handle, "Info/Title", nullptr, 0, title, 0) == 0)
                    found.presets.insert(title.getString() ? title.getString() : "<no title>");
                if (handle.isValid())
                    held.insert(presets.getFileName(handle));
            }
            for (const auto& entry : fs::directory_iterator(presets.getFolder()))
                if (held.count(entry.path().filename().string()) == 0)
                    found.strays.insert("Library/" + entry.path().filename().string());
        }));
        if (fs::exists(m_User / "SceneList" / "temp"))
            found.strays.insert("SceneList/temp");
        return found;
    }

    void act()
    {
        for (const auto action : GetParam().actions)
            action(*this);
    }

    // The prepared banks as the disk holds them after a start, then the actions run once: the
    // banks after each, and the count of syncs up to its end.
    DiskImage recordActions(std::vector<Banks>& states, std::vector<int>& lastSyncs)
    {
        start();
        GetParam().prepare(*this);
        restart();
        DiskImage before = diskImage("before");
        states = { banks() };
        stop();
        before.take();
        start();
        CountedSyncs counted;
        for (const auto action : GetParam().actions) {
            action(*this);
            states.push_back(banks());
            lastSyncs.push_back(counted.count());
        }
        return before;
    }

    // While the disk refuses: the actions may fail.
    bool m_refusing = false;

private:
    static MMSFUNC::ListItemHandle presetTitled(int32_t bank, const char* title)
    {
        for (uint32_t position = 0; position < library(bank).getSlotCount(); ++position) {
            const MMSFUNC::ListItemHandle handle = library(bank).getHandle(static_cast<int32_t>(position));
            KVariant value;
            if (handle.isValid() && library(bank).getInfo(handle, "Info/Title", nullptr, 0, value, 0) == 0
                && value.getString() && std::string(value.getString()) == title)
                return handle;
        }
        ADD_FAILURE() << "no preset " << title;
        return MMSFUNC::ListItemHandle();
    }
};

// Each sync and each rename of the actions is a point a crash can cut them at: the next start
// finds the banks as before an action or after it, each slot with its old item or its new one,
// whole, and no copy or temporary beside them. A kill right after the last action, or an orderly
// end, keeps all of them.
TEST_P(ShowNeverLostBankTest, ACrashAtAnySyncOrRenameLeavesTheOldOrTheNewItemsWhole)
{
    std::vector<Banks> states;
    std::vector<int> lastSyncs;
    const DiskImage before = recordActions(states, lastSyncs);
    EXPECT_TRUE(states.back().strays.empty()) << states.back();
    restart();
    EXPECT_EQ(banks(), states.back()) << "after an orderly end";
    ASSERT_GT(lastSyncs.back(), 0);
    bool pastTheLast = false;
    for (int crashAt = 1; !pastTheLast; ++crashAt) {
        SCOPED_TRACE(crashAt);
        stop();
        before.bringBack();
        start();
        ASSERT_EQ(banks(), states.front());
        DiskImage crash = diskImage("crash");
        {
            int steps = 0;
            const auto step = [&] {
                if (++steps == crashAt)
                    crash.take();
            };
            CountedSyncs syncs;
            CountedRenames renames;
            syncs.onSync = step;
            renames.onSync = step;
            act();
        }
        // Past the last step: killed right after the actions ended.
        pastTheLast = !crash.taken();
        if (pastTheLast)
            crash.take();
        stop();
        crash.bringBack();
        start();
        const Banks found = banks();
        EXPECT_NE(std::find(states.begin(), states.end(), found), states.end()) << found;
        if (pastTheLast)
            EXPECT_EQ(found, states.back());
    }
}

// A disk that refuses every sync from some point of the actions on (full, gone): the action
// under way, and those after it, leave the items they found, as the user sees them at once and
// after a start.
TEST_P(ShowNeverLostBankTest, ActionsTheDiskRefusesLeaveTheItemsTheyFound)
{
    std::vector<Banks> states;
    std::vector<int> lastSyncs;
    const DiskImage before = recordActions(states, lastSyncs);
    m_refusing = true;
    size_t action = 0;
    for (int failFrom = 1; failFrom < lastSyncs.back(); ++failFrom) {
        // An action's last sync makes its journal's removal durable: it is done by then.
        if (failFrom == lastSyncs[action]) {
            ++action;
            continue;
        }
        SCOPED_TRACE(failFrom);
        stop();
        before.bringBack();
        start();
        {
            CountedSyncs refusing(failFrom);
            act();
        }
        EXPECT_EQ(banks(), states[action]) << "seen at once";
        restart();
        EXPECT_EQ(banks(), states[action]) << "after a start";
    }
}

const BankChangeCase kBankChanges[] = {
    { "SceneStoredOverAnOccupiedSlot",
        [](ShowNeverLostBankTest& test) {
            test.storeScene(3, "Old");
            test.storeScene(4, "Other");
        },
        { [](ShowNeverLostBankTest& test) { test.storeScene(3, "New"); } } },
    { "PresetStoredOverAnother",
        [](ShowNeverLostBankTest& test) {
            test.storePreset(0, "Old");
            test.storePreset(0, "Other");
        },
        { [](ShowNeverLostBankTest& test) { test.storePreset(0, "New", "Old"); } } },
    // Five scenes of bank B over two stored scenes and three empty slots of bank A, then a
    // preset of library bank B into bank A: each paste all or none.
    { "FiveScenesThenAPresetPasted",
        [](ShowNeverLostBankTest& test) {
            test.storeScene(2, "Old2");
            test.storeScene(4, "Old4");
            test.storeScene(9, "Kept");
            for (uint32_t number = 0; number < 5; ++number) {
                TMS::AbstractMessage message = ShowNeverLostBankTest::command("Scene",
                    { { "Operation", "Store" }, { "Status", "Do" }, { "Title", ("Pasted" + std::to_string(number)).c_str() },
                        { "Comment", "" }, { "Owner", "" } });
                message.setStringParameter("Number", ("B0" + std::to_string(number)).c_str());
                message.setIntParameter("Category", 1);
                message.setIntParameter("Factor", 0);
                test.run(message);
            }
            test.storePreset(1, "FromB");
            test.storePreset(0, "Mine");
        },
        { [](ShowNeverLostBankTest& test) { test.pasteScenes({ "B00", "B01", "B02", "B03", "B04" }, "A02"); },
            [](ShowNeverLostBankTest& test) { test.pastePreset(1, "FromB", 0); } } },
};

INSTANTIATE_TEST_SUITE_P(Changes, ShowNeverLostBankTest, ::testing::ValuesIn(kBankChanges),
    [](const ::testing::TestParamInfo<BankChangeCase>& info) { return std::string(info.param.name); });

} // namespace
