#pragma once

#include <cstdint>

// One system-information item as the root thread declares it; a table of these is handed to
// TMS::SystemThread::addSystemInfo.
struct SystemInfoDeclaration {
    enum Type : uint32_t { TYPE_SIGNED = 1, TYPE_UNSIGNED = 2, TYPE_STRING = 3 };

    const char* name; // "ProductState", "UpdateState/MAIN", ...
    uint32_t count; // elements
    uint32_t attributes; // compared between copies, not otherwise read
    uint32_t type; // Type
    const char* minimum; // number text; ignored for strings
    const char* maximum; // number text; for strings the longest text
    const char* initial; // number text, or the initial string
};
