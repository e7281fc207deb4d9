#pragma once

#include "ZephraMMS/ZephraMMSPluginNode.h"

#include <memory>

namespace ZEPHRA {

// Delay sets: 0 the channel collection, 1 "Signal/Relation" (inputs, mixes, matrices), 2
// "Delay/On", 3 "Delay/Time", 4 "Delay/LRLink". Kinds 0, 1, 2, 4, 6, 7.
class ZephraDelayLinkAddressSet : public ZephraMMSPluginAddressSet {
public:
    static constexpr uint32_t kItems = 5;
    using ZephraMMSPluginAddressSet::ZephraMMSPluginAddressSet;
    int32_t build(MMS::CollectionWrapper* accessor) override;
};

class ZephraDelayLinkAddressSetFactory {
public:
    static std::unique_ptr<ZephraDelayLinkAddressSet> create(int32_t kind);
};

// With the delay's left/right link on, a stereo pair's delay times move together, and the delay
// switch and the link switch follow the other side; a pairing change switches the link off.
class ZephraDelayLink : public ZephraMMSPluginNode {
public:
    ZephraDelayLink();
    ~ZephraDelayLink() override;

    int32_t initialize() override;
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex, const LinkAddress& address,
        MMS::MMS_PLUGIN_STRUCT* context) override;
    bool watchedCollections(std::vector<uint32_t>* ids) const override;

private:
    // p: the channel's stereo partner, not the channel itself.
    int32_t timeChanged(const ZephraDelayLinkAddressSet& set, const KVariant& value, const KVariant* previous,
        const LinkAddress& address, uint32_t p, MMS::MMS_PLUGIN_STRUCT* context);

    AddressSets<ZephraDelayLinkAddressSet> m_sets;
};

// Graphic-EQ sets: 0 the bus collection, 1 "GEQ/Band", 2 "Signal/Relation" (mixes), 3 "GEQ/On",
// 4 "GEQ/LRLink", 5 "GEQ/Band/Gain". Kinds 4 and 7.
class ZephraGEQLinkAddressSet : public ZephraMMSPluginAddressSet {
public:
    static constexpr uint32_t kItems = 6;
    using ZephraMMSPluginAddressSet::ZephraMMSPluginAddressSet;
    int32_t build(MMS::CollectionWrapper* accessor) override;
};

class ZephraGEQLinkAddressSetFactory {
public:
    static std::unique_ptr<ZephraGEQLinkAddressSet> create(int32_t kind);
};

// With the graphic EQ's left/right link on, the EQ switch and band gains of a pair follow each
// other; switching the link on copies the whole EQ. At most 15 bands may leave flat.
class ZephraGEQLink : public ZephraMMSPluginNode {
public:
    static constexpr int32_t kMaxAdjustedBands = 15;

    ZephraGEQLink();
    ~ZephraGEQLink() override;

    int32_t initialize() override;
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex, const LinkAddress& address,
        MMS::MMS_PLUGIN_STRUCT* context) override;
    bool watchedCollections(std::vector<uint32_t>* ids) const override;

    uint32_t channelCount(const ZephraGEQLinkAddressSet& set, MMS::MMS_PLUGIN_STRUCT* context) const;
    uint32_t bandCount(const ZephraGEQLinkAddressSet& set, MMS::MMS_PLUGIN_STRUCT* context) const;
    uint32_t partnerOf(const ZephraGEQLinkAddressSet& set, uint32_t channel, MMS::MMS_PLUGIN_STRUCT* context) const;
    bool isPaired(const ZephraGEQLinkAddressSet& set, uint32_t channel, MMS::MMS_PLUGIN_STRUCT* context) const;
    int32_t linkOn(const ZephraGEQLinkAddressSet& set, uint32_t channel, MMS::MMS_PLUGIN_STRUCT* context,
        int32_t* counter);

private:
    int32_t linkOff(const ZephraGEQLinkAddressSet& set, uint32_t channel, MMS::MMS_PLUGIN_STRUCT* context);

    AddressSets<ZephraGEQLinkAddressSet> m_sets;
};

} // namespace ZEPHRA
