#pragma once

#include <cstdint>
#include <string>

namespace ZEPHRA {

// One discovered device as the connection views show it.
struct KSDPDeviceInfo {
    std::string serviceType;
    std::string address; // the device's own interface address, at most 40 characters
    uint8_t hardwareAddress[6] = {};
    std::string makerName;
    std::string modelName;
    std::string deviceName;
    std::string fourthText;
    uint8_t flags = 0; // the low four bits of the datagram's flags
};

} // namespace ZEPHRA
