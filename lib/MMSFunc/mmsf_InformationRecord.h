#pragma once

#include <cstdint>
#include <string>

namespace FILECACHE {
class MBDF;
struct FileTimeStamp;
}

namespace MMS {
class IField;
}

// The information record every stored item (scene, preset, project) carries in a field of its
// own, and the top block its archive starts with.
namespace MMSFUNC {

// The six "Info/TimeStamp/..." values of an information root: written as the current UTC time,
// read back (as local time when asked) with out-of-range fields replaced. 0 or 0x80000000.
int32_t writeCurrentTimeStamp(MMS::IField* field, const char* rootName, uint32_t origin, uint32_t writeArg = 0);
int32_t readTimeStamp(MMS::IField* field, const char* rootName, FILECACHE::FileTimeStamp& stamp, bool local);

// Starts an item archive of this product: the document type, the product name, the version word
// of component 0 and a new random file id; 0 or 0x80000000.
int32_t createItemArchive(FILECACHE::MBDF& archive, const char* documentType);
// Adds the information root as the "#MMS FIELD" block of that name; 0 or 0x80000000.
int32_t addInformationBlock(FILECACHE::MBDF& archive, const char* blockName, MMS::IField* field, const char* rootName);
// Saves the archive whatever the building gave (built, its result): 0, the file layer's full
// disk (kResultDiskFull) or 0x80000000.
int32_t saveItemArchive(FILECACHE::MBDF& archive, const std::string& path, int32_t built);

} // namespace MMSFUNC
