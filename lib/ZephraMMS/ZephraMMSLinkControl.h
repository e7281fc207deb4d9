#pragma once

#include "MMSFunc/config/mmsf_StereoLinkControl.h"
#include "MMSFunc/mmsf_MMSAddress.h"

#include <cstdint>
#include <vector>

class KVariant;

namespace ZEPHRA {

class ZephraChInfo;

// The one way the screens and the storage code change or ask the stereo pairing and the
// left/right link switches of the "Mixing" field. It checks the user's rights, then writes
// through ordinary addressed writes, so the field's link nodes do the rest. Used by the thread
// of its owner; holds no state besides its addresses.
class ZephraMMSLinkControl : public MMSFUNC::IStereoLinkControl {
public:
    static constexpr uint32_t kSwitchCount = 16; // also "no switch"
    static constexpr int32_t kModuleGEQ = 4;
    static constexpr int32_t kModuleDelay = 18;

    ZephraMMSLinkControl();
    ~ZephraMMSLinkControl() override;

    // Builds the 16 switch addresses over the collection's "Mixing" field. 0.
    int32_t initialize(MMSFUNC::FieldCollection* collection);

    // Empty when the switch is 16 or more or the index is refused.
    int32_t getLinkSwitch(KVariant& value, int32_t modelIndex, uint32_t switchNumber);
    int32_t setLinkSwitch(const KVariant& value, int32_t modelIndex, uint32_t switchNumber);
    static uint32_t switchIndex(int32_t kind, int32_t module);

    bool isLinked(const ZephraChInfo& channel) override;
    // The partner's number (not offset for the second input range), or -1.
    int32_t getPartnerIndex(const ZephraChInfo& channel);
    int32_t getPartner(const ZephraChInfo& channel, ZephraChInfo& partner) override;
    bool isLinkSwitchOn(const ZephraChInfo& channel, int32_t module);
    bool isPanLinkOn(const ZephraChInfo& channel);

    bool checkUserLevel(const ZephraChInfo& channel);
    bool checkModuleRight(const ZephraChInfo& channel, int32_t module);

    // Refused rights: "WMID_PERMISSION_DENIED" posted, 0x8000000E, nothing written.
    int32_t turnLinkSwitchOn(const ZephraChInfo& channel, int32_t module);
    int32_t turnLinkSwitchOff(const ZephraChInfo& channel, int32_t module);
    int32_t turnPanLinkOn(const ZephraChInfo& channel);
    int32_t turnPanLinkOff(const ZephraChInfo& channel);
    int32_t linkStereo(const ZephraChInfo& first, const ZephraChInfo& second);
    int32_t unlinkStereo(const ZephraChInfo& channel);
    // The graphic-EQ bands that may still be adjusted: 15 minus the non-flat ones, never below 0.
    int32_t countAdjustedGEQBands(const ZephraChInfo& channel, int32_t& remaining);

private:
    static int32_t modelIndex(const ZephraChInfo& channel);
    static uint32_t relationSwitch(int32_t kind);
    static uint32_t panLinkSwitch(int32_t kind);
    bool switchReads(int32_t modelIndex, uint32_t switchNumber, uint32_t constant);
    // On needs a linked channel; off also needs the switch on.
    int32_t switchOn(const ZephraChInfo& channel, uint32_t switchNumber);
    int32_t switchOff(const ZephraChInfo& channel, uint32_t switchNumber);
    int32_t refuse();

    MMSFUNC::FieldCollection* m_collection = nullptr;
    std::vector<MMSFUNC::MMSAddress> m_switches;
};

// Makes the storage code's stereo-link questions reach the link control: installs its factory.
// Called once at start-up, beside bindConsoleStorage().
void installParameterLinks();

} // namespace ZEPHRA
