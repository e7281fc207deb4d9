/*
 * Runs a console unit on a thread of its own. The constructor binds the event messenger, the
 * model's fields and five bank folders to the unit, listens, and only then starts the thread.
 * Every millisecond, unless paused, run processes socket events, sends a due answer and steps the
 * banks, all under m_unitMutex; execute merely records events and sets flags that run acts on.
 * Callers steer it through atomics, or take m_unitMutex where they touch the unit, while m_mutex
 * guards just the list of events.
 */
#include "SyncTestConsole.h"

#include "KMDP/kmdp_ports.h"
#include "devctrl/IFacade.h"
#include "klib/KVariant.h"
#include "vcom/VComSocketAddress.h"
#include "vcom/vsock.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>

namespace SyncTest {

namespace {

    constexpr uint32_t kLargestMessage = 0x100000;
    constexpr uint32_t kConsoleOrigin = 7;
    constexpr int32_t kProperty = 9;
    constexpr uint32_t kBanks = 5;
    // The three tables share the bank's index. Banks 0 and 1 take the scene options and 2 to 4 the
    // library options, a split that the constructor and stepBanks both rely on.
    const char* const kTags[kBanks] = { "S_A", "S_B", "L_A", "L_B", "L_D" };
    const char* const kBankNames[kBanks] = { "SceneA", "SceneB", "LibraryA", "LibraryB", "LibraryDante" };
    const uint32_t kMaxItems[kBanks] = { 101, 101, 1000, 1000, 20 };

    std::vector<int32_t> synchronisedFields()
    {
        std::vector<int32_t> indexes;
        for (int32_t i = 0; i < static_cast<int32_t>(ComctrlTest::kSynchronisedFields); ++i)
            indexes.push_back(i);
        return indexes;
    }

    // The model's path calls take a size that includes the terminator: "abc" gives 4.
    uint32_t sizeWithTerminator(const char* text)
    {
        return static_cast<uint32_t>(std::strlen(text) + 1);
    }

} // namespace

// Starts the chunk count anew for each file. The file is counted before the base class opens it,
// so an open that fails counts as well.
int32_t SendingAccessor::open(uint32_t handle, const char* relativePath, uint32_t flags)
{
    m_file = relativePath != nullptr ? relativePath : "";
    m_chunks = 0;
    // A file received goes to a temporary name first; one opened by its own name is sent.
    if (m_file.compare(0, 3, "TMP") != 0 && filesSent != nullptr)
        ++*filesSent;
    return FileAccessor::open(handle, relativePath, flags);
}

// The second read of the named file sets the flag but is still carried out; the console stands
// still from the next pass of run on.
int32_t SendingAccessor::read(uint32_t handle, void* buffer, uint32_t* count, uint32_t size)
{
    if (++m_chunks == 2 && pause != nullptr && pauseIn != nullptr && m_file == *pauseIn)
        *pause = true;
    return FileAccessor::read(handle, buffer, count, size);
}

// Binding to port 0 lets the system choose, and getsockname tells which port it was. The socket is
// closed before returning, so the port is not reserved for the caller.
uint16_t freeLoopbackPort(int type)
{
    const int descriptor = ::socket(AF_INET, type, 0);
    if (descriptor < 0)
        return 0;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    uint16_t port = 0;
    if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(descriptor);
    return port;
}

// Each failed step returns early, leaving m_ready false and the task unstarted, so callers check
// ready() first.
SyncTestConsole::SyncTestConsole(uint16_t port, const std::string& address)
    : m_model("Console/", 0x20002, synchronisedFields())
    , m_port(port != 0 ? port : freeLoopbackPort(SOCK_STREAM))
    , m_meters(address, address, KMDP::meterPort(true))
{
    VCOM::VComSocketAddress local;
    if (!m_model.ready() || m_port == 0 || local.setAddress(VSOCK_FAMILY_IPV4, address.c_str()) < 0
        || m_console.initialize(1, 1, ComctrlTest::kSynchronisedFields, this, kLargestMessage, 0, kBanks) != 0
        || m_console.setEventMessengerName(0, "EVT") != 0
        || m_console.bindEventMessenger(0, "Event", this, kConsoleOrigin) != 0)
        return;
    // Field i of the model becomes synchronizer i, so both sides share one numbering.
    for (uint32_t i = 0; i < ComctrlTest::kSynchronisedFields; ++i) {
        if (m_console.setModelSynchronizerName(i, ComctrlTest::kChannelCodes[i]) != 0
            || m_console.bindModelSynchronizer(
                   i, ComctrlTest::kFieldNames[i], m_model.facade(static_cast<int32_t>(i)), nullptr, 0, kConsoleOrigin)
                != 0)
            return;
    }
    m_banks = std::make_unique<ComctrlTest::ScratchFolder>("sync-console");
    m_sceneOptions.dirStrategy = &m_sceneFilter;
    m_libraryOptions.dirStrategy = &m_libraryFilter;
    for (uint32_t i = 0; i < kBanks; ++i) {
        const std::string folder = *m_banks / kTags[i];
        std::filesystem::create_directories(folder);
        // All five accessors share one counter and one pause flag, so the limit on files and the
        // pause hold for the console as a whole.
        m_accessors[i].filesSent = &m_filesSent;
        m_accessors[i].pause = &m_paused;
        m_accessors[i].pauseIn = &m_pauseIn;
        if (m_accessors[i].initialize(1, folder.c_str(), 256) != 0
            || m_console.setDirectorySynchronizerName(i, kTags[i]) != 0
            || m_console.bindDirectorySynchronizer(i, kBankNames[i], folder.c_str(), kMaxItems[i], &m_accessors[i],
                   kConsoleOrigin, i < 2 ? &m_sceneOptions : &m_libraryOptions)
                != 0)
            return;
    }
    // The names every console uses, on the shipped definition: a field named otherwise is not
    // this console's, and the editor must not get to connect to it.
    if (!setProperty("Specification/Unit/ProductName", 0, "TZ8")
        || !setProperty("Specification/Unit/ProtocolVersion", 0, "1.0")
        || !setProperty("Status/CommSession/ClientType", 0, "Tavix")
        || !setProperty("UserAccount/Unit/Password", 0, kPasswordDigest) || m_console.listen(local, m_port) != 1)
        return;
    // Reached only with everything bound and the port listening. The task comes last because from
    // here on it uses the unit.
    m_ready = true;
    m_task = std::thread([this] { run(); });
}

// The task is not joinable when the constructor gave up early. Once it has ended nothing else runs
// the unit, so disconnecting needs no lock.
SyncTestConsole::~SyncTestConsole()
{
    m_stop = true;
    if (m_task.joinable())
        m_task.join();
    m_console.disconnect();
}

void SyncTestConsole::run()
{
    while (!m_stop) {
        // A pause keeps a pass under way from being cut short and skips the later ones whole;
        // m_stop is still read, so a paused console can be destroyed.
        if (!m_paused) {
            std::lock_guard<std::mutex> hold(m_unitMutex);
            m_console.processSocketEvents();
            // An answer held back by answerClientType(false) becomes due once answering is on
            // again.
            if (m_clientTypeHeld && m_answerClientType) {
                m_clientTypeHeld = false;
                m_clientTypePending = true;
            }
            // Stays pending when the event cannot be sent, and is tried again on the next pass.
            if (m_clientTypePending && m_console.sendEvent(0, 0, "onSetClientType", "") == 0)
                m_clientTypePending = false;
            stepBanks();
        }
        // Sleeps without the lock, which gives dropLink, isConnected and pauseInFile their turn.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The limit is stored before the pace, since a pace other than 0 is what sets stepBanks going. It
// counts files since the console was made, not since this call: with 3 sent, a limit of 5 allows 2
// more.
void SyncTestConsole::sendBanks(uint32_t paceMs, uint32_t files)
{
    m_filesAllowed = files;
    m_bankPaceMs = paceMs;
}

// Locked because the accessors compare this name while the task runs the unit. It has to equal the
// relative path that open receives.
void SyncTestConsole::pauseInFile(const std::string& name)
{
    std::lock_guard<std::mutex> hold(m_unitMutex);
    m_pauseIn = name;
}

// Called by run with m_unitMutex held, so it asks m_console directly; the class's own isConnected
// would lock the same mutex again.
void SyncTestConsole::stepBanks()
{
    const uint32_t pace = m_bankPaceMs;
    const auto now = std::chrono::steady_clock::now();
    if (pace == 0 || !m_console.isConnected() || now < m_nextStep)
        return;
    std::string report;
    uint32_t toSend = 0;
    for (uint32_t bank = 0; bank < kBanks; ++bank) {
        uint32_t initial = 0;
        uint32_t requested = 0;
        m_console.getDirectorySyncCounts(&initial, &requested, bank);
        toSend += initial;
        // Library banks count from 0 again, so bank 2 is LIB0. A report starts like "SCN0INI:3
        // SCN0REQ:0 SCN1INI:0".
        const std::string list = bank < 2 ? "SCN" + std::to_string(bank) : "LIB" + std::to_string(bank - 2);
        report += (report.empty() ? "" : " ") + list + "INI:" + std::to_string(initial) + " " + list
            + "REQ:" + std::to_string(requested);
    }
    // Its pass begins when the editor's banks have answered.
    m_passBegun = m_passBegun || toSend > 0;
    // Once begun, the pass stays begun, even when the counts fall back to 0.
    if (!m_passBegun)
        return;
    m_nextStep = now + std::chrono::milliseconds(pace);
    // The first step passes even with a limit of 0, so the counters can be reported once before
    // the console stops.
    if (m_filesSent >= m_filesAllowed && m_reported)
        return;
    // Reported before the tick, so the counters describe the state before the next files go.
    // m_lastReport changes only when the event went out, so a failed report is repeated at the
    // next step.
    if (m_filesSent >= m_countersAfterFiles && report != m_lastReport
        && m_console.sendEvent(0, 0, "NotifySyncStatus", report.c_str()) == 0)
        m_lastReport = report;
    m_reported = true;
    // The limit is checked between ticks, not within one.
    if (m_filesSent < m_filesAllowed)
        m_console.tick(pace);
}

// Empties two lists for each root of each field, the single changes and the imported ones, which
// get the suffix " (block)". A call that returns a negative result ends each list.
std::vector<std::string> SyncTestConsole::changesFromEditor()
{
    std::vector<std::string> changes;
    for (int32_t index = 0; index < static_cast<int32_t>(ComctrlTest::kSynchronisedFields); ++index) {
        DeviceControl::IFacade* facade = m_model.writer(index);
        uint32_t roots = 0;
        if (facade == nullptr || facade->getRootCount(&roots) < 0)
            continue;
        for (uint32_t r = 0; r < roots; ++r) {
            char root[32] = {};
            if (facade->getRootName(root, r) < 0)
                continue;
            char path[256] = {};
            uint32_t indexes[16] = {};
            uint32_t depth = 0;
            while (facade->nextChangePath(path, sizeof path, indexes, &depth, 16, root, nullptr, 0, nullptr, 0, 1) >= 0)
                changes.push_back(std::string(root) + "/" + path);
            while (facade->nextImportChangePath(path, sizeof path, indexes, &depth, 16, root, nullptr, 0, nullptr, 0, 1)
                >= 0)
                changes.push_back(std::string(root) + "/" + path + " (block)");
        }
    }
    return changes;
}

// Needs a bank of 0 to 4 and a console that is ready, as m_banks is created partway through the
// constructor.
std::string SyncTestConsole::bankFolder(uint32_t bank) const
{
    return *m_banks / kTags[bank];
}

bool SyncTestConsole::isConnected()
{
    std::lock_guard<std::mutex> hold(m_unitMutex);
    return m_console.isConnected();
}

bool SyncTestConsole::setProperty(const char* path, uint32_t session, const char* text)
{
    return setValue(kProperty, path, { 0, session, 0 }, KVariant(text, 64));
}

// The model must have a writer for the field, as it is used unchecked. Any result from 0 up counts
// as success.
bool SyncTestConsole::setValue(
    int32_t fieldIndex, const char* path, const std::array<uint32_t, 3>& indexes, const KVariant& value)
{
    return m_model.writer(fieldIndex)
               ->setValueByPath(value, nullptr, path, sizeWithTerminator(path), indexes.data(), 3, 5, 0, 0, 0, nullptr)
        >= 0;
}

// Waits for the task's pass to end, so the link does not drop in the middle of one.
void SyncTestConsole::dropLink()
{
    std::lock_guard<std::mutex> hold(m_unitMutex);
    m_console.disconnect();
}

// Gives an empty text both for a value that is empty and for one that cannot be read as text.
std::string SyncTestConsole::property(const char* path, uint32_t session) const
{
    const uint32_t indexes[3] = { 0, session, 0 };
    KVariant value;
    uint8_t status = 0;
    m_model.writer(kProperty)->getValueByPath(&value, &status, nullptr, path, sizeWithTerminator(path), indexes, 3, 0);
    bool ok = false;
    const char* text = value.getString(&ok);
    return ok && text != nullptr ? text : "";
}

// Only marks the answer as due and leaves the sending to run. The flags do not count, so two
// requests held back get one answer. A meter request is recorded even when streaming is off.
int32_t SyncTestConsole::execute(uint32_t, const char* name, const char* text)
{
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_events.emplace_back(name != nullptr ? name : "", text != nullptr ? text : "");
    }
    if (name != nullptr && std::strcmp(name, "SetClientType") == 0) {
        if (m_answerClientType)
            m_clientTypePending = true;
        else
            m_clientTypeHeld = true;
    }
    if (name != nullptr && std::strcmp(name, "RequestMeter") == 0 && m_streamMeters)
        m_meters.requestFromEvent(text != nullptr ? text : "");
    return 0;
}

// Takes no lock itself, since eventsWithTexts locks m_mutex and hands back a copy.
std::vector<std::string> SyncTestConsole::events() const
{
    std::vector<std::string> names;
    for (const auto& event : eventsWithTexts())
        names.push_back(event.first);
    return names;
}

std::vector<std::pair<std::string, std::string>> SyncTestConsole::eventsWithTexts() const
{
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_events;
}

} // namespace SyncTest
