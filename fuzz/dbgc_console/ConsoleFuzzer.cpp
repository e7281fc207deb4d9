// Arbitrary bytes typed into a console on an in-memory channel with the modules "Top" and
// "Thread": nothing crashes, no module ever sees more than 19 arguments or a line longer than 80.
#include "TMS/tms.h"
#include "dbgc/dbgc_DebugConsole.h"
#include "dbgc/modules/dbgc_ModuleThread.h"
#include "support/MemoryLowIO.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The count stays below the limit so that argv[argc] is still a slot of the array: it must hold
// the null element that ends the list.
void checkArguments(int32_t argc, DBGC::StringElement* argv)
{
    check(argc >= 0 && argc < DBGC::DebugConsole::kArgumentLimit);
    uint32_t characters = 0;
    for (int32_t i = 0; i < argc; ++i) {
        check(!argv[i].isNull());
        characters += argv[i].length();
    }
    // Sums the arguments alone, without the separators between them, so the total can't exceed a
    // full line.
    check(characters <= DBGC::DebugConsole::kLineSize);
    check(argv[argc].isNull());
}

// Stands in the module table in place of the real handler, so the arguments are checked before the
// module sees them.
int32_t checkedTop(DBGC::DebugConsole& console, int32_t argc, DBGC::StringElement* argv)
{
    checkArguments(argc, argv);
    return DBGC::topModule(console, argc, argv);
}

int32_t checkedThread(DBGC::DebugConsole& console, int32_t argc, DBGC::StringElement* argv)
{
    checkArguments(argc, argv);
    return DBGC::threadModule(console, argc, argv);
}

// The entry count is passed to initialize as a literal 2 and has to change with this table.
const DBGC::ModuleEntry kModules[] = {
    { "Top", &checkedTop, "Top" },
    { "Thread", &checkedThread, "Thread" },
};

class Owner : public DBGC::IDebugConsoleCallback {
public:
    int32_t requestService(DBGC::DebugConsole*) override { return 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = tmsInitialize() == 0;
    check(ready);
    // Owner and channel come before the console that gets their addresses, so they outlive it.
    Owner owner;
    DbgcTest::MemoryLowIO channel;
    DBGC::DebugConsole console;
    check(console.initialize(&owner, &channel, kModules, 2) == 0);
    // Built from pointer and size, so null bytes within the input are typed too.
    channel.type(std::string(reinterpret_cast<const char*>(data), size));
    check(console.finalize() == 0);
    return 0;
}
