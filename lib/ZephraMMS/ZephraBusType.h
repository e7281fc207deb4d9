#pragma once

#include "ZephraMMS/ZephraMMSPluginNode.h"

#include <memory>

namespace ZEPHRA {

// Sets of the bus-type link. Items: 0 the channel collection, 1 "Mix/BusType" (output set),
// 2 to 4 the send level, on and pre switch toward the mixes (input sets of kinds 0, 1, 2).
class ZephraBusTypeAddressSet : public ZephraMMSPluginAddressSet {
public:
    static constexpr uint32_t kItems = 5;
    using ZephraMMSPluginAddressSet::ZephraMMSPluginAddressSet;
};

class ZephraBusTypeAddressSetInput : public ZephraBusTypeAddressSet {
public:
    using ZephraBusTypeAddressSet::ZephraBusTypeAddressSet;
    int32_t build(MMS::CollectionWrapper* accessor) override;
};

class ZephraBusTypeAddressSetOutput : public ZephraBusTypeAddressSet {
public:
    using ZephraBusTypeAddressSet::ZephraBusTypeAddressSet;
    int32_t build(MMS::CollectionWrapper* accessor) override;
};

class ZephraBusTypeAddressSetFactory {
public:
    // Kinds 0 to 2 the input sets, 4 the mixes; null for others.
    static std::unique_ptr<ZephraBusTypeAddressSet> create(int32_t kind);
};

// Mixes come in odd/even pairs sharing one bus type: a bus-type change goes to the other mix of
// the pair, and every input channel's, stereo input's and effect return's sends to both mixes
// are reset to the new type's defaults.
class ZephraBusType : public ZephraMMSPluginNode {
public:
    static constexpr int32_t kVariable = 1;
    static constexpr int32_t kFixed = 2;

    ZephraBusType();
    ~ZephraBusType() override;

    int32_t initialize() override;
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex, const LinkAddress& address,
        MMS::MMS_PLUGIN_STRUCT* context) override;
    bool watchedCollections(std::vector<uint32_t>* ids) const override;
    // 0x80000000 for another bus type, a null context or counter, or no accessor.
    int32_t applyBusType(
        uint32_t mixA, uint32_t mixB, MMS::MMS_PLUGIN_STRUCT* context, int32_t* counter, int32_t busType);

private:
    AddressSets<ZephraBusTypeAddressSet> m_sets;
};

// Passes every "Cue/Mode" change of the "Setup" field to its observers (the cue stack).
class ZephraCueMode : public ZephraMMSPluginNode, public ZephraMMSPluginNodeSubject {
public:
    ZephraCueMode();
    ~ZephraCueMode() override;

    int32_t initialize() override;
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex, const LinkAddress& address,
        MMS::MMS_PLUGIN_STRUCT* context) override;

private:
    std::unique_ptr<ZephraMMSPluginAddressSet> m_set;
};

} // namespace ZEPHRA
