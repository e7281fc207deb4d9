/*
 * Holds one process-wide pair of callbacks in atomics and passes each notification to the
 * installed one, doing nothing while it is null.
 */
#include "ZephraCoreServices/ZephraShowEdits.h"

#include <atomic>

namespace ZEPHRA {

namespace {

    std::atomic<void (*)()> g_edited { nullptr };
    std::atomic<void (*)(const char*)> g_settled { nullptr };

} // namespace

void setShowEditListener(const ShowEditListener& listener)
{
    g_edited.store(listener.edited);
    g_settled.store(listener.settled);
}

void notifyShowEdited()
{
    if (void (*edited)() = g_edited.load())
        edited();
}

void notifyShowSettled(const char* filePath)
{
    // A null path reaches the listener as the empty name.
    if (void (*settled)(const char*) = g_settled.load())
        settled(filePath != nullptr ? filePath : "");
}

} // namespace ZEPHRA
