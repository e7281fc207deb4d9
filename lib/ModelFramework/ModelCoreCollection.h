#pragma once

#include "ModelFramework/IModelDataCollection.h"
#include "ModelFramework/IModelNodeObserver.h"
#include "ModelFramework/NodeObserverRegistry.h"

#include <string>
#include <vector>

namespace ModelFramework {

// The GUI-wide collection that joins the field cores under names such as "/Mixing" and forwards
// every operation to the core named by the first word of the address (the entry number) or the
// first component of the path. Paths handed to a core are relative to its root collection. It
// observes the nodes of its cores for its own node observers. GUI thread only; cores not owned.
class ModelCoreCollection : public IModelDataCollection, public IModelNodeObserver {
public:
    static constexpr uint32_t kCollectionItself = 0xFFFFFFFF;

    ModelCoreCollection() = default;
    // Stops observing the cores that are still attached.
    ~ModelCoreCollection() override;
    ModelCoreCollection(const ModelCoreCollection&) = delete;
    ModelCoreCollection& operator=(const ModelCoreCollection&) = delete;

    // 0x8000000B for a null name, 0x80000002 when the name is present.
    int32_t addName(const char* name);
    // 0x80000002 for a name not added, an entry already attached or a null core. Tells the
    // observers of the entry's root node (reason 16).
    int32_t addModelCore(IModelDataCollection* core, const char* name);
    // 0x8000000C when no entry holds the core. Tells the observers of the entry's root node
    // (reason 16), then forgets every node key of the entry.
    int32_t removeModelCore(IModelDataCollection* core);

    const char* getName() override;
    bool isIndexFreePath(const char* path, uint32_t length) override;
    int32_t getModelData(IModelData** modelData, const uint32_t* address, uint32_t length) override;
    int32_t getModelDataByPath(IModelData** modelData, const char* path, uint32_t length) override;
    int32_t setValue(const uint32_t* address, uint32_t length, const KVariant& value, uint32_t origin) override;
    KVariant getValue(
        const uint32_t* address, uint32_t length, uint8_t clearChange, uint8_t* statusOut, int32_t* err) override;
    uint32_t getDepth(const uint32_t* address, uint32_t length) override;
    uint32_t getArraySize(const uint32_t* address, uint32_t length, uint32_t level, int32_t* err) override;
    int32_t setIndex(uint32_t* address, uint32_t length, uint32_t level, uint32_t index) override;
    uint32_t getIndex(const uint32_t* address, uint32_t length, uint32_t level, int32_t* err) override;
    uint32_t getAddressLength(int32_t* err) override;
    int32_t pathToAddress(uint32_t* address, uint32_t capacity, const char* path, uint32_t length) override;
    uint32_t getChildCount(const char* path, uint32_t length, int32_t* err) override;
    const char* getChildName(
        const char* path, uint32_t length, uint32_t childNumber, uint32_t* nameLength, int32_t* err) override;
    uint32_t getChildArraySize(const char* path, uint32_t length, uint32_t childNumber, int32_t* err) override;
    bool isSameNode(const uint32_t* first, const uint32_t* second) override;
    int32_t addNodeObserver(IModelNodeObserver* observer, const uint32_t* address, uint32_t length) override;
    int32_t removeNodeObserver(IModelNodeObserver* observer, const uint32_t* address, uint32_t length) override;

    void onModelNodeChanged(
        IModelDataCollection* source, const uint32_t* address, uint32_t addressLength, int32_t reason) override;

private:
    struct Entry {
        IModelDataCollection* core = nullptr;
        std::string name;
    };

    // Where a path text leads: the collection itself, an entry (with the text behind the entry
    // name, relative to the core's root), or nowhere.
    struct PathTarget {
        enum Kind { Nowhere, Itself, EntryName, BelowEntry } kind = Nowhere;
        uint32_t entry = 0;
        std::string rest;
    };

    PathTarget findPath(const char* path, uint32_t length) const;
    // The core of an address, or the reason there is none.
    int32_t coreOf(const uint32_t* address, uint32_t length, IModelDataCollection** core) const;
    // The observer key of a collection address: {entry, depth, node ids}.
    static NodeObserverRegistry::Key keyOf(const uint32_t* address);
    void tellEntryRootObservers(uint32_t entry, int32_t reason);
    void tell(const uint32_t* address, uint32_t length, int32_t reason);
    void stopObserving(uint32_t entry);

    std::vector<Entry> m_entries;
    uint32_t m_addressLength = 2;
    NodeObserverRegistry m_nodeObservers;
    std::string m_childName;
};

} // namespace ModelFramework
