/*
 * Holds two address triples per network interface, the present one read from the adapter and the
 * static one last asked for, and reports where they differ. A change passes the rights check and
 * the address check, is marked as pending, goes as a message to the interface's owner thread, and
 * is stored only once the message was sent. completeRequest later clears the mark. Fields are read
 * and written under the instance's lock, while messages and observer calls happen after it is
 * released.
 */
#include "ZephraCoreServices/ZephraNetworkSettings.h"

#include "TMS/AbstractMessage.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/IZephraNetworkSettingsObserver.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "klib/Report.h"
#include "ossupport/NetworkInterfaces.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int32_t kNotSent = static_cast<int32_t>(0x80000001u);
    constexpr int32_t kRefusedAddress = static_cast<int32_t>(0x80000003u);
    constexpr int32_t kRefusedNetmask = static_cast<int32_t>(0x80000004u);
    constexpr int32_t kHostPartZero = static_cast<int32_t>(0x80000005u);
    constexpr uint32_t kLinkLocal = 0xA9FE0000u; // 169.254.0.0/16
    constexpr uint32_t kLinkLocalMask = 0xFFFF0000u;

    bool isPrefixNetmask(uint32_t netmask)
    {
        for (uint32_t prefix = 1; prefix <= 30; ++prefix) {
            OSSUPPORT::IPv4Address mask;
            if (mask.netmaskFromPrefix(prefix) == 0 && mask.value() == netmask)
                return true;
        }
        return false;
    }

    // Lets callers of getSettings pass null for an output they do not want.
    void put(OSSUPPORT::IPv4Address* out, uint32_t value)
    {
        if (out != nullptr)
            out->setValue(value);
    }

} // namespace

ZephraNetworkSettings& ZephraNetworkSettings::getInstance(int32_t index)
{
    // Both objects are made on the first call, whichever index it asks for, so both adapters are
    // read then.
    static ZephraNetworkSettings consoleNetwork(0);
    static ZephraNetworkSettings audioNetwork(1);
    switch (index) {
    case 0:
        return consoleNetwork;
    case 1:
        return audioNetwork;
    default: {
        // The fallback is an object of its own: an observer registered on it or an address set on
        // it does not show up in consoleNetwork.
        K_DBGBRK();
        static ZephraNetworkSettings fallback(0);
        return fallback;
    }
    }
}

// Without a reader the operating system's one is used. Any index but 1 is treated as 0, for the
// port name as well as for the owner.
ZephraNetworkSettings::ZephraNetworkSettings(int32_t index, AddressReader reader)
    : m_Reader(reader != nullptr ? reader : &OSSUPPORT::getInterfaceAddress)
    , m_AdapterName(ZephraProductInfo::getInstance().getEtherPortName(index == 1 ? 1 : 0))
    , m_OwnerThread(index == 1 ? "Pellu" : "Sync")
{
    readPresent();
    // The static triple starts as a second reading of the same adapter, so getSettings reports no
    // change until a static address is set or the adapter's values move.
    m_Reader(m_AdapterName.c_str(), nullptr, &m_StaticAddress, &m_StaticNetmask, &m_StaticGateway);
    // The address reader records DHCP as off.
    m_Dhcp = 0;
}

ZephraNetworkSettings::~ZephraNetworkSettings() = default;

// Refreshes the present triple and leaves the static one alone, so a difference between them stays
// visible. Apart from the constructor, where no other thread knows the object yet, the caller must
// hold m_Lock.
void ZephraNetworkSettings::readPresent()
{
    m_Reader(m_AdapterName.c_str(), nullptr, &m_PresentAddress, &m_PresentNetmask, &m_PresentGateway);
    m_Dhcp = 0;
}

int32_t ZephraNetworkSettings::update(IZephraNetworkSettingsObserver* observer)
{
    std::string adapter;
    uint8_t linkUp = 0;
    uint8_t dhcp = 0;
    std::string present;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Even the observer already registered is refused here; removeObserver has to come first.
        // With a null observer and none registered, the call just refreshes the present values and
        // logs them.
        if (m_Observer != nullptr)
            return kFailed;
        m_Observer = observer;
        readPresent();
        // Copies for the callback and the log line, which run without the lock. The observer may
        // call getSettings, which takes this same non-recursive mutex and would deadlock if it
        // were still held.
        adapter = m_AdapterName;
        linkUp = m_LinkUp;
        dhcp = m_Dhcp;
        present = m_PresentAddress.toString();
    }
    if (observer != nullptr)
        observer->onNetworkSettingsUpdated(adapter.c_str());
    reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
        "[i] ZephraNetworkSettings::update Interface:%s UP:%d, isDHCP:%d IPv4Address:%s\n", adapter.c_str(), linkUp,
        dhcp, present.c_str());
    return 0;
}

int32_t ZephraNetworkSettings::removeObserver(const IZephraNetworkSettingsObserver* observer)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // A pointer that is not the registered one changes nothing, and the answer is still 0.
    if (m_Observer == observer)
        m_Observer = nullptr;
    return 0;
}

int32_t ZephraNetworkSettings::getSettings(const char* interfaceName, uint8_t* linkUp, uint8_t* dhcp,
    uint8_t* changed, OSSUPPORT::IPv4Address* address, OSSUPPORT::IPv4Address* netmask,
    OSSUPPORT::IPv4Address* gateway) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // A null name counts as another interface.
    const bool ours = interfaceName != nullptr && m_AdapterName == interfaceName;
    const bool useStatic = ours && m_Dhcp == 0;
    if (linkUp != nullptr)
        *linkUp = ours ? m_LinkUp : 0;
    if (dhcp != nullptr)
        *dhcp = ours ? m_Dhcp : 1;
    if (changed != nullptr)
        *changed = useStatic
                && (m_PresentAddress.value() != m_StaticAddress.value()
                    || m_PresentNetmask.value() != m_StaticNetmask.value()
                    || m_PresentGateway.value() != m_StaticGateway.value())
            ? 1
            : 0;
    if (!ours) {
        put(address, 0);
        put(netmask, 0xFFFFFFFFu);
        put(gateway, 0);
        return kFailed;
    }
    // With DHCP off the caller sees the values asked for, even before the adapter shows them; the
    // changed flag tells the two states apart.
    put(address, useStatic ? m_StaticAddress.value() : m_PresentAddress.value());
    put(netmask, useStatic ? m_StaticNetmask.value() : m_PresentNetmask.value());
    put(gateway, useStatic ? m_StaticGateway.value() : m_PresentGateway.value());
    return 0;
}

int32_t ZephraNetworkSettings::getInterfaceName(std::string& name) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    name = m_AdapterName;
    return 0;
}

int32_t ZephraNetworkSettings::checkAddress(uint32_t address, uint32_t netmask)
{
    if (!isPrefixNetmask(netmask))
        return kRefusedNetmask;
    if ((address & kLinkLocalMask) == kLinkLocal)
        return kRefusedAddress;
    const uint32_t host = address & ~netmask;
    if (host == 0)
        return kHostPartZero;
    if (host == ~netmask)
        return kRefusedAddress;
    return 0;
}

int32_t ZephraNetworkSettings::postConfiguration(const char* interfaceName, const OSSUPPORT::IPv4Address& address,
    const OSSUPPORT::IPv4Address& netmask, const OSSUPPORT::IPv4Address& gateway) const
{
    TMS::AbstractMessage message;
    // The first negative result skips all later steps, the sending included, and is what the
    // caller gets, so a partly filled message is not sent.
    int32_t result = message.prepare(TMS::AbstractMessage::KIND_USER, 0);
    if (result >= 0)
        result = message.setStringParameter("CommandName", "ConfigNetwork");
    if (result >= 0)
        result = message.setStringParameter("Interface", interfaceName);
    if (result >= 0)
        result = message.setIntParameter("isDHCP", 0);
    if (result >= 0)
        result = message.setStringParameter("IPAddress", address.toString().c_str());
    if (result >= 0)
        result = message.setStringParameter("Netmask", netmask.toString().c_str());
    if (result >= 0)
        result = message.setStringParameter("Gateway", gateway.toString().c_str());
    // m_OwnerThread is set in the constructor and not written afterwards, so it is read here
    // without m_Lock.
    if (result >= 0)
        result = message.sendWithWaitingTo(m_OwnerThread.c_str());
    return result;
}

int32_t ZephraNetworkSettings::setStaticAddress(const char* interfaceName, const OSSUPPORT::IPv4Address& address,
    const OSSUPPORT::IPv4Address& netmask, const OSSUPPORT::IPv4Address& gateway)
{
    const ZephraUserLevelFacade rights;
    if (!rights.isPermitted(ZephraUserLevelFacade::kRightNetwork, 0)) {
        rights.notifyPermissionDenied();
        return kFailed;
    }
    const int32_t checked = checkAddress(address.value(), netmask.value());
    if (checked < 0)
        return checked;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Set before the message leaves, because completeRequest ignores a call that finds 0. A
        // completion that arrives before the send has returned therefore still counts.
        m_RequestPending = 1;
    }
    const int32_t sent = postConfiguration(interfaceName, address, netmask, gateway);
    IZephraNetworkSettingsObserver* observer = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Whatever went wrong in building or sending, the caller gets kNotSent. The pending mark
        // is taken back, and the static values still hold the previous configuration.
        if (sent < 0) {
            m_RequestPending = 0;
            return kNotSent;
        }
        m_Dhcp = 0;
        m_StaticAddress = address;
        m_StaticNetmask = netmask;
        m_StaticGateway = gateway;
        observer = m_Observer;
    }
    if (observer != nullptr)
        observer->onNetworkSettingsUpdated(interfaceName);
    return sent;
}

int32_t ZephraNetworkSettings::completeRequest()
{
    IZephraNetworkSettingsObserver* observer = nullptr;
    std::string adapter;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Without an outstanding request the observer is not told, so a second completion in a row
        // is silent.
        if (m_RequestPending == 0)
            return 0;
        m_RequestPending = 0;
        observer = m_Observer;
        adapter = m_AdapterName;
    }
    if (observer != nullptr)
        observer->onNetworkSettingsUpdated(adapter.c_str());
    return 0;
}

} // namespace ZEPHRA
