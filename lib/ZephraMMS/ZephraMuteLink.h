#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraMMS/ZephraMMSPluginNode.h"
#include "klib/KVariant.h"

#include <memory>
#include <vector>

namespace MMSFUNC {
class FieldCollection;
}

namespace ZEPHRA {

// A mute-link set: its item paths from the field's root, item 0 the collection.
class ZephraMuteLinkAddressSet : public ZephraMMSPluginAddressSet {
public:
    ZephraMuteLinkAddressSet(int32_t kind, std::vector<const char*> paths);
    int32_t build(MMS::CollectionWrapper* accessor) override;

private:
    std::vector<const char*> m_paths;
};

// Keeps the temporary mute release of input channels, stereo inputs and effect returns in line
// with the mute sources: a source that starts to mute a channel ends its release; one that stops,
// with no other source left, ends the release and switches the channel on. Writes are ordinary
// writes of the receiving fields.
class ZephraMuteLinkAbstract : public ZephraMMSPluginNode {
public:
    static constexpr uint32_t kKinds = 3;
    static constexpr uint32_t kMuteGroups = 6;

    // The element whose new value a rule must use: 1 an assignment to group n, 2 to DCA n, 3 the
    // on switch of DCA n, 4 the channel's mute safe, 5 the master of group n.
    struct Pending {
        int32_t kind;
        uint32_t n;
        const KVariant* value;
    };

    explicit ZephraMuteLinkAbstract(MMSFUNC::FieldCollection* collection);
    ~ZephraMuteLinkAbstract() override;

    int32_t initialize() override;

    bool isMutedByGroups(uint32_t kind, uint32_t channel, const Pending& pending) const;
    bool isMutedByDCAs(uint32_t kind, uint32_t channel, const Pending& pending) const;
    int32_t endTemporaryOff(uint32_t kind, uint32_t channel) const;
    int32_t releaseChannel(uint32_t kind, uint32_t channel, const Pending& pending) const;
    bool isInActiveGroup(uint32_t kind, uint32_t channel) const;

protected:
    enum Row : uint32_t {
        kFaderOn = 0,
        kGroupAssign = 1,
        kDcaAssign = 2,
        kDcaOn = 3,
        kMuteSafe = 4,
        kMaster = 5,
        kTemporaryOff = 6,
        kRows = 7
    };

    // Reads row r of a kind at up to two indexes (the others 0); false when it fails.
    bool read(KVariant& value, uint32_t kind, Row row, uint32_t first, uint32_t second = 0) const;
    bool isOn(uint32_t kind, Row row, uint32_t first, uint32_t second, const Pending& pending, int32_t pendingKind,
        uint32_t pendingN, bool* on) const;
    uint32_t channelCount(uint32_t kind) const;
    static uint32_t dcaCount();
    // The rows whose channel sits at the second index ("Setup" and "Volatile" switches).
    static bool channelAtSecond(Row row) { return row == kMuteSafe || row == kTemporaryOff; }

    MMSFUNC::FieldCollection* m_collection;
    MMSFUNC::MMSAddress m_rows[kKinds][kRows];
};

// "Mixing": mute-group and DCA assignments, DCA on switches.
class ZephraMuteLinkMixing : public ZephraMuteLinkAbstract {
public:
    using ZephraMuteLinkAbstract::ZephraMuteLinkAbstract;
    ~ZephraMuteLinkMixing() override;
    int32_t initialize() override;
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex, const LinkAddress& address,
        MMS::MMS_PLUGIN_STRUCT* context) override;
    bool watchedCollections(std::vector<uint32_t>* ids) const override;

private:
    int32_t dcaSwitched(uint32_t dca, const KVariant& value);

    AddressSets<ZephraMuteLinkAddressSet> m_channels;
    std::unique_ptr<ZephraMuteLinkAddressSet> m_dcas;
};

// "Setup": mute-group masters and mute-safe switches.
class ZephraMuteLinkSetup : public ZephraMuteLinkAbstract {
public:
    using ZephraMuteLinkAbstract::ZephraMuteLinkAbstract;
    ~ZephraMuteLinkSetup() override;
    int32_t initialize() override;
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex, const LinkAddress& address,
        MMS::MMS_PLUGIN_STRUCT* context) override;

private:
    int32_t masterSwitched(uint32_t group, const KVariant& value);

    std::unique_ptr<ZephraMuteLinkAddressSet> m_masters;
    std::unique_ptr<ZephraMuteLinkAddressSet> m_safes;
};

} // namespace ZEPHRA
