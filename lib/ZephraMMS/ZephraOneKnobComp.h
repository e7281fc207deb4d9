#pragma once

#include "ZephraMMS/ZephraOneKnob.h"

#include <memory>
#include <string>

namespace ZEPHRA {

// The one-knob compressor items of one channel kind: 11 items, group 0 the watched items 2 to
// 10, group 1 the hand-set ones (threshold, ratio, gain).
class ZephraOneKnobCompAddressSet : public ZephraMMSPluginAddressSet {
public:
    static constexpr uint32_t kItems = 11;

    explicit ZephraOneKnobCompAddressSet(int32_t kind);
    int32_t build(MMS::CollectionWrapper* accessor) override;

private:
    std::string m_paths[kItems];
};

class ZephraOneKnobCompAddressSetFactory {
public:
    static std::unique_ptr<ZephraOneKnobCompAddressSet> create(int32_t kind);
};

// Tables keyed (0, parameter): 0 threshold, 1 ratio, 2 gain.
class ZephraOneKnobCompMorphing : public ZephraOneKnobMorphing {
public:
    ZephraOneKnobCompMorphing();
    bool evaluate(
        uint32_t parameter, const ZephraOneKnobTable& table, const KVariant& depth, KVariant& value) const override;
};

// Threshold, ratio and gain from the depth; attack, release and knee held; a hand-set
// threshold, ratio or gain switches the mode off.
class ZephraOneKnobCompMode : public ZephraOneKnobMode {
public:
    int32_t onSwitchedOn(const ZephraOneKnobContext& context, int32_t* count) override;
    int32_t onSwitchedOff(const ZephraOneKnobContext& context, int32_t* count) override;
    int32_t onParameterChanged(const ZephraOneKnobContext& context, int32_t* count) override;

private:
    void setFromDepth(const KVariant& depth, const ZephraOneKnobContext& context, int32_t* count) const;

    ZephraOneKnobCompMorphing m_tables;
};

// The one-knob compressor of every channel of the "Mixing" field; each change also reaches the
// stereo partner.
class ZephraOneKnobComp : public ZephraMMSPluginNode {
public:
    ZephraOneKnobComp();
    ~ZephraOneKnobComp() override;

    int32_t initialize() override;
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex, const LinkAddress& address,
        MMS::MMS_PLUGIN_STRUCT* context) override;
    bool watchedCollections(std::vector<uint32_t>* ids) const override;

private:
    AddressSets<ZephraOneKnobCompAddressSet> m_sets;
    ZephraOneKnobCompMode m_mode;
};

} // namespace ZEPHRA
