#pragma once

#include "ZephraUDKey/ZephraUDKey.h"

namespace ZEPHRA {

// "EQ" / "BAND SELECT": selects one EQ band of the selected channel for the panel's EQ controls,
// where the channel's kind has the band and its one-knob EQ allows it. The band-select binding
// follows the selected channel's kind, the one-knob bindings the channel itself. GUI thread only.
class ZephraUDKeyEQ : public ZephraUDKey {
public:
    static constexpr int32_t kBandCount = 6;

    using ZephraUDKey::ZephraUDKey;
    ~ZephraUDKeyEQ() override;

    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;
    int32_t initialize() override;
    int32_t onPress() override;
    int32_t refreshLED() override;

    // The band of a Parameter2 name; -1 for a name outside the table.
    static int32_t bandOfName(const char* name);
    static bool hasBand(int32_t kind, int32_t band);

private:
    int32_t rebindToSelectedChannel();
    bool isBandAllowed() const;
    bool isBandUsable() const;

    int32_t m_band = -1;
    int32_t m_kind = -1;
    ModelFramework::IModelData* m_selectedChannel = nullptr;
    ModelFramework::IModelData* m_oneKnobOn = nullptr;
    ModelFramework::IModelData* m_oneKnobMode = nullptr;
};

} // namespace ZEPHRA
