#pragma once

#include "ossupport/IPv4Address.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace ZEPHRA {

class IZephraNetworkSettingsObserver;

// The static IPv4 configuration and the present address of one network interface of the console:
// 0 the console network (served by "Sync"), 1 the audio network (served by "Pellu"). In the
// editor the interfaces are the PC's adapters named in the product settings. A change of the
// static address is checked here and carried out by the interface's owner thread. Used from the
// GUI thread and "DeviceControl": each instance guards its fields with its own lock, and the
// observer is called outside it, on the thread that made the change.
class ZephraNetworkSettings {
public:
    // Reads an adapter's present address, netmask and gateway (cleared first, as the operating
    // system layer does); the status byte is not used here.
    using AddressReader = int32_t (*)(const char* adapter, uint8_t* status, OSSUPPORT::IPv4Address* address,
        OSSUPPORT::IPv4Address* netmask, OSSUPPORT::IPv4Address* gateway);

    // 0 or 1; any other index is a failed check answered with a third object set up like 0.
    static ZephraNetworkSettings& getInstance(int32_t index);

    // Adapter name from the product settings' port name of the index, owner "Sync" (0) or "Pellu"
    // (1); both triples hold the adapter's present values.
    explicit ZephraNetworkSettings(int32_t index, AddressReader reader = nullptr);
    virtual ~ZephraNetworkSettings();
    ZephraNetworkSettings(const ZephraNetworkSettings&) = delete;
    ZephraNetworkSettings& operator=(const ZephraNetworkSettings&) = delete;

    // Registers the one observer, re-reads the present values, tells the observer and logs;
    // 0x80000000 (nothing told) when an observer is registered already.
    int32_t update(IZephraNetworkSettingsObserver* observer);
    // Forgets the observer when it is the registered one, so that it may be destroyed; 0.
    int32_t removeObserver(const IZephraNetworkSettingsObserver* observer);
    // For another interface: link 0, DHCP 1, 0.0.0.0 / 255.255.255.255 / 0.0.0.0, changed 0 and
    // 0x80000000. With DHCP off the static values, changed 1 when the present ones differ.
    int32_t getSettings(const char* interfaceName, uint8_t* linkUp, uint8_t* dhcp, uint8_t* changed,
        OSSUPPORT::IPv4Address* address, OSSUPPORT::IPv4Address* netmask, OSSUPPORT::IPv4Address* gateway) const;
    int32_t getInterfaceName(std::string& name) const;
    // Needs network right 13 (0x80000000, "WMID_PERMISSION_DENIED"); 0x80000004 netmask not of a
    // 1 to 30 bit prefix; 0x80000003 link-local address or host part all ones; 0x80000005 host part
    // zero; 0x80000001 when "ConfigNetwork" cannot be sent to the owner. None of these changes
    // the settings. The gateway is not checked.
    int32_t setStaticAddress(const char* interfaceName, const OSSUPPORT::IPv4Address& address,
        const OSSUPPORT::IPv4Address& netmask, const OSSUPPORT::IPv4Address& gateway);
    // Ends an outstanding change and tells the observer; 0.
    int32_t completeRequest();

private:
    static int32_t checkAddress(uint32_t address, uint32_t netmask);
    void readPresent();
    int32_t postConfiguration(const char* interfaceName, const OSSUPPORT::IPv4Address& address,
        const OSSUPPORT::IPv4Address& netmask, const OSSUPPORT::IPv4Address& gateway) const;

    mutable std::mutex m_Lock;
    AddressReader m_Reader;
    std::string m_AdapterName;
    std::string m_OwnerThread;
    uint8_t m_RequestPending = 0;
    uint8_t m_LinkUp = 0;
    uint8_t m_Dhcp = 1;
    OSSUPPORT::IPv4Address m_StaticAddress;
    OSSUPPORT::IPv4Address m_StaticNetmask;
    OSSUPPORT::IPv4Address m_StaticGateway;
    OSSUPPORT::IPv4Address m_PresentAddress;
    OSSUPPORT::IPv4Address m_PresentNetmask;
    OSSUPPORT::IPv4Address m_PresentGateway;
    IZephraNetworkSettingsObserver* m_Observer = nullptr;
};

} // namespace ZEPHRA
