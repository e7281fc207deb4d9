// A console -> editor synchronisation over the real "Sync" and "DeviceControl" against the test
// console, whose banks arrive after "Synchronized" at a pace the test sets: the console's show
// replaces the editor's only once it has arrived whole; cut at any step before, or killed there,
// the editor's show comes back whole and the user is told once. The console's data is never
// written by it.
#include "DeviceControlFixture.h"
#include "support/LoopbackInterfaces.h"
#include "support/ShiftedClock.h"
#include "support/SyncTestConsole.h"

#include "FileCache/fcache_BackgroundRemoval.h"
#include "KMDP/kmdp_ports.h"
#include "KSDP/ksdp_ports.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "editor/ZephraClientSyncThread.h"
#include "lib/comctrl/Core/support/BankFolder.h"
#include "os/os.h"
#include "ossupport/NetworkInterfaces.h"
#include "vcom/vsock.h"

#include <sys/socket.h>

#include <algorithm>
#include <regex>
#include <set>

namespace {

using namespace DeviceControlTesting;
using SyncTest::SyncTestConsole;
using ZEPHRA::ZephraClientSyncThread;

// What the user finds: the first fader, each slot naming a file with the title the screens show,
// and the files of scene bank A and library bank A.
using Finding = std::map<std::string, std::string>;

std::string describe(const Finding& finding)
{
    std::string text;
    for (const auto& [what, value] : finding)
        text += "\n  " + what + " = " + value;
    return text;
}

constexpr const char* kBanks[] = { "SceneList/BankA", "Library/BankA" };

// The steps a cut can come after.
enum class Step { Memories, FirstFile, MiddleOfAFile, LastFileBeforeTheCounters };
// How the link ends there.
enum class End { UserDisconnects, ConsoleDropsTheLink, ConsoleKilled, ConsoleFallsSilent };

struct Cut {
    const char* name;
    Step step;
    End end;
};

class ConsoleShowLink : public DeviceControlTest {
protected:
    static constexpr const char* kLargePreset = "Large.tz8p";
    static constexpr uint32_t kPaceMs = 100;

    static void SetUpTestSuite()
    {
        DeviceControlTest::SetUpTestSuite();
        ASSERT_EQ(vsockStart(), VSOCK_OK);
        KSDP::setDiscoveryPortForTests(SyncTest::freeLoopbackPort(SOCK_DGRAM));
        KMDP::setMeterPortsForTests(SyncTest::freeLoopbackPort(SOCK_DGRAM), SyncTest::freeLoopbackPort(SOCK_DGRAM));
    }
    static void TearDownTestSuite()
    {
        KMDP::setMeterPortsForTests(0, 0);
        KSDP::setDiscoveryPortForTests(0);
        EXPECT_EQ(vsockStop(), VSOCK_OK);
        DeviceControlTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        DeviceControlTest::SetUp();
        SyncTest::g_clockOffset = 0;
        osSetTimeHook(&SyncTest::shiftedClock);
    }
    void TearDown() override
    {
        // Its fields leave the broker before the model goes.
        m_Console.reset();
        DeviceControlTest::TearDown();
        m_Link.reset();
        ZephraClientSyncThread::setConsolePortForTests(0);
        ZephraClientSyncThread::setArrivalTimesForTests(0, 0);
        osSetTimeHook(nullptr);
    }

    const char* standInSyncName() const override { return "SyncStandIn"; }
    void addLinkThread(TestRoot& root) override
    {
        // The discovery listener is the process's: the last thread lets go of it before the next takes it.
        m_Link.reset();
        m_Link = std::make_unique<ZephraClientSyncThread>();
        m_Link->setNetworkInterfacesForTests(&m_Interfaces);
        // Stage 4 as in the program: released before "DeviceControl", its facades go first.
        EXPECT_EQ(m_Link->initialize("Sync", 0, 4, 20000, 20000, 100, 10, TMS::AbstractMessage::emptyParameters()), 0);
        EXPECT_EQ(root.addChildThread(m_Link.get()), 0);
    }

    // The tree with the link's client started.
    void startEditor()
    {
        start();
        ASSERT_EQ(command("SetInterface", { { "Interface", "lan" } }).sendWithWaitingTo("Sync"), 0);
    }
    void stopEditor()
    {
        m_Console.reset();
        stop();
    }

    void run(const TMS::AbstractMessage& message)
    {
        ASSERT_TRUE(m_Sync->runOnThread([&] { message.sendWithWaitingTo("DeviceControl"); }));
        ASSERT_TRUE(m_DeviceControl->runOnThread([] {}));
    }

    void storeScene(uint32_t number, const char* title)
    {
        char key[8];
        std::snprintf(key, sizeof key, "A%02u", number);
        TMS::AbstractMessage message = command("Scene",
            { { "Operation", "Store" }, { "Status", "Do" }, { "Number", key }, { "Title", title }, { "Comment", "" },
                { "Owner", "" } });
        message.setIntParameter("Category", 0);
        message.setIntParameter("Factor", 0);
        run(message);
    }

    void setFader(int32_t level)
    {
        ASSERT_TRUE(m_DeviceControl->runOnThread([level] {
            MMSFUNC::MMSAddress(fields(), FC::kMixingRow, nullptr, "InputChannel/Fader/Level")
                .setValue(KVariant(level), 0);
        }));
    }

    Finding whatTheUserFinds()
    {
        Finding found;
        EXPECT_TRUE(m_DeviceControl->runOnThread([&] {
            found["fader"] = std::to_string(valueOf(FC::kMixingRow, "InputChannel/Fader/Level").getInteger());
            MMSFUNC::MMSAddress name(fields(), FC::kSceneListRow, nullptr, "Bank/Info/FileName");
            MMSFUNC::MMSAddress title(fields(), FC::kSceneStatusRow, nullptr, "Bank/Info/Title");
            for (int32_t number = 0; number < 100; ++number) {
                name.setIndices(0, number, 0, 0, 0);
                title.setIndices(0, number, 0, 0, 0);
                const std::string file = textOf(name.value());
                if (!file.empty())
                    found["slot " + std::to_string(number)] = file + " \"" + textOf(title.value()) + "\"";
            }
        }));
        for (const char* bank : kBanks) {
            std::error_code ignored;
            for (const auto& entry : fs::directory_iterator(m_User / bank, ignored))
                found[std::string(bank) + "/" + entry.path().filename().string()] = "file";
        }
        return found;
    }

    // The scenes the console has: stored by an editor of its own, taken out of it.
    void makeConsoleScenes()
    {
        startEditor();
        storeScene(1, "Console Two");
        storeScene(4, "Console Five");
        fs::create_directories(m_Scratch / "console");
        for (const auto& entry : fs::directory_iterator(m_User / kBanks[0]))
            fs::copy_file(entry.path(), m_Scratch / "console" / entry.path().filename());
        stopEditor();
        fs::remove_all(m_User);
    }

    // The editor's own show: fader -200, scenes in slots 1 and 4 and a preset only it has.
    Finding editorShow()
    {
        startEditor();
        setFader(-200);
        storeScene(0, "Mine One");
        storeScene(3, "Mine Four");
        std::ofstream(m_User / kBanks[1] / "Mine.tz8p") << "mine";
        return whatTheUserFinds();
    }

    // A console with its show: fader -300, its two scenes, a small and a large preset, sent at the
    // pace, the given number of files.
    void consoleWithItsShow(uint32_t files)
    {
        m_Console = std::make_unique<SyncTestConsole>();
        ASSERT_TRUE(m_Console->ready());
        ZephraClientSyncThread::setConsolePortForTests(m_Console->port());
        ASSERT_TRUE(m_Console->setValue(FC::kMixingRow, "InputChannel/Fader/Level", {}, KVariant(int32_t(-300))));
        uint32_t slot = 1;
        for (const std::string& name : ComctrlTest::entryNames((m_Scratch / "console").string())) {
            fs::copy_file(m_Scratch / "console" / name, m_Console->bankFolder(0) + "/" + name);
            ASSERT_TRUE(m_Console->setValue(
                FC::kSceneListRow, "Bank/Info/FileName", { 0, slot, 0 }, KVariant(name.c_str(), 64)));
            m_ConsoleScenes["slot " + std::to_string(slot)] = name;
            slot += 3;
        }
        std::ofstream(m_Console->bankFolder(2) + "/Console.tz8p") << "console";
        ComctrlTest::writeBytes(m_Console->bankFolder(2) + "/" + kLargePreset, ComctrlTest::patternBytes(64 * 1024));
        m_Console->changesFromEditor();
        m_Console->sendBanks(kPaceMs, files);
    }

    int32_t editorState()
    {
        KVariant value;
        return m_Root->getSharedSystemInfo().getValue(value, "EditorState", 0) < 0 ? -1 : value.getInteger();
    }

    std::string linkLog()
    {
        std::string text;
        for (const std::string& line : logLines(*m_Link))
            text += line;
        return text;
    }

    void connect()
    {
        ASSERT_EQ(command("Connect",
                      { { "Direction", "ServerToClient" }, { "TargetIP", "127.0.0.1" },
                          { "Password", SyncTest::kPasswordDigest }, { "Attempt", "1" } })
                      .sendWithWaitingTo("Sync"),
            0);
        ASSERT_TRUE(eventually([&] { return editorState() == 6; })) << linkLog();
    }

    bool hasFile(int bank, const std::string& name) const
    {
        std::error_code ignored;
        return fs::is_regular_file(m_User / kBanks[bank] / name, ignored);
    }
    // Every file of the console is in the editor's banks, whole.
    bool everyFileArrived() const
    {
        for (const auto& [bank, folder] : { std::make_pair(0, 0u), std::make_pair(1, 2u) })
            for (const std::string& name : ComctrlTest::entryNames(m_Console->bankFolder(folder)))
                if (!hasFile(bank, name)
                    || fs::file_size(m_User / kBanks[bank] / name)
                        != fs::file_size(m_Console->bankFolder(folder) + "/" + name))
                    return false;
        return true;
    }
    // What the console reported with "NotifySyncStatus", as the editor's model holds it.
    uint32_t countsFromConsole() const
    {
        ZEPHRA::DirSyncCounters counts;
        counts.readFromModel(*fields(), 0, ZEPHRA::DirSyncCounters::kFromConsole);
        uint32_t sum = 0;
        for (const auto& bank : counts.banks)
            sum += bank.initSync + bank.requested;
        return sum;
    }

    void reach(Step step)
    {
        switch (step) {
        case Step::Memories:
            ASSERT_TRUE(eventually([&] { return countsFromConsole() > 0; }));
            break;
        case Step::FirstFile:
            ASSERT_TRUE(eventually([&] {
                for (const auto& [slot, name] : m_ConsoleScenes)
                    if (hasFile(0, name))
                        return true;
                return false;
            }));
            break;
        case Step::MiddleOfAFile:
            ASSERT_TRUE(eventually([&] { return m_Console->isPaused(); }));
            break;
        case Step::LastFileBeforeTheCounters:
            ASSERT_TRUE(eventually([&] { return everyFileArrived(); }));
            break;
        }
    }

    void end(End how)
    {
        switch (how) {
        case End::UserDisconnects:
            ASSERT_EQ(command("Disconnect").sendWithWaitingTo("Sync"), 0);
            break;
        case End::ConsoleDropsTheLink:
            m_Console->dropLink();
            break;
        case End::ConsoleKilled:
            m_Console.reset();
            break;
        case End::ConsoleFallsSilent:
            m_Console->pause(true);
            SyncTest::g_clockOffset += ZephraClientSyncThread::kReceiveTimeoutMs + 100;
            break;
        }
        ASSERT_TRUE(eventually([&] { return editorState() == 0; }));
    }

    // What the box says when the link ended that way before the console's show had arrived.
    static std::string toldOn(End how)
    {
        return std::string("Sync Error! [Not Completed, Show Kept: ")
            + (how == End::ConsoleFallsSilent ? "Console Not Answering" : "Link Cut") + "]";
    }

    // The user was told the editor's show was kept, and the last word of "DeviceControl" on it
    // has come.
    bool toldKept(int times)
    {
        return eventually([&] { return m_Warnings.count("WMID_SYNC_ERROR") >= times; })
            && m_DeviceControl->runOnThread([] {}) && m_Warnings.count("WMID_SYNC_ERROR") == times;
    }

    // The editor's fader changes the console was sent, gathered since the console began.
    bool consoleHasTheFaderFromTheEditor()
    {
        for (const std::string& change : m_Console->changesFromEditor())
            m_ChangesAtConsole.push_back(change);
        return std::any_of(m_ChangesAtConsole.begin(), m_ChangesAtConsole.end(),
            [](const std::string& path) { return path.find("Fader/Level") != std::string::npos; });
    }

    int keepAlivesAtConsole() const
    {
        const std::vector<std::string> events = m_Console->events();
        return static_cast<int>(std::count(events.begin(), events.end(), "KeepAlive"));
    }

    bool keptOnDisk() const
    {
        // A set put back or given up leaves the one it replaced for removal in the background.
        FILECACHE::BackgroundRemoval::instance().waitUntilIdle();
        std::error_code error;
        for (fs::recursive_directory_iterator entry(m_User, error);
             !error && entry != fs::recursive_directory_iterator(); entry.increment(error))
            if (entry->path().filename().string().find(".aside.") != std::string::npos)
                return true;
        return false;
    }

    // The disk as a crash leaves it, and back.
    void takeDiskImage(const fs::path& to) const
    {
        fs::remove_all(to);
        fs::copy(m_User, to, fs::copy_options::recursive);
    }
    void bringDiskImageBack(const fs::path& from) const
    {
        fs::remove_all(m_User);
        fs::copy(from, m_User, fs::copy_options::recursive);
    }

    std::unique_ptr<ZephraClientSyncThread> m_Link;
    std::unique_ptr<SyncTestConsole> m_Console;
    Finding m_ConsoleScenes;
    std::vector<std::string> m_ChangesAtConsole;
    SyncTest::LoopbackQuery m_Query { { "lan" } };
    OSSUPPORT::NetworkInterfaces m_Interfaces { m_Query, &vsockGetInterfaces, &SyncTest::editorApplication };
    WmsgTest::WarningRecorder m_Warnings;
};

// How a console sends its show, and how the synchronisation must end.
struct Pass {
    const char* name;
    uint32_t paceMs;
    uint32_t files; // handed over before it stops, the link kept alive
    uint32_t countersAfterFiles; // SyncTestConsole::kAllFiles: never
    uint32_t extraDanteFiles; // beyond what the editor's bank may hold
    uint32_t startsAfterMs; // after "Synchronized", on the editor's clock: the console's pass begins
    uint32_t settleMs; // the editor's; 0 for its own
    const char* told; // committed whole (null), or put back with one notice saying this
};

void PrintTo(const Pass& pass, std::ostream* out)
{
    *out << pass.name;
}

class ConsoleShowArrivesWhole : public ConsoleShowLink, public ::testing::WithParamInterface<Cut> { };
class ConsoleShowArrivesWholeFully : public ConsoleShowLink { };
class ConsoleShowArrivesWholeOrNot : public ConsoleShowLink, public ::testing::WithParamInterface<Pass> { };
class ConsoleShowArrivesWholeEdits : public ConsoleShowLink, public ::testing::WithParamInterface<bool> { };

// Cut at the step, the editor's show comes back whole, on the screens and after a crash there.
TEST_P(ConsoleShowArrivesWhole, TheEditorsShowComesBackWholeAndTheUserIsToldOnce)
{
    const Cut cut = GetParam();
    makeConsoleScenes();
    const Finding mine = editorShow();
    ASSERT_EQ(mine.count("Library/BankA/Mine.tz8p"), 1u) << describe(mine);
    const bool middle = cut.step == Step::MiddleOfAFile;
    const uint32_t files = cut.step == Step::Memories ? 0
        : cut.step == Step::FirstFile                 ? 1
        : middle                                      ? SyncTestConsole::kAllFiles
                                                      : 4;
    ASSERT_NO_FATAL_FAILURE(consoleWithItsShow(files));
    if (middle)
        m_Console->pauseInFile(kLargePreset);
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_NO_FATAL_FAILURE(reach(cut.step));
    EXPECT_NE(whatTheUserFinds(), mine) << "the console's show is arriving";
    EXPECT_TRUE(keptOnDisk()) << "not committed before the banks arrived";
    // A crash here: the disk as it is.
    m_Console->pause(true);
    takeDiskImage(m_Scratch / "crash");
    m_Console->pause(middle);
    EXPECT_EQ(m_Console->changesFromEditor(), std::vector<std::string>());

    ASSERT_NO_FATAL_FAILURE(end(cut.end));
    EXPECT_TRUE(toldKept(1));
    EXPECT_EQ(m_Warnings.lastText("WMID_SYNC_ERROR"), toldOn(cut.end));
    EXPECT_EQ(whatTheUserFinds(), mine) << describe(whatTheUserFinds());
    EXPECT_FALSE(keptOnDisk());
    if (m_Console)
        EXPECT_EQ(m_Console->changesFromEditor(), std::vector<std::string>());

    // The killed editor's next start.
    stopEditor();
    bringDiskImageBack(m_Scratch / "crash");
    startEditor();
    EXPECT_TRUE(toldKept(2));
    EXPECT_EQ(whatTheUserFinds(), mine) << describe(whatTheUserFinds());
    EXPECT_FALSE(keptOnDisk());
}

INSTANTIATE_TEST_SUITE_P(CutAt, ConsoleShowArrivesWhole,
    ::testing::Values(Cut { "AfterTheMemoriesBeforeAnyFile", Step::Memories, End::UserDisconnects },
        Cut { "AfterTheFirstFile", Step::FirstFile, End::ConsoleDropsTheLink },
        Cut { "InTheMiddleOfAFile", Step::MiddleOfAFile, End::ConsoleKilled },
        Cut { "AfterTheLastFileBeforeTheCountersCaughtUp", Step::LastFileBeforeTheCounters, End::ConsoleFallsSilent }),
    [](const ::testing::TestParamInfo<Cut>& info) { return std::string(info.param.name); });

// Arrived whole, the console's show replaces the editor's for good: every slot naming a file shows
// its title and recalls, and the console's data was not written.
TEST_F(ConsoleShowArrivesWholeFully, AWholeSynchronisationReplacesTheShowWithEverySlotTitled)
{
    makeConsoleScenes();
    const Finding mine = editorShow();
    ASSERT_NO_FATAL_FAILURE(consoleWithItsShow(SyncTestConsole::kAllFiles));
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_TRUE(eventually([&] { return !keptOnDisk(); })) << "committed once arrived";
    EXPECT_TRUE(everyFileArrived());
    const Finding consoles = whatTheUserFinds();
    EXPECT_EQ(consoles.at("fader"), "-300");
    std::set<std::string> titles;
    for (const auto& [slot, file] : m_ConsoleScenes) {
        const std::string shown = consoles.count(slot) ? consoles.at(slot) : "";
        EXPECT_EQ(shown.compare(0, file.size(), file), 0) << slot << ": " << shown;
        titles.insert(shown.substr(std::min(shown.size(), file.size() + 1)));
    }
    EXPECT_EQ(titles, (std::set<std::string> { "\"Console Two\"", "\"Console Five\"" }));
    EXPECT_EQ(consoles.count("Library/BankA/Mine.tz8p"), 0u);
    EXPECT_EQ(consoles.count(std::string("Library/BankA/") + kLargePreset), 1u);

    // A recall of a slot goes to the console, which recalls it. The link carries one event at a
    // time and drops one asked for meanwhile: asked again until it went.
    const auto recalledAtConsole = [&] {
        for (const auto& [name, text] : m_Console->eventsWithTexts())
            if (name == "RecallScene" && text == "NUMBER:A01")
                return true;
        return false;
    };
    EXPECT_TRUE(eventually([&] {
        int32_t recalled = -1;
        m_DeviceControl->runOnThread([&] {
            ZEPHRA::ZephraSceneList* list = ZEPHRA::ZephraSceneListFacade().getSceneList(0);
            recalled = list->recall(list->getHandleByKey("A01"), 0);
        });
        return recalled >= 0 && eventually(recalledAtConsole, std::chrono::milliseconds(500));
    })) <<
        [&] {
            std::string seen;
            for (const auto& [name, text] : m_Console->eventsWithTexts())
                seen += name + "(" + text + ") ";
            return seen + linkLog();
        }();
    EXPECT_EQ(m_Console->changesFromEditor(), std::vector<std::string>());

    ASSERT_NO_FATAL_FAILURE(end(End::UserDisconnects));
    EXPECT_EQ(whatTheUserFinds(), consoles);
    stopEditor();
    startEditor();
    EXPECT_EQ(whatTheUserFinds(), consoles);
    EXPECT_EQ(m_Warnings.count("WMID_SYNC_ERROR"), 0);
    EXPECT_NE(consoles, mine);
}

// After the arrival, a console file the editor turns away (a bank over its limit) is told once,
// named, and the link and the console's show stay.
TEST_F(ConsoleShowArrivesWholeFully, AFileTurnedAwayLaterIsToldOnceAndTheLinkStays)
{
    makeConsoleScenes();
    editorShow();
    ASSERT_NO_FATAL_FAILURE(consoleWithItsShow(SyncTestConsole::kAllFiles));
    for (int i = 0; i < 20; ++i)
        std::ofstream(m_Console->bankFolder(4) + "/Dante" + std::to_string(i) + ".tz8p") << "dante";
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_TRUE(eventually([&] { return !keptOnDisk(); })) << linkLog();

    std::ofstream(m_Console->bankFolder(4) + "/Dante20.tz8p") << "dante";
    ASSERT_TRUE(eventually([&] { return m_Warnings.count("WMID_SYNC_ERROR") >= 1; })) << linkLog();
    EXPECT_EQ(m_Warnings.lastText("WMID_SYNC_ERROR"), "Sync Error! [Dante20.tz8p Refused, No Room]");
    // Told once: the editor has gone on (two keep-alives) since.
    const int keepAlives = keepAlivesAtConsole();
    ASSERT_TRUE(eventually([&] { return keepAlivesAtConsole() >= keepAlives + 2; }));
    EXPECT_EQ(m_Warnings.count("WMID_SYNC_ERROR"), 1);
    EXPECT_EQ(editorState(), 6);
    EXPECT_EQ(whatTheUserFinds().at("fader"), "-300");
}

// What the lists of the banks show the user, as the screens read them: per scene slot of banks
// A and B its file, whether it holds a scene, its protect mark, title, comment and date, and
// whether it recalls; per library bank each preset with its date and whether it opens.
class ACutLeavesTheListTrue : public ConsoleShowLink,
                              public ::testing::WithParamInterface<std::tuple<Cut, bool>> {
protected:
    using Lists = std::map<std::string, std::string>;

    static Lists listsTheUserSees()
    {
        static constexpr const char* kColumns[] = { "DataType", "Protect", "Title", "Comment", "TimeStamp/Year",
            "TimeStamp/Month", "TimeStamp/Day", "TimeStamp/Hour", "TimeStamp/Minute", "TimeStamp/Second" };
        Lists lists;
        MMSFUNC::MMSAddress name(fields(), FC::kSceneListRow, nullptr, "Bank/Info/FileName");
        for (int32_t bank = 0; bank < ZEPHRA::ZephraSceneListFacade::kBankCount; ++bank) {
            ZEPHRA::ZephraSceneList* list = ZEPHRA::ZephraSceneListFacade().getSceneList(bank);
            for (int32_t number = 0; number < 100; ++number) {
                name.setIndices(bank, number, 0, 0, 0);
                std::string row = textOf(name.value());
                for (const char* column : kColumns) {
                    MMSFUNC::MMSAddress cell(
                        fields(), FC::kSceneStatusRow, nullptr, (std::string("Bank/Info/") + column).c_str());
                    cell.setIndices(bank, number, 0, 0, 0);
                    row += " " + textOf(cell.value());
                }
                char key[8];
                std::snprintf(key, sizeof key, "%c%02d", 'A' + bank, number);
                if (list->getHandleByKey(key).isValid())
                    row += " recalls";
                if (row.find_first_not_of(" 0") != std::string::npos)
                    lists["scene " + std::to_string(bank) + "/" + std::to_string(number)] = row;
            }
        }
        for (int32_t bank = 0; bank < ZEPHRA::ZephraLibraryListFacade::kBankCount; ++bank) {
            ZEPHRA::ZephraLibraryList* list = ZEPHRA::ZephraLibraryListFacade().getLibraryList(bank);
            for (int32_t position = 0; position < static_cast<int32_t>(list->getSlotCount()); ++position) {
                const MMSFUNC::ListItemHandle item = list->getHandle(position);
                if (!item.isValid())
                    continue;
                FILECACHE::FileTimeStamp stamp;
                list->getTimeStamp(item, stamp, false);
                lists["library " + std::to_string(bank) + "/" + list->getFileName(item)]
                    = std::to_string(stamp.year) + "-" + std::to_string(stamp.month) + "-" + std::to_string(stamp.day)
                    + " " + std::to_string(stamp.hour) + ":" + std::to_string(stamp.minute) + ":"
                    + std::to_string(stamp.second) + (list->isItemInitialized(item) ? " opens" : "");
            }
        }
        return lists;
    }

    Lists onDeviceControl(const std::function<void()>& first = {})
    {
        Lists lists;
        EXPECT_TRUE(m_DeviceControl->runOnThread([&] {
            if (first)
                first();
            lists = listsTheUserSees();
        }));
        return lists;
    }

    // What the lists show once the folders' changes have reached them.
    Lists listsAfterTheirWatches()
    {
        FILECACHE::BackgroundRemoval::instance().waitUntilIdle();
        return onDeviceControl([] {
            for (int32_t bank = 0; bank < ZEPHRA::ZephraSceneListFacade::kBankCount; ++bank)
                ZEPHRA::ZephraSceneListFacade().getSceneList(bank)->checkModification(0);
            for (int32_t bank = 0; bank < ZEPHRA::ZephraLibraryListFacade::kBankCount; ++bank)
                ZEPHRA::ZephraLibraryListFacade().getLibraryList(bank)->checkModification();
        });
    }

    // The lists read again from the disk, as a start reads them.
    Lists listsReadAgain()
    {
        return onDeviceControl([] {
            for (int32_t bank = 0; bank < ZEPHRA::ZephraSceneListFacade::kBankCount; ++bank)
                ZEPHRA::ZephraSceneListFacade().getSceneList(bank)->reload();
            for (int32_t bank = 0; bank < ZEPHRA::ZephraLibraryListFacade::kBankCount; ++bank)
                ZEPHRA::ZephraLibraryListFacade().getLibraryList(bank)->reload();
        });
    }

    // The editor holds the console's show already, as after an earlier synchronisation from it:
    // its scenes in the same slots under the same names, and its presets.
    void editorWithTheConsolesNames()
    {
        startEditor();
        storeScene(1, "Console Two");
        storeScene(4, "Console Five");
        storePreset("Console Preset");
        for (const auto& [bank, copy] : { std::make_pair(0, "console"), std::make_pair(1, "consolePresets") }) {
            fs::create_directories(m_Scratch / copy);
            for (const auto& entry : fs::directory_iterator(m_User / kBanks[bank]))
                fs::copy_file(entry.path(), m_Scratch / copy / entry.path().filename());
        }
        stopEditor();
        std::ofstream(m_User / kBanks[1] / "Console.tz8p") << "console";
        ComctrlTest::writeBytes((m_User / kBanks[1] / kLargePreset).string(), ComctrlTest::patternBytes(64 * 1024));
        startEditor();
    }

    // Every scene file of bank A is named by a slot: none is left for the next start to remove.
    std::vector<std::string> unnamedSceneFiles()
    {
        std::set<std::string> named;
        for (const auto& [slot, row] : onDeviceControl())
            if (slot.rfind("scene 0/", 0) == 0)
                named.insert(row.substr(0, row.find(' ')));
        std::vector<std::string> unnamed;
        for (const std::string& file : ComctrlTest::entryNames((m_User / kBanks[0]).string()))
            if (named.count(file) == 0 && file.find('.') != std::string::npos)
                unnamed.push_back(file);
        return unnamed;
    }
};

// Cut at any step before the console's show has arrived whole, with an editor show of its own
// names or of the console's: every list shows what it showed before the synchronisation began,
// as a start reads it from the disk, and a store into a slot that held a scene replaces it.
TEST_P(ACutLeavesTheListTrue, EveryListShowsWhatItShowedBefore)
{
    const auto& [cut, consolesNames] = GetParam();
    if (consolesNames) {
        editorWithTheConsolesNames();
    } else {
        makeConsoleScenes();
        editorShow();
        storePreset("Mine Preset");
    }
    const Lists before = onDeviceControl();
    ASSERT_EQ(before.size(), 3u) << "two scenes and a preset" << describe(before);
    const bool middle = cut.step == Step::MiddleOfAFile;
    const uint32_t files = cut.step == Step::Memories ? 0
        : cut.step == Step::FirstFile                 ? 2
        : middle                                      ? SyncTestConsole::kAllFiles
                                                      : consolesNames ? 5
                                                                      : 4;
    ASSERT_NO_FATAL_FAILURE(consoleWithItsShow(files));
    // The console's preset of the editor's name goes with its others.
    for (const std::string& name : ComctrlTest::entryNames((m_Scratch / "consolePresets").string()))
        fs::copy_file(m_Scratch / "consolePresets" / name, m_Console->bankFolder(2) + "/" + name,
            fs::copy_options::skip_existing);
    if (middle)
        m_Console->pauseInFile(kLargePreset);
    ASSERT_NO_FATAL_FAILURE(connect());
    // Files of the editor's names count as arrived only once its own are aside.
    ASSERT_TRUE(eventually([&] { return keptOnDisk(); }));
    ASSERT_NO_FATAL_FAILURE(reach(cut.step));
    ASSERT_NO_FATAL_FAILURE(end(cut.end));
    EXPECT_TRUE(toldKept(1));
    EXPECT_EQ(m_Warnings.lastText("WMID_SYNC_ERROR"), toldOn(cut.end));

    EXPECT_EQ(listsAfterTheirWatches(), before);
    EXPECT_EQ(listsReadAgain(), before);

    const std::string replaced = before.count("scene 0/1") ? "scene 0/1" : "scene 0/0";
    ASSERT_EQ(before.count(replaced), 1u) << "a slot with a scene";
    storeScene(static_cast<uint32_t>(std::stoi(replaced.substr(8))), "Stored Over");
    EXPECT_EQ(unnamedSceneFiles(), std::vector<std::string>());
    EXPECT_NE(onDeviceControl().at(replaced).find("Stored Over"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(CutAt, ACutLeavesTheListTrue,
    ::testing::Combine(
        ::testing::Values(Cut { "BeforeTheFirstFile", Step::Memories, End::UserDisconnects },
            Cut { "AfterSomeFiles", Step::FirstFile, End::ConsoleDropsTheLink },
            Cut { "InAFile", Step::MiddleOfAFile, End::ConsoleKilled },
            Cut { "AfterTheLastFileBeforeTheCommit", Step::LastFileBeforeTheCounters, End::ConsoleFallsSilent }),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<Cut, bool>>& info) {
        return std::string(std::get<0>(info.param).name)
            + (std::get<1>(info.param) ? "WithTheConsolesNames" : "WithItsOwnNames");
    });

// However the console paces its files and its counters, the show ends committed whole or put back
// with one notice: never committed half-arrived, never left waiting.
TEST_P(ConsoleShowArrivesWholeOrNot, TheShowIsCommittedWholeOrPutBackWithOneNotice)
{
    const Pass pass = GetParam();
    constexpr uint32_t kStallMs = 5000;
    static_assert(kStallMs > 2 * 400, "a pause between files is no stall");
    ZephraClientSyncThread::setArrivalTimesForTests(pass.settleMs, pass.startsAfterMs > 0 ? 0 : kStallMs);
    makeConsoleScenes();
    const Finding mine = editorShow();
    ASSERT_NO_FATAL_FAILURE(consoleWithItsShow(pass.files));
    m_Console->sendBanks(pass.startsAfterMs > 0 ? 0 : pass.paceMs, pass.files);
    m_Console->reportCountersAfter(pass.countersAfterFiles);
    for (uint32_t i = 0; i <= pass.extraDanteFiles; ++i)
        std::ofstream(m_Console->bankFolder(4) + "/Dante" + std::to_string(i) + ".tz8p") << "dante";
    ASSERT_NO_FATAL_FAILURE(connect());
    if (pass.startsAfterMs > 0) {
        // Past the editor's settling time, within its stall bound: the editor has kept watching
        // (the console has had keep-alives since), its show not committed empty.
        const int keepAlives = keepAlivesAtConsole();
        SyncTest::g_clockOffset += pass.startsAfterMs;
        ASSERT_TRUE(eventually([&] { return keepAlivesAtConsole() >= keepAlives + 2; }));
        // What "Sync" told "DeviceControl" meanwhile has been handled.
        ASSERT_TRUE(m_DeviceControl->runOnThread([] {}));
        EXPECT_TRUE(keptOnDisk()) << linkLog();
        m_Console->sendBanks(pass.paceMs, pass.files);
    }

    if (pass.told == nullptr) {
        ASSERT_TRUE(eventually([&] { return !keptOnDisk(); })) << linkLog();
        EXPECT_TRUE(everyFileArrived());
        EXPECT_EQ(editorState(), 6);
        EXPECT_EQ(whatTheUserFinds().at("fader"), "-300");
        EXPECT_EQ(m_Warnings.count("WMID_SYNC_ERROR"), 0);
    } else {
        EXPECT_TRUE(eventually([&] { return editorState() == 0; })) << linkLog();
        EXPECT_TRUE(toldKept(1));
        EXPECT_TRUE(std::regex_match(m_Warnings.lastText("WMID_SYNC_ERROR"), std::regex(pass.told)))
            << m_Warnings.lastText("WMID_SYNC_ERROR");
        EXPECT_EQ(whatTheUserFinds(), mine) << describe(whatTheUserFinds());
        EXPECT_FALSE(keptOnDisk());
    }
    EXPECT_EQ(m_Console->changesFromEditor(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Paces, ConsoleShowArrivesWholeOrNot,
    ::testing::Values(Pass { "PausesLongerThanTheSettle", 400, SyncTestConsole::kAllFiles, 0, 0, 0, 150, nullptr },
        // Without counters the end of its files is its word: the settle is longer than its pauses.
        Pass { "CountersLate", 400, SyncTestConsole::kAllFiles, 2, 0, 0, 1500, nullptr },
        Pass { "CountersWithheld", 100, SyncTestConsole::kAllFiles, SyncTestConsole::kAllFiles, 0, 0, 1500, nullptr },
        Pass { "StartsThreeSecondsLate", 100, SyncTestConsole::kAllFiles, 0, 0, 3000, 0, nullptr },
        Pass { "StallsWithTheLinkAlive", 100, 2, 0, 0, 0, 150,
            R"(Sync Error! \[Not Completed, Show Kept: Console Not Answering\])" },
        Pass { "AFileIsTurnedAway", 50, SyncTestConsole::kAllFiles, 0, 20, 0, 150,
            R"(Sync Error! \[Not Completed, Show Kept: Dante\d+\.tz8p Refused, No Room\])" }),
    [](const ::testing::TestParamInfo<Pass>& info) { return std::string(info.param.name); });

// A fader moved while the console's show arrives is held: it reaches the console once the show
// has arrived, or goes with it when a cut puts the editor's show back; neither end has it alone.
// A recall asked for meanwhile is refused like a store: the console never recalls it.
TEST_P(ConsoleShowArrivesWholeEdits, AFaderMovedWhileTheShowArrivesIsHeldUntilItHasArrived)
{
    const bool arrives = GetParam();
    makeConsoleScenes();
    const Finding mine = editorShow();
    ASSERT_NO_FATAL_FAILURE(consoleWithItsShow(1));
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_NO_FATAL_FAILURE(reach(Step::FirstFile));
    setFader(-150);
    // As a scene list asks the link for a recall on the console.
    const int refused = m_Warnings.count("WMID_SCENEOPE_REFUSED");
    ASSERT_EQ(command("Scene", { { "Operation", "Recall" }, { "Status", "Start" }, { "NumberString", "A01" } })
                  .sendWithWaitingTo("Sync"),
        0);
    EXPECT_TRUE(eventually([&] { return m_Warnings.count("WMID_SCENEOPE_REFUSED") > refused; }));
    const auto recalledAtConsole = [&] {
        const std::vector<std::string> events = m_Console->events();
        return std::count(events.begin(), events.end(), "RecallScene") > 0;
    };
    // The editor has gone on sending (two keep-alives) since: the move was not sent meanwhile.
    const int keepAlives = keepAlivesAtConsole();
    ASSERT_TRUE(eventually([&] { return keepAlivesAtConsole() >= keepAlives + 2; }));
    EXPECT_FALSE(consoleHasTheFaderFromTheEditor());

    if (arrives) {
        m_Console->sendBanks(kPaceMs, SyncTestConsole::kAllFiles);
        ASSERT_TRUE(eventually([&] { return !keptOnDisk(); })) << linkLog();
        EXPECT_TRUE(eventually([&] { return consoleHasTheFaderFromTheEditor(); }));
        EXPECT_EQ(whatTheUserFinds().at("fader"), "-150");
        EXPECT_FALSE(recalledAtConsole());
    } else {
        ASSERT_NO_FATAL_FAILURE(end(End::UserDisconnects));
        EXPECT_TRUE(toldKept(1));
        EXPECT_EQ(whatTheUserFinds(), mine) << describe(whatTheUserFinds());
        EXPECT_FALSE(consoleHasTheFaderFromTheEditor());
        EXPECT_FALSE(recalledAtConsole());
    }
}

INSTANTIATE_TEST_SUITE_P(EndingIn, ConsoleShowArrivesWholeEdits, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "Arrival" : "Cut"); });

} // namespace
