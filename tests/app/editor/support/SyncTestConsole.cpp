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

    uint32_t sizeWithTerminator(const char* text)
    {
        return static_cast<uint32_t>(std::strlen(text) + 1);
    }

} // namespace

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

SyncTestConsole::SyncTestConsole(const std::string& address, uint16_t port)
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
    m_ready = true;
    m_task = std::thread([this] { run(); });
}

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
        if (!m_paused) {
            std::lock_guard<std::mutex> hold(m_unitMutex);
            m_console.processSocketEvents();
            if (m_clientTypePending && m_console.sendEvent(0, 0, "onSetClientType", "") == 0)
                m_clientTypePending = false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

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
    const uint32_t indexes[3] = { 0, session, 0 };
    return m_model.writer(kProperty)->setValueByPath(
               KVariant(text, 64), nullptr, path, sizeWithTerminator(path), indexes, 3, 5, 0, 0, 0, nullptr)
        >= 0;
}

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

int32_t SyncTestConsole::execute(uint32_t, const char* name, const char* text)
{
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_events.emplace_back(name != nullptr ? name : "", text != nullptr ? text : "");
    }
    if (name != nullptr && std::strcmp(name, "SetClientType") == 0 && m_answerClientType)
        m_clientTypePending = true;
    if (name != nullptr && std::strcmp(name, "RequestMeter") == 0 && m_streamMeters)
        m_meters.requestFromEvent(text != nullptr ? text : "");
    return 0;
}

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
