#pragma once

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkTables.h"
#include "MMSFunc/config/mmsf_IChannelLinkEngine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace MMS {
class IField;
class IMutex;
}

namespace MMSFUNC {

class FieldCollection;
class IChLinkPrmSelector;
class MmsRootChannelLinker;
class ISpecialChannelLinker;

// The channel-link group model: the group of every linkable channel, the sorted member list of
// every group, the temporary-off flags and the switch snapshot, kept in step with the model by
// the update passes of the device-control thread. Owns the root linkers and the head-amp linker.
// Tables change only inside an update pass, under the model's exclusive lock; linked writes read
// them under the same lock.
class ChannelLinkManager : public IChannelLinkEngine {
public:
    // Pass types of updateLinks.
    static constexpr int32_t kPassChanges = 0;
    static constexpr int32_t kPassInitial = 1;
    static constexpr int32_t kPassSynchronised = 2;
    static constexpr int32_t kPassChangedReferences = 3;

    ChannelLinkManager();
    ~ChannelLinkManager() override;
    ChannelLinkManager(const ChannelLinkManager&) = delete;
    ChannelLinkManager& operator=(const ChannelLinkManager&) = delete;

    int32_t initialize(FieldCollection* collection, uint32_t firstSubscriber, uint32_t secondSubscriber,
        uint8_t relativeValuesEnabled, const int32_t* leaveOut, uint32_t leaveOutCount);
    int32_t updateLinks(uint32_t unused, int32_t passType);

    // IChannelLinkEngine
    FieldCollection* fieldCollection() override { return m_collection; }
    uint32_t subscriberId() override { return m_firstSubscriber; }
    MMS::IChannelLinker* specialLinker() override;
    void setSpecialLinker(std::unique_ptr<MMS::IChannelLinker> linker) override;

    // Queries (tables as the last pass left them).
    int32_t groupOf(bool* temporarilyOff, int32_t linkKind, int32_t channel) const;
    bool isSwitchOn(int32_t row, int32_t group, const char* key, uint32_t element) const;
    bool isSwitchOnForRow(int32_t row, int32_t group, int32_t keyRow, uint32_t element) const;
    // The 22 member words of a group (-1 filled); null for category 1, group 0 or above 9.
    const int32_t* groupMembers(int32_t category, int32_t group) const;
    bool isTemporarilyOff(int32_t group) const;
    uint8_t relativeValuesEnabled() const { return m_relativeValuesEnabled; }
    MMS::IField* field(int32_t fieldIndex) const;
    // The switch values of a key for a group over its elements, read from the model.
    int32_t readSwitch(int32_t keyRow, int32_t group, std::vector<uint8_t>* values, bool* arrayed) const;
    // The model lock of the fields.
    MMS::IMutex* modelLock() const;
    // The linker of a field's root (null root: the first); null when the field has none.
    MmsRootChannelLinker* rootLinker(int32_t fieldIndex, const char* rootName = nullptr) const;

    // Member lists (public for the update commands and their tests).
    static int32_t insertMember(int32_t* list, int32_t word);
    static int32_t removeMember(int32_t* list, int32_t word);
    static int32_t memberWord(int32_t linkKind, int32_t channel);

private:
    class UpdatePass;
    // One watched parameter: node ids, level maxima and element count; depth 0 when its path
    // did not resolve.
    struct TableCache {
        uint32_t ids[5] = {};
        uint32_t depth = 0;
        uint32_t levelMax[5] = {};
        uint32_t elementCount = 0;
    };

    static void resolveTable(MMS::IField* field, const char* path, TableCache* cache);
    // Built on first use, then reused.
    const TableCache& tableCache(int32_t fieldIndex, const char* path);

    MmsRootChannelLinker* linkerFor(int32_t fieldIndex, const char* rootName, bool* created);
    void buildKeyCaches();
    int32_t refreshSnapshot();
    int32_t patchSnapshot(int32_t keyRow, int32_t group, uint32_t element, uint8_t value);
    void clearTables();
    int32_t setChannelGroup(
        bool fullPass, int32_t linkKind, int32_t channel, int32_t group, uint32_t* dirty, int32_t* leaders);
    int32_t chooseLeader(int32_t group) const;
    std::string linkerKey(int32_t fieldIndex, const char* rootName) const;

    FieldCollection* m_collection = nullptr;
    uint32_t m_firstSubscriber = 0;
    uint32_t m_secondSubscriber = 0;
    uint8_t m_relativeValuesEnabled = 1;
    int32_t m_temporarilyOffCount = 0;
    bool m_referencesPending = false;
    uint8_t m_temporarilyOff[kLinkGroups] = {};
    int32_t m_groupOf[kTableKinds][kLinkableChannels] = {};
    int32_t m_members[kLinkGroups][kLinkableChannels];
    std::vector<TableCache> m_keyCaches;
    std::map<std::pair<int32_t, std::string>, TableCache> m_tableCaches;
    std::vector<uint32_t> m_scratch; // full-pass reads, grown to the largest table once
    // Switch snapshot: per key row, group-major values of its elements.
    std::vector<std::vector<uint8_t>> m_snapshot;
    bool m_groupIdWarned = false;
    std::map<std::string, std::unique_ptr<MmsRootChannelLinker>> m_linkers;
    std::vector<std::pair<MMS::IField*, const char*>> m_linkerRoots;
    std::unique_ptr<MMS::IChannelLinker> m_headAmp;
    std::vector<MMS::IField*> m_subscribedFields;

    friend class UpdatePass;
};

} // namespace MMSFUNC
