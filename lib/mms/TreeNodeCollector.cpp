/*
 * Provides the memory for the nodes of one tree. After reserve, the two new methods fill a single
 * zeroed block in call order, with both kinds mixed, and takeBack undoes the latest placement;
 * without an arena each node gets its own heap block. The m_own flag separates the modes: a
 * borrowed arena takes no new nodes and release only forgets it, while an own arena is freed.
 */
#include "mms/TreeNodeCollector.h"

#include <cstring>
#include <new>

#include "mms/CollectionNode.h"
#include "mms/MmsMemory.h"
#include "mms/MmsResult.h"
#include "mms/ParameterNode.h"
#include "mms/SharedMemWrapper.h"

namespace MMS {

namespace {

    // Nodes of both kinds follow each other in any order, so both sizes are rounded to the
    // stricter of the two alignments.
    constexpr uint32_t kNodeAlignment
        = alignof(CollectionNode) > alignof(ParameterNode) ? alignof(CollectionNode) : alignof(ParameterNode);

    constexpr uint32_t alignedSize(uint32_t size)
    {
        // With an alignment of 8, size 44 becomes 51 / 8 * 8 = 48, while 48 stays 48.
        return (size + kNodeAlignment - 1) / kNodeAlignment * kNodeAlignment;
    }

    // A node built in a block of its own, outside any arena.
    template <typename Node, typename SetUp> Node* buildAlone(SetUp setUp)
    {
        void* block = mmsAllocate(sizeof(Node), 0);
        if (block == nullptr)
            return nullptr;
        Node* node = new (block) Node;
        if (isFailure(setUp(node))) {
            mmsFree(block);
            return nullptr;
        }
        return node;
    }

} // namespace

// The sizes are defined here because the header knows the node types only by forward declaration.
const uint32_t TreeNodeCollector::kCollectionNodeSize = alignedSize(sizeof(CollectionNode));
const uint32_t TreeNodeCollector::kParameterNodeSize = alignedSize(sizeof(ParameterNode));

int32_t TreeNodeCollector::reserve(
    uint8_t* placeFlag, const SharedMemWrapper* memory, uint32_t collections, uint32_t parameters)
{
    if (placeFlag == nullptr || m_own == 0)
        return kResultBadArgument;
    *placeFlag = 0;
    if (collections == 0 && parameters == 0)
        return kResultOk;
    *placeFlag = 1;
    // The place flag is already 1 at this point, so it tells that counts were given, not that the
    // arena could be reserved.
    if (m_arena != nullptr)
        return kResultExists;
    // Computed in 64 bits, so counts whose product passes 32 bits are refused instead of giving an
    // arena that is too small.
    const uint64_t size = uint64_t { collections } * kCollectionNodeSize + uint64_t { parameters } * kParameterNodeSize;
    if (memory == nullptr || size > 0xFFFFFFFFull)
        return kResultNoMemory;
    m_arena = static_cast<uint8_t*>(memory->allocateZeroed(static_cast<uint32_t>(size)));
    if (m_arena == nullptr)
        return kResultNoMemory;
    m_collectionCapacity = collections;
    m_parameterCapacity = parameters;
    m_collectionsPlaced = 0;
    m_parametersPlaced = 0;
    return kResultOk;
}

uint8_t* TreeNodeCollector::nextPlace(NodeKind kind)
{
    // Each kind has its own limit: with 2 collections and 3 parameters reserved, a third
    // collection is refused even while parameter places are free.
    if (kind == kCollectionKind ? m_collectionsPlaced >= m_collectionCapacity
                                : m_parametersPlaced >= m_parameterCapacity)
        return nullptr;
    // The place follows from the counts alone, whatever the order of the calls, because the nodes
    // lie without gaps. This holds only as long as nothing but the last node is ever taken back.
    return m_arena + uint64_t { m_parametersPlaced } * kParameterNodeSize
        + uint64_t { m_collectionsPlaced } * kCollectionNodeSize;
}

void TreeNodeCollector::placed(uint8_t* node, NodeKind kind)
{
    m_lastPlaced = node;
    m_lastKind = kind;
    if (kind == kCollectionKind)
        ++m_collectionsPlaced;
    else
        ++m_parametersPlaced;
}

CollectionNode* TreeNodeCollector::newCollection(const char* name, uint32_t arraySize)
{
    if (m_own == 0)
        return nullptr;
    const auto setUp = [&](CollectionNode* node) { return node->setUp(name, arraySize); };
    if (m_arena == nullptr)
        return buildAlone<CollectionNode>(setUp);
    uint8_t* place = nextPlace(kCollectionKind);
    if (place == nullptr)
        return nullptr;
    // The node is set up outside the arena first, so a failed set-up leaves the next place zeroed
    // and the counts unchanged.
    CollectionNode built;
    if (isFailure(setUp(&built)))
        return nullptr;
    std::memcpy(place, &built, sizeof(built));
    placed(place, kCollectionKind);
    return reinterpret_cast<CollectionNode*>(place);
}

ParameterNode* TreeNodeCollector::newParameter(const ParameterDefinition& definition)
{
    if (m_own == 0)
        return nullptr;
    const auto setUp = [&](ParameterNode* node) { return node->setUp(definition); };
    if (m_arena == nullptr)
        return buildAlone<ParameterNode>(setUp);
    uint8_t* place = nextPlace(kParameterKind);
    if (place == nullptr)
        return nullptr;
    ParameterNode built;
    if (isFailure(setUp(&built)))
        return nullptr;
    std::memcpy(place, &built, sizeof(built));
    placed(place, kParameterKind);
    return reinterpret_cast<ParameterNode*>(place);
}

int32_t TreeNodeCollector::takeBack(const SharedMemWrapper* memory)
{
    // Only one step back is possible: the pointer is cleared below, so a second call in a row ends
    // here.
    if (m_lastPlaced == nullptr)
        return kStatusFound;
    if (m_lastKind == kCollectionKind) {
        // The release has to come before the memset, which wipes what the node refers to. The
        // zeroed place is then handed out again, since the lower count leads nextPlace back to the
        // same address.
        reinterpret_cast<CollectionNode*>(m_lastPlaced)->release(memory, nullptr);
        std::memset(m_lastPlaced, 0, kCollectionNodeSize);
        --m_collectionsPlaced;
    } else if (m_lastKind == kParameterKind) {
        std::memset(m_lastPlaced, 0, kParameterNodeSize);
        --m_parametersPlaced;
    } else {
        return kResultInternal;
    }
    m_lastPlaced = nullptr;
    return kResultOk;
}

uint32_t TreeNodeCollector::getArenaSize() const
{
    // An arena made by reserve has no block size of its own. A copied arena is owned too, but its
    // size is set, so it takes the other return.
    if (m_own != 0 && m_blockSize == 0)
        return m_parameterCapacity * kParameterNodeSize + m_collectionCapacity * kCollectionNodeSize;
    return m_blockSize;
}

int32_t TreeNodeCollector::borrow(uint8_t* block, uint32_t size)
{
    if (block == nullptr || size == 0)
        return kResultBadArgument;
    m_own = 0;
    m_arena = block;
    m_blockSize = size;
    return kResultOk;
}

int32_t TreeNodeCollector::copyFrom(const SharedMemWrapper* memory, const uint8_t* block, uint32_t size)
{
    if (memory == nullptr || block == nullptr || size == 0)
        return kResultBadArgument;
    if (m_arena != nullptr)
        return kResultExists;
    m_arena = static_cast<uint8_t*>(memory->allocate(size));
    if (m_arena == nullptr)
        return kResultNoMemory;
    std::memcpy(m_arena, block, size);
    m_own = 1;
    // The capacities stay 0 here, so newCollection and newParameter find no free place in a copied
    // arena and return null.
    m_blockSize = size;
    return kResultOk;
}

int32_t TreeNodeCollector::release(const SharedMemWrapper* memory)
{
    if (memory == nullptr)
        return kResultOk;
    if (m_own != 0)
        memory->free(m_arena);
    m_arena = nullptr;
    m_collectionCapacity = 0;
    m_parameterCapacity = 0;
    m_collectionsPlaced = 0;
    m_parametersPlaced = 0;
    m_lastPlaced = nullptr;
    m_blockSize = 0;
    // Owning is the starting mode, so after a borrowed arena is dropped the collector can reserve
    // or copy one again.
    m_own = 1;
    return kResultOk;
}

} // namespace MMS
