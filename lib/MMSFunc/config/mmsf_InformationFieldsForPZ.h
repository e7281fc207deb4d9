#pragma once

#include "MMSFunc/mmsf_InformationRecord.h"

#include <cstdint>

namespace MMS {
class IField;
}

namespace MMSFUNC {

class LockedFieldFactory;

// The process-wide factories of the information fields every scene ("SceneInfo") and preset
// ("PresetInfo") item holds; made on first use, shared by every thread.
LockedFieldFactory& sceneInfoFactory();
LockedFieldFactory& presetInfoFactory();

// Fills a field's root (null: the first) with the console's initial values; until the console
// core brings its own table these are the definition's defaults. 0 or 0x80000000.
int32_t fillInitialValues(MMS::IField* field, const char* rootName);

} // namespace MMSFUNC
