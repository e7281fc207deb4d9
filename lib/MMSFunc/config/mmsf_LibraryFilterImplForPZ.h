#pragma once

#include "MMSFunc/config/mmsf_ScopeFilterImplForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"

#include <cstdint>

namespace MMSFUNC {

// The library recall filter: what a recall of a whole channel preset leaves untouched. A fixed
// scope (routing, key-ins, links, faders, library state) plus what the library settings of the
// "Setup" field ask for (head amps, input patch, names, sends, effects, graphic EQs, the patch of
// audio-network ports whose remote device takes no recall).
class LibraryFilterImplForPZ : public ScopeFilterImplForPZ {
public:
    static constexpr int32_t kSettingRows = 9;

    LibraryFilterImplForPZ();

    // Keeps the settings field (null: the collection's "Setup"); 0x80000000 when initialised
    // already or when the filters cannot be sized.
    int32_t initialize(FieldCollection* collection, int32_t reserved, MMS::IField* settingsField) override;
    int32_t update(int32_t argument) override;

private:
    int32_t markPath(int32_t fieldKind, const char* path, int32_t levelOneIndex);

    MMSAddress m_settings[kSettingRows];
};

} // namespace MMSFUNC
