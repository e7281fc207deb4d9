#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraMMS/ZephraMMSPluginNode.h"

#include <memory>

namespace MMSFUNC {
class FieldCollection;
}

namespace ZEPHRA {

// Sets of the pan link. Input set (kind 0): 0 "InputChannel", 2 to 5 the pans toward mixes,
// stereo mixes, matrices and the stereo bus. Output sets (4 mixes, 6 matrices): 0 the bus
// collection, 1 its "Signal/PanLink".
class ZephraPanLinkAddressSet : public ZephraMMSPluginAddressSet {
public:
    static constexpr uint32_t kItems = 6;
    using ZephraMMSPluginAddressSet::ZephraMMSPluginAddressSet;
};

class ZephraPanLinkAddressSetInput : public ZephraPanLinkAddressSet {
public:
    using ZephraPanLinkAddressSet::ZephraPanLinkAddressSet;
    int32_t build(MMS::CollectionWrapper* accessor) override;
};

class ZephraPanLinkAddressSetOutput : public ZephraPanLinkAddressSet {
public:
    using ZephraPanLinkAddressSet::ZephraPanLinkAddressSet;
    int32_t build(MMS::CollectionWrapper* accessor) override;
};

class ZephraPanLinkAddressSetFactory {
public:
    // Kind 0 the input set, 4 and 6 the output sets; null for others (the stereo mixes too).
    static std::unique_ptr<ZephraPanLinkAddressSet> create(int32_t kind);
};

// A mix or matrix pair whose pan link is on takes each input channel's stereo pan as the pan
// toward both buses; afterwards a pan change toward the stereo bus or a pan-linked bus is
// repeated on the stereo pan and toward every pan-linked bus. Stereo mixes are never linked.
class ZephraPanLink : public ZephraMMSPluginNode {
public:
    ZephraPanLink();
    ~ZephraPanLink() override;

    int32_t initialize() override;
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex, const LinkAddress& address,
        MMS::MMS_PLUGIN_STRUCT* context) override;
    bool watchedCollections(std::vector<uint32_t>* ids) const override;

    bool isPanLinkOn(const ZephraPanLinkAddressSet& busSet, uint32_t bus, MMS::MMS_PLUGIN_STRUCT* context) const;
    uint32_t busPartner(const ZephraPanLinkAddressSet& busSet, uint32_t bus, MMS::MMS_PLUGIN_STRUCT* context) const;
    int32_t panLinkOn(
        const ZephraPanLinkAddressSet& busSet, uint32_t bus, MMS::MMS_PLUGIN_STRUCT* context, int32_t* counter);
    int32_t inputPanChanged(const ZephraPanLinkAddressSet& set, const KVariant& value, const LinkAddress& address,
        MMS::MMS_PLUGIN_STRUCT* context, int32_t* counter);

private:
    int32_t panLinkOff(const ZephraPanLinkAddressSet& busSet, uint32_t bus, MMS::MMS_PLUGIN_STRUCT* context);

    AddressSets<ZephraPanLinkAddressSet> m_sets;
};

// The send point of mixes and of matrices belongs to the odd/even pair: a change on one bus is
// written to the other.
class ZephraSendPointLink : public ZephraMMSPluginNode {
public:
    explicit ZephraSendPointLink(MMSFUNC::FieldCollection* collection);
    ~ZephraSendPointLink() override;

    int32_t initialize() override;
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex, const LinkAddress& address,
        MMS::MMS_PLUGIN_STRUCT* context) override;
    bool watchedCollections(std::vector<uint32_t>* ids) const override;

private:
    MMSFUNC::FieldCollection* m_collection;
    MMSFUNC::MMSAddress m_mixSendPoint;
    MMSFUNC::MMSAddress m_matrixSendPoint;
};

} // namespace ZEPHRA
