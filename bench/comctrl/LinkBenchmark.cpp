// Full synchronisation of all 19 shipped fields over 127.0.0.1 between a unit pair, beside two
// floors: a plain loopback TCP transfer of the same root-image bytes, and the same bytes in the
// same turns as the synchronisation takes them (recorded once through a relay, replayed raw).
#include "../../tests/lib/comctrl/Core/support/ShippedModel.h"
#include "../../tests/lib/comctrl/Core/support/TestConsole.h"

#include "comctrl/Core/comctrl_ServerUnit.h"
#include "devctrl/IFacade.h"
#include "klib/KVariant.h"
#include "vcom/IVComWakeupFunction.h"
#include "vcom/vsock.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Three benchmarks measure against each other here. The synchronisation runs on one LinkPair kept
// for the life of the process, whose two units are both driven by the calling thread in pumpUntil;
// each iteration first makes the models differ, then times only the way back to equality. The
// plain transfer takes its byte count from that same pair, so it builds the pair even when run
// alone. The replay builds a second pair whose traffic passes through RecordingRelay, keeps the
// recorded turns, and sends filler of the same lengths between two threads over a RawConnection.
constexpr uint32_t kFields = 19;
// The position is the field index: LinkPair gives entry i to both units together with
// kFieldNames[i] and the model facade i. Reordering this list alone would join a code to another
// field's model.
const char* const kCodes[kFields] = { "MIX", "PRC", "FX", "SUP", "STA", "SEC", "VOL", "STS", "CAL", "PRO", "SCL", "SCS",
    "SCN", "PST", "PRJ", "CST", "DIG", "CSS", "FAD" };

std::vector<int32_t> allFields()
{
    std::vector<int32_t> indexes;
    for (int32_t i = 0; i < static_cast<int32_t>(kFields); ++i)
        indexes.push_back(i);
    return indexes;
}

sockaddr_in loopbackAddress(uint16_t port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Binding to port 0 lets the kernel choose, and getsockname reads the choice back. The socket is
// closed before returning, so the console can bind the port itself; the number is a pick, not a
// reservation. Returns 0 when any step fails.
uint16_t freePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopbackAddress(0);
    socklen_t length = sizeof address;
    uint16_t port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}

// Changes the first parameter element of the field's root, so that its digest differs.
void touchFirstElement(DeviceControl::IFacade* facade, uint32_t round)
{
    char root[25] = {};
    uint32_t ids[5] = {};
    uint32_t indexes[5] = {};
    uint32_t depth = 0;
    // When the root has no name or no element 0, the field keeps its value and nothing is written.
    if (facade->getRootName(root, 0) < 0 || facade->addressFromElementNumber(ids, indexes, &depth, 5, root, 0) < 0)
        return;
    KVariant value;
    uint8_t status = 0;
    facade->getValue(&value, &status, root, ids, indexes, depth, 0);
    KVariant changed;
    // The new value must be of the element's own type. A string depends on the round alone: round
    // 0 writes "x", round 1 writes "y". A number depends on what was read: 0 becomes 1 and
    // anything else becomes 0, so 7 goes to 0, then 1, then 0. Types other than string and Int32
    // are written as UInt32.
    if (value.getType() == KVariant::TypeString)
        changed.setString(round % 2 == 0 ? "x" : "y", 1);
    else if (value.getType() == KVariant::TypeInt32)
        changed.setInt32(value.getInteger() == 0 ? 1 : 0);
    else
        changed.setUInt32(value.getInteger() == 0 ? 1 : 0);
    facade->setValue(changed, root, ids, indexes, depth, 5, 0, 0, 0, nullptr);
}

// Wakes the pumping thread when a socket has events, as the link's own thread is woken.
class Wakeup : public VCOM::IVComWakeupFunction {
public:
    // The flag is set under the lock, so a wakeup that comes while nobody waits is not lost: the
    // next wait() returns at once. Several wakeups before one wait() count as one.
    int32_t wakeup(uint16_t, VCOM::IVCom*) override
    {
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_pending = true;
        }
        // Notified after the lock is released, so the woken thread does not run straight into a
        // held mutex.
        m_woken.notify_one();
        return 0;
    }
    void wait()
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        // The 1 ms limit lets pumpUntil look at its condition and its deadline even when no socket
        // event comes. The predicate also covers spurious wakeups.
        m_woken.wait_for(hold, std::chrono::milliseconds(1), [&] { return m_pending; });
        m_pending = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_pending = false;
};

// Forwards one connection to the target port and records, while asked, what each side sends:
// a turn is what one side sends before the other answers, in the chunks it arrived in.
class RecordingRelay {
public:
    // For example, if the connector sends 100 and then 50 bytes and the target answers with 30,
    // the record holds two turns: chunks 100 and 50 with bytes 150, then chunk 30 with bytes 30.
    // Neighbouring turns always have opposite directions.
    struct Turn {
        bool fromConnector = false;
        std::vector<uint32_t> chunks;
        uint64_t bytes = 0;
    };

    explicit RecordingRelay(uint16_t targetPort)
        : m_targetPort(targetPort)
    {
        // Listening is done here rather than in the thread, so port() is final when the
        // constructor returns and a connection can already queue before the thread accepts it. The
        // target port is not contacted yet, so its owner may start listening later. On failure
        // m_port stays 0 and no thread starts.
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopbackAddress(0);
        socklen_t length = sizeof address;
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0
            || listen(m_listener, 1) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~RecordingRelay()
    {
        // The order matters: stop, join, then close. The thread still uses the descriptors until
        // it has ended, and it is the one that sets m_connector and m_target, so they may be read
        // here only after the join.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (const int fd : { m_listener, m_connector, m_target })
            if (fd >= 0)
                close(fd);
    }
    RecordingRelay(const RecordingRelay&) = delete;
    RecordingRelay& operator=(const RecordingRelay&) = delete;

    // Where the connecting side connects to; 0 when the relay could not listen.
    uint16_t port() const { return m_port; }
    void record(bool on) { m_recording = on; }
    // Returns a copy taken under the lock, because the relay thread may still be appending.
    std::vector<Turn> turns()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_turns;
    }

private:
    // Bounded waits, so the destructor's stop is seen.
    static constexpr int kStepMs = 20;

    void run()
    {
        pollfd waiting { m_listener, POLLIN, 0 };
        while (!m_stop && poll(&waiting, 1, kStepMs) == 0) {
        }
        if (m_stop || (m_connector = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)) < 0)
            return;
        // The target is connected only once a connector has arrived, so by then the console must
        // be listening.
        m_target = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in target = loopbackAddress(m_targetPort);
        if (m_target < 0 || connect(m_target, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0)
            return;
        const int one = 1;
        // Without this the kernel could hold back small chunks until earlier data is acknowledged,
        // and the relay would itself change the chunks and the timing it is there to record.
        setsockopt(m_connector, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        setsockopt(m_target, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::vector<uint8_t> buffer(65536);
        pollfd ends[2] = { { m_connector, POLLIN, 0 }, { m_target, POLLIN, 0 } };
        while (!m_stop) {
            if (poll(ends, 2, kStepMs) <= 0)
                continue;
            for (int side = 0; side < 2; ++side) {
                // Hang-up and error are reported by poll without being asked for, so any event
                // leads to recv, whose result of 0 or less then ends the relay for both
                // directions.
                if (ends[side].revents == 0)
                    continue;
                const ssize_t n = recv(ends[side].fd, buffer.data(), buffer.size(), 0);
                if (n <= 0 || !sendAll(ends[1 - side].fd, buffer.data(), static_cast<size_t>(n)))
                    return;
                if (m_recording)
                    note(side == 0, static_cast<uint32_t>(n));
            }
        }
    }

    // send may take only part of the data, so it repeats until all is gone. MSG_NOSIGNAL turns a
    // closed peer into an error return instead of a SIGPIPE that would end the process.
    static bool sendAll(int fd, const uint8_t* data, size_t length)
    {
        while (length > 0) {
            const ssize_t n = send(fd, data, length, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            data += n;
            length -= static_cast<size_t>(n);
        }
        return true;
    }

    void note(bool fromConnector, uint32_t length)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        // A new turn starts only when the direction changes; otherwise the chunk joins the current
        // turn.
        if (m_turns.empty() || m_turns.back().fromConnector != fromConnector)
            m_turns.push_back(Turn { fromConnector, {}, 0 });
        m_turns.back().chunks.push_back(length);
        m_turns.back().bytes += length;
    }

    uint16_t m_targetPort;
    uint16_t m_port = 0;
    int m_listener = -1;
    int m_connector = -1;
    int m_target = -1;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_recording { false };
    std::mutex m_mutex;
    std::vector<Turn> m_turns;
    std::thread m_thread;
};

class LinkPair : public ComControl::IUnitConnectObserver {
public:
    // The editor connects to the console directly, or through a relay made for the console's port.
    // Each pair registers its models under its own prefix.
    explicit LinkPair(const std::string& prefix = "", bool throughRelay = false)
        : m_editorModel(prefix, 0x10001 + subscriberStep(prefix), allFields())
        , m_consoleModel(prefix + "Console/", 0x10002 + subscriberStep(prefix), allFields())
    {
        vsockStart();
        m_loopback.setAddress(VSOCK_FAMILY_IPV4, "127.0.0.1");
        m_port = freePort();
        // The relay must exist before the editor connects, since the editor needs its port. It can
        // be made before the console listens because it only remembers the console's port for now.
        if (throughRelay)
            m_relay.reset(new RecordingRelay(m_port));
        m_console.initialize(1, 0, kFields, nullptr, 0x100000);
        m_editor.initialize(0, 0, kFields, 0, 0, m_loopback, &m_wakeup, this, 0x100000);
        // Both units get the same name and field at the same index, each with its own side's
        // model, and all are bound before the connection is opened.
        for (uint32_t i = 0; i < kFields; ++i) {
            m_editor.setModelSynchronizerName(i, kCodes[i]);
            m_console.setModelSynchronizerName(i, kCodes[i]);
            m_editor.bindModelSynchronizer(
                i, ComctrlTest::kFieldNames[i], m_editorModel.facade(static_cast<int32_t>(i)), nullptr, 0, 240);
            m_console.bindModelSynchronizer(
                i, ComctrlTest::kFieldNames[i], m_consoleModel.facade(static_cast<int32_t>(i)), nullptr, 0, 7);
        }
        m_console.listen(m_loopback, m_port, &m_wakeup);
        m_editor.connect(m_loopback, m_relay ? m_relay->port() : m_port);
        // The editor reports through onConnected, the console is asked directly; the pair is ready
        // only when both agree. Otherwise m_ready stays false after the time limit and the
        // benchmarks skip.
        m_ready = pumpUntil([&] { return m_connected && m_console.isConnected(); });
    }
    ~LinkPair() override
    {
        // Pumping goes on after the disconnect so that the console can notice it while both units
        // and their models still exist.
        m_editor.disconnect();
        pumpUntil([&] { return !m_console.isConnected(); });
        // The service stays: the process's other pair may still use it.
    }

    int32_t onConnected(int32_t) override
    {
        // Never set back, so it says that a connection was once reported, not that it still
        // stands.
        m_connected = true;
        return 0;
    }
    // A failed attempt is not recorded; it shows only as pumpUntil running out of time in the
    // constructor.
    int32_t onConnectFailed(int32_t) override { return 0; }
    int32_t onDisconnected(int32_t) override { return 0; }
    int32_t onUnitEvent(int32_t) override { return 0; }

    bool ready() const { return m_ready; }
    RecordingRelay* relay() const { return m_relay.get(); }

    // Drives both units from the calling thread, since one side's progress needs the other's
    // answer. Events are handled before the condition is tested, and the thread sleeps only if it
    // is not yet met. Returns false after 20 seconds, so a stalled link ends the benchmark instead
    // of hanging it.
    bool pumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            m_editor.processSocketEvents();
            m_console.processSocketEvents();
            if (done())
                return true;
            m_wakeup.wait();
        }
        return false;
    }

    // Every field differs; all go back to Idle.
    bool prepare(uint32_t round)
    {
        for (uint32_t i = 0; i < kFields; ++i) {
            m_editor.closeModelSync(i);
            touchFirstElement(m_editorModel.writer(static_cast<int32_t>(i)), round);
        }
        return pumpUntil([&] {
            for (uint32_t i = 0; i < kFields; ++i) {
                // Starts at -1, so a call that leaves it unset does not pass for Idle, which is 0.
                int32_t state = -1;
                m_editor.getModelSyncState(i, &state);
                if (state != 0)
                    return false;
            }
            return true;
        });
    }

    // Starts all fields before pumping, so they share the link at the same time instead of running
    // one after another. It is done only when both units report each field as synchronised. Call
    // prepare() first, or there is no difference to carry over.
    bool synchronise()
    {
        for (uint32_t i = 0; i < kFields; ++i)
            m_editor.startModelSync(i, 1);
        return pumpUntil([&] {
            for (uint32_t i = 0; i < kFields; ++i) {
                if (!m_editor.isModelSynchronized(i) || !m_console.isModelSynchronized(i))
                    return false;
            }
            return true;
        });
    }

    // Counts the editor's root images, not what the protocol sends, so framing and negotiation are
    // left out. A field whose name or size cannot be read adds nothing.
    uint64_t rootImageBytes() const
    {
        uint64_t total = 0;
        for (uint32_t i = 0; i < kFields; ++i) {
            char root[25] = {};
            uint32_t size = 0;
            DeviceControl::IFacade* facade = m_editorModel.facade(static_cast<int32_t>(i));
            if (facade->getRootName(root, 0) >= 0 && facade->getNodeImageSize(&size, root, nullptr, 0, 1) >= 0)
                total += size;
        }
        return total;
    }

private:
    // Keeps subscriber ids apart: the empty prefix gives 0x10001 and 0x10002, any other gives
    // 0x10011 and 0x10012. Two living pairs with different non-empty prefixes would therefore
    // share ids.
    static uint32_t subscriberStep(const std::string& prefix) { return prefix.empty() ? 0 : 0x10; }

    // Shared by both units, so an event on either ends the wait. Members are destroyed in reverse
    // order: declared ahead of the units, the wakeup, the models and the relay outlive them.
    Wakeup m_wakeup;
    ComctrlTest::ShippedModel m_editorModel;
    ComctrlTest::ShippedModel m_consoleModel;
    std::unique_ptr<RecordingRelay> m_relay;
    ComControl::ServerUnit m_editor;
    ComctrlTest::TestConsole m_console;
    VCOM::VComSocketAddress m_loopback;
    uint16_t m_port = 0;
    bool m_connected = false;
    bool m_ready = false;
};

LinkPair& pair()
{
    // Built on first use and never deleted, so the destructor's disconnecting and pumping do not
    // run at process exit.
    static LinkPair* const instance = new LinkPair();
    return *instance;
}

void BM_FullSynchronisationOfAllFields(benchmark::State& state)
{
    LinkPair& link = pair();
    if (!link.ready()) {
        state.SkipWithError("the unit pair did not connect");
        return;
    }
    uint32_t round = 0;
    for (auto _ : state) {
        // Changing the models and waiting for Idle is preparation and stays out of the measured
        // time. The timer resumes before the result is looked at.
        state.PauseTiming();
        const bool prepared = link.prepare(round++);
        state.ResumeTiming();
        if (!prepared || !link.synchronise()) {
            state.SkipWithError("synchronisation did not finish");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * link.rootImageBytes()));
}
// Measured by wall time, because the pumping thread sleeps while it waits and CPU time would leave
// that out.
BENCHMARK(BM_FullSynchronisationOfAllFields)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same bytes through a plain loopback TCP connection, written and read back.
void BM_RawLoopbackTransferFloor(benchmark::State& state)
{
    const uint64_t bytes = pair().rootImageBytes();
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    listen(listener, 1);
    const int sender = socket(AF_INET, SOCK_STREAM, 0);
    // The kernel completes the connection from the listen queue, so one thread can connect first
    // and accept afterwards.
    connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int receiver = accept(listener, nullptr, nullptr);
    std::vector<uint8_t> data(bytes, 0x5A);
    std::vector<uint8_t> in(65536);
    for (auto _ : state) {
        // Writing needs its own thread: once the socket buffers are full, send blocks until
        // someone reads. Starting and joining the thread is part of the measured time.
        std::thread writer([&] {
            size_t sent = 0;
            while (sent < data.size()) {
                const ssize_t n = send(sender, data.data() + sent, data.size() - sent, 0);
                if (n <= 0)
                    return;
                sent += static_cast<size_t>(n);
            }
        });
        uint64_t received = 0;
        while (received < bytes) {
            const ssize_t n = recv(receiver, in.data(), in.size(), 0);
            if (n <= 0)
                break;
            received += static_cast<uint64_t>(n);
        }
        writer.join();
    }
    close(receiver);
    close(sender);
    close(listener);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_RawLoopbackTransferFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The turns of one full synchronisation, recorded once on a pair of its own through a relay.
const std::vector<RecordingRelay::Turn>& synchronisationTurns()
{
    // Runs once, at the first call; later calls get the same list. A failed recording is kept as
    // an empty list too, and the benchmark skips on it.
    static const std::vector<RecordingRelay::Turn> turns = [] {
        LinkPair recorded("Recorded/", true);
        if (!recorded.ready() || !recorded.prepare(0))
            return std::vector<RecordingRelay::Turn> {};
        // Switched on only after connecting and preparing, so the turns begin with the
        // synchronisation itself.
        recorded.relay()->record(true);
        const bool synchronised = recorded.synchronise();
        recorded.relay()->record(false);
        return synchronised ? recorded.relay()->turns() : std::vector<RecordingRelay::Turn> {};
    }();
    return turns;
}

// A connected pair of plain loopback sockets with TCP_NODELAY, as the units use.
struct RawConnection {
    // Index 0 is the connecting end and index 1 the accepted one; -1 means not open.
    int sides[2] = { -1, -1 };

    RawConnection()
    {
        const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopbackAddress(0);
        socklen_t length = sizeof address;
        if (listener >= 0 && bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0 && listen(listener, 1) == 0) {
            sides[0] = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (connect(sides[0], reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                sides[1] = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        }
        if (listener >= 0)
            close(listener);
        const int one = 1;
        for (const int fd : sides)
            if (fd >= 0)
                setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~RawConnection()
    {
        for (const int fd : sides)
            if (fd >= 0)
                close(fd);
    }
    bool ready() const { return sides[0] >= 0 && sides[1] >= 0; }
};

// One side of the replay: sends its turns chunk by chunk, reads the other side's turns whole.
bool replaySide(int fd, bool isConnector, const std::vector<RecordingRelay::Turn>& turns)
{
    std::vector<uint8_t> data(65536, 0x5A);
    for (const RecordingRelay::Turn& turn : turns) {
        // Both sides walk the same list with opposite isConnector, so at each turn one sends while
        // the other reads.
        if (turn.fromConnector == isConnector) {
            for (const uint32_t chunk : turn.chunks) {
                for (uint32_t sent = 0; sent < chunk;) {
                    const ssize_t n = send(fd, data.data(), std::min<size_t>(chunk - sent, data.size()), MSG_NOSIGNAL);
                    if (n <= 0)
                        return false;
                    sent += static_cast<uint32_t>(n);
                }
            }
            continue;
        }
        // recv may return less than asked, so it counts up to the whole turn: of 150 bytes, after
        // a first 100 it asks for at most 50. The send buffer is overwritten on the way, which
        // does no harm as only lengths matter.
        for (uint64_t received = 0; received < turn.bytes;) {
            const ssize_t n = recv(fd, data.data(), std::min<uint64_t>(turn.bytes - received, data.size()), 0);
            if (n <= 0)
                return false;
            received += static_cast<uint64_t>(n);
        }
    }
    return true;
}

// The honest floor for a protocol with turns: the synchronisation's bytes in its chunks and
// turns over a raw loopback connection, each side waiting for the other's whole turn.
void BM_RawLoopbackSameTurnsFloor(benchmark::State& state)
{
    const std::vector<RecordingRelay::Turn>& turns = synchronisationTurns();
    // Connected outside the timed loop and used for all iterations. A completed replay has read
    // every turn to its end, so no bytes are left over for the next.
    RawConnection connection;
    if (turns.empty() || !connection.ready()) {
        state.SkipWithError("the synchronisation's turns could not be recorded");
        return;
    }
    // The recorded bytes of both directions, protocol overhead included, so this rate rests on a
    // different count from that of the other two benchmarks.
    uint64_t bytes = 0;
    for (const RecordingRelay::Turn& turn : turns)
        bytes += turn.bytes;
    for (auto _ : state) {
        // A plain bool is enough: the thread writes it, and it is read only after join().
        bool consoleDone = false;
        std::thread console([&] { consoleDone = replaySide(connection.sides[1], false, turns); });
        const bool editorDone = replaySide(connection.sides[0], true, turns);
        console.join();
        if (!editorDone || !consoleDone) {
            state.SkipWithError("the replay broke off");
            return;
        }
    }
    state.counters["turns"] = static_cast<double>(turns.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_RawLoopbackSameTurnsFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
