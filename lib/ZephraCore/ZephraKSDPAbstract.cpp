/*
 * Announces this program's services through the KSDP discovery service and passes its notices on
 * to callback objects. initialize stores the identity, starts the service and hooks up one
 * forwarder shared by all instances. The setters and addService only store data, which start turns
 * into network entries and stop takes back by their ids. The callback list and the forwarder flag
 * are shared between instances, everything else belongs to one object. Addresses, names and
 * services must be set before start, as the setters do not touch entries already registered.
 */
#include "ZephraCore/ZephraKSDPAbstract.h"

#include "KSDP/ksdp.h"
#include "KSDP/ksdp_ports.h"
#include "ZephraCore/IZephraKSDPCallback.h"
#include "ZephraCore/ZephraKSDPPayload.h"
#include "klib/Report.h"
#include "os/os.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace ZEPHRA {
namespace {

    // Every callback object registered by initialize, told of each notice in order.
    std::mutex g_callbacksLock;
    std::vector<IZephraKSDPCallback*> g_callbacks;
    // The forwarder stays registered until the last release ends the service.
    bool g_forwarderRegistered = false;

    void forwardNotice(const KsdpServiceRecord* record, int32_t present)
    {
        // The lock is held during the calls, so once removeCallback returns no notice is still
        // running in that object. The mutex is not recursive: onDiscoveryEvent must not call
        // initialize or release, or it would wait for itself.
        std::lock_guard<std::mutex> hold(g_callbacksLock);
        for (IZephraKSDPCallback* callback : g_callbacks)
            callback->onDiscoveryEvent(record, present);
    }

    void addCallback(IZephraKSDPCallback* callback)
    {
        std::lock_guard<std::mutex> hold(g_callbacksLock);
        // Null is ignored and an object already listed is not added again, so it hears each notice
        // once.
        if (callback != nullptr && std::find(g_callbacks.begin(), g_callbacks.end(), callback) == g_callbacks.end())
            g_callbacks.push_back(callback);
    }

    void removeCallback(IZephraKSDPCallback* callback)
    {
        std::lock_guard<std::mutex> hold(g_callbacksLock);
        g_callbacks.erase(std::remove(g_callbacks.begin(), g_callbacks.end(), callback), g_callbacks.end());
    }

    bool registerForwarder()
    {
        // Blocks the caller while it retries: 20 tries with 19 pauses of 100 ms are about 1.9 s at
        // worst.
        for (int32_t attempt = 0; attempt < ZephraKSDPAbstract::kRegisterTries; ++attempt) {
            if (attempt != 0)
                osSleep(ZephraKSDPAbstract::kRegisterRetryMs);
            const int32_t result = ksdpSetCallback(&forwardNotice);
            if (result == KSDP_OK || result == KSDP_E_EXISTS)
                return true;
        }
        return false;
    }

    int32_t parseIPv4(const std::string& text, VSockHostAddress* address)
    {
        *address = {};
        return vsockTextToAddress(VSOCK_FAMILY_IPV4, text.c_str(), address) < 0 ? ZephraKSDPAbstract::kFailed : 0;
    }

} // namespace

uint8_t ZephraKSDPAbstract::role() const
{
    return KSDP_ROLE_DEVICE;
}

int32_t ZephraKSDPAbstract::initialize(const char* maker, const char* product, IZephraKSDPCallback* callback)
{
    // A second initialize without a release in between fails here and leaves the stored identity
    // as it was.
    if (maker == nullptr || product == nullptr || m_productSet)
        return kFailed;
    m_maker = maker;
    m_product = product;
    m_productSet = true;
    m_callback = callback;
    // Listed before the forwarder is registered, so that the first notices already reach it; they
    // may arrive before initialize returns.
    addCallback(callback);

    const int32_t result = ksdpInit();
    // KSDP_E_EXISTS counts as success, since another instance may have started the service before.
    if (result < 0 && result != KSDP_E_EXISTS) {
        undoInitialize();
        return kFailed;
    }
    if (!g_forwarderRegistered) {
        if (!registerForwarder()) {
            setReportLocation(__FILE__, __LINE__);
            reportError("[E] ZephraKSDPAbstract::initialize - cannot register the discovery callback!\n");
            ksdpRelease();
            undoInitialize();
            return kFailed;
        }
        g_forwarderRegistered = true;
    }
    return 0;
}

void ZephraKSDPAbstract::undoInitialize()
{
    // Needs m_callback, so it comes before the pointer is cleared. Device name, addresses and the
    // service list survive for a later initialize.
    removeCallback(m_callback);
    m_callback = nullptr;
    m_maker.clear();
    m_product.clear();
    m_productSet = false;
}

int32_t ZephraKSDPAbstract::release()
{
    const int32_t result = ksdpRelease();
    // Only KSDP_OK clears the flag and makes the next initialize register the forwarder again. The
    // local state is undone below even when the release failed.
    if (result == KSDP_OK)
        g_forwarderRegistered = false;
    undoInitialize();
    return result < 0 ? kFailed : 0;
}

int32_t ZephraKSDPAbstract::setMacAddress(const uint8_t* bytes, uint32_t length)
{
    if (bytes == nullptr && length != 0)
        return kFailed;
    std::memset(m_hardwareAddress, 0, sizeof(m_hardwareAddress));
    // Longer input is cut to 6 bytes and shorter input leaves zeros at the end: 4 bytes given
    // means the last two are 0.
    if (length != 0)
        std::memcpy(m_hardwareAddress, bytes, std::min<uint32_t>(length, sizeof(m_hardwareAddress)));
    return 0;
}

int32_t ZephraKSDPAbstract::setAddress(const char* address, const char* netmask)
{
    // The texts are not parsed here; a malformed address shows up only as a failed start.
    m_address = address != nullptr ? address : "0.0.0.0";
    m_netmask = netmask != nullptr ? netmask : "0.0.0.0";
    return 0;
}

int32_t ZephraKSDPAbstract::setDeviceName(const char* name)
{
    m_deviceName = name != nullptr ? name : "";
    return 0;
}

bool ZephraKSDPAbstract::matches(
    const ServiceEntry& entry, const char* type, const char* interfaceName, const char* roleName)
{
    // A null role or interface matches any, which lets removeService drop a whole type at once.
    // The type must not be null, and both callers check that first.
    return entry.type == type && (roleName == nullptr || entry.roleName == roleName)
        && (interfaceName == nullptr || entry.interfaceName == interfaceName);
}

int32_t ZephraKSDPAbstract::addService(const char* type, const char* interfaceName, const char* roleName)
{
    if (type == nullptr || interfaceName == nullptr || roleName == nullptr)
        return kFailed;
    for (ServiceEntry& entry : m_services) {
        if (matches(entry, type, interfaceName, roleName)) {
            entry.id = -1;
            return 0;
        }
    }
    m_services.push_back({ type, interfaceName, roleName, -1 });
    return 0;
}

int32_t ZephraKSDPAbstract::removeService(const char* type, const char* interfaceName, const char* roleName)
{
    if (type == nullptr)
        return kFailed;
    m_services.erase(std::remove_if(m_services.begin(), m_services.end(),
                         [&](const ServiceEntry& entry) { return matches(entry, type, interfaceName, roleName); }),
        m_services.end());
    return 0;
}

std::vector<uint8_t> ZephraKSDPAbstract::payload() const
{
    // The fourth text stays empty in this editor.
    const std::string noFourthText;
    std::vector<uint8_t> bytes;
    // The order is the one the listener reads back by position. "AB", "C" and no device name give
    // the 7 bytes 2 A B 1 C 0 0.
    for (const std::string* text : { &m_maker, &m_product, &m_deviceName, &noFourthText })
        appendPayloadText(&bytes, *text);
    return bytes;
}

int32_t ZephraKSDPAbstract::registerEntry(ServiceEntry& entry, const std::vector<uint8_t>& payload)
{
    KsdpNetworkDescriptor descriptor {};
    descriptor.role = role();
    std::memcpy(descriptor.hardwareAddress, m_hardwareAddress, sizeof(m_hardwareAddress));
    descriptor.family = 4;
    descriptor.port = KSDP::discoveryPort();
    // The size test keeps the type length within KSDP_MAX_TYPE before it is narrowed to 8 bits
    // below.
    if (parseIPv4(m_address, &descriptor.localAddress) != 0 || parseIPv4(m_netmask, &descriptor.netmask) != 0
        || entry.type.empty() || entry.type.size() > KSDP_MAX_TYPE)
        return kFailed;
    // A LISTENER entry skips the parse and keeps the zeroed group of the descriptor.
    if (entry.roleName != kListenerRoleName && parseIPv4(kServiceGroup, &descriptor.group) != 0)
        return kFailed;
    descriptor.typeLength = static_cast<uint8_t>(entry.type.size());
    descriptor.type = entry.type.c_str();
    descriptor.searchPeriodMs = kSearchPeriodMs;
    // Fits 16 bits: three texts of at most 256 bytes with their length byte, plus one byte for the
    // empty one, make 769.
    descriptor.payloadLength = static_cast<uint16_t>(payload.size());
    descriptor.payload = payload.data();
    return ksdpAddNetwork(&entry.id, &descriptor);
}

int32_t ZephraKSDPAbstract::start()
{
    const std::vector<uint8_t> bytes = payload();
    bool failed = false;
    for (ServiceEntry& entry : m_services) {
        const int32_t result = registerEntry(entry, bytes);
        // One bad entry does not stop the others, so kFailed can mean that some services are
        // registered; stop removes those. Only a full service ends the loop early.
        if (result != KSDP_OK)
            failed = true;
        if (result == KSDP_E_FULL)
            break;
    }
    return failed ? kFailed : 0;
}

int32_t ZephraKSDPAbstract::stop()
{
    for (ServiceEntry& entry : m_services) {
        if (entry.id >= 0)
            ksdpRemoveNetwork(entry.id); // an entry the service no longer knows is gone already
        entry.id = -1;
    }
    return 0;
}

} // namespace ZEPHRA
