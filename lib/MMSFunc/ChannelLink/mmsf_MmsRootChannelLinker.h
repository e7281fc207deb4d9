/*
 * Finds the other channels that a write to one channel of a link group has to reach. A visit runs
 * through firstLinkedChannel, nextLinkedChannel and endVisit, with a LinkedChannelCursor standing
 * behind the ILinkedChannel that passes between the calls. attach supplies the manager and field,
 * and the two add methods feed in the parameter and module entries. The record set, the cursor
 * pool and the two registration vectors belong to the instance and are shared by the visits and
 * the maintenance methods.
 */
#pragma once

#include "MMSFunc/ChannelLink/mmsf_LinkRecordSet_p.h"
#include "MMSFunc/ChannelLink/mmsf_LinkedChannelCursor_p.h"
#include "mms/IChannelLinker.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace MMS {
class IField;
}

namespace MMSFUNC {

class ChannelLinkManager;
struct ChannelLinkExtraLinkerRow;

// The channel linker of one model root: repeats a write to a followed parameter of a grouped
// channel on the group's other members, absolutely or relatively, keeps the relative
// references and re-issues a channel's values to its group.
class MmsRootChannelLinker : public MMS::IChannelLinker {
public:
    using LinkedChannel = LinkedChannelCursor;

    MmsRootChannelLinker() = default;
    ~MmsRootChannelLinker() override = default;
    MmsRootChannelLinker(const MmsRootChannelLinker&) = delete;
    MmsRootChannelLinker& operator=(const MmsRootChannelLinker&) = delete;

    void attach(ChannelLinkManager* manager, MMS::IField* field, const char* rootName);
    int32_t addParameterEntry(int32_t row, int32_t keyRow, const ChannelLinkEntry& entry);
    int32_t addModuleEntry(const ChannelLinkExtraLinkerRow& module);
    // Reads and clears the flag in one atomic step. With a separate read and reset, a flag raised
    // between the two would be lost, and two callers could both see true for one raise.
    bool takeStaleFlag() { return m_stale.exchange(false); }

    // MMS::IChannelLinker
    uint32_t isLinkedPair(
        const uint32_t* ids, const uint32_t* firstIndexes, uint32_t depth, const uint32_t* lastIndexes) override;
    ILinkedChannel* firstLinkedChannel(const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
        const uint32_t* lastIndexes, uint8_t* refused) override;
    ILinkedChannel* nextLinkedChannel(
        const uint32_t* ids, const uint32_t* indexes, uint32_t depth, ILinkedChannel* current) override;
    int32_t update(const uint32_t* ids, const uint32_t* indexes, uint32_t depth) override;
    void endVisit(ILinkedChannel* current) override;

    // Maintenance, on the device-control thread inside an update pass.
    int32_t transferReferences(int32_t mode, const char* key, uint32_t subscription);
    int32_t captureReferences(int32_t row, int32_t group, const IChLinkPrmSelector& selector, uint32_t subscription);
    int32_t absorbChangedReferences(uint32_t subscription, int32_t mode);
    int32_t reissueGroup(int32_t row, int32_t group, int32_t referenceMember, const IChLinkPrmSelector& selector);
    int32_t reissueChannel(int32_t row, int32_t group, const IChLinkPrmSelector& selector, int32_t sourceKind,
        int32_t sourceChannel, int32_t targetKind, int32_t targetChannel, bool temporarilyOff);

    // For tests and the update pass: the reference value of an element, null when none.
    const double* referenceAt(const uint32_t* ids, const uint32_t* indexes, uint32_t depth);

private:
    // ids has a fixed size, so depth tells how many of its entries count and must not exceed
    // kMaxLevels.
    struct ChannelCollection {
        int32_t kind;
        uint32_t ids[kMaxLevels];
        uint32_t depth;
        int32_t channelLevel;
    };
    // keys is a bare pointer with keyCount as its length. Nothing in the struct frees or copies
    // the strings, so the array must outlive the entry in m_modules.
    struct Module {
        int32_t kind;
        uint32_t ids[kMaxLevels];
        uint32_t depth;
        int32_t channelLevel;
        const char* const* keys;
        uint32_t keyCount;
    };
    struct Written {
        int32_t kind = 0;
        int32_t channelLevel = 0;
        int32_t channel = 0;
        int32_t group = 0;
        bool off = false;
    };
    // record starts at -1, which is no index, so an undecided result can be told from record 0.
    struct Decision {
        Written written;
        int32_t record = -1;
    };

    void registerCollection(int32_t kind, const uint32_t* ids, uint32_t depth, int32_t channelLevel);
    bool findWritten(
        const uint32_t* ids, const uint32_t* indexes, uint32_t depth, const uint32_t* lastIndexes, Written* written);
    bool decide(const uint32_t* ids, const uint32_t* indexes, uint32_t depth, const uint32_t* lastIndexes,
        Decision* decision, uint8_t* refused);
    bool isIsolated(const int32_t* members, int32_t kind, int32_t channel) const;
    void setLimits(LinkedChannel& cursor);
    bool stepMembers(LinkedChannel& cursor);
    bool switchKind(LinkedChannel& cursor);
    bool advance(LinkedChannel& cursor);
    ILinkedChannel* finish(LinkedChannel* cursor, bool found);
    void report(int32_t line, const char* what, int32_t result) const;

    // Null until a manager is set. The defaulted destructor doesn't delete it, so it isn't owned
    // here.
    ChannelLinkManager* m_manager = nullptr;
    LinkRecordSet m_set;
    CursorPool m_cursors;
    std::vector<ChannelCollection> m_collections;
    std::vector<Module> m_modules;
    // Atomic, so one thread can raise it while another takes it, without a lock.
    std::atomic<bool> m_stale { false };
};

} // namespace MMSFUNC
