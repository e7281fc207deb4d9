#pragma once

#include <cstdint>

namespace ZEPHRA {

// Where the project save and load progress goes: the console GUI system installs its progress
// operation while it lives. The call comes from the loading thread, so that thread never has to
// look the GUI system up.
using SaveLoadProgressNotifier = int32_t (*)(uint32_t type, uint32_t current, uint32_t maximum, const char* fileName,
    const char* message, uint32_t stopped, uint32_t result);
void setSaveLoadProgressNotifier(SaveLoadProgressNotifier notifier);
// The installed operation's answer; 0 when none is installed.
int32_t notifySaveLoadProgress(uint32_t type, uint32_t current, uint32_t maximum, const char* fileName,
    const char* message, uint32_t stopped, uint32_t result);

} // namespace ZEPHRA
