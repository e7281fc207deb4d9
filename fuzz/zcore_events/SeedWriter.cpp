// Writes the seed corpus of the console-event fuzz target below the folder given: argument texts
// from the event builders, each behind its selector bytes.
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraDirSyncCounters.h"
#include "ZephraCoreServices/ZephraEventMaker.h"
#include "comctrl/Core/comctrl_EventText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Numbers the files in the order of the writes, seed0 to seed8, so a second run into the same
// folder overwrites the same names.
int g_Number = 0;

// Lays the bytes out as EventsFuzzer.cpp reads them: selector, follow switch, then the text
// without a terminator.
void write(const std::filesystem::path& folder, uint8_t selector, uint8_t follow, const std::string& arguments)
{
    std::ofstream out(folder / ("seed" + std::to_string(g_Number++)), std::ios::binary);
    out.put(static_cast<char>(selector));
    out.put(static_cast<char>(follow));
    out << arguments;
}

std::string item(const char* key, const std::string& value)
{
    char buffer[256];
    uint32_t length = 0;
    // On failure the text is empty, and a seed made from it alone holds just its two leading
    // bytes.
    if (ComControl::eventPutArgument(buffer, sizeof(buffer), key, value.c_str(), &length) != 0)
        return "";
    return std::string(buffer, length);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 1;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    std::string name;
    std::string arguments;

    ZEPHRA::DirSyncCounters counters;
    ZEPHRA::ZephraEventMaker::makeNotifySyncStatus(name, arguments, counters);
    write(folder, 0, 0, arguments);
    counters.banks[1] = { 12, 3 };
    // The first value is the largest that 32 bits hold, so one seed carries a counter at its
    // limit.
    counters.banks[4] = { 0xFFFFFFFFu, 7 };
    ZEPHRA::ZephraEventMaker::makeNotifySyncStatus(name, arguments, counters);
    // The target divides by 3 to find the unit: 12 has remainder 0 and quotient 4, which means the
    // sync status handler and unit 244.
    write(folder, 3 * 4, 0, arguments);
    write(folder, 3 * 15, 0, arguments); // unit 255

    for (const ZEPHRA::ZephraChInfo& channel : { ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kInput, 4),
             ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kDAW, 1) }) {
        // Each channel is written with following on and off. Of the four seeds, only the input
        // channel with following on may move the selection.
        write(folder, 1, 1, item("CHINFO", std::to_string(channel.toId())));
        write(folder, 1, 0, item("CHINFO", std::to_string(channel.toId())));
    }

    // Only the arguments are used, as the tail of the second warning text below.
    ZEPHRA::ZephraEventMaker::makeRecallScene(name, arguments, "A01");
    write(folder, 2, 0, item("ID", "WMID_RECALLED_SCENE") + " " + item("MESSAGE", "Scene A01: recalled\tnow"));
    write(folder, 2, 0, item("ID", "WMID_SYNC_ERROR") + " " + arguments);
    return 0;
}
