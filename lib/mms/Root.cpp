#include "mms/Root.h"

#include <cstring>

#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/ChangeBitWalk.h"
#include "mms/ChangeScan.h"
#include "mms/CollectionNode.h"
#include "mms/CollectionWrapper.h"
#include "mms/DefaultsWalk.h"
#include "mms/DirtyFlagHolder.h"
#include "mms/ILinkPlugin.h"
#include "mms/ISetOrderListener.h"
#include "mms/MergeArguments.h"
#include "mms/MmsMemory.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/NodeImageExport.h"
#include "mms/NodeLocation.h"
#include "mms/NodeLocator.h"
#include "mms/ParameterNode.h"
#include "mms/RangeValueWalk.h"
#include "mms/RootBuilder.h"
#include "mms/RootInfo.h"
#include "mms/RootMerger.h"
#include "mms/RootWriter.h"
#include "mms/TreeNavigator.h"
#include "mms/TreeNumbers.h"
#include "mms/TreePath.h"
#include "mms/ValueReadWalk.h"
#include "mms/WriteArguments.h"

namespace MMS {

namespace {

    constexpr uint32_t kPathTextLevelSize = Image::kNameSize;

    bool validAddress(const uint32_t* ids, const uint32_t* indexes, uint32_t depth)
    {
        return depth == 0 || (ids != nullptr && indexes != nullptr);
    }

    int32_t noHit(int32_t result)
    {
        if (isFailure(result))
            return result;
        return (result & kStatusFound) != 0 ? result : kResultNotFound;
    }

} // namespace

// Construction and destruction.

Root::Root(int32_t* result, SharedMemWrapper* structureMemory, SharedMemWrapper* valueMemory,
    SharedMemWrapper* subscriptionMemory, const char* name, uint32_t collectionCount, uint32_t parameterCount,
    uint32_t stringSize)
{
    m_parts.structureMemory = structureMemory;
    m_parts.valueMemory = valueMemory;
    m_parts.subscriptionMemory = subscriptionMemory;
    const int32_t built = RootBuilder(m_parts).fromDefinition(name, collectionCount, parameterCount, stringSize);
    if (result != nullptr)
        *result = built;
}

Root::Root(int32_t* result, SharedMemWrapper* structureMemory, SharedMemWrapper* valueMemory,
    SharedMemWrapper* subscriptionMemory, const RootInfo& info)
{
    m_parts.structureMemory = structureMemory;
    m_parts.valueMemory = valueMemory;
    m_parts.subscriptionMemory = subscriptionMemory;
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
    m_parts.ownership = ownsNodeLists ? RootParts::kNodesInArena : RootParts::kForeignStructure;
    const int32_t built = attachImage(&info, sharingFlags);
    if (result != nullptr)
        *result = built;
}

Root::~Root()
{
    RootBuilder(m_parts).release();
}

void* Root::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return size > 0xFFFFFFFFu ? nullptr : mmsAllocate(static_cast<uint32_t>(size), 0);
}

void Root::operator delete(void* block) noexcept
{
    mmsFree(block);
}

int32_t Root::loadStructure(const RootInfo* info)
{
    if (info == nullptr)
        return kResultInternal;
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

// Path helpers: a ByPath operation resolves its text, then runs the ids form.

template <typename Operation> int32_t Root::withPath(const char* path, uint32_t pathLength, Operation operation)
{
    if (m_parts.rootCollection == nullptr)
        return kResultWrongState;
    uint32_t ids[kMaxAddressDepth];
    uint32_t depth = 0;
    const int32_t result = TreePath::resolve(*m_parts.rootCollection, path, pathLength, ids, kMaxAddressDepth, &depth);
    if (isFailure(result))
        return result;
    return operation(ids, depth);
}

template <typename Operation>
int32_t Root::withPathAndIndexes(
    const char* path, uint32_t pathLength, uint32_t indexCount, int32_t tooFew, Operation operation)
{
    return withPath(path, pathLength,
        [&](const uint32_t* ids, uint32_t depth) { return indexCount < depth ? tooFew : operation(ids, depth); });
}

// State, names and layout.

int32_t Root::getRootState(uint8_t* state)
{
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
    if (isFailure(result) && result != kResultAbsent)
        return result;
    m_parts.state = RootParts::kPrepared;
    return result;
}

int32_t Root::activate(uint8_t mode)
{
    if (m_parts.state == RootParts::kRunning)
        return kStatusFound;
    if (m_parts.state == RootParts::kPrepared) {
        m_parts.state = RootParts::kRunning;
        return kResultOk;
    }
    if (m_parts.state != RootParts::kDefining || m_parts.rootCollection == nullptr)
        return kResultWrongState;
    const int32_t result = RootBuilder(m_parts).layOut(mode);
    if (isFailure(result) && result != kResultAbsent)
        return result;
    m_parts.state = RootParts::kRunning;
    return result;
}

int32_t Root::setOrderNotify(ISetOrderListener* listener)
{
    if (m_parts.state != RootParts::kRunning)
        return kResultWrongState;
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
    if (m_parts.state != RootParts::kRunning)
        return kResultWrongState;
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
    return RootBuilder(m_parts).addCollection(newId, NodeAddress { parentIds, nullptr, depth }, name, arraySize);
}

int32_t Root::addCollectionByPath(
    uint32_t* newId, const char* parentPath, uint32_t pathLength, const char* name, uint32_t arraySize)
{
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
    if ((m_parts.ownership & RootParts::kNodesInArena) == 0 || (m_parts.ownership & RootParts::kForeignStructure) != 0)
        return kResultBadArgument;
    int32_t result = getRootInfo(info);
    if (isFailure(result))
        return result;
    NodeLocator locator;
    result = locateCollectionElement(*m_parts.rootCollection, NodeAddress { ids, indexes, depth }, &locator);
    if (isFailure(result))
        return result;
    const auto* node = reinterpret_cast<uint8_t*>(locator.collection);
    info->nodeArenaSize -= static_cast<uint32_t>(node - info->nodeArena);
    info->nodeArena = reinterpret_cast<uint8_t*>(locator.collection);
    info->definitionBlock += locator.recordOffset;
    info->definitionSize = locator.recordSubtreeSize;
    info->dataImage += locator.valuePosition;
    info->dataSize = locator.valueBytesPerElement;
    info->statusBytes += locator.slotPosition;
    info->statusSize = locator.slotsPerElement;
    info->changeMapSize = locator.slotBytes;
    info->pluginTable += locator.pluginSlot;
    info->subscriptionBase = nullptr;
    info->importMapSize = (locator.collection->area(CollectionNode::kImportArea).stride + 7) / 8;
    return kResultOk;
}

int32_t Root::getNodeImageInfoByPath(
    RootInfo* info, const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath,
        [&](const uint32_t* ids, uint32_t depth) { return getNodeImageInfo(info, ids, indexes, depth); });
}

int32_t Root::setChannelLinker(IChannelLinker* linker)
{
    if (!m_parts.running())
        return kResultWrongState;
    m_parts.linker = linker;
    return kResultOk;
}

// Addresses, numbers and texts.

int32_t Root::resolvePath(uint32_t* ids, uint32_t* depth, uint32_t capacity, const char* path, uint32_t pathLength)
{
    if (!m_parts.running())
        return kResultWrongState;
    return TreePath::resolve(*m_parts.rootCollection, path, pathLength, ids, capacity, depth);
}

int32_t Root::getPathText(char* buffer, uint32_t bufferSize, const uint32_t* ids, uint32_t depth, uint8_t withRootName)
{
    if (!m_parts.running())
        return kResultWrongState;
    return TreePath::text(
        *m_parts.rootCollection, NodeAddress { ids, nullptr, depth }, withRootName != 0, buffer, bufferSize);
}

int32_t Root::getNodeNumber(uint32_t* number, const uint32_t* ids, uint32_t depth)
{
    if (!m_parts.running())
        return kResultWrongState;
    return TreeNumbers::nodeNumber(*m_parts.rootCollection, NodeAddress { ids, nullptr, depth }, number);
}

int32_t Root::idsFromNodeNumber(uint32_t* ids, uint32_t* depth, uint32_t capacity, uint32_t number)
{
    if (!m_parts.running())
        return kResultWrongState;
    return TreeNumbers::idsFromNodeNumber(*m_parts.rootCollection, number, ids, capacity, depth);
}

int32_t Root::addressFromElementNumber(
    uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t capacity, uint32_t number)
{
    if (!m_parts.running())
        return kResultWrongState;
    return TreeNumbers::addressFromElementNumber(*m_parts.rootCollection, number, ids, indexes, capacity, depth);
}

int32_t Root::pathFromElementNumber(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
    uint32_t capacity, uint32_t number, uint8_t withRootName)
{
    if (depth == nullptr)
        return kResultBadArgument;
    uint32_t ids[kMaxAddressDepth];
    const int32_t result = addressFromElementNumber(
        ids, indexes, depth, capacity < kMaxAddressDepth ? capacity : kMaxAddressDepth, number);
    if (isFailure(result))
        return result;
    return getPathText(buffer, bufferSize, ids, *depth, withRootName);
}

int32_t Root::getNodeCounts(uint32_t* collections, uint32_t* parameters)
{
    if (!m_parts.running())
        return kResultWrongState;
    const uint8_t* block = m_parts.tags.getBlock();
    uint32_t left = m_parts.tags.getBlockSize();
    uint32_t foundCollections = 0;
    uint32_t foundParameters = 0;
    int32_t result = block != nullptr ? kResultOk : kResultNoPath;
    uint32_t offset = 0;
    while (result == kResultOk && left > 0) {
        const uint8_t* record = block + offset;
        uint32_t length = 0;
        if (left >= 4 && std::memcmp(record, "COL", 3) == 0) {
            length = record[3];
            ++foundCollections;
        } else if (left >= 3 && std::memcmp(record, "PR", 2) == 0) {
            length = record[2];
            ++foundParameters;
        }
        // A length of 0 would never reach the end.
        if (length == 0 || length > left) {
            result = kResultNoPath;
            break;
        }
        if (length == left)
            break;
        offset += length;
        left -= length;
    }
    if (collections != nullptr)
        *collections = foundCollections;
    if (parameters != nullptr)
        *parameters = foundParameters;
    return result;
}

int32_t Root::getMaxDepth(uint32_t* depth)
{
    if (depth == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    *depth = m_parts.treeDepth;
    return kResultOk;
}

int32_t Root::getDefinitionId(char* id)
{
    if (id == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    m_parts.tags.getDefinitionId(id);
    return kResultOk;
}

int32_t Root::getElementCount(uint32_t* count)
{
    if (count == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    *count = m_parts.rootCollection->area(CollectionNode::kElementNumberArea).stride;
    return kResultOk;
}

int32_t Root::getPathTextSize(uint32_t* size, uint8_t withRootName)
{
    if (size == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    *size = kPathTextLevelSize * m_parts.treeDepth + (withRootName != 0 ? kPathTextLevelSize + 1 : 0);
    return kResultOk;
}

int32_t Root::getPathTextLength(uint32_t* length, const uint32_t* ids, uint32_t depth, uint8_t withRootName)
{
    if (length == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    const int32_t result
        = TreePath::textLength(*m_parts.rootCollection, NodeAddress { ids, nullptr, depth }, withRootName != 0, length);
    if (!isFailure(result))
        ++*length;
    return result;
}

// Images.

int32_t Root::mergeRootImage(const uint8_t* image, uint32_t length, const uint8_t* selection, uint32_t selectionLength,
    const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t mergeMode, uint8_t notifyOrigin,
    uint8_t flags, uint32_t originKey, uint32_t extra, uint32_t changeKinds)
{
    if (image == nullptr || length == 0)
        return kResultBadArgument;
    auto* copy = static_cast<uint8_t*>(mmsAllocate(length, 0));
    if (copy == nullptr)
        return kResultNoMemory;
    std::memcpy(copy, image, length);
    const int32_t result = mergeRootImageInPlace(copy, length, selection, selectionLength, ids, indexes, depth,
        mergeMode, notifyOrigin, flags, originKey, extra, changeKinds);
    mmsFree(copy);
    return result;
}

int32_t Root::mergeRootImageByPath(const uint8_t* image, uint32_t length, const uint8_t* selection,
    uint32_t selectionLength, const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount,
    uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey, uint32_t extra, uint32_t changeKinds)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath, [&](const uint32_t* ids, uint32_t depth) {
        return mergeRootImage(image, length, selection, selectionLength, ids, indexes, depth, mergeMode, notifyOrigin,
            flags, originKey, extra, changeKinds);
    });
}

int32_t Root::mergeRootImageInPlace(uint8_t* image, uint32_t length, const uint8_t* selection, uint32_t selectionLength,
    const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t mergeMode, uint8_t notifyOrigin,
    uint8_t flags, uint32_t originKey, uint32_t /*extra*/, uint32_t changeKinds)
{
    if (image == nullptr || length == 0 || !validAddress(ids, indexes, depth))
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    const MergeArguments arguments { mergeMode, notifyOrigin, flags, originKey, nullptr, changeKinds };
    return RootMerger(m_parts).mergeInPlace(
        image, length, selection, selectionLength, NodeAddress { ids, indexes, depth }, arguments);
}

int32_t Root::mergeRootImageInPlaceByPath(uint8_t* image, uint32_t length, const uint8_t* selection,
    uint32_t selectionLength, const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount,
    uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey, uint32_t extra, uint32_t changeKinds)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath, [&](const uint32_t* ids, uint32_t depth) {
        return mergeRootImageInPlace(image, length, selection, selectionLength, ids, indexes, depth, mergeMode,
            notifyOrigin, flags, originKey, extra, changeKinds);
    });
}

int32_t Root::getNodeImageSize(uint32_t* size, const uint32_t* ids, uint32_t depth, uint8_t allElements)
{
    if (size == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    // Every element of an array has the same size, so the first one stands for any.
    static const uint32_t kFirstElements[kMaxAddressDepth] = {};
    uint32_t body = 0;
    const int32_t result = NodeImageExport::size(
        *m_parts.rootCollection, NodeAddress { ids, kFirstElements, depth }, allElements != 0, &body);
    if (isFailure(result))
        return result;
    if (body > 0xFFFFFFFFu - Image::kHeaderSize)
        return kResultBadArgument;
    *size = body + Image::kHeaderSize;
    return kResultOk;
}

int32_t Root::getNodeImageSizeByPath(uint32_t* size, const char* path, uint32_t pathLength, uint8_t allElements)
{
    return withPath(path, pathLength,
        [&](const uint32_t* ids, uint32_t depth) { return getNodeImageSize(size, ids, depth, allElements); });
}

int32_t Root::writeNodeImage(uint8_t* buffer, uint32_t* size, uint8_t* statusOut, uint32_t bufferSize,
    const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t allElements, uint8_t clearChanges,
    uint8_t clearImports, uint8_t byteOrder, uint32_t key)
{
    if (buffer == nullptr || size == nullptr || !validAddress(ids, indexes, depth))
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    if (bufferSize < Image::kHeaderSize)
        return kResultBadArgument;
    if (m_parts.tags.getBlock() == nullptr)
        return kResultInternal;
    const ChangeMap changes = m_parts.readMap(key);
    const ChangeMap flags = m_parts.importFlagMap(key);
    const ChangeMap searches = m_parts.importSearchMap(key);
    const NodeImageExport::Clearing clearing { clearChanges != 0 && changes.bits != nullptr ? &changes : nullptr,
        clearImports != 0 && flags.bits != nullptr ? &flags : nullptr,
        clearImports != 0 && searches.bits != nullptr ? &searches : nullptr };
    NodeImageExport::Written written {};
    const int32_t result = NodeImageExport::write(*m_parts.rootCollection, NodeAddress { ids, indexes, depth },
        allElements != 0, NodeImageExport::Definition { m_parts.tags.getBlock(), m_parts.tags.getBlockSize() },
        m_parts.images(), clearing, buffer + Image::kHeaderSize, bufferSize - Image::kHeaderSize, &written);
    if (isFailure(result))
        return result;
    const int32_t header
        = m_parts.tags.writeHeader(buffer, bufferSize, written.recordSize, written.valueSize, byteOrder);
    if (isFailure(header))
        return header;
    *size = Image::kHeaderSize + written.recordSize + written.valueSize;
    if (statusOut != nullptr)
        *statusOut = written.status;
    return result;
}

int32_t Root::writeNodeImageByPath(uint8_t* buffer, uint32_t* size, uint8_t* statusOut, uint32_t bufferSize,
    const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount, uint8_t allElements,
    uint8_t clearChanges, uint8_t clearImports, uint8_t byteOrder, uint32_t key)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath, [&](const uint32_t* ids, uint32_t depth) {
        return writeNodeImage(buffer, size, statusOut, bufferSize, ids, indexes, depth, allElements, clearChanges,
            clearImports, byteOrder, key);
    });
}

// Values.

int32_t Root::setValue(const KVariant& value, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
    uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t /*flags*/, uint32_t originKey,
    ISetChecker* writeFilter, uint32_t changeKinds)
{
    if (ids == nullptr || indexes == nullptr || depth == 0 || depth > kMaxAddressDepth)
        return kResultNoPath;
    if (!m_parts.running())
        return kResultWrongState;
    const WriteArguments arguments { writerTag, notifyOrigin, rangeMode, originKey, writeFilter, changeKinds };
    return RootWriter(m_parts).setValue(value, NodeAddress { ids, indexes, depth }, arguments);
}

int32_t Root::setValueByPath(const KVariant& value, const char* path, uint32_t pathLength, const uint32_t* indexes,
    uint32_t indexCount, uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags, uint32_t originKey,
    ISetChecker* writeFilter, uint32_t changeKinds)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath, [&](const uint32_t* ids, uint32_t depth) {
        return setValue(
            value, ids, indexes, depth, writerTag, notifyOrigin, rangeMode, flags, originKey, writeFilter, changeKinds);
    });
}

int32_t Root::setValues(const KVariantArray& values, const uint32_t* ids, const uint32_t* firstIndexes,
    const uint32_t* lastIndexes, uint32_t depth, uint8_t writerTag, uint8_t fillFromFirst, uint8_t notifyOrigin,
    uint8_t rangeMode, uint8_t /*flags*/, uint32_t originKey, ISetChecker* writeFilter, uint8_t noLinkGroup,
    uint32_t changeKinds)
{
    if (ids == nullptr || firstIndexes == nullptr || lastIndexes == nullptr || depth == 0 || depth > kMaxAddressDepth)
        return kResultNoPath;
    if (!m_parts.running())
        return kResultWrongState;
    const RangeAddress address { ids, firstIndexes, lastIndexes, depth };
    for (uint32_t k = 0; k < depth; ++k) {
        if (lastIndexes[k] < firstIndexes[k])
            return kResultNoPath;
    }
    // The element count is checked before anything is allocated for it.
    const uint64_t count = RangeValueWalk::span(address, 0);
    if (count > m_parts.rootCollection->area(CollectionNode::kElementNumberArea).stride)
        return kResultBadArgument;
    if (fillFromFirst != 0 ? values.getCount() < 1 : values.getCount() != count)
        return kResultBadArgument;
    const WriteArguments arguments { writerTag, notifyOrigin, rangeMode, originKey, writeFilter, changeKinds };
    return RootWriter(m_parts).setValues(values, address, fillFromFirst != 0, noLinkGroup != 0, arguments);
}

int32_t Root::setValuesByPath(const KVariantArray& values, const char* path, uint32_t pathLength,
    const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t indexCount, uint8_t writerTag,
    uint8_t fillFromFirst, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags, uint32_t originKey,
    ISetChecker* writeFilter, uint8_t noLinkGroup, uint32_t changeKinds)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath, [&](const uint32_t* ids, uint32_t depth) {
        return setValues(values, ids, firstIndexes, lastIndexes, depth, writerTag, fillFromFirst, notifyOrigin,
            rangeMode, flags, originKey, writeFilter, noLinkGroup, changeKinds);
    });
}

int32_t Root::setValuesOneByOne(const KVariantArray& values, const uint32_t* ids, const uint32_t* firstIndexes,
    const uint32_t* lastIndexes, uint32_t depth, uint8_t writerTag, uint8_t fillFromFirst, uint8_t notifyOrigin,
    uint8_t rangeMode, uint8_t /*flags*/, uint32_t originKey, ISetChecker* writeFilter, uint32_t changeKinds)
{
    if (depth > kMaxAddressDepth)
        return kResultBadArgument;
    if (ids == nullptr || firstIndexes == nullptr || lastIndexes == nullptr || depth == 0)
        return kResultNoPath;
    if (!m_parts.running())
        return kResultWrongState;
    const WriteArguments arguments { writerTag, notifyOrigin, rangeMode, originKey, writeFilter, changeKinds };
    return RootWriter(m_parts).setValuesOneByOne(
        values, RangeAddress { ids, firstIndexes, lastIndexes, depth }, fillFromFirst != 0, arguments);
}

int32_t Root::resetToDefaults(uint8_t writerTag, uint8_t notifyOrigin, uint32_t originKey)
{
    if (!m_parts.running())
        return kResultWrongState;
    DirtyFlagHolder holder(&m_parts.subscriptions, 0, notifyOrigin, originKey);
    return DefaultsWalk::reset(*m_parts.rootCollection, m_parts.images(), &holder, writerTag);
}

int32_t Root::checkValue(const KVariant& value, const uint32_t* ids, uint32_t depth, uint8_t rangeMode)
{
    if (!m_parts.running())
        return kResultWrongState;
    KVariant copy(value);
    return ValueReadWalk::checkValue(*m_parts.rootCollection, NodeAddress { ids, nullptr, depth }, &copy, rangeMode);
}

int32_t Root::checkValueByPath(const KVariant& value, const char* path, uint32_t pathLength, uint8_t rangeMode)
{
    return withPath(path, pathLength,
        [&](const uint32_t* ids, uint32_t depth) { return checkValue(value, ids, depth, rangeMode); });
}

int32_t Root::getValue(KVariant* value, uint8_t* statusOut, const uint32_t* ids, const uint32_t* indexes,
    uint32_t depth, uint8_t clearChange, uint32_t key)
{
    if (ids == nullptr || indexes == nullptr || depth == 0)
        return kResultNoPath;
    if (!m_parts.running())
        return kResultWrongState;
    const ChangeMap map = m_parts.readMap(key);
    if (clearChange != 0 && map.bits == nullptr)
        return kResultBadArgument;
    return ValueReadWalk::getValue(*m_parts.rootCollection, NodeAddress { ids, indexes, depth }, m_parts.images(),
        value, statusOut, clearChange != 0 ? &map : nullptr);
}

int32_t Root::getValueByPath(KVariant* value, uint8_t* statusOut, const char* path, uint32_t pathLength,
    const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath, [&](const uint32_t* ids, uint32_t depth) {
        return getValue(value, statusOut, ids, indexes, depth, clearChange, key);
    });
}

int32_t Root::getValues(KVariantArray* values, uint8_t* statusOut, const uint32_t* ids, const uint32_t* firstIndexes,
    const uint32_t* lastIndexes, uint32_t depth, uint8_t clearChange, uint32_t key, uint64_t* skipped)
{
    if (ids == nullptr || firstIndexes == nullptr || lastIndexes == nullptr || depth == 0)
        return kResultNoPath;
    if (values == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    const ChangeMap map = m_parts.readMap(key);
    if (clearChange != 0 && map.bits == nullptr)
        return kResultBadArgument;
    uint64_t beyond = 0;
    const RangeStart start { m_parts.rootCollection, ElementPositions { 0, 0, 0, 0 }, 0, 0 };
    const int32_t result = RangeValueWalk::get(start, RangeAddress { ids, firstIndexes, lastIndexes, depth },
        m_parts.images(), values, statusOut, clearChange != 0 ? &map : nullptr, &beyond);
    if (skipped != nullptr)
        *skipped = beyond;
    return result;
}

int32_t Root::getValuesByPath(KVariantArray* values, uint8_t* statusOut, const char* path, uint32_t pathLength,
    const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t indexCount, uint8_t clearChange, uint32_t key,
    uint64_t* skipped)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath, [&](const uint32_t* ids, uint32_t depth) {
        return getValues(values, statusOut, ids, firstIndexes, lastIndexes, depth, clearChange, key, skipped);
    });
}

// Change and import flags.

int32_t Root::isChanged(
    uint8_t* changed, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t clearChange, uint32_t key)
{
    if (!validAddress(ids, indexes, depth))
        return kResultNoPath;
    if (!m_parts.running())
        return kResultWrongState;
    const ChangeMap map = m_parts.readMap(key);
    if (map.bits == nullptr)
        return kResultBadArgument;
    return ChangeBitWalk::isChanged(
        *m_parts.rootCollection, NodeAddress { ids, indexes, depth }, map, clearChange != 0, changed);
}

int32_t Root::isChangedByPath(uint8_t* changed, const char* path, uint32_t pathLength, const uint32_t* indexes,
    uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath,
        [&](const uint32_t* ids, uint32_t depth) { return isChanged(changed, ids, indexes, depth, clearChange, key); });
}

int32_t Root::isImportFlagged(
    uint8_t* flagged, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t clearChange, uint32_t key)
{
    if (!validAddress(ids, indexes, depth))
        return kResultNoPath;
    if (!m_parts.running())
        return kResultWrongState;
    const ChangeMap flags = m_parts.importFlagMap(key);
    const ChangeMap searches = m_parts.importSearchMap(key);
    if (flags.bits == nullptr || searches.bits == nullptr)
        return kResultBadArgument;
    return ChangeBitWalk::isImportFlagged(
        *m_parts.rootCollection, NodeAddress { ids, indexes, depth }, flags, searches, clearChange != 0, flagged);
}

int32_t Root::isImportFlaggedByPath(uint8_t* flagged, const char* path, uint32_t pathLength, const uint32_t* indexes,
    uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath, [&](const uint32_t* ids, uint32_t depth) {
        return isImportFlagged(flagged, ids, indexes, depth, clearChange, key);
    });
}

int32_t Root::nextChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t capacity, const uint32_t* startIds,
    const uint32_t* startIndexes, uint32_t startDepth, uint8_t clearChange, uint32_t key)
{
    if (ids == nullptr || indexes == nullptr || depth == nullptr || !validAddress(startIds, startIndexes, startDepth))
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    const ChangeMap map = m_parts.readMap(key);
    if (map.bits == nullptr)
        return kResultBadArgument;
    ChangeScan::Hit hit { ids, indexes, capacity, 0 };
    const int32_t result = ChangeScan::nextChange(
        *m_parts.rootCollection, map, NodeAddress { startIds, startIndexes, startDepth }, clearChange != 0, &hit);
    if (!isFailure(result) && (result & kStatusFound) != 0)
        *depth = hit.depth;
    return noHit(result);
}

int32_t Root::nextChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth, uint32_t capacity,
    const char* startPath, uint32_t startPathLength, const uint32_t* startIndexes, uint32_t startIndexCount,
    uint8_t clearChange, uint32_t key, uint8_t withRootName)
{
    return withPathAndIndexes(
        startPath, startPathLength, startIndexCount, kResultNoPath, [&](const uint32_t* startIds, uint32_t startDepth) {
            uint32_t ids[kMaxAddressDepth];
            const int32_t result
                = nextChange(ids, indexes, depth, capacity < kMaxAddressDepth ? capacity : kMaxAddressDepth, startIds,
                    startIndexes, startDepth, clearChange, key);
            if (isFailure(result))
                return result;
            const int32_t text = getPathText(buffer, bufferSize, ids, *depth, withRootName);
            return isFailure(text) ? text : result;
        });
}

int32_t Root::nextChangedElement(uint32_t* indexes, uint32_t* depth, uint32_t capacity, const uint32_t* ids,
    const uint32_t* startIndexes, uint32_t addressDepth, uint8_t clearChange, uint32_t key)
{
    if (indexes == nullptr || depth == nullptr || ids == nullptr || capacity < addressDepth)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    const ChangeMap map = m_parts.readMap(key);
    if (map.bits == nullptr)
        return kResultBadArgument;
    ChangeScan::Hit hit { nullptr, indexes, capacity, 0 };
    const int32_t result = ChangeScan::nextChangedElement(
        *m_parts.rootCollection, map, NodeAddress { ids, startIndexes, addressDepth }, clearChange != 0, &hit);
    if (!isFailure(result) && (result & kStatusFound) != 0)
        *depth = hit.depth;
    return noHit(result);
}

int32_t Root::nextChangedElementByPath(uint32_t* indexes, uint32_t* depth, uint32_t capacity, const char* path,
    uint32_t pathLength, const uint32_t* startIndexes, uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    return withPath(path, pathLength, [&](const uint32_t* ids, uint32_t resolved) {
        if (startIndexes != nullptr && indexCount != resolved)
            return kResultBadArgument;
        return nextChangedElement(indexes, depth, capacity, ids, startIndexes, resolved, clearChange, key);
    });
}

int32_t Root::nextImportChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t capacity,
    const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth, uint8_t clearChange, uint32_t key)
{
    if (ids == nullptr || indexes == nullptr || depth == nullptr || !validAddress(startIds, startIndexes, startDepth))
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    const ChangeMap flags = m_parts.importFlagMap(key);
    const ChangeMap searches = m_parts.importSearchMap(key);
    if (flags.bits == nullptr || searches.bits == nullptr)
        return kResultBadArgument;
    ChangeScan::Hit hit { ids, indexes, capacity, 0 };
    const int32_t result = ChangeScan::nextImportChange(*m_parts.rootCollection, flags, searches,
        NodeAddress { startIds, startIndexes, startDepth }, clearChange != 0, &hit);
    if (!isFailure(result) && (result & kStatusFound) != 0)
        *depth = hit.depth;
    return noHit(result);
}

int32_t Root::nextImportChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
    uint32_t capacity, const char* startPath, uint32_t startPathLength, const uint32_t* startIndexes,
    uint32_t startIndexCount, uint8_t clearChange, uint32_t key, uint8_t withRootName)
{
    return withPathAndIndexes(
        startPath, startPathLength, startIndexCount, kResultNoPath, [&](const uint32_t* startIds, uint32_t startDepth) {
            uint32_t ids[kMaxAddressDepth];
            const int32_t result
                = nextImportChange(ids, indexes, depth, capacity < kMaxAddressDepth ? capacity : kMaxAddressDepth,
                    startIds, startIndexes, startDepth, clearChange, key);
            if (isFailure(result))
                return result;
            const int32_t text = getPathText(buffer, bufferSize, ids, *depth, withRootName);
            return isFailure(text) ? text : result;
        });
}

// Link plug-ins.

int32_t Root::registerPlugin(ILinkPlugin* plugin, const uint32_t* ids, uint32_t depth)
{
    if (m_parts.state != RootParts::kPrepared || m_parts.rootCollection == nullptr)
        return kResultWrongState;
    if (plugin == nullptr)
        return kResultBadArgument;
    NodeLocation location;
    const int32_t found = TreeNavigator::find(*m_parts.rootCollection, NodeAddress { ids, nullptr, depth }, &location);
    if (isFailure(found))
        return found;
    if (location.isParameter())
        return kResultNoPath;
    if (location.pluginSlot >= m_parts.pluginSlots || m_parts.plugins == nullptr)
        return kResultInternal;
    if (m_parts.plugins[location.pluginSlot] != nullptr)
        return kResultExists;
    auto* wrapper = new (std::nothrow) CollectionWrapper(location.collection, &m_parts.strings);
    if (wrapper == nullptr)
        return kResultNoMemory;
    const int32_t attached = plugin->attach(wrapper);
    if (isFailure(attached)) {
        delete wrapper;
        return attached == kResultWrongState ? kResultBadArgument : kResultExists;
    }
    m_parts.plugins[location.pluginSlot] = plugin;
    ++m_parts.pluginsInUse;
    return attached;
}

int32_t Root::registerPluginByPath(ILinkPlugin* plugin, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return registerPlugin(plugin, ids, depth); });
}

int32_t Root::releasePlugin(uint32_t slot)
{
    ILinkPlugin* plugin = m_parts.plugins[slot];
    if (plugin == nullptr)
        return kResultOk;
    delete plugin->getWrapper();
    const int32_t result = plugin->detach();
    m_parts.plugins[slot] = nullptr;
    if (m_parts.pluginsInUse > 0)
        --m_parts.pluginsInUse;
    return result;
}

int32_t Root::withdrawPlugin(ILinkPlugin* plugin)
{
    int32_t result = kResultOk;
    for (uint32_t slot = 0; m_parts.plugins != nullptr && slot < m_parts.pluginSlots; ++slot) {
        if (m_parts.plugins[slot] != plugin)
            continue;
        const int32_t released = releasePlugin(slot);
        if (isFailure(released))
            result = released;
    }
    return result;
}

int32_t Root::unregisterPlugin(const uint32_t* ids, uint32_t depth)
{
    if (m_parts.state != RootParts::kPrepared || m_parts.rootCollection == nullptr)
        return kResultWrongState;
    NodeLocation location;
    const int32_t found = TreeNavigator::find(*m_parts.rootCollection, NodeAddress { ids, nullptr, depth }, &location);
    if (isFailure(found))
        return found;
    if (location.isParameter())
        return kResultNoPath;
    if (location.pluginSlot >= m_parts.pluginSlots || m_parts.plugins == nullptr)
        return kResultInternal;
    return releasePlugin(location.pluginSlot);
}

int32_t Root::unregisterPluginByPath(const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return unregisterPlugin(ids, depth); });
}

int32_t Root::getPlugin(ILinkPlugin** plugin, const uint32_t* ids, uint32_t depth)
{
    if (plugin == nullptr)
        return kResultBadArgument;
    if ((m_parts.state != RootParts::kPrepared && m_parts.state != RootParts::kRunning)
        || m_parts.rootCollection == nullptr)
        return kResultWrongState;
    NodeLocation location;
    const int32_t found = TreeNavigator::find(*m_parts.rootCollection, NodeAddress { ids, nullptr, depth }, &location);
    if (isFailure(found))
        return found;
    if (location.isParameter())
        return kResultNoPath;
    *plugin = m_parts.pluginTable().at(location.pluginSlot);
    return kResultOk;
}

int32_t Root::getPluginByPath(ILinkPlugin** plugin, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getPlugin(plugin, ids, depth); });
}

// Node and attribute queries.

template <typename Query> int32_t Root::query(const uint32_t* ids, uint32_t depth, Query query)
{
    if (!m_parts.running())
        return kResultWrongState;
    NodeLocation location;
    const int32_t result = TreeNavigator::find(*m_parts.rootCollection, NodeAddress { ids, nullptr, depth }, &location);
    if (isFailure(result))
        return result;
    return query(location);
}

namespace {

    // An attribute query on the parameter an address names; 0x80000006 for a collection.
    template <typename Read> auto onParameter(Read read)
    {
        return [read](const NodeLocation& location) {
            return location.isParameter() ? read(*location.parameter) : kResultNoPath;
        };
    }

    template <typename T, typename Read> auto answer(T* out, Read read)
    {
        return [out, read](const NodeLocation& location) {
            if (out == nullptr)
                return kResultBadArgument;
            *out = read(location);
            return kResultOk;
        };
    }

} // namespace

int32_t Root::getChildCount(uint32_t* count, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, answer(count, [](const NodeLocation& at) { return at.childCount(); }));
}

int32_t Root::getChildCountByPath(uint32_t* count, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getChildCount(count, ids, depth); });
}

int32_t Root::getName(char* name, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, [name](const NodeLocation& at) {
        if (name == nullptr)
            return kResultBadArgument;
        at.name(name);
        return kResultOk;
    });
}

int32_t Root::getChildName(char* name, const uint32_t* ids, uint32_t depth, uint32_t childId)
{
    return query(ids, depth, [name, childId](const NodeLocation& at) { return at.childName(childId, name); });
}

int32_t Root::getChildNameByPath(char* name, const char* path, uint32_t pathLength, uint32_t childId)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getChildName(name, ids, depth, childId); });
}

int32_t Root::getArraySize(uint32_t* size, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, answer(size, [](const NodeLocation& at) { return at.arraySize(); }));
}

int32_t Root::getArraySizeByPath(uint32_t* size, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getArraySize(size, ids, depth); });
}

int32_t Root::isParameter(uint8_t* parameter, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth,
        answer(parameter, [](const NodeLocation& at) { return static_cast<uint8_t>(at.isParameter() ? 1 : 0); }));
}

int32_t Root::isParameterByPath(uint8_t* parameter, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return isParameter(parameter, ids, depth); });
}

int32_t Root::getElementNumberStride(uint32_t* stride, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, answer(stride, [](const NodeLocation& at) { return at.elementNumberStride(); }));
}

int32_t Root::getElementNumberStrideByPath(uint32_t* stride, const char* path, uint32_t pathLength)
{
    return withPath(path, pathLength,
        [&](const uint32_t* ids, uint32_t depth) { return getElementNumberStride(stride, ids, depth); });
}

int32_t Root::getChangeBitStride(uint32_t* stride, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, answer(stride, [](const NodeLocation& at) { return at.changeBitStride(); }));
}

int32_t Root::getChangeBitStrideByPath(uint32_t* stride, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getChangeBitStride(stride, ids, depth); });
}

int32_t Root::getElementSize(uint32_t* size, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, answer(size, [](const NodeLocation& at) { return at.elementSize(); }));
}

int32_t Root::getElementSizeByPath(uint32_t* size, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getElementSize(size, ids, depth); });
}

int32_t Root::getParameterInfo(ParameterInfo* info, const uint32_t* ids, uint32_t depth)
{
    const StringMemoryFactory* strings = &m_parts.strings;
    return query(ids, depth, onParameter([info, strings](const ParameterNode& parameter) {
        return parameter.getParameterInfo(info, strings);
    }));
}

int32_t Root::getParameterInfoByPath(ParameterInfo* info, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getParameterInfo(info, ids, depth); });
}

int32_t Root::getType(uint32_t* type, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, onParameter([type](const ParameterNode& parameter) {
        if (type == nullptr)
            return kResultBadArgument;
        *type = parameter.type();
        return kResultOk;
    }));
}

int32_t Root::getTypeByPath(uint32_t* type, const char* path, uint32_t pathLength)
{
    return withPath(path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getType(type, ids, depth); });
}

int32_t Root::getMinimum(KVariant* value, const uint32_t* ids, uint32_t depth)
{
    return query(
        ids, depth, onParameter([value](const ParameterNode& parameter) { return parameter.getMinimum(value); }));
}

int32_t Root::getMinimumByPath(KVariant* value, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getMinimum(value, ids, depth); });
}

int32_t Root::getMaximum(KVariant* value, const uint32_t* ids, uint32_t depth)
{
    return query(
        ids, depth, onParameter([value](const ParameterNode& parameter) { return parameter.getMaximum(value); }));
}

int32_t Root::getMaximumByPath(KVariant* value, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getMaximum(value, ids, depth); });
}

int32_t Root::getElementDefault(KVariant* value, const uint32_t* ids, const uint32_t*, uint32_t depth)
{
    const StringMemoryFactory* strings = &m_parts.strings;
    return query(ids, depth,
        onParameter([value, strings](const ParameterNode& parameter) { return parameter.getDefault(value, strings); }));
}

int32_t Root::getElementDefaultByPath(
    KVariant* value, const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultBadArgument,
        [&](const uint32_t* ids, uint32_t depth) { return getElementDefault(value, ids, indexes, depth); });
}

int32_t Root::getStep(KVariant* value, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, onParameter([value](const ParameterNode& parameter) { return parameter.getStep(value); }));
}

int32_t Root::getStepByPath(KVariant* value, const char* path, uint32_t pathLength)
{
    return withPath(path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getStep(value, ids, depth); });
}

int32_t Root::getNominal(KVariant* value, const uint32_t* ids, uint32_t depth)
{
    const StringMemoryFactory* strings = &m_parts.strings;
    return query(ids, depth,
        onParameter([value, strings](const ParameterNode& parameter) { return parameter.getNominal(value, strings); }));
}

int32_t Root::getNominalByPath(KVariant* value, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getNominal(value, ids, depth); });
}

int32_t Root::getUnitLength(uint32_t* length, const uint32_t* ids, uint32_t depth)
{
    return query(
        ids, depth, onParameter([length](const ParameterNode& parameter) { return parameter.getUnitLength(length); }));
}

int32_t Root::getUnitLengthByPath(uint32_t* length, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getUnitLength(length, ids, depth); });
}

int32_t Root::getUnit(char* unit, const uint32_t* ids, uint32_t depth)
{
    const StringMemoryFactory* strings = &m_parts.strings;
    return query(ids, depth, onParameter([unit, strings](const ParameterNode& parameter) {
        // The caller's buffer holds the unit and its terminator (getUnitLength + 1).
        uint32_t length = 0;
        const int32_t result = parameter.getUnitLength(&length);
        if (isFailure(result))
            return result;
        return parameter.getUnit(unit, length + 1, strings);
    }));
}

int32_t Root::getUnitByPath(char* unit, const char* path, uint32_t pathLength)
{
    return withPath(path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getUnit(unit, ids, depth); });
}

int32_t Root::getScaling(int32_t* scaling, const uint32_t* ids, uint32_t depth)
{
    return query(
        ids, depth, onParameter([scaling](const ParameterNode& parameter) { return parameter.getScaling(scaling); }));
}

int32_t Root::getScalingByPath(int32_t* scaling, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getScaling(scaling, ids, depth); });
}

int32_t Root::getKind(int32_t* kind, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, onParameter([kind](const ParameterNode& parameter) { return parameter.getKind(kind); }));
}

int32_t Root::getKindByPath(int32_t* kind, const char* path, uint32_t pathLength)
{
    return withPath(path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getKind(kind, ids, depth); });
}

} // namespace MMS
