#pragma once

#include "MMSFunc/ChannelLink/mmsf_LinkRecordSet_p.h"
#include "MMSFunc/ChannelLink/mmsf_LinkedChannelCursor_p.h"
#include "MMSFunc/config/mmsf_ChannelLinkerHooks.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace MMSFUNC {

class ChannelLinkManager;

// The channel linker of the Processing field's first root: the head-amp gain belongs to the
// input port feeding a channel, so a gain written on a built-in input port follows on the ports
// feeding the other members of the channel's group (switch "ChannelLink/Input/HeadAmp/Gain")
// and on the port of a stereo partner whose gain is not unlinked, relatively within the range.
class HaChannelLinker : public ISpecialChannelLinker {
public:
    using LinkedChannel = LinkedChannelCursor;

    HaChannelLinker();
    ~HaChannelLinker() override = default;
    HaChannelLinker(const HaChannelLinker&) = delete;
    HaChannelLinker& operator=(const HaChannelLinker&) = delete;

    // The maker the manager installs for the head-amp hooks.
    static std::unique_ptr<ISpecialChannelLinker> make();

    // ISpecialChannelLinker
    int32_t attach(IChannelLinkEngine& engine, MMS::IField& field) override;
    int32_t initialize() override;
    int32_t preferBuiltInMember(int32_t* position, int32_t category, const int32_t* members, uint32_t count) override;
    int32_t groupChanged(int32_t category, int32_t group, int32_t leader, const char* key, int32_t refresh) override;
    int32_t captureGroup(int32_t category, int32_t group, int32_t member, const char* key, int32_t refresh) override;
    int32_t refreshPorts(int32_t category) override;
    int32_t captureAll(int32_t category, const char* key) override;
    bool takeStaleFlag() override { return m_stale.exchange(false); }

    // MMS::IChannelLinker
    uint32_t isLinkedPair(
        const uint32_t* ids, const uint32_t* firstIndexes, uint32_t depth, const uint32_t* lastIndexes) override;
    ILinkedChannel* firstLinkedChannel(const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
        const uint32_t* lastIndexes, uint8_t* refused) override;
    ILinkedChannel* nextLinkedChannel(
        const uint32_t* ids, const uint32_t* indexes, uint32_t depth, ILinkedChannel* current) override;
    int32_t update(const uint32_t* ids, const uint32_t* indexes, uint32_t depth) override;
    void endVisit(ILinkedChannel* current) override;

private:
    struct PortCollection {
        int32_t portKind;
        uint32_t ids[kMaxLevels];
        uint32_t depth;
    };

    const PortCollection* portCollectionOf(const uint32_t* ids, uint32_t depth) const;
    int32_t decide(const PortCollection& ports, const uint32_t* ids, uint32_t depth, uint8_t* refused) const;
    int32_t collectLinkedPorts(uint32_t port, const LinkRecord& record, std::vector<int32_t>* list);
    bool keyOn(const LinkRecord& record, int32_t group) const;
    bool advance(LinkedChannel& cursor);
    void setHeadroom(LinkedChannel& cursor, const LinkRecord& record);
    int32_t capturePort(const KindAddress& address, uint32_t port);
    int32_t copyPort(const KindAddress& address, uint32_t source, uint32_t target);
    int32_t portOfMember(int32_t word) const;

    ChannelLinkManager* m_manager = nullptr;
    LinkRecordSet m_set;
    CursorPool m_cursors;
    std::vector<PortCollection> m_portCollections;
    int32_t m_portMap[kLinkableChannels] = {};
    uint8_t m_gainUnlink[kLinkableChannels] = {};
    std::atomic<bool> m_stale { false };
};

} // namespace MMSFUNC
