/*
 * Types command lines into the debug console over an in-memory channel and checks both the text
 * that comes back and the messages that reach the threads behind each module. The fixture starts
 * recording threads under the names the modules send to, puts a fixed interface list in place of
 * the real one, and strips echo and prompt so that a test compares a command's own text.
 * Table-driven tests type one line per case, look for the refusal and compare the recorded
 * messages, clearing the recorder first because messages stay there between cases. Two tests need
 * more: one runs a discovery listener with a test device, the other fills a thread's queue until
 * sending fails.
 */
#include "dbgc/modules/dbgc_ModuleTable.h"

#include "KSDP/ksdp_ports.h"
#include "TMS/TMSResult.h"
#include "TMS/ThreadRepository.h"
#include "TmsTestSupport.h"
#include "ZephraCore/IZephraKSDPCallback.h"
#include "ZephraCore/KSDPDeviceInfo.h"
#include "ZephraCore/ZephraKSDPListener.h"
#include "ZephraCore/ZephraNetworkPorts.h"
#include "lib/KSDP/KsdpTestSupport.h"
#include "lib/KSDP/UdpTestSockets.h"
#include "ossupport/NetworkInterfaces.h"
#include "support/ConsoleThreads.h"
#include "support/MemoryLowIO.h"
#include "vcom/vsock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using ConsoleThreadsTest::Message;

// The same 32 bits shown twice: 0x80000000 read as a signed number is -2147483648. Tests search
// for this text in an answer or put the "Error: Module=..." part in front of it.
const std::string kRefused = "ResultCode=-2147483648(0x80000000)\n";

// A switch for the free function below, which has no fixture to ask. The test that sets it does
// not set it back, so SetUp does.
bool g_interfacesFail = false;

// The order of the entries matters: the sync commands number them from 1, so eth0 is interface 1
// and eth1 is interface 2. On failure the list is left untouched.
int32_t twoInterfaces(std::vector<OSSUPPORT::InterfaceName>* list)
{
    if (g_interfacesFail)
        return static_cast<int32_t>(0x80000000);
    list->push_back({ "eth0", "Wired 0" });
    list->push_back({ "eth1", "Wired 1" });
    return 0;
}

class Owner : public DBGC::IDebugConsoleCallback {
public:
    int32_t requestService(DBGC::DebugConsole*) override { return 0; }
};

// The console's own table on an in-memory channel, with a recording "Sync" thread.
class ModulesTest : public TmsTest::TmsFixture {
protected:
    void SetUp() override
    {
        TmsFixture::SetUp();
        g_interfacesFail = false;
        // The old source is saved before the first ASSERT here. gtest still runs TearDown after a
        // fatal failure in SetUp, and TearDown puts back whatever m_previousSource holds.
        m_previousSource = ZEPHRA::setInterfaceListSource(&twoInterfaces);
        // The names must match the ones the modules send to: "/dsp" reaches "DSP", "/slotctrl"
        // reaches "SlotControl" and "/initialize" reaches "DeviceControl". A thread started under
        // another name would leave its recorder empty.
        ASSERT_EQ(m_sync.start("Sync"), 0);
        ASSERT_EQ(m_dsp.start("DSP"), 0);
        ASSERT_EQ(m_hui.start("HUI"), 0);
        ASSERT_EQ(m_slot.start("SlotControl"), 0);
        ASSERT_EQ(m_deviceControl.start("DeviceControl"), 0);
        ASSERT_EQ(m_console.initialize(&m_owner, &m_channel, DBGC::consoleModules(), DBGC::kConsoleModuleCount), 0);
    }
    void TearDown() override { ZEPHRA::setInterfaceListSource(m_previousSource); }

    // The console's answer to one line, without its echo and the prompt after it.
    std::string run(const std::string& line)
    {
        // Old output has to go first, because the echo is expected at offset 0 of what follows.
        m_channel.clearOutput();
        m_channel.type(line + "\r");
        std::string text = m_channel.output();
        // The line is ended with a carriage return alone, but the console echoes that as "\r\n".
        const std::string echo = line + "\r\n";
        EXPECT_EQ(text.find(echo), 0u) << text;
        text.erase(0, echo.size());
        // The module name is read after the command has run, so a line that changes the current
        // module is still matched with the prompt it leaves behind.
        const std::string prompt = std::string(m_console.currentModuleName()) + ">";
        EXPECT_GE(text.size(), prompt.size());
        text.erase(text.size() - prompt.size());
        return text;
    }

    ConsoleThreadsTest::RecordingThread& recorder(const std::string& name)
    {
        if (name == "DSP")
            return m_dsp;
        if (name == "HUI")
            return m_hui;
        // Any name but the three above yields the DeviceControl recorder, "Sync" included. A case
        // for a further thread needs its own branch, or it would check the wrong recorder.
        return name == "SlotControl" ? m_slot : m_deviceControl;
    }

    ZEPHRA::InterfaceListSource m_previousSource = nullptr;
    ConsoleThreadsTest::RecordingThread m_sync;
    ConsoleThreadsTest::RecordingThread m_dsp;
    ConsoleThreadsTest::RecordingThread m_hui;
    ConsoleThreadsTest::RecordingThread m_slot;
    ConsoleThreadsTest::RecordingThread m_deviceControl;
    // The console is given the addresses of the owner and the channel. Members are destroyed in
    // reverse order, so with this order the console goes before both of them.
    Owner m_owner;
    DbgcTest::MemoryLowIO m_channel;
    DBGC::DebugConsole m_console;
};

// Pins the order of the modules as well as their names. The loop runs to the table's own count and
// not to the size of the array, so a new module needs its name added here at the same position.
TEST_F(ModulesTest, TheTableHoldsElevenModulesAndAnUnknownRecPlayWordIsRefused)
{
    const char* names[]
        = { "Top", "Thread", "Dsp", "Hui", "Scene", "Library", "Initialize", "RecPlay", "Sync", "SlotCtrl", "Mms" };
    for (uint32_t i = 0; i < DBGC::kConsoleModuleCount; ++i)
        EXPECT_STREQ(DBGC::consoleModules()[i].name, names[i]);
    for (const char* line : { "/recplay x" })
        EXPECT_NE(run(line).find(kRefused), std::string::npos) << line;
}

// The whole answer is compared, so the column spacing and the closing blank line count as much as
// the words.
TEST_F(ModulesTest, ThreadHelpIsVerbatim)
{
    EXPECT_EQ(run("/thread ?"),
        "Thread Command help -----------------\n"
        " (STA_IDX:start index, END_IDX:end index)\n"
        "help | ?                                                :help\n"
        "tlist                                                   :thread list\n"
        "tlog  {ThreadName|TaskID} [STA_IDX(dec)] [END_IDX(dec)] :thread log\n"
        "tlogc {ThreadName|TaskID}                               :thread log clear\n"
        "\n");
}

TEST_F(ModulesTest, TlistShowsEveryThreadAndCountsLoopsSinceTheLastList)
{
    const std::string first = run("/thread tlist");
    EXPECT_EQ(first.find("  [ ThreadName ] [TaskID] [LogSize] [ElapseCount] [Status]\n"), 0u) << first;
    // Built between the two listings, so the log size is the current one. "Sync" is padded to 16
    // characters and the loop count is right-aligned in 10. That count is expected to be 0, as
    // nothing is sent to the thread between the first listing and the second.
    char row[128];
    std::snprintf(row, sizeof(row), "  %-16s %4d        %2d     %10d   %-s\n", "Sync", m_sync.getTaskId(),
        static_cast<int32_t>(m_sync.getLogger().getCount()), 0, "STOP");
    EXPECT_NE(run("/thread tlist").find(row), std::string::npos) << row;
}

TEST_F(ModulesTest, TlogPrintsARangeOfAThreadsLog)
{
    run("/thread tlogc Sync");
    for (int i = 0; i < 40; ++i)
        m_sync.getLogger().keepLine(("line " + std::to_string(i) + "\n").c_str());
    std::string all = "[THREAD:Sync]\n";
    for (int i = 0; i < 40; ++i) {
        char line[32];
        std::snprintf(line, sizeof(line), "%02d)line %d\n", i, i);
        all += line;
    }
    // An end past the last line is cut to the log: 0 to 999 gives all 40 lines, 00 to 39.
    EXPECT_EQ(run("/thread tlog Sync 0 999"), all);
    EXPECT_EQ(run("/thread tlog Sync 38"), "[THREAD:Sync]\n38)line 38\n39)line 39\n");
    // A task ID works in place of the name, and both ends belong to the range: 3 to 4 gives two
    // lines.
    EXPECT_EQ(
        run("/thread tlog " + std::to_string(m_sync.getTaskId()) + " 3 4"), "[THREAD:Sync]\n03)line 3\n04)line 4\n");

    // Refused are a start after the end, IDs no thread is expected to have, missing arguments and
    // indexes that are not numbers. 65536 would turn into 0 if it were cut to 16 bits, so it shows
    // that the ID is checked at full width. The answer is compared whole: no thread heading may
    // come before the error.
    for (const char* line : { "/thread tlog Sync 5 2", "/thread tlog 12345", "/thread tlog 65536", "/thread tlog",
             "/thread tlog Sync x", "/thread tlog Sync 0 y", "/thread tlogc" })
        EXPECT_EQ(run(line), "Error: Module=thread, " + kRefused) << line;
}

TEST_F(ModulesTest, TlogcEmptiesTheLog)
{
    // Puts a line in the log first, so that the count of 0 afterwards comes from the command.
    m_sync.log("something\n");
    EXPECT_EQ(run("/thread tlogc Sync"), "[THREAD:Sync] logs clear\n");
    EXPECT_EQ(m_sync.getLogger().getCount(), 0u);
    // An unknown name is not refused here. The command goes to a thread called "NullThread" and
    // reports success, whereas "tlog" with an unknown ID gives an error.
    EXPECT_EQ(run("/thread tlogc Nobody"), "[THREAD:NullThread] logs clear\n");
}

TEST_F(ModulesTest, SyncHelpAndInterfaces)
{
    EXPECT_EQ(run("/sync help"),
        "help | ?                 : This help\n"
        "interface                : List-up all ethernet interfaces.\n"
        "setinterface [nnn]       : Decide a interface to discover consoles. [nnn]=Interface number\n"
        "discover                 : Discover consoles.\n"
        "connect [dev] [to/from]  : Connect to [dev]. [dev]=DeviceName, [to/from]=Sync Direction\n"
        "disconnect               : Disconnect\n"
        "libsync [sw]             : Synchronize library. [sw]=\"on\" or \"off\"\n"
        "\n");
    // Numbers start at 1 and follow the order in which twoInterfaces adds its entries. The
    // description comes first and the system name after the equals sign.
    EXPECT_EQ(run("/sync interface"),
        "  [ 1]: Wired 0                        = eth0\n"
        "  [ 2]: Wired 1                        = eth1\n");
    // Switched on only now, since the listing above needs the same source to succeed.
    g_interfacesFail = true;
    EXPECT_EQ(run("/sync interface"), "Error: Module=sync, " + kRefused);
}

// The two results are independent: a line may be accepted and still send nothing, as "setinterface
// 0" does. Each case therefore states both whether the refusal text appears and which messages
// arrive.
struct SyncCase {
    const char* line;
    bool refused;
    std::vector<Message> sent;
};

TEST_F(ModulesTest, SyncCommandsSendTheirMessages)
{
    // Interface 2 is the second entry, eth1; 0 and 3 lie outside 1 to 2 and are dropped without a
    // refusal. "libsync" takes "ON" in capitals as on, and "yes", like other words it does not
    // know, as off. "connect" is refused when the direction is missing or unknown; with a good
    // direction but no device found, it sends nothing and reports no error.
    const SyncCase cases[] = {
        { "/sync setinterface 2", false, { { { "CommandName", "SetInterface" }, { "Interface", "eth1" } } } },
        { "/sync setinterface 0", false, {} },
        { "/sync setinterface 3", false, {} },
        { "/sync setinterface", true, {} },
        { "/sync libsync ON", false, { { { "CommandName", "LibSync" }, { "Switch", "On" } } } },
        { "/sync libsync yes", false, { { { "CommandName", "LibSync" }, { "Switch", "Off" } } } },
        { "/sync libsync", true, {} },
        { "/sync disconnect", false, { { { "CommandName", "Disconnect" } } } },
        { "/sync connect Desk sideways", true, {} },
        { "/sync connect Desk", true, {} },
        { "/sync connect Desk to", false, {} },
        { "/sync discover", false, {} },
        { "/sync bogus", true, {} },
    };
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Without this, messages from the case before would be compared with this one's.
        m_sync.clear();
        const std::string answer = run(c.line);
        EXPECT_EQ(answer.find(kRefused) != std::string::npos, c.refused) << answer;
        EXPECT_EQ(m_sync.messages(c.sent.size()), c.sent);
    }
}

// The listener is given a callback, but the test asks for the service list itself, so the events
// need no handling.
class QuietDiscovery : public ZEPHRA::IZephraKSDPCallback {
public:
    void onDiscoveryEvent(const KsdpServiceRecord*, int32_t) override { }
};

// The editor registers its own family's service type only; the other family's "_kpax-pz" is
// listened for here as well, to show that discovery and connect leave it out.
TEST_F(ModulesTest, DiscoverAndConnectTakeOnlyConsolesOfThisFamilysServiceType)
{
    const char* const otherFamily = "_kpax-pz";
    ASSERT_EQ(vsockStart(), VSOCK_OK);
    // The listener and the test device have to use the same port to meet; a free one keeps the
    // test apart from other discovery traffic on the machine.
    const uint16_t port = UdpTest::freeUdpPort();
    KSDP::setDiscoveryPortForTests(port);
    ZEPHRA::ZephraKSDPListener& listener = ZEPHRA::ZephraKSDPListener::getInstance();
    QuietDiscovery callback;
    {
        KsdpTest::TestDevice device(port);
        ASSERT_TRUE(device.isReady());
        ASSERT_EQ(listener.initialize(ZEPHRA::ZephraKSDPListener::kMakerName, "TZ8", &callback), 0);
        ASSERT_EQ(listener.setAddress("127.0.0.1", "255.0.0.0"), 0);
        const uint8_t mac[6] = { 0x02, 0x00, 0x5E, 0x10, 0x20, 0x30 };
        ASSERT_EQ(listener.setMacAddress(mac, sizeof(mac)), 0);
        ASSERT_EQ(listener.addService(ZEPHRA::ZephraKSDPListener::kServiceType, "lo", "LISTENER"), 0);
        ASSERT_EQ(listener.addService(otherFamily, "lo", "LISTENER"), 0);
        ASSERT_EQ(listener.start(), 0);
        // The first search shows that the listener is running before anything is announced. A UDP
        // datagram sent too early is lost and nobody repeats it.
        ASSERT_FALSE(device.nextSearch().empty());
        ASSERT_TRUE(device.send(KsdpTest::announcement(
            ZEPHRA::ZephraKSDPListener::kServiceType, "10.0.0.7", { "Korvan", "TZ8", "Desk", "Stage" })));
        ASSERT_TRUE(device.send(KsdpTest::announcement(otherFamily, "10.0.0.9", { "Korvan", "PZ", "Other", "Side" })));
        // Both devices must be known before the console is asked. Otherwise the missing "Other" in
        // the answer could just mean that its announcement had not arrived yet.
        ASSERT_TRUE(KsdpTest::waitUntil([&] {
            std::vector<ZEPHRA::KSDPDeviceInfo> all;
            return listener.getServiceList(&all, nullptr) == 0 && all.size() == 2;
        }));

        const std::string listed = run("/sync discover");
        EXPECT_NE(listed.find("  [Desk                            ]: 10.0.0.7 "), std::string::npos) << listed;
        EXPECT_EQ(listed.find("Other"), std::string::npos) << listed;

        m_sync.clear();
        // "Other" is in the listener's list at this point, so the silence comes from its service
        // type and not from an unknown name.
        run("/sync connect Other to");
        EXPECT_TRUE(m_sync.messages(0).empty());
        // The recorder needs no second clearing, as the line before sent nothing. "from" becomes
        // the direction "ServerToClient", and the target is the address from the announcement and
        // not the device name.
        run("/sync connect Desk from");
        EXPECT_EQ(m_sync.messages(1),
            (std::vector<Message> {
                { { "CommandName", "Connect" }, { "TargetIP", "10.0.0.7" }, { "Direction", "ServerToClient" } } }));
    }
    // The listener is shared by the whole process, so the services and the port set above are
    // taken back here for the tests that follow.
    listener.stop();
    listener.removeService(ZEPHRA::ZephraKSDPListener::kServiceType, nullptr, "LISTENER");
    listener.removeService(otherFamily, nullptr, "LISTENER");
    listener.release();
    KSDP::setDiscoveryPortForTests(0);
    EXPECT_EQ(vsockStop(), VSOCK_OK);
}

// Like SyncCase, with the name of the receiving thread added; recorder() turns that name into the
// fixture's member.
struct ForwardCase {
    const char* line;
    const char* thread;
    bool refused;
    std::vector<Message> sent;
};

TEST_F(ModulesTest, ForwardingModulesSendTheirMessages)
{
    // "/dsp" passes on at most three parameters, so the 4 after "ha_min 1 2 3" is dropped, and
    // with "mtrig" it leaves unused ones out. "/hui" sends an empty Parameter3 instead.
    // "/initialize" ignores case and sends its own spelling: "INIT System" gives "Initialize" and
    // "System". Backup takes "system" alone and adds an empty Reason, while "init" needs one of
    // its three targets.
    const ForwardCase cases[] = {
        { "/dsp mtrig", "DSP", false, { { { "CommandName", "mtrig" } } } },
        { "/dsp ha_min 1 2 3 4", "DSP", false,
            { { { "CommandName", "ha_min" }, { "Parameter1", "1" }, { "Parameter2", "2" }, { "Parameter3", "3" } } } },
        { "/hui LED PNFD 4095", "HUI", false,
            { { { "CommandName", "LED" }, { "Parameter1", "PNFD" }, { "Parameter2", "4095" },
                { "Parameter3", "" } } } },
        { "/slotctrl scp_sever_list x", "SlotControl", false,
            { { { "CommandName", "scp_sever_list" }, { "Parameter1", "x" } } } },
        { "/initialize init current", "DeviceControl", false,
            { { { "CommandName", "Initialize" }, { "Target", "Current" } } } },
        { "/initialize init all", "DeviceControl", false,
            { { { "CommandName", "Initialize" }, { "Target", "All" } } } },
        { "/initialize INIT System", "DeviceControl", false,
            { { { "CommandName", "Initialize" }, { "Target", "System" } } } },
        { "/initialize backup system", "DeviceControl", false,
            { { { "CommandName", "Backup" }, { "Target", "System" }, { "Reason", "" } } } },
        { "/initialize init", "DeviceControl", true, {} },
        { "/initialize init everything", "DeviceControl", true, {} },
        { "/initialize backup current", "DeviceControl", true, {} },
    };
    for (const ForwardCase& c : cases) {
        SCOPED_TRACE(c.line);
        ConsoleThreadsTest::RecordingThread& thread = recorder(c.thread);
        thread.clear();
        const std::string answer = run(c.line);
        EXPECT_EQ(answer.find(kRefused) != std::string::npos, c.refused) << answer;
        EXPECT_EQ(thread.messages(c.sent.size()), c.sent);
    }
}

TEST_F(ModulesTest, ForwardingModulesHelpAndMissingArguments)
{
    // Without arguments the module prints a line of its own before the console adds the error.
    EXPECT_EQ(run("/hui"), "Invalid Parameter\n" + std::string("Error: Module=hui, ") + kRefused);
    // Only the start and two later lines of this long help are checked, so the rest can change
    // without failing here.
    const std::string hui = run("/hui help");
    EXPECT_EQ(hui.find("HELP | ?              : This help\n"), 0u) << hui;
    EXPECT_NE(hui.find("FADER [pos][duty%]    : Set motor drive duty and moving fader.\n"), std::string::npos);
    EXPECT_NE(hui.find("MOTOR                 : Display now setting motor drive duty(%).\n"), std::string::npos);
    EXPECT_EQ(run("/slotctrl ?"),
        "scp_sever_list      : Show SCP Server (IO) List found by KSDP\n\nhelp | ?            : This help\n\n");
    // The help word is accepted in capitals too.
    EXPECT_EQ(run("/initialize HELP"),
        "help | ?      : This help\n"
        "init all      : Initialize All Memories. (except system memories)\n"
        "init current  : Initialize Current Memories.\n"
        "init system   : Initialize System Memories.\n"
        "backup system : Backup System Memories.\n"
        "\n");
    const std::string dsp = run("/dsp ?");
    EXPECT_EQ(dsp.find("help | ?       : This help\nmtrig          : MUTE ON => MUTE OFF automatic\n"), 0u);
    EXPECT_NE(dsp.find("da_amute       : Test tone send to OMNI 1-16 and PHONES, DA Mute set\n"), std::string::npos);
}

TEST_F(ModulesTest, ABusyDspIsTriedThreeTimesThenGivenUp)
{
    TmsTest::Gate gate;
    // Runs on a separate thread so that the test can go on while the DSP thread is held at the
    // gate and takes nothing from its queue.
    std::thread blocker([&] { m_dsp.runOnThread([&] { gate.wait(); }); });
    // The queue may be filled only once the DSP thread is really waiting; before that it could
    // still take messages out and make room.
    ASSERT_TRUE(TmsTest::eventually([&] { return gate.isWaiting(); }));
    TMS::AbstractMessage filler;
    ASSERT_EQ(filler.prepare(TMS::AbstractMessage::KIND_USER, 1), 0);
    int32_t sent = 0;
    // Sends until the queue reports that it is full. The bound of 100000 ends the loop if that
    // never happens, and the ASSERT below then fails.
    for (int i = 0; i < 100000 && sent != TMS::TMS_E_FULL; ++i)
        sent = filler.sendTo("DSP");
    ASSERT_EQ(sent, TMS::TMS_E_FULL);

    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(run("/dsp mtrig"), "\tDSP Thread is BUSY, command aborted\nError: Module=dsp, " + kRefused);
    // Three tries have two pauses between them, and together these must take at least 200 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200)) << "two pauses";
    // The gate opens before the join, so that the function held on the DSP thread can finish and
    // the blocker with it.
    gate.open();
    blocker.join();
}

} // namespace
