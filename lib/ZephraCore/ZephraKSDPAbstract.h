#pragma once
// The editor's identity towards the discovery service: maker, product, device
// name and network addresses, and the services it registers per interface.

#include <cstdint>
#include <string>
#include <vector>

namespace ZEPHRA {

class IZephraKSDPCallback;

class ZephraKSDPAbstract {
public:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    static constexpr uint32_t kSearchPeriodMs = 5000;
    static constexpr const char* kListenerRoleName = "LISTENER";
    // The group given to services of any other role.
    static constexpr const char* kServiceGroup = "239.192.0.64";
    // Registering the forwarding observer: tries at most this often, this far apart.
    static constexpr int32_t kRegisterTries = 20;
    static constexpr uint32_t kRegisterRetryMs = 100;

    virtual ~ZephraKSDPAbstract() = default;
    // The discovery service's role of the registered services.
    virtual uint8_t role() const;

    int32_t initialize(const char* maker, const char* product, IZephraKSDPCallback* callback);
    int32_t release();
    int32_t setMacAddress(const uint8_t* bytes, uint32_t length);
    int32_t setAddress(const char* address, const char* netmask);
    int32_t setDeviceName(const char* name);
    int32_t addService(const char* type, const char* interfaceName, const char* roleName);
    int32_t removeService(const char* type, const char* interfaceName, const char* roleName);
    int32_t start();
    int32_t stop();

protected:
    ZephraKSDPAbstract() = default;

private:
    struct ServiceEntry {
        std::string type;
        std::string interfaceName;
        std::string roleName;
        int32_t id = -1; // the service's transmit entry while registered
    };

    static bool matches(const ServiceEntry& entry, const char* type, const char* interfaceName, const char* roleName);
    std::vector<uint8_t> payload() const;
    int32_t registerEntry(ServiceEntry& entry, const std::vector<uint8_t>& payload);
    void undoInitialize();

    IZephraKSDPCallback* m_callback = nullptr;
    std::string m_maker;
    std::string m_product;
    bool m_productSet = false;
    std::string m_deviceName;
    std::string m_address = "0.0.0.0";
    std::string m_netmask = "0.0.0.0";
    uint8_t m_hardwareAddress[6] = {};
    std::vector<ServiceEntry> m_services;
};

} // namespace ZEPHRA
