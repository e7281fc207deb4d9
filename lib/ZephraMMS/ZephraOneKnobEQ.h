#pragma once

#include "ZephraMMS/ZephraOneKnob.h"

#include <memory>
#include <string>
#include <vector>

namespace ZEPHRA {

// The one-knob EQ items of one channel kind (set kinds 0 input, 1 stereo input, 2 effect
// return, 4 mix, 6 matrix, 7 stereo): 39 items, group 0 the watched items 2 to 38.
class ZephraOneKnobEQAddressSet : public ZephraMMSPluginAddressSet {
public:
    static constexpr uint32_t kItems = 39;

    explicit ZephraOneKnobEQAddressSet(int32_t kind);
    int32_t build(MMS::CollectionWrapper* accessor) override;

private:
    std::vector<std::string> m_paths;
};

class ZephraOneKnobEQAddressSetFactory {
public:
    // Null for a kind this console has no one-knob EQ on.
    static std::unique_ptr<ZephraOneKnobEQAddressSet> create(int32_t kind);
};

// One live EQ parameter, its saved copy and what it is.
struct ZephraOneKnobBackupPair {
    uint32_t elements;
    uint32_t band; // 0 HPF, 1 low, 2 mid, 3 high
    uint32_t parameter; // 0 type, 1 on-switch, 2 low-pass switch, 3 frequency, 4 gain, 5 Q
    uint32_t liveItem;
    uint32_t backupItem;
};

class ZephraOneKnobEQMode : public ZephraOneKnobMode {
public:
    static const std::vector<ZephraOneKnobBackupPair>& backupPairs();
};

// The new value of a saved gain at a depth.
class ZephraOneKnobEQCalcStrategy {
public:
    virtual ~ZephraOneKnobEQCalcStrategy() = default;
    // The base gives an empty value.
    virtual KVariant calculate(const KVariant& backup, const KVariant& depth) const;
};

// backup x depth / 50, cut toward zero.
class ZephraOneKnobEQCalcStrategyIntensity : public ZephraOneKnobEQCalcStrategy {
public:
    KVariant calculate(const KVariant& backup, const KVariant& depth) const override;
};

// "Intensity": scales the gains of the saved EQ (depth 50 the saved curve).
class ZephraOneKnobEQModeIntensity : public ZephraOneKnobEQMode {
public:
    explicit ZephraOneKnobEQModeIntensity(const ZephraOneKnobEQCalcStrategy& strategy);
    int32_t onModeSelected(const ZephraOneKnobContext& context, int32_t* count) override;
    int32_t onSwitchedOn(const ZephraOneKnobContext& context, int32_t* count) override;
    int32_t onSwitchedOff(const ZephraOneKnobContext& context, int32_t* count) override;
    int32_t onParameterChanged(const ZephraOneKnobContext& context, int32_t* count) override;

private:
    int32_t save(const ZephraOneKnobContext& context, int32_t* count) const;
    int32_t applyDepth(const KVariant& depth, const ZephraOneKnobContext& context, int32_t* count) const;

    const ZephraOneKnobEQCalcStrategy& m_strategy;
};

// EQ tables: slots 0 HPF, 1 low, 2 first mid, 3 second mid, 4 high; parameters 0 type,
// 1 on-switch, 2 frequency, 3 gain, 4 Q.
class ZephraOneKnobEQMorphing : public ZephraOneKnobMorphing {
public:
    bool evaluate(
        uint32_t parameter, const ZephraOneKnobTable& table, const KVariant& depth, KVariant& value) const override;
};

// "Vocal" and "Loudness": the whole EQ from fixed curves at the depth.
class ZephraOneKnobEQModeMorphingBase : public ZephraOneKnobEQMode {
public:
    int32_t onModeSelected(const ZephraOneKnobContext& context, int32_t* count) override;
    int32_t onSwitchedOn(const ZephraOneKnobContext& context, int32_t* count) override;
    int32_t onSwitchedOff(const ZephraOneKnobContext& context, int32_t* count) override;
    int32_t onParameterChanged(const ZephraOneKnobContext& context, int32_t* count) override;
    virtual int32_t applyDepth(const KVariant& depth, const ZephraOneKnobContext& context, int32_t* count) const;

protected:
    ZephraOneKnobEQMorphing m_tables;
};

class ZephraOneKnobEQModeVocal : public ZephraOneKnobEQModeMorphingBase {
public:
    ZephraOneKnobEQModeVocal();
    // Also gives the HPF switch the EQ's on-switch while the depth is not 0.
    int32_t onParameterChanged(const ZephraOneKnobContext& context, int32_t* count) override;
};

class ZephraOneKnobEQModeLoudness : public ZephraOneKnobEQModeMorphingBase {
public:
    ZephraOneKnobEQModeLoudness();
};

// The one-knob EQ of every channel of the "Mixing" field: while a channel's one-knob switch is
// on, the depth drives its EQ through the channel's mode; each change also reaches the stereo
// partner.
class ZephraOneKnobEQ : public ZephraMMSPluginNode {
public:
    ZephraOneKnobEQ();
    ~ZephraOneKnobEQ() override;

    int32_t initialize() override;
    // The writes made; 1 when the channel's mode does not serve it; 0 for unwatched changes.
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex, const LinkAddress& address,
        MMS::MMS_PLUGIN_STRUCT* context) override;
    bool watchedCollections(std::vector<uint32_t>* ids) const override;

private:
    AddressSets<ZephraOneKnobEQAddressSet> m_sets;
};

} // namespace ZEPHRA
