#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "MMSFunc/mmsf_MMSAddress.h"

namespace MMSFUNC {

// One effect rack of a temporary FX field as the effect import sees it: its effect names, its
// bypass and its bank of 64 parameter values ("FX[r]/Param/Bank/Value[0..63]").
class FxRackForTROV {
public:
    static constexpr uint32_t kParamCount = 64;
    using Params = std::array<int32_t, kParamCount>;

    explicit FxRackForTROV(MMS::IField* field);

    // Every address of the rack resolved in the field.
    bool isResolved() const;
    // Selects rack r; 0x80000000 when the field has no such rack.
    int32_t select(int32_t rack);

    int32_t readPluginName(std::string& name) const;
    int32_t writePluginName(const char* name);
    int32_t writeLibraryName(const char* name);
    int32_t setBypass();
    // All 64 values; 0x80000000 unless every one was read.
    int32_t readParams(Params& params) const;
    int32_t writeParams(const Params& params);

private:
    MMSAddress m_pluginName;
    MMSAddress m_libraryName;
    MMSAddress m_bypass;
    MMSAddress m_values; // the parameter level is a wildcard
};

} // namespace MMSFUNC
