#pragma once

#include <cstdint>
#include <string>

namespace ZEPHRA {

struct KSDPDeviceInfo;

// One console of the connect popup's list, from one discovered device.
struct ConsoleEntry {
    // Carried, never shown.
    std::string deviceName;
    std::string address;
    uint8_t mac[6] = {};
    // 1 when the console is of the editor's mixer type: only those can be chosen.
    uint8_t sameModel = 0;
    // 1: the console takes no further connection.
    uint8_t flags = 0;
    std::string modelName;
    std::string displayName;
};

// The entry of a discovered device; `mixerTypeName` is the editor's current mixer-type name,
// compared with the model name byte for byte.
ConsoleEntry makeConsoleEntry(const KSDPDeviceInfo& device, const char* mixerTypeName);

// Display name, then address text, both as byte strings (so "…10" sorts before "…9").
bool lessConsoleEntry(const ConsoleEntry& left, const ConsoleEntry& right);

} // namespace ZEPHRA
