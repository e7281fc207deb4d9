/*
 * Keeps one process-wide progress callback in an atomic pointer, so one thread can install it
 * while another reports through it without a lock. Installing again replaces it, and null removes
 * it.
 */
#include "ZephraCoreServices/ZephraSaveLoadProgress.h"

#include <atomic>

namespace ZEPHRA {

namespace {

    std::atomic<SaveLoadProgressNotifier> g_notifier { nullptr };

} // namespace

void setSaveLoadProgressNotifier(SaveLoadProgressNotifier notifier)
{
    g_notifier.store(notifier);
}

int32_t notifySaveLoadProgress(uint32_t type, uint32_t current, uint32_t maximum, const char* fileName,
    const char* message, uint32_t stopped, uint32_t result)
{
    // Loaded once, so a removal between the null test and the call cannot lead to a call through
    // null.
    const SaveLoadProgressNotifier notifier = g_notifier.load();
    return notifier != nullptr ? notifier(type, current, maximum, fileName, message, stopped, result) : 0;
}

} // namespace ZEPHRA
