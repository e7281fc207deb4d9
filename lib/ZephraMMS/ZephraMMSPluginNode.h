#pragma once

#include "ZephraMMS/ZephraMMSPluginAddressSet.h"

#include <cstdint>
#include <vector>

class KVariant;

namespace MMS {
class CollectionWrapper;
struct MMS_PLUGIN_STRUCT;
}

namespace ZEPHRA {

// A changed parameter below a field's root: node ids, one index per level, depth.
struct LinkAddress {
    const uint32_t* ids;
    const uint32_t* indexes;
    uint32_t depth;

    bool isComplete() const { return ids != nullptr && indexes != nullptr; }
};

// The base of every link node. The plug-in sets the field accessor, then calls initialize once;
// from then on it hands each changed value of its field to onChanged, inside the write.
class ZephraMMSPluginNode {
public:
    ZephraMMSPluginNode() = default;
    virtual ~ZephraMMSPluginNode();
    ZephraMMSPluginNode(const ZephraMMSPluginNode&) = delete;
    ZephraMMSPluginNode& operator=(const ZephraMMSPluginNode&) = delete;

    // Builds the node's address sets.
    virtual int32_t initialize() = 0;
    // The number of link writes made (0 when the change is not the node's), or a word with the
    // top bit set. previous is null for link writes (the plug-in never passes those on).
    virtual int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex,
        const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context)
        = 0;

    // The first node ids (the collections below the root) of every change the node acts on, added
    // to ids; false when it may act on any change. Asked once, after initialize: a node that
    // answers true answers 0 to every other change, with nothing done.
    virtual bool watchedCollections(std::vector<uint32_t>* ids) const;

    int32_t setAccessor(MMS::CollectionWrapper* accessor);
    MMS::CollectionWrapper* accessor() const { return m_accessor; }

    // count indexes; 0x80000000 for a null pointer.
    static int32_t copyIndexes(uint32_t* destination, uint32_t count, const uint32_t* source);
    // Copies every element of one parameter from channel source to channel destination (the
    // first index) as link writes; each written element adds 1 to the counter, an element that
    // cannot be read is skipped.
    int32_t copyAll(uint32_t source, uint32_t destination, const uint32_t* ids, uint32_t depth,
        MMS::MMS_PLUGIN_STRUCT* context, int32_t* counter);
    // The odd/even neighbour.
    static uint32_t partnerIndex(uint32_t channel) { return (channel & 1u) != 0 ? channel - 1 : channel + 1; }

protected:
    // Reads and link writes of one record at full indexes; 0x80000000 without record or accessor.
    int32_t readRecord(
        KVariant& value, const AddressRecord* record, const uint32_t* indexes, MMS::MMS_PLUGIN_STRUCT* context) const;
    int32_t writeRecord(const KVariant& value, const AddressRecord* record, const uint32_t* indexes,
        MMS::MMS_PLUGIN_STRUCT* context) const;
    // writeRecord that adds a success to the counter.
    void writeCounted(const KVariant& value, const AddressRecord* record, const uint32_t* indexes,
        MMS::MMS_PLUGIN_STRUCT* context, int32_t* counter) const;
    // The element count of the record's last level, or -1.
    int32_t elementCount(const AddressRecord* record, MMS::MMS_PLUGIN_STRUCT* context) const;

private:
    int32_t copyRecursive(uint32_t source, uint32_t destination, const uint32_t* ids, uint32_t* indexes, uint32_t depth,
        uint32_t level, MMS::MMS_PLUGIN_STRUCT* context, int32_t* counter);

    MMS::CollectionWrapper* m_accessor = nullptr;
};

class ZephraMMSPluginNodeObserver {
public:
    virtual ~ZephraMMSPluginNodeObserver() = default;
    // A count of writes made.
    virtual int32_t onSubjectChanged(
        const KVariant& value, const char* path, uint32_t pathLength, const LinkAddress& address)
        = 0;
};

// Observers (not owned) in the order added.
class ZephraMMSPluginNodeSubject {
public:
    virtual ~ZephraMMSPluginNodeSubject() = default;
    void addObserver(ZephraMMSPluginNodeObserver* observer);
    // The sum of the observers' answers.
    int32_t notifyObservers(const KVariant& value, const char* path, uint32_t pathLength, const LinkAddress& address);

private:
    std::vector<ZephraMMSPluginNodeObserver*> m_observers;
};

} // namespace ZEPHRA
