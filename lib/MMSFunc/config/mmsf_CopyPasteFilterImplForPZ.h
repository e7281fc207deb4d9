#pragma once

#include "MMSFunc/config/mmsf_ScopeFilterImplForPZ.h"

#include <cstdint>

namespace MMSFUNC {

// The fixed scope of parameters a channel copy and paste leaves alone: routing, key-ins, links,
// bus set-up, patches and, by mode, the channel names (mode 0) or the stereo fader (any other
// mode). The channel copy buffer builds one per paste and lends it to a recall-safe front end.
class CopyPasteFilterImplForPZ : public ScopeFilterImplForPZ {
public:
    static constexpr uint8_t kModeKeepNames = 0;
    static constexpr uint8_t kModeKeepStereoFader = 1;

    explicit CopyPasteFilterImplForPZ(uint8_t mode);

    // Only the collection is used; the filters start empty and are built at once.
    int32_t initialize(FieldCollection* collection, int32_t reserved, MMS::IField* settingsField) override;
    int32_t update(int32_t argument) override;

    uint8_t mode() const { return m_mode; }

private:
    uint8_t m_mode;
};

} // namespace MMSFUNC
