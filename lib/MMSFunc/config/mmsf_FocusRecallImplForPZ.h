#pragma once

#include "MMSFunc/config/mmsf_ScopeFilterImplForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"

#include <cstdint>
#include <initializer_list>

namespace MMSFUNC {

// A scene's own limit of what it recalls, set by the scene's "Focus/PZ/Target" bits: every
// parameter is left alone except the sections whose bits are set. Target 0 recalls everything.
class FocusRecallImplForPZ : public ScopeFilterImplForPZ {
public:
    // Target bits.
    static constexpr uint32_t kTargetEffects = 1u << 0;
    static constexpr uint32_t kTargetInputsWithPorts = 1u << 1;
    static constexpr uint32_t kTargetInputs = 1u << 2;
    static constexpr uint32_t kTargetOutputPorts = 1u << 3;
    static constexpr uint32_t kTargetGroups = 1u << 4;
    static constexpr uint32_t kTargetOutputBuses = 1u << 5;
    static constexpr uint32_t kTargetSends = 1u << 31;

    FocusRecallImplForPZ() = default;

    // settingsField is the scene's information field and is required; it must hold the
    // "PZ" data format.
    int32_t initialize(FieldCollection* collection, int32_t reserved, MMS::IField* settingsField) override;
    int32_t update(int32_t argument) override;

private:
    enum Channel { kInput, kStIn, kFxRtn, kGroup, kDCA, kMix, kStMix, kStereo, kMono, kChannelCount };
    static constexpr int32_t kSendCount = 12;

    uint32_t readTarget() const;
    void setAddresses();
    void recall(int32_t fieldKind, const MMSAddress& address, uint32_t everyLevels);
    void recallChannels(std::initializer_list<Channel> channels);
    void keepChannels(std::initializer_list<Channel> channels);

    MMS::IField* m_settingsField = nullptr;
    MMSAddress m_dataFormat;
    MMSAddress m_target;
    MMSAddress m_channels[kChannelCount];
    MMSAddress m_sends[kSendCount];
    MMSAddress m_effects;
    MMSAddress m_insertEffects;
    MMSAddress m_builtInInputPort;
    MMSAddress m_builtInOutputPort;
    MMSAddress m_slotInputPort;
};

} // namespace MMSFUNC
