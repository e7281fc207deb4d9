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

// The console core's initialiser of one field of the table: the definition's defaults, then the
// index-dependent starting values, on the field's default root. Installed at start-up; null
// removes it.
using FieldInitializer = int32_t (*)(int32_t fieldIndex, MMS::IField* field);
void setFieldInitializer(FieldInitializer initializer);

// Fills a scratch field of one root (rootName) as the field-table row fieldIndex starts: through
// the installed initialiser, else with the definition's defaults. 0 or 0x80000000.
int32_t fillInitialValues(MMS::IField* field, const char* rootName, int32_t fieldIndex);

} // namespace MMSFUNC
