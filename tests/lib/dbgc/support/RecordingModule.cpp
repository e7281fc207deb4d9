/*
 * A console handler that stores the arguments of each call and returns a preset result.
 */
#include "support/RecordingModule.h"

namespace DbgcTest {

// Static, because the table holds a plain function; calls pile up until a test clears them.
std::vector<std::vector<std::string>> RecordingModule::calls;
int32_t RecordingModule::result = 0;

int32_t RecordingModule::handle(DBGC::DebugConsole&, int32_t argc, DBGC::StringElement* argv)
{
    std::vector<std::string> arguments;
    for (int32_t i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i].get());
    // The element after the last is always null.
    if (!argv[argc].isNull())
        arguments.emplace_back("<not null>");
    calls.push_back(arguments);
    return result;
}

// "Thread" and "Sync" share one handler and one call list.
const DBGC::ModuleEntry kTestModules[3] = {
    { "Top", &DBGC::topModule, "基本コマンド" },
    { "Thread", &RecordingModule::handle, "Threadコマンド" },
    { "Sync", &RecordingModule::handle, "Syncコマンド" },
};

} // namespace DbgcTest
