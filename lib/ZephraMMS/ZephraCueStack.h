#pragma once

#include "ZephraMMS/StereoLink/ZephraStLinkOtherField.h"

#include <map>
#include <memory>
#include <vector>

namespace ZEPHRA {

// The 20 "Volatile" cue records: 0 "Cue", 1 "Cue/ActiveCategory", 2 to 19 the cue switches (lookup
// group 0). A switch's channel is its second index.
class ZephraCueStackAddressSet : public ZephraMMSPluginAddressSet {
public:
    static constexpr int32_t kKind = 14;
    static constexpr uint32_t kItems = 20;
    static constexpr uint32_t kActiveCategory = 1;

    ZephraCueStackAddressSet();
    int32_t build(MMS::CollectionWrapper* accessor) override;
};

// Decides which cue switches may be on together and what comes back when a cue is released:
// last cue (one source with its stereo partner; a released cue brings back the one it replaced)
// or mix cue (several sources of one priority level; another level replaces them as a set).
// Keeps "Cue/ActiveCategory", follows pairing (as an observer of the stereo link) and "Cue/Mode"
// of "Setup" (as an observer of the cue-mode node).
class ZephraCueStack : public ZephraStLinkOtherField, public ZephraMMSPluginNodeObserver {
public:
    // Item, category (1 key-in ... 9 output) and priority of a cue switch.
    struct CategoryRow {
        uint32_t item;
        int32_t category;
        int32_t priority;
    };

    // One cue source and its cued channels; "none" has no record, item 20 and category 0.
    struct CueGroup {
        const AddressRecord* record = nullptr;
        std::vector<uint32_t> channels;
        uint32_t item = ZephraCueStackAddressSet::kItems;
        int32_t category = 0;
        int32_t priority = 0;

        bool isNone() const { return record == nullptr; }
    };
    using GroupList = std::vector<CueGroup>;

    ZephraCueStack(MMS::IField* field, ZephraMMSStLinkInfo* relations);
    ~ZephraCueStack() override;

    int32_t initialize() override;
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex, const LinkAddress& address,
        MMS::MMS_PLUGIN_STRUCT* context) override;
    int32_t onLink(int32_t kind, uint32_t channel, uint32_t partner, int32_t* count) override;
    int32_t onUnlink(int32_t kind, uint32_t channel, int32_t* count) override;
    // A "Cue/Mode" change (path "Cue/Mode", length 8).
    int32_t onSubjectChanged(
        const KVariant& value, const char* path, uint32_t pathLength, const LinkAddress& address) override;

    // Switches every held cue off, writes 0 to "Cue/ActiveCategory" and forgets all state; the
    // number of successful writes.
    int32_t clearAll();
    // Sets the mode and rebuilds the state from the switches in the model; 0x80000000 when
    // something is missing or "Cue/ActiveCategory" cannot be read.
    int32_t applyCueMode(const KVariant& mode);
    // Link writes.
    int32_t writeActiveCategory(const CueGroup& group, MMS::MMS_PLUGIN_STRUCT* context);
    int32_t switchGroup(const KVariant& value, const GroupList& groups, MMS::MMS_PLUGIN_STRUCT* context,
        int32_t* counter);
    // The value to the listed channels of the group's switch as one merge into the field, which
    // runs no link node; 0x80000000 when there is nothing to write or a step fails.
    int32_t writeChannels(const KVariant& value, const CueGroup& group, const std::vector<uint32_t>& channels);
    // The partner the cue of a channel takes along (the channel itself when none).
    uint32_t stereoPartner(uint32_t channel, uint32_t item);

    bool isLastCue() const { return m_lastCue != 0; }
    const CueGroup& currentGroup() const { return m_current; }
    const GroupList& savedGroups() const { return m_saved; }
    const GroupList& activeGroups() const { return m_active; }
    const std::vector<GroupList>& savedSets() const { return m_savedSets; }

private:
    struct Change;
    using Handler = int32_t (ZephraCueStack::*)(const Change& change);

    int32_t lastCueChanged(const Change& change);
    int32_t mixCueChanged(const Change& change);
    int32_t mixCueOn(const Change& change, uint32_t partner, int32_t* count);
    void installHandler(uint8_t lastCue);
    void resetState();
    CueGroup newGroup(const AddressRecord* record, const CategoryRow& row, uint32_t channel);
    CueGroup newGroup(const AddressRecord* record, const CategoryRow& row, uint32_t channel, uint32_t partner);
    const CategoryRow* rowOf(const AddressRecord* record) const;
    int32_t lastToMix();
    int32_t sameModeFixUp();
    // The partners of a group's channels it lacks, appended in ascending order; those appended.
    std::vector<uint32_t> completePairs(CueGroup& group);
    void scanItem(uint32_t item, bool* conflict);
    // Ordinary writes of the own field at (0, channel); true on success.
    bool writeOwn(const KVariant& value, const AddressRecord* record, uint32_t channel);
    bool readOwn(KVariant& value, const AddressRecord* record, uint32_t channel) const;

    std::unique_ptr<ZephraCueStackAddressSet> m_set;
    std::map<const AddressRecord*, CategoryRow> m_rows;
    uint8_t m_lastCue = 0;
    Handler m_handler = nullptr;
    CueGroup m_current;
    GroupList m_saved;
    GroupList m_active;
    std::vector<GroupList> m_savedSets;
    uint8_t m_clearing = 0;
};

} // namespace ZEPHRA
