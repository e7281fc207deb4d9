// Full synchronisation of all 19 shipped fields over 127.0.0.1 between a unit pair, beside the
// floor: a plain loopback TCP transfer of the same root-image bytes.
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
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kFields = 19;
const char* const kCodes[kFields] = { "MIX", "PRC", "FX", "SUP", "STA", "SEC", "VOL", "STS", "CAL", "PRO", "SCL", "SCS",
    "SCN", "PST", "PRJ", "CST", "DIG", "CSS", "FAD" };

std::vector<int32_t> allFields()
{
    std::vector<int32_t> indexes;
    for (int32_t i = 0; i < static_cast<int32_t>(kFields); ++i)
        indexes.push_back(i);
    return indexes;
}

uint16_t freePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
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
    if (facade->getRootName(root, 0) < 0 || facade->addressFromElementNumber(ids, indexes, &depth, 5, root, 0) < 0)
        return;
    KVariant value;
    uint8_t status = 0;
    facade->getValue(&value, &status, root, ids, indexes, depth, 0);
    KVariant changed;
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
    int32_t wakeup(uint16_t, VCOM::IVCom*) override
    {
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_pending = true;
        }
        m_woken.notify_one();
        return 0;
    }
    void wait()
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        m_woken.wait_for(hold, std::chrono::milliseconds(1), [&] { return m_pending; });
        m_pending = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_pending = false;
};

class LinkPair : public ComControl::IUnitConnectObserver {
public:
    LinkPair()
    {
        vsockStart();
        m_loopback.setAddress(VSOCK_FAMILY_IPV4, "127.0.0.1");
        m_port = freePort();
        m_console.initialize(1, 0, kFields, nullptr, 0x100000);
        m_editor.initialize(0, 0, kFields, 0, 0, m_loopback, &m_wakeup, this, 0x100000);
        for (uint32_t i = 0; i < kFields; ++i) {
            m_editor.setModelSynchronizerName(i, kCodes[i]);
            m_console.setModelSynchronizerName(i, kCodes[i]);
            m_editor.bindModelSynchronizer(
                i, ComctrlTest::kFieldNames[i], m_editorModel.facade(static_cast<int32_t>(i)), nullptr, 0, 240);
            m_console.bindModelSynchronizer(
                i, ComctrlTest::kFieldNames[i], m_consoleModel.facade(static_cast<int32_t>(i)), nullptr, 0, 7);
        }
        m_console.listen(m_loopback, m_port, &m_wakeup);
        m_editor.connect(m_loopback, m_port);
        m_ready = pumpUntil([&] { return m_connected && m_console.isConnected(); });
    }
    ~LinkPair() override
    {
        m_editor.disconnect();
        pumpUntil([&] { return !m_console.isConnected(); });
        vsockStop();
    }

    int32_t onConnected(int32_t) override
    {
        m_connected = true;
        return 0;
    }
    int32_t onConnectFailed(int32_t) override { return 0; }
    int32_t onDisconnected(int32_t) override { return 0; }
    int32_t onUnitEvent(int32_t) override { return 0; }

    bool ready() const { return m_ready; }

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
                int32_t state = -1;
                m_editor.getModelSyncState(i, &state);
                if (state != 0)
                    return false;
            }
            return true;
        });
    }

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
    Wakeup m_wakeup;
    ComctrlTest::ShippedModel m_editorModel { "", 0x10001, allFields() };
    ComctrlTest::ShippedModel m_consoleModel { "Console/", 0x10002, allFields() };
    ComControl::ServerUnit m_editor;
    ComctrlTest::TestConsole m_console;
    VCOM::VComSocketAddress m_loopback;
    uint16_t m_port = 0;
    bool m_connected = false;
    bool m_ready = false;
};

LinkPair& pair()
{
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
    connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int receiver = accept(listener, nullptr, nullptr);
    std::vector<uint8_t> data(bytes, 0x5A);
    std::vector<uint8_t> in(65536);
    for (auto _ : state) {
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

} // namespace
