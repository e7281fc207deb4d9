#pragma once

#include <cstdint>

namespace MMS {

class CollectionNode;
class ParameterNode;
class SharedMemWrapper;
struct ParameterDefinition;

// Places the collection and parameter nodes of one root: in one arena block sized from the
// counts the definition announces, filled in definition order, or in separate heap blocks when
// no counts were given. A root made over another root's memory borrows that arena instead.
class TreeNodeCollector {
public:
    // Bytes one node takes in an arena: its size rounded up so that every node stays aligned.
    static const uint32_t kCollectionNodeSize;
    static const uint32_t kParameterNodeSize;

    TreeNodeCollector() = default;
    // Frees nothing: the root releases the arena with the memory it came from.
    virtual ~TreeNodeCollector() = default;
    TreeNodeCollector(const TreeNodeCollector&) = delete;
    TreeNodeCollector& operator=(const TreeNodeCollector&) = delete;

    // Both counts 0: place flag 0 and nothing else. Otherwise place flag 1 and a zeroed arena for
    // exactly that many nodes. 0x80000002 for a borrowed arena or a missing argument, 0x80000009
    // when an arena exists, 0x80000003 without memory.
    int32_t reserve(uint8_t* placeFlag, const SharedMemWrapper* memory, uint32_t collections, uint32_t parameters);
    // The next node built in the arena, or in its own heap block without arena; null when the
    // arena's places of that kind are used up, the node cannot be built, or the arena is borrowed.
    CollectionNode* newCollection(const char* name, uint32_t arraySize);
    ParameterNode* newParameter(const ParameterDefinition& definition);
    // Clears and uncounts the last node placed in the arena (a collection's node lists are
    // released through memory first). 0x8000 when there is none (a node built in its own block
    // is then the caller's to free).
    int32_t takeBack(const SharedMemWrapper* memory);

    // Own arena: capacities times node sizes; a borrowed or copied arena: its size.
    uint32_t getArenaSize() const;
    uint8_t* getArena() const { return m_arena; }
    // Uses a block without owning it. 0x80000002 without block or size.
    int32_t borrow(uint8_t* block, uint32_t size);
    // A new arena of size bytes holding a copy of the block. 0x80000002 without block or size,
    // 0x80000009 when an arena exists, 0x80000003 without memory.
    int32_t copyFrom(const SharedMemWrapper* memory, const uint8_t* block, uint32_t size);
    // Frees an own arena through memory and resets every count; without memory nothing happens.
    int32_t release(const SharedMemWrapper* memory);

private:
    enum NodeKind : uint8_t { kCollectionKind = 0, kParameterKind = 1 };

    uint8_t* nextPlace(NodeKind kind);
    void placed(uint8_t* node, NodeKind kind);

    uint8_t m_own = 1;
    uint32_t m_collectionCapacity = 0;
    uint32_t m_parameterCapacity = 0;
    uint32_t m_collectionsPlaced = 0;
    uint32_t m_parametersPlaced = 0;
    uint8_t* m_lastPlaced = nullptr;
    uint8_t m_lastKind = kCollectionKind;
    uint8_t* m_arena = nullptr;
    uint32_t m_blockSize = 0; // size of a borrowed or copied arena
};

} // namespace MMS
