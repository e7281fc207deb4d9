#pragma once

#include "dbgc/dbgc_DebugConsole.h"

#include <cstdint>
#include <string>
#include <vector>

// A console module that keeps the arguments of every call and answers a chosen result, with a
// small module table around it: "Top", "Thread" (this module) and "Sync" (this module too).
namespace DbgcTest {

struct RecordingModule {
    static std::vector<std::vector<std::string>> calls;
    static int32_t result;
    static int32_t handle(DBGC::DebugConsole& console, int32_t argc, DBGC::StringElement* argv);
};

extern const DBGC::ModuleEntry kTestModules[3];

} // namespace DbgcTest
