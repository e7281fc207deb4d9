/*
 * Builds a second field over the roots of a source field and fills it with the source's values.
 * The path runs from allocation through attaching the roots, activating the configuration and
 * copying the values to subscribing the key. A failed step sends the half-built field through the
 * same teardown that ends a finished copy.
 */
#include "devctrl/IsolatedFieldCopy.h"

#include "devctrl/DevCtrlResult.h"
#include "mms/Field.h"
#include "mms/MmsMemory.h"
#include "mms/MutexLock.h"
#include "mms/RootInfo.h"

#include <cstring>
#include <new>

namespace DeviceControl {

namespace {

constexpr int32_t kCopyFailed = static_cast<int32_t>(0x80000000u);
constexpr uint32_t kRootNameSize = 24;
constexpr uint32_t kShareStructureOnly = 0;
constexpr uint8_t kActivate = 1;

struct RootName {
    char text[kRootNameSize + 1] = {};
};

// Builds the copy's roots over the source's structure and lets the source fill their values.
int32_t copyRoots(MMS::Field& copy, MMS::IField& source, uint32_t key)
{
    uint32_t rootCount = 0;
    if (source.getRootCount(&rootCount) < 0 || copy.beginConfigure() < 0)
        return kCopyFailed;
    for (uint32_t i = 0; i < rootCount; ++i) {
        RootName name;
        MMS::RootInfo info {};
        if (source.getRootName(name.text, i) < 0 || source.getNodeImageInfo(&info, name.text, nullptr, nullptr, 0) < 0)
            return kCopyFailed;
        // The guard lives for one pass of the loop, so the source's mutex is held during the
        // attach and is free again before the next root is looked up.
        MMS::MutexLock structure(source.getMutex(), MMS::MutexLock::kParameter);
        if (copy.attachRootImage(name.text, &info, kShareStructureOnly) < 0)
            return kCopyFailed;
    }
    if (copy.endConfigure(kActivate) < 0)
        return kCopyFailed;
    for (uint32_t i = 0; i < rootCount; ++i) {
        RootName name;
        source.getRootName(name.text, i);
        // Root 0 is addressed by a null name, later roots by their own; the same pointer selects
        // the root on both sides of the copy.
        const char* root = i == 0 ? nullptr : name.text;
        source.copyRootToField(root, &copy, root, 0, key);
    }
    return copy.subscribe(0, key, 1, 0) < 0 ? kCopyFailed : kResultOk;
}

} // namespace

int32_t IsolatedFieldCopy::create(MMS::IField** copy, MMS::IField& source, uint32_t key)
{
    void* block = mmsAllocate(sizeof(MMS::Field), 0);
    if (block == nullptr)
        return kResultNoMemory;
    // The object is constructed in memory from mmsAllocate, so destroy runs the destructor by hand
    // and calls mmsFree; a plain delete would hand the block to the wrong allocator.
    auto* field = new (block) MMS::Field(source.getEventTrigger(), nullptr);
    const int32_t result = copyRoots(*field, source, key);
    if (result != kResultOk) {
        destroy(field);
        return result;
    }
    *copy = field;
    return kResultOk;
}

void IsolatedFieldCopy::destroy(MMS::IField* copy)
{
    auto* field = dynamic_cast<MMS::Field*>(copy);
    if (field == nullptr)
        return;
    field->~Field();
    mmsFree(field);
}

} // namespace DeviceControl
