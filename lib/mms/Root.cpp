// A root's life and make-up: construction, states and names, subscriptions, definition and
// root information.
#include "mms/Root.h"

#include <cstring>

#include "mms/CollectionNode.h"
#include "mms/ISetOrderListener.h"
#include "mms/MmsMemory.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/NodeLocator.h"
#include "mms/RootBuilder.h"
#include "mms/RootInfo.h"
#include "mms/RootMerger.h"
#include "mms/Root_p.h"

namespace MMS {

// Construction and destruction.

Root::Root(int32_t* result, SharedMemWrapper* structureMemory, SharedMemWrapper* valueMemory,
    SharedMemWrapper* subscriptionMemory, const char* name, uint32_t collectionCount, uint32_t parameterCount,
    uint32_t stringSize)
{
    // The builder is handed nothing but m_parts, so the three memory wrappers have to be stored
    // before it runs.
    m_parts.structureMemory = structureMemory;
    m_parts.valueMemory = valueMemory;
    m_parts.subscriptionMemory = subscriptionMemory;
    const int32_t built = RootBuilder(m_parts).fromDefinition(name, collectionCount, parameterCount, stringSize);
    // A constructor cannot return a code, so it goes out through result. A caller that passes null
    // can still learn of a failure from getRootState.
    if (result != nullptr)
        *result = built;
}

Root::Root(int32_t* result, SharedMemWrapper* structureMemory, SharedMemWrapper* valueMemory,
    SharedMemWrapper* subscriptionMemory, const RootInfo& info)
{
    m_parts.structureMemory = structureMemory;
    m_parts.valueMemory = valueMemory;
    m_parts.subscriptionMemory = subscriptionMemory;
    // Inside a constructor this virtual call reaches Root's own loadStructure, even when a derived
    // class overrides it.
    const int32_t built = loadStructure(&info);
    if (result != nullptr)
        *result = built;
}

Root::Root(int32_t* result, SharedMemWrapper* structureMemory, SharedMemWrapper* valueMemory,
    SharedMemWrapper* subscriptionMemory, const RootInfo& info, uint8_t sharingFlags, bool ownsNodeLists)
{
    m_parts.structureMemory = structureMemory;
    m_parts.valueMemory = valueMemory;
    m_parts.subscriptionMemory = subscriptionMemory;
    // Must come before attachImage, whose arguments carry sharingFlags but not ownsNodeLists; the
    // builder can see this choice only through m_parts.
    m_parts.ownership = ownsNodeLists ? RootParts::kNodesInArena : RootParts::kForeignStructure;
    const int32_t built = attachImage(&info, sharingFlags);
    if (result != nullptr)
        *result = built;
}

// Also runs for a root whose construction failed, since the constructors report a code and still
// complete. The builder's release therefore has to cope with partly filled parts.
Root::~Root()
{
    RootBuilder(m_parts).release();
}

// Because this form is noexcept, a null return makes the new-expression skip the constructor.
// *result then stays unwritten, so the caller must test the pointer before reading the code.
void* Root::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // mmsAllocate takes a 32-bit size. Without the test the cast would wrap: 0x100000010 bytes
    // would become a request for 16.
    return size > 0xFFFFFFFFu ? nullptr : mmsAllocate(static_cast<uint32_t>(size), 0);
}

void Root::operator delete(void* block) noexcept
{
    // The block came from mmsAllocate in operator new, so it has to go back through mmsFree.
    mmsFree(block);
}

int32_t Root::loadStructure(const RootInfo* info)
{
    // A null record answers kResultInternal here but kResultBadArgument in attachImage; callers
    // that tell codes apart must allow for both.
    if (info == nullptr)
        return kResultInternal;
    // A root takes a structure only once. Building over an existing tree would overwrite m_parts
    // while it still refers to the first one.
    if (m_parts.rootCollection != nullptr)
        return kResultWrongState;
    return RootBuilder(m_parts).copyStructure(*info);
}

int32_t Root::attachImage(const RootInfo* info, uint8_t sharingFlags)
{
    if (info == nullptr)
        return kResultBadArgument;
    if (m_parts.rootCollection != nullptr)
        return kResultWrongState;
    return RootBuilder(m_parts).attach(*info, sharingFlags);
}

// State, names and layout.

int32_t Root::getRootState(uint8_t* state)
{
    // There is no state test here, so the call also answers for a root left in state 0 by a failed
    // construction.
    if (state == nullptr)
        return kResultBadArgument;
    *state = m_parts.state;
    return kResultOk;
}

int32_t Root::prepare(uint8_t mode)
{
    if (m_parts.state == RootParts::kPrepared)
        return kResultOk;
    if (m_parts.state != RootParts::kDefining || m_parts.rootCollection == nullptr)
        return kResultWrongState;
    const int32_t result = RootBuilder(m_parts).layOut(mode);
    // kResultAbsent is the one failure code that does not stop the step: the root still becomes
    // Prepared and the code is passed on. A caller must not read it as "still Defining"; a
    // repeated call answers kResultOk.
    if (isFailure(result) && result != kResultAbsent)
        return result;
    m_parts.state = RootParts::kPrepared;
    return result;
}

int32_t Root::activate(uint8_t mode)
{
    if (m_parts.state == RootParts::kRunning)
        return kStatusFound;
    // The layout was already made by prepare, so mode is ignored on this way. After prepare(0),
    // activate(1) writes no defaults.
    if (m_parts.state == RootParts::kPrepared) {
        m_parts.state = RootParts::kRunning;
        return kResultOk;
    }
    if (m_parts.state != RootParts::kDefining || m_parts.rootCollection == nullptr)
        return kResultWrongState;
    const int32_t result = RootBuilder(m_parts).layOut(mode);
    if (isFailure(result) && result != kResultAbsent)
        return result;
    // Set only after layOut has passed, so a failed layout returns before the root counts as
    // Running.
    m_parts.state = RootParts::kRunning;
    return result;
}

int32_t Root::setOrderNotify(ISetOrderListener* listener)
{
    if (m_parts.state != RootParts::kRunning)
        return kResultWrongState;
    // Whatever failure code setListener gives, the caller sees just 2.
    return isFailure(m_parts.notifier.setListener(listener)) ? 2 : kResultOk;
}

int32_t Root::setImageRootName(const char* text)
{
    return m_parts.state == RootParts::kDefining ? m_parts.tags.setName(text) : kResultWrongState;
}

int32_t Root::getImageRootName(char* name)
{
    if (name == nullptr)
        return kResultBadArgument;
    // The name can be set only while Defining and read only while Running, so it cannot be read
    // back until activate has succeeded. The version follows the same rule.
    if (m_parts.state != RootParts::kRunning)
        return kResultWrongState;
    // No buffer size is passed, so the caller must provide room for the longest name the tags can
    // hold.
    m_parts.tags.getName(name);
    return kResultOk;
}

int32_t Root::setImageVersion(const char* text)
{
    return m_parts.state == RootParts::kDefining ? m_parts.tags.setVersion(text) : kResultWrongState;
}

int32_t Root::getImageVersion(char* version)
{
    if (version == nullptr)
        return kResultBadArgument;
    if (m_parts.state != RootParts::kRunning)
        return kResultWrongState;
    m_parts.tags.getVersion(version);
    return kResultOk;
}

// Subscriptions.

int32_t Root::subscribe(uint32_t ignoreMask, uint32_t key, uint32_t mapCount)
{
    // No state test is made here or in the next five calls; any refusal comes from the
    // subscriptions object. Subscribing and unsubscribing pass the same memory wrapper.
    return m_parts.subscriptions.addSubscription(m_parts.subscriptionMemory, ignoreMask, key, mapCount);
}

int32_t Root::unsubscribe(uint32_t key)
{
    return m_parts.subscriptions.releaseSubscription(m_parts.subscriptionMemory, key);
}

int32_t Root::advanceChangeWriteMap(uint32_t key)
{
    return m_parts.subscriptions.advanceWritePosition(key);
}

int32_t Root::advanceChangeReadMap(uint32_t key)
{
    return m_parts.subscriptions.advanceReadPosition(key);
}

int32_t Root::markAllChanged(uint32_t key)
{
    return m_parts.subscriptions.markAllChanges(key);
}

int32_t Root::clearAllChanged(uint32_t key)
{
    return m_parts.subscriptions.clearChanges(key);
}

int32_t Root::getWakeupList(WakeupList* list)
{
    if (list == nullptr)
        return kResultBadArgument;
    *list = m_parts.subscriptions.getWakeupList();
    return kResultOk;
}

int32_t Root::getImportSummary(uint8_t* summary, uint32_t key)
{
    if (summary == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    // The answer is collected in a local flag, so *summary keeps its old value when the query
    // fails.
    bool flagged = false;
    const int32_t result = m_parts.subscriptions.getImportSummary(key, &flagged);
    if (!isFailure(result))
        *summary = flagged ? 1 : 0;
    return result;
}

// Definition.

int32_t Root::addCollection(
    uint32_t* newId, const uint32_t* parentIds, uint32_t depth, const char* name, uint32_t arraySize)
{
    if (m_parts.state != RootParts::kDefining || m_parts.rootCollection == nullptr)
        return kResultWrongState;
    // The address has null indexes because a definition names a node, not one element of its
    // array.
    return RootBuilder(m_parts).addCollection(newId, NodeAddress { parentIds, nullptr, depth }, name, arraySize);
}

int32_t Root::addCollectionByPath(
    uint32_t* newId, const char* parentPath, uint32_t pathLength, const char* name, uint32_t arraySize)
{
    // Tested before the path is resolved, so a root past Defining answers kResultWrongState even
    // for a bad path. The test for a missing tree is left to addCollection.
    if (m_parts.state != RootParts::kDefining)
        return kResultWrongState;
    return withPath(parentPath, pathLength,
        [&](const uint32_t* ids, uint32_t depth) { return addCollection(newId, ids, depth, name, arraySize); });
}

int32_t Root::addParameter(uint32_t* newId, const uint32_t* parentIds, uint32_t depth, const char* name,
    uint32_t arraySize, uint32_t type, const KVariant* minimum, const KVariant* maximum, const KVariant* defaultValue,
    const KVariant* step, const KVariant* nominal, const char* unit, uint32_t unitSize, int32_t scaling, int32_t kind)
{
    if (m_parts.state != RootParts::kDefining || m_parts.rootCollection == nullptr)
        return kResultWrongState;
    // The values fill the request by position. Minimum, maximum, default, step and nominal share
    // one type, so the compiler would not notice two of them swapped.
    const RootBuilder::ParameterRequest request { name, arraySize, type, minimum, maximum, defaultValue, step, nominal,
        unit, unitSize, scaling, kind };
    return RootBuilder(m_parts).addParameter(newId, NodeAddress { parentIds, nullptr, depth }, request);
}

int32_t Root::addParameterByPath(uint32_t* newId, const char* parentPath, uint32_t pathLength, const char* name,
    uint32_t arraySize, uint32_t type, const KVariant* minimum, const KVariant* maximum, const KVariant* defaultValue,
    const KVariant* step, const KVariant* nominal, const char* unit, uint32_t unitSize, int32_t scaling, int32_t kind)
{
    if (m_parts.state != RootParts::kDefining)
        return kResultWrongState;
    return withPath(parentPath, pathLength, [&](const uint32_t* ids, uint32_t depth) {
        return addParameter(newId, ids, depth, name, arraySize, type, minimum, maximum, defaultValue, step, nominal,
            unit, unitSize, scaling, kind);
    });
}

int32_t Root::refusedDefinition() const
{
    return m_parts.state == RootParts::kDefining && m_parts.rootCollection != nullptr ? kResultNotOwner
                                                                                      : kResultWrongState;
}

int32_t Root::reservedDefinition1(uint32_t, uint32_t)
{
    return refusedDefinition();
}

int32_t Root::reservedDefinition2(uint32_t, uint32_t)
{
    return refusedDefinition();
}

int32_t Root::reservedDefinition3(uint32_t, uint32_t)
{
    return refusedDefinition();
}

int32_t Root::reservedDefinition4(uint32_t, uint32_t)
{
    return refusedDefinition();
}

// Root information.

int32_t Root::getRootInfo(RootInfo* info)
{
    if (info == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    // Clears the whole record first, so a field not set below reads as zero. The pointers set
    // below lead into the root's own memory and are not copies; only the name and version texts
    // are written into the record.
    std::memset(info, 0, sizeof(*info));
    info->recordSize = sizeof(RootInfo);
    info->nodeArena = m_parts.nodes.getArena();
    info->nodeArenaSize = m_parts.nodes.getArenaSize();
    info->stringPool = const_cast<uint8_t*>(m_parts.strings.getBlock());
    info->stringPoolUsed = m_parts.strings.getUsed();
    info->definitionBlock = m_parts.tags.getBlock();
    info->definitionSize = m_parts.tags.getBlockSize();
    info->dataImage = m_parts.data;
    info->dataSize = m_parts.dataSize;
    info->subscriptionBase = m_parts.subscriptions.getBase();
    info->changeMapSize = m_parts.subscriptions.getChangeMapSize();
    info->statusBytes = m_parts.status;
    info->statusSize = m_parts.statusSize;
    info->pluginTable = m_parts.plugins;
    m_parts.tags.getName(info->imageRootName);
    m_parts.tags.getVersion(info->version);
    info->importMapSize = m_parts.subscriptions.getImportMapSize();
    return kResultOk;
}

int32_t Root::applyRootInfo(const RootInfo* info, uint32_t flags)
{
    if (info == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    return RootMerger(m_parts).applyRootInfo(*info, flags);
}

int32_t Root::getNodeImageInfo(RootInfo* info, const uint32_t* ids, const uint32_t* indexes, uint32_t depth)
{
    if (info == nullptr || !validAddress(ids, indexes, depth))
        return kResultBadArgument;
    // The sizes below are worked out from the node's distance to the arena start, which means
    // nothing for nodes in heap blocks of their own.
    if ((m_parts.ownership & RootParts::kNodesInArena) == 0 || (m_parts.ownership & RootParts::kForeignStructure) != 0)
        return kResultBadArgument;
    // Fills the record for the whole root, which the lines below narrow to one element. If
    // locating then fails, the record still describes the whole root and must not be used.
    int32_t result = getRootInfo(info);
    if (isFailure(result))
        return result;
    NodeLocator locator;
    result = locateCollectionElement(*m_parts.rootCollection, NodeAddress { ids, indexes, depth }, &locator);
    if (isFailure(result))
        return result;
    const auto* node = reinterpret_cast<uint8_t*>(locator.collection);
    // Must precede the next line, which overwrites the arena start. A node 96 bytes into a
    // 1000-byte arena leaves 904, counted to the arena's end and not to the end of the subtree.
    info->nodeArenaSize -= static_cast<uint32_t>(node - info->nodeArena);
    info->nodeArena = reinterpret_cast<uint8_t*>(locator.collection);
    info->definitionBlock += locator.recordOffset;
    info->definitionSize = locator.recordSubtreeSize;
    // The start moves to the addressed element, while the size is replaced by that of one element,
    // not reduced. The definition and status fields follow the same pattern.
    info->dataImage += locator.valuePosition;
    info->dataSize = locator.valueBytesPerElement;
    info->statusBytes += locator.slotPosition;
    info->statusSize = locator.slotsPerElement;
    info->changeMapSize = locator.slotBytes;
    // Pointer arithmetic moves this by whole table entries, not bytes.
    info->pluginTable += locator.pluginSlot;
    // A node's record carries no subscription base, so its user must expect null here.
    info->subscriptionBase = nullptr;
    // Rounds a count of bits up to bytes: 8 gives 1, 9 gives 2 and 0 stays 0.
    info->importMapSize = (locator.collection->area(CollectionNode::kImportArea).stride + 7) / 8;
    return kResultOk;
}

int32_t Root::getNodeImageInfoByPath(
    RootInfo* info, const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount)
{
    // The index count is checked against the resolved depth here, because getNodeImageInfo
    // receives only the pointer and cannot tell how many indexes it holds.
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath,
        [&](const uint32_t* ids, uint32_t depth) { return getNodeImageInfo(info, ids, indexes, depth); });
}

int32_t Root::setChannelLinker(IChannelLinker* linker)
{
    if (!m_parts.running())
        return kResultWrongState;
    // Replaces any earlier linker without releasing it. Null is accepted and leaves the root
    // without one.
    m_parts.linker = linker;
    return kResultOk;
}

} // namespace MMS
