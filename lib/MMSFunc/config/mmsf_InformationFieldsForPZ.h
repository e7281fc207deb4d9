#pragma once

#include <cstdint>

namespace FILECACHE {
class MBDF;
struct FileTimeStamp;
}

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

// The six "Info/TimeStamp/..." values of an information root: written as the current UTC time,
// read back (as local time when asked) with out-of-range fields replaced. 0 or 0x80000000.
int32_t writeCurrentTimeStamp(MMS::IField* field, const char* rootName, uint32_t origin, uint32_t writeArg = 0);
int32_t readTimeStamp(MMS::IField* field, const char* rootName, FILECACHE::FileTimeStamp& stamp, bool local);

// Starts an item archive of this product: the document type, the product name, the version word
// of component 0 and a new random file id; 0 or 0x80000000.
int32_t createItemArchive(FILECACHE::MBDF& archive, const char* documentType);
// Adds the information root as the "#MMS FIELD" block of that name; 0 or 0x80000000.
int32_t addInformationBlock(FILECACHE::MBDF& archive, const char* blockName, MMS::IField* field, const char* rootName);

} // namespace MMSFUNC
