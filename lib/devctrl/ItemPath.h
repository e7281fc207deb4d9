#pragma once

#include <cstdint>

namespace DeviceControl {

// One step of a name-tree path: the first component (up to the first '/', the end of the text
// or the length) and the rest behind the run of '/' that follows it. A length of 0 means the
// whole text; a path that begins with '/' has an empty first component.
struct ItemPath {
    static constexpr uint32_t kNameSize = 24; // 23 characters and the terminator

    static ItemPath split(const char* path, uint32_t length);

    bool hasRest() const { return restLength > 0; }
    // Compares the component with a stored name (NUL-padded, kNameSize bytes).
    bool names(const char* storedName) const;

    const char* component = nullptr;
    uint32_t componentLength = 0;
    const char* rest = nullptr;
    uint32_t restLength = 0;
};

} // namespace DeviceControl
